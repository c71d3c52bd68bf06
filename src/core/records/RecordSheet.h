#pragma once

#include "core/records/RecordSheetData.h"
#include "core/settings/UserLabels.h"

#include <QList>
#include <QStringList>

// The record sheet as printed: every caption with its value.
struct RecordSheet
{
    struct Line
    {
        QString caption;
        QString value;
    };

    QString title;
    // Where the sheet is proposed as a PDF: "<ring number>.pdf" in the user's documents folder.
    QString pdfPath;
    QList<Line> identity;        // ring number, sex, birth year, variety, strain
    QList<Line> characteristics; // the 13 names with the record's values
    Line father;
    Line mother;
    QString commentCaption;
    QString comment;

    // characteristicNames: the 13 names as the screen shows them (trailing blanks are dropped).
    // "<ring number>.pdf", with the characters a file name cannot hold replaced, in the user's
    // documents folder.
    static QString pdfPathFor(const QString &ringNumber);

    static RecordSheet build(const RecordSheetData &data, const QString &breed, const UserLabels &labels,
                             const QStringList &characteristicNames);
};
