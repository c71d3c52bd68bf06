#pragma once

#include <QString>

// What a list of records needs to move through them: the key and the ring number. The
// record itself is read when it is shown.
struct RecordKey
{
    qint64 refFiche = 0;
    QString numeroBague;

    bool operator==(const RecordKey &) const = default;
};
