#pragma once

#include "core/import/MdbStream.h"

#include <QList>
#include <QString>
#include <QVariant>

// A column of an Access table as the file declares it.
struct AccessColumn
{
    QString name;
    MdbStream::JetType type = MdbStream::JetType::Text;
    int bytes = 0; // the room the file gives its values
};

// A table of an Access file: its name, the rows the file says it holds and, once the reading
// reaches it, its columns and the rows read.
struct AccessTable
{
    QString name;
    qint64 declaredRows = 0;
    QList<AccessColumn> columns;
    qint64 rowsRead = 0;

    // The column of that name (Jet names ignore case), or -1.
    int column(const QString &name) const
    {
        for (qsizetype i = 0; i < columns.size(); ++i)
            if (columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        return -1;
    }
};

// One row, a value per column: Null is an invalid QVariant; yes/no a bool; whole numbers
// qint64; other numbers double; a date the file's own number of days, a double (JetDate
// turns it into a day and time); text, memo included, a QString; OLE and binary a QByteArray.
using AccessRow = QVariantList;

// An Access file as its reading found it: version, code page of its Jet 3 text, size, and
// its user tables in the file's order.
struct AccessFile
{
    int jetVersion = 0; // 3 or 4
    int codePage = 0;
    qint64 bytes = 0;
    QList<AccessTable> tables;

    qint64 declaredRows() const
    {
        qint64 rows = 0;
        for (const AccessTable &table : tables)
            rows += table.declaredRows;
        return rows;
    }
};
