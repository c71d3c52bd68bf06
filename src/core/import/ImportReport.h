#pragma once

#include "core/genealogy/PedigreeChecks.h"

#include <QList>
#include <QString>
#include <QStringList>

// What an import of an Access breeding did: the rows of each table, every value that could not
// be taken as it was and what became of it, what the file held that a breeding has no place
// for, the photos, and the pedigree checks run on the result.
struct ImportReport
{
    struct TableCount
    {
        QString table;
        qint64 read = 0;
        qint64 written = 0;
        bool operator==(const TableCount &) const = default;
    };
    // One value mended or left out: its table, the row's key ("refFiche 12"), the field (empty
    // for the whole row) and what was wrong and done, in French.
    struct Mend
    {
        QString table;
        QString key;
        QString field;
        QString what;
        bool operator==(const Mend &) const = default;
    };

    QString source;      // the .mdb
    QString target;      // the breeding file written
    int jetVersion = 0;  // 3 or 4
    QList<TableCount> tables;
    QList<Mend> mends;
    QStringList missingTables;       // a breeding's tables the file lacks (left empty)
    QStringList unknownTables;       // "Table (n lignes)": not taken
    QStringList unknownColumns;      // "Table.Colonne": not taken
    int photosCopied = 0;
    int photosInPlace = 0; // already in the breed's photo folder, the same file
    QList<PedigreeProblem> pedigree; // the pedigree checks on the imported breeding

    // The mends of one table.
    QList<Mend> mendsOf(const QString &table) const;
    // The report as text, in French, for the screen, a text file or the terminal.
    QString text() const;
};
