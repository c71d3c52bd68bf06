/*
 * Runs the separate reader program on an Access file and rebuilds its standard output into an
 * AccessFile, handing each table's header and rows to a Sink as they arrive. read() builds a Run
 * on its own stack; Run starts the process, runs a local event loop and returns once fail() or
 * conclude() quits it. output() cuts the buffered bytes into length-prefixed frames, and frame()
 * dispatches each one while m_expect enforces the order File, Catalog, then per table Table,
 * Rows…, TableEnd, and finally End. A failure is kept as one French sentence. An exception from
 * the sink is kept and rethrown after the process is stopped.
 */
#include "core/import/MdbReading.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>
#include <algorithm>
#include <exception>
#include <optional>

using MdbStream::Exit;
using MdbStream::Frame;

namespace {

const QString kReaderName = QStringLiteral("nidarel-import");
// Only the last 4096 bytes of the reader's standard error are kept, so a reader that keeps writing
// there cannot grow memory without bound.
constexpr qsizetype kKeptDetail = 4096;

// The stream does not read as the reader writes it.
struct StreamFault
{
    // English detail, appended to the kept standard error for the log; the breeder sees the
    // incoherent() sentence instead.
    QString what;
};

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Used both for a stream that breaks the format and for a Usage exit, where the reader was called
// wrongly rather than the file being bad.
QString incoherent(const QString &path)
{
    return QStringLiteral("La lecture du fichier %1 a échoué : le programme de lecture a rendu des données "
                          "incohérentes.")
        .arg(native(path));
}

// Also the sentence for any exit code that failureOf() does not name.
QString crashed(const QString &path)
{
    return QStringLiteral("La lecture du fichier %1 s'est arrêtée brutalement : le fichier est sans doute endommagé.")
        .arg(native(path));
}

// What the reader's exit code means for the breeder.
QString failureOf(int code, const QString &path)
{
    const QString file = native(path);
    // Exit(code) may hold a value that no enumerator names; such a code, 1 included, falls past
    // the switch to the crash sentence.
    switch (Exit(code)) {
    case Exit::NotFound:
        return QStringLiteral("Le fichier %1 est introuvable.").arg(file);
    case Exit::Unreadable:
        return QStringLiteral("Le fichier %1 ne peut pas être lu : vérifiez que vous avez le droit de le lire et "
                              "que son disque répond.")
            .arg(file);
    case Exit::Empty:
        return QStringLiteral("Le fichier %1 est vide : ce n'est pas un fichier Access.").arg(file);
    case Exit::NotJet:
        return QStringLiteral("Le fichier %1 n'est pas un fichier Access.").arg(file);
    case Exit::UnsupportedVersion:
        return QStringLiteral("Le fichier %1 vient d'une version d'Access que Nidarel ne lit pas (Access 2007 ou "
                              "plus récent) : enregistrez-le dans Access au format « Access 2002-2003 », puis "
                              "importez cette copie.")
            .arg(file);
    case Exit::Truncated:
        return QStringLiteral("Le fichier %1 est incomplet : il s'arrête avant la fin de ses données (une copie "
                              "interrompue ?). Importez une copie complète.")
            .arg(file);
    case Exit::Damaged:
        return QStringLiteral("Le fichier %1 est endommagé : une partie de ses données ne peut pas être lue. "
                              "Réparez-le dans Access (« Compacter et réparer une base de données »), puis "
                              "importez-le de nouveau.")
            .arg(file);
    case Exit::PasswordProtected:
        return QStringLiteral("Le fichier %1 est protégé par un mot de passe : retirez le mot de passe dans "
                              "Access, puis importez-le de nouveau.")
            .arg(file);
    case Exit::UnknownEncoding:
        return QStringLiteral("Le fichier %1 est écrit dans un jeu de caractères que Nidarel ne sait pas lire.")
            .arg(file);
    case Exit::Usage:
        return incoherent(path);
    // Ok and OutputClosed name no fault of the file, so they too end at the crash sentence.
    case Exit::Ok:
    case Exit::OutputClosed:
        break;
    }
    return crashed(path);
}

} // namespace

// One reading: the reader's process, the stream read so far and how it ended.
class MdbReading::Run
{
public:
    // The reading and the sink are held by reference; read() creates the Run on its stack and
    // returns before either can go.
    Run(MdbReading &reading, const QString &path, Sink &sink) : m_reading(reading), m_path(path), m_sink(sink) {}

