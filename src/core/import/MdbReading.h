#pragma once

#include "core/common/Checked.h"
#include "core/import/AccessTable.h"

#include <QObject>
#include <QString>
#include <chrono>

// Reads an Access (Jet 3 or Jet 4) file through nidarel-import, the reader that runs in a
// process of its own: a file that makes libmdb fail can only end that process, never the
// program or its open breeding. The stream (import/MdbStream.h) is read as it comes and each
// table's columns and rows are handed to a Sink; a reader that stops giving anything for the
// stall limit is killed. Every failure comes back as the French sentence to show.
class MdbReading : public QObject
{
    Q_OBJECT
public:
    // What the reading hands over, in the file's order. An exception thrown here stops the
    // reader and comes out of read().
    class Sink
    {
    public:
        virtual ~Sink() = default;
        // The file's version and its tables' names and declared rows, before any table.
        virtual void file(const AccessFile &) {}
        virtual void table(const AccessTable &table) = 0;
        virtual void rows(const AccessTable &table, const QList<AccessRow> &rows) = 0;
        // rowsRead now set.
        virtual void tableEnd(const AccessTable &) {}
    };

    explicit MdbReading(QObject *parent = nullptr);

    // nidarel-import beside the running program, else the one on the PATH; empty when neither.
    static QString findReader();
    void setReader(const QString &program) { m_reader = program; }
    QString reader() const { return m_reader; }
    void setStallLimit(std::chrono::milliseconds limit) { m_stallLimit = limit; }

    // Reads the whole file into sink. Runs an event loop meanwhile, so that the screens stay
    // alive and a cancel button works. Answers the file as read (rowsRead of each table set),
    // or why it cannot be read.
    Checked<AccessFile> read(const QString &path, Sink &sink);
    // During read() (from the sink or a slot): stops the reader; read() answers the cancellation.
    void cancel();
    bool cancelled() const { return m_cancelled; }
    // The reader's own words about the last failure (English, for a log), if it said any.
    QString detail() const { return m_detail; }

signals:
    // After each batch of rows: the table being read, the rows read so far out of those the
    // file declares in all, and the bytes received from the reader.
    void progressed(const QString &table, qint64 rowsRead, qint64 declaredRows, qint64 bytes);

private:
    class Run;
    friend class Run;

    QString m_reader;
    std::chrono::milliseconds m_stallLimit{30000};
    Run *m_run = nullptr;
    bool m_cancelled = false;
    QString m_detail;
};
