#pragma once

#include "core/records/Record.h"

// A record a search found, with its characteristic values (Car1..Car13).
struct FoundRecord
{
    Record record;
    CharacteristicValues values;
};