    Checked<AccessFile> exec();
    // Going through fail() means a cancellation that comes after another failure leaves that first
    // cause in place.
    void cancel() { fail(QStringLiteral("La lecture du fichier %1 a été annulée.").arg(native(m_path))); }

private:
    void output();
    void finished(int code, QProcess::ExitStatus status);
    void conclude(int code, QProcess::ExitStatus status);
    void fail(const QString &reason);
    void frame(QDataStream &in);
    void readFile(QDataStream &in);
    void readCatalog(QDataStream &in);
    void readTable(QDataStream &in);
    void readRows(QDataStream &in);
    void readTableEnd(QDataStream &in);
    QVariant value(QDataStream &in);
    AccessTable &current();

    MdbReading &m_reading;
    QString m_path;
    Sink &m_sink;
    QProcess m_process;
    QEventLoop m_loop;
    QTimer m_stall;
    QByteArray m_buffer;
    qint64 m_bytes = 0;
    QByteArray m_stderr;

    // Where the stream is: what the next frame may be.
    enum class Expect { File, Catalog, TableOrEnd, RowsOrTableEnd, Nothing } m_expect = Expect::File;
    AccessFile m_file;
    // -1 before the first Table frame; readTable() moves it on by one per table, so during a table
    // it indexes the table whose rows are coming.
    qsizetype m_table = -1; // in m_file.tables
    // Summed over all tables for the progressed signal, against the file's total declared rows.
    qint64 m_rowsRead = 0;  // of every table so far

    // A sink that runs the event loop could bring more output, or the end, while a frame is
    // being read: they wait for it.
    bool m_parsing = false;
    // The process's end, held back when finished() arrives while output() is still parsing;
    // output() concludes with it once its loop is done.
    std::optional<std::pair<int, QProcess::ExitStatus>> m_exit;

    // Set once by fail(); an empty string when the sink threw, because then the exception is what
    // read() gives.
    std::optional<QString> m_failure;
    std::exception_ptr m_sinkError;
};

Checked<AccessFile> MdbReading::Run::exec()
{
    // Single-shot and restarted on each arrival and after each parse, so it fires only when the
    // reader gives nothing on standard output for the whole limit.
    m_stall.setSingleShot(true);
    m_stall.setInterval(m_reading.m_stallLimit);
    QObject::connect(&m_stall, &QTimer::timeout, [this] {
        fail(QStringLiteral("La lecture du fichier %1 n'avançait plus : elle a été arrêtée au bout du temps permis. "
                            "Le fichier est sans doute endommagé.")
                 .arg(native(m_path)));
    });
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] { output(); });
    // Only the stream is progress: a reader stuck in a loop may go on complaining.
    QObject::connect(&m_process, &QProcess::readyReadStandardError, [this] {
        m_stderr += m_process.readAllStandardError();
        if (m_stderr.size() > kKeptDetail)
            m_stderr = m_stderr.right(kKeptDetail);
    });
    // A crash also arrives here, as CrashExit, and is judged in conclude().
    QObject::connect(&m_process, &QProcess::finished, [this](int code, QProcess::ExitStatus status) {
        finished(code, status);
    });
    QObject::connect(&m_process, &QProcess::errorOccurred, [this](QProcess::ProcessError error) {
        // Only a failure to start is turned into a sentence here; other process errors are left to
        // finished() or the stall timer.
        if (error == QProcess::FailedToStart)
            fail(QStringLiteral("Le programme de lecture des fichiers Access (%1) ne peut pas être lancé : "
                                "réinstallez Nidarel.")
                     .arg(native(m_reading.m_reader)));
    });

    // With the null device as standard input, the reader cannot sit waiting for input from this
    // program.
    m_process.setStandardInputFile(QProcess::nullDevice());
    // The path goes as one argument to the program itself, never through a shell.
    m_process.start(m_reading.m_reader, {QStringLiteral("--"), m_path}, QIODevice::ReadOnly);
    m_stall.start();
    // If fail() already ran during start(), its quit() came before the loop was running, so the
    // loop is skipped rather than waited on.
    if (!m_failure)
        m_loop.exec();

    // Disconnecting first keeps the kill and the wait below from calling back into output(),
    // finished() or fail() while the Run is being left.
    QObject::disconnect(&m_process, nullptr, nullptr, nullptr);
    m_stall.stop();
    // A reader still running after a failure or a cancel is killed and given up to five seconds to
    // end.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // Set on every read, successful or not, so detail() always describes the last read.
    m_reading.m_detail = QString::fromUtf8(m_stderr).trimmed();
    // The sink's exception comes before the failure sentence, which is empty in that case.
    if (m_sinkError)
        std::rethrow_exception(m_sinkError);
    if (m_failure)
        return Checked<AccessFile>::refused(*m_failure);
    return m_file;
}

