#pragma once

#include "core/common/Checked.h"

#include <QString>

// The photo folder of a breed ("Photo_" + breed under the program folder) and the copies
// of the pictures attached to records. A stored name never leads outside that folder.
class PhotoLibrary
{
public:
    explicit PhotoLibrary(QString breed);

    QString folder() const;

    // The name a chosen picture is stored under: its file name followed again by its last
    // four characters ("merle.jpg" gives "merle.jpg.jpg").
    static QString storedName(const QString &chosenPath);
    // A plain file name: not empty, no folder separator, no "..", no control character.
    static bool isSafeName(const QString &storedName);

    // Full path of a stored photo; empty when the name is empty or not safe.
    QString pathOf(const QString &storedName) const;

    // Why a stored photo cannot be shown (its folder or its file is gone), in French; empty
    // when its file is there.
    QString missingReason(const QString &storedName) const;

    // Whether this file can become a record's photo; otherwise the French reason.
    static Verdict check(const QString &chosenPath);

    // Copies the picture into the folder under its stored name, replacing a file of that
    // name in one step, and returns the stored name. Raises NidarelError on failure.
    QString import(const QString &chosenPath) const;

private:
    QString m_breed;
};
