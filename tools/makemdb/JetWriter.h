#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

// Writes an Access database file (Jet 3: Access 97, Jet 4: Access 2000-2003) from tables held
// in memory: the header page, the catalog MSysObjects at page 2, a definition page per table,
// its data pages, long value pages for memos and the usage maps through which a reader finds a
// table's pages. No index, no relation, no password: the files are fixtures for the tests.
class JetWriter
{
public:
    enum class Version { Jet3, Jet4 };
    // Column types as the file numbers them.
    enum class Type : quint8 {
        YesNo = 0x01,
        Integer = 0x03, // 16 bits
        Long = 0x04,    // 32 bits
        Double = 0x07,
        DateTime = 0x08,
        Text = 0x0A,
        Ole = 0x0B,
        Memo = 0x0C,
    };
    struct Column
    {
        QString name;
        Type type;
        int length = 0; // characters, for Text
        bool autoNumber = false;
    };
    struct Table
    {
        QString name;
        QList<Column> columns;
        // Values in column order: a null QVariant is Null; dates as QDate, QDateTime or ISO text.
        QList<QVariantList> rows;
    };
    // A value or a table the format cannot hold, said in French.
    struct Failure
    {
        QString message;
    };

    explicit JetWriter(Version version) : m_version(version) {}
    // Jet 4 text is stored in its compressed form wherever that is shorter (Access's "Unicode
    // compression"); off, every text is plain UCS-2.
    void setTextCompression(bool on) { m_compression = on; }

    // The whole file. Throws Failure.
    QByteArray write(const QList<Table> &tables) const;

private:
    Version m_version;
    bool m_compression = true;
};