void MdbReading::Run::fail(const QString &reason)
{
    if (m_failure)
        return; // the first cause stands
    m_failure = reason;
    // Can be reached from inside the sink through cancel(); output()'s loops check m_failure and
    // stop after the current frame.
    m_process.kill();
    m_loop.quit();
}

// A frame is a big-endian 4-byte length then that many bytes: with 4 + 10 + 2 bytes buffered and a
// first length of 10, one frame is read, at becomes 14 and the last 2 bytes wait for the next
// arrival.
void MdbReading::Run::output()
{
    // When the sink runs the event loop, a nested readyRead returns here at once; its bytes are
    // picked up by the outer loop, which checks bytesAvailable again.
    if (m_failure || m_parsing)
        return;
    m_parsing = true;
    qsizetype at = 0;
    try {
        while (!m_failure && m_process.bytesAvailable() > 0) {
            const QByteArray arrived = m_process.readAllStandardOutput();
            m_bytes += arrived.size();
            // Consumed frames are dropped only when new bytes arrive, so the buffer is shifted
            // once per arrival, not once per frame.
            m_buffer.remove(0, at);
            at = 0;
            m_buffer += arrived;
            m_stall.start();
            while (!m_failure && m_buffer.size() - at >= 4) {
                const quint32 length = qFromBigEndian<quint32>(m_buffer.constData() + at);
                // A zero length cannot even hold the frame kind, and a length above kLongestFrame
                // is refused before any wait for that many bytes.
                if (length == 0 || length > MdbStream::kLongestFrame)
                    throw StreamFault{QStringLiteral("a frame of %1 bytes").arg(length)};
                // A partial frame: the rest comes with a later arrival.
                if (m_buffer.size() - at - 4 < qsizetype(length))
                    break;
                // A view without a copy; nothing writes to m_buffer while frame() runs, since a
                // nested output() returns at once.
                const QByteArray bytes = QByteArray::fromRawData(m_buffer.constData() + at + 4, qsizetype(length));
                QDataStream in(bytes);
                in.setVersion(MdbStream::kDataStreamVersion);
                frame(in);
                // Every frame must be read exactly, with no bytes left over, or the two sides no
                // longer agree on the format.
                if (in.status() != QDataStream::Ok || !in.atEnd())
                    throw StreamFault{QStringLiteral("a frame that does not read whole")};
                at += 4 + qsizetype(length);
            }
        }
    } catch (const StreamFault &fault) {
        m_stderr += "\nnidarel (reading the stream): " + fault.what.toUtf8();
        fail(incoherent(m_path));
    } catch (...) {
        // Any other exception, such as one thrown by the sink, is kept for exec() to rethrow.
        m_sinkError = std::current_exception();
        fail(QString());
    }
    // Done after a failure too, so only the unread tail stays for conclude()'s check.
    m_buffer.remove(0, at);
    m_parsing = false;
    m_stall.start(); // the time the sink took is not the reader's
    // An end that arrived during parsing is concluded only now, after the bytes already buffered
    // were handled.
    if (m_exit)
        conclude(m_exit->first, m_exit->second);
}

void MdbReading::Run::finished(int code, QProcess::ExitStatus status)
{
    if (m_parsing)
        m_exit = std::make_pair(code, status);
    else
        conclude(code, status);
}

void MdbReading::Run::conclude(int code, QProcess::ExitStatus status)
{
    // Cleared before output() runs, so that output()'s own check of m_exit does not conclude a
    // second time.
    m_exit.reset();
    output(); // what came with the end
    // The order of the checks decides the sentence: an earlier failure stands, then a crash, then
    // a non-zero code. Last comes a clean exit that left the stream unfinished or with a partial
    // frame still buffered.
    if (!m_failure) {
        if (status == QProcess::CrashExit)
            fail(crashed(m_path));
        else if (code != 0)
            fail(failureOf(code, m_path));
        else if (m_expect != Expect::Nothing || !m_buffer.isEmpty())
            fail(incoherent(m_path));
    }
    // Quits even when fail() already did, so that a successful end also leaves the loop.
    m_loop.quit();
}

