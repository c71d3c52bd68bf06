#pragma once

#include "core/records/Record.h"

// What the printed record sheet shows of one record: the record, its 13 characteristic
// values and, when it is a product, its father's and mother's ring numbers.
struct RecordSheetData
{
    Record record;
    CharacteristicValues values;
    QString father;
    QString mother;
};