void MdbReading::Run::frame(QDataStream &in)
{
    quint8 kind = 0;
    in >> kind;
    switch (Frame(kind)) {
    case Frame::File:
        return readFile(in);
    case Frame::Catalog:
        return readCatalog(in);
    case Frame::Table:
        return readTable(in);
    case Frame::Rows:
        return readRows(in);
    case Frame::TableEnd:
        return readTableEnd(in);
    case Frame::End:
        // Every catalogued table must have been read: with 3 tables, m_table must be 2.
        if (m_expect != Expect::TableOrEnd || m_table + 1 != m_file.tables.size())
            throw StreamFault{QStringLiteral("an end before the last table")};
        m_expect = Expect::Nothing;
        return;
    }
    // A kind outside the enumeration falls out of the switch.
    throw StreamFault{QStringLiteral("a frame of kind %1").arg(kind)};
}

void MdbReading::Run::readFile(QDataStream &in)
{
    if (m_expect != Expect::File)
        throw StreamFault{QStringLiteral("a second file header")};
    quint32 magic = 0;
    quint16 version = 0, codePage = 0;
    quint8 jet = 0;
    quint32 pageSize = 0;
    quint64 bytes = 0;
    in >> magic >> version >> jet >> codePage >> pageSize >> bytes;
    if (magic != MdbStream::kMagic || version != MdbStream::kVersion || (jet != 3 && jet != 4))
        throw StreamFault{QStringLiteral("not a stream of version %1").arg(MdbStream::kVersion)};
    m_file.jetVersion = jet;
    m_file.codePage = codePage;
    m_file.bytes = qint64(bytes);
    m_expect = Expect::Catalog;
}

void MdbReading::Run::readCatalog(QDataStream &in)
{
    if (m_expect != Expect::Catalog)
        throw StreamFault{QStringLiteral("a catalogue out of place")};
    quint32 count = 0;
    in >> count;
    // The loop stops at the first failed read, so a huge count in a short frame ends quickly and
    // is caught just below.
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        AccessTable table;
        quint32 rows = 0;
        in >> table.name >> rows;
        table.declaredRows = rows;
        m_file.tables.append(table);
    }
    if (in.status() != QDataStream::Ok)
        throw StreamFault{QStringLiteral("a short catalogue")};
    m_expect = Expect::TableOrEnd;
    // The sink learns of every table before any table frame comes.
    m_sink.file(m_file);
}

void MdbReading::Run::readTable(QDataStream &in)
{
    // Tables must come in catalogue order, and no more of them than the catalogue lists.
    if (m_expect != Expect::TableOrEnd || m_table + 1 >= m_file.tables.size())
        throw StreamFault{QStringLiteral("a table out of place")};
    AccessTable &table = m_file.tables[++m_table];
    QString name;
    quint32 rows = 0;
    quint16 count = 0;
    in >> name >> rows >> count;
    // The header must repeat the catalogue's name and declared rows for that place.
    if (name != table.name || rows != table.declaredRows)
        throw StreamFault{QStringLiteral("table %1 where the catalogue has %2").arg(name, table.name)};
    for (quint16 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        AccessColumn column;
        quint8 type = 0;
        quint16 bytes = 0;
        in >> column.name >> type >> bytes;
        column.type = MdbStream::JetType(type);
        column.bytes = bytes;
        table.columns.append(column);
    }
    if (in.status() != QDataStream::Ok)
        throw StreamFault{QStringLiteral("a short table header")};
    m_expect = Expect::RowsOrTableEnd;
    m_sink.table(table);
}

void MdbReading::Run::readRows(QDataStream &in)
{
    if (m_expect != Expect::RowsOrTableEnd)
        throw StreamFault{QStringLiteral("rows outside a table")};
    AccessTable &table = current();
    quint32 count = 0;
    in >> count;
    // The check below needs count × columns bytes left: 1000 rows of 5 columns need at least 5000
    // bytes, and any rows for a table with no columns are refused.
    const qsizetype columns = table.columns.size();
    // Each value takes a byte at least: a count beyond that is no count of rows.
    if (count > 0 && (columns == 0 || quint64(count) * quint64(columns) > quint64(in.device()->bytesAvailable())))
        throw StreamFault{QStringLiteral("%1 rows announced in a frame too short for them").arg(count)};
    QList<AccessRow> rows;
    // Capped at 65536 rows, so an announced count does not reserve memory ahead of the values
    // really read.
    rows.reserve(qsizetype(std::min<quint32>(count, 65536)));
    for (quint32 r = 0; r < count; ++r) {
        AccessRow row;
        row.reserve(columns);
        for (qsizetype c = 0; c < columns; ++c)
            row.append(value(in));
        if (in.status() != QDataStream::Ok)
            throw StreamFault{QStringLiteral("a short row of table %1").arg(table.name)};
        rows.append(std::move(row));
    }
    // Added only after the whole batch reads, so a short row leaves the totals unchanged.
    table.rowsRead += count;
    m_rowsRead += count;
    m_sink.rows(table, rows);
    // Emitted after the sink has taken the batch.
    emit m_reading.progressed(table.name, m_rowsRead, m_file.declaredRows(), m_bytes);
}

void MdbReading::Run::readTableEnd(QDataStream &in)
{
    if (m_expect != Expect::RowsOrTableEnd)
        throw StreamFault{QStringLiteral("a table end outside a table")};
    AccessTable &table = current();
    quint32 rows = 0;
    in >> rows;
    // The reader's own count must equal the rows that came in Rows frames for this table.
    if (rows != table.rowsRead)
        throw StreamFault{QStringLiteral("table %1 ends after %2 rows, %3 came").arg(table.name).arg(rows).arg(table.rowsRead)};
    m_expect = Expect::TableOrEnd;
    m_sink.tableEnd(table);
}

QVariant MdbReading::Run::value(QDataStream &in)
{
    using MdbStream::Value;
    quint8 tag = 0;
    in >> tag;
    switch (Value(tag)) {
    case Value::Null:
        return {};
    case Value::Bool: {
        quint8 yes = 0;
        in >> yes;
        // Any non-zero byte is true.
        return bool(yes);
    }
    case Value::Integer: {
        qint64 number = 0;
        in >> number;
        return number;
    }
    case Value::Double:
    // A Date is returned as the bare day count, the same QVariant type as a Double.
    case Value::Date: {
        double number = 0;
        in >> number;
        return number;
    }
    case Value::Text: {
        QString text;
        in >> text;
        return text.isNull() ? QString(QLatin1String("")) : text; // empty, which is not Null
    }
    case Value::Bytes: {
        QByteArray bytes;
        in >> bytes;
        return bytes;
    }
    }
    // A tag outside the enumeration falls out of the switch.
    throw StreamFault{QStringLiteral("a value tagged %1").arg(tag)};
}

AccessTable &MdbReading::Run::current()
{
    // Only meaningful after readTable() has set m_table to a valid index; readRows() and
    // readTableEnd() check m_expect first.
    return m_file.tables[m_table];
}

MdbReading::MdbReading(QObject *parent) : QObject(parent), m_reader(findReader()) {}

QString MdbReading::findReader()
{
    // Without a QCoreApplication the application directory is unknown, so only the PATH is
    // searched.
    if (QCoreApplication::instance()) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(kReaderName);
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return QStandardPaths::findExecutable(kReaderName);
}

Checked<AccessFile> MdbReading::read(const QString &path, Sink &sink)
{
    // One read at a time: m_run must be empty.
    Q_ASSERT(!m_run);
    m_cancelled = false;
    m_detail.clear();
    // Checked before any process starts, so a missing file gets the same sentence as the reader's
    // NotFound exit.
    if (!QFileInfo::exists(path))
        return Checked<AccessFile>::refused(failureOf(int(Exit::NotFound), path));
    if (m_reader.isEmpty())
        return Checked<AccessFile>::refused(
            QStringLiteral("Le programme de lecture des fichiers Access (%1) est introuvable : réinstallez Nidarel.")
                .arg(kReaderName));
    Run run(*this, path, sink);
    // m_run points at the Run on this stack; Clear resets it on every way out, including an
    // exception rethrown by exec(), so a later cancel() does nothing.
    m_run = &run;
    struct Clear
    {
        Run *&run;
        ~Clear() { run = nullptr; }
    } clear{m_run};
    return run.exec();
}

void MdbReading::cancel()
{
    // Outside read() there is nothing to stop and cancelled() keeps its value.
    if (!m_run)
        return;
    m_cancelled = true;
    m_run->cancel();
}
