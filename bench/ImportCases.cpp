// The conversion of an Access breeding: the benchmark's breeding written as a Jet 4 file by
// nidarel-makemdb, then converted as the program converts it, beside a plain copy of the same
// rows from one SQLite file into another.
#include "BenchCases.h"
#include "core/common/ProgramFolder.h"
#include "core/import/BreedingImport.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString kImportedType = QStringLiteral("Importation");

// The Access file, written once from the breeding as it is when the first case runs.
QString accessFile()
{
    // The lambda runs only on the first call (a function-local static), so the tool is run at most
    // once per process and every later case gets the same path. If that one run fails, the empty
    // path stays for every later call.
    static const QString path = [] {
        const QString folder = bench->home.filePath(QStringLiteral("ancien"));
        const QString file = QDir(folder).filePath(QStringLiteral("Pigeons__Cauchois.mdb"));
        QDir().mkpath(folder);
        // Removing any file left by an earlier run lets the tool write a fresh file rather than
        // find one already there.
        QFile::remove(file);
        QProcess tool;
        tool.start(QStringLiteral(NIDAREL_MAKEMDB), {QStringLiteral("--jet4"), bench->breedingPath, file});
        // The file counts as written only if the tool ends within 600000 ms, exits normally and
        // returns code 0. A timeout, a crash or a non-zero code all give false.
        const bool written =
            tool.waitForFinished(600000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
        // The tool's standard output is echoed to the benchmark's own output whatever the outcome.
        // Its standard error is read only on failure.
        std::fputs(tool.readAllStandardOutput().constData(), stdout);
        if (!written)
            bench->failure = QStringLiteral("nidarel-makemdb : ") + QString::fromUtf8(tool.readAllStandardError());
        return written ? file : QString();
    }();
    return path;
}

// Removes the database with its rollback journal and its WAL file, so a leftover journal cannot be
// applied to the next file written at the same path. A file that does not exist is simply not
// removed.
void removeBreeding(const QString &path)
{
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal")})
        QFile::remove(path + suffix);
}

void importScreen(benchmark::State &state)
{
    // The Access file is made here, before the silent check and outside the timing loop, so the
    // tool's run is never timed.
    const QString access = accessFile();
    if (!bench->silent(state))
        return;
    // A failed Checked carries a reason, which becomes the skip message.
    const Checked<BreedingImport::Job> job = BreedingImport::jobFor(access, kImportedType, bench->session->breed);
    if (!job) {
        state.SkipWithError(qPrintable(job.reason()));
        return;
    }
    // The breeding's own count of records, which the conversion must report as written.
    const qint64 records = bench->scalar(QStringLiteral("SELECT count(*) FROM Identites")).toLongLong();
    for (auto _ : state) {
        // Deleting the previous iteration's output is paused out of the timing, so each timed run
        // converts into a path that is free.
        state.PauseTiming();
        removeBreeding(job->breedingFile);
        state.ResumeTiming();
        // A new importer for each iteration, so no state carries over from one conversion to the
        // next.
        BreedingImport import;
        import.reading().setReader(QStringLiteral(NIDAREL_IMPORT_READER));
        const Checked<ImportReport> report = import.run(job.value());
        state.PauseTiming();
        // Complete only if there is a report, its first table is Identites and it wrote exactly
        // `records` rows. For example, 12000 records in the breeding and 11999 written skips the
        // case.
        const bool whole = report && !report->tables.isEmpty() && report->tables.first().table == u"Identites" &&
                           report->tables.first().written == records;
        state.ResumeTiming();
        if (!whole) {
            state.SkipWithError(report ? "les fiches converties ne sont pas toutes là" : qPrintable(report.reason()));
            break;
        }
    }
    // Cleans up after the last iteration, or after the one that stopped the loop.
    removeBreeding(job->breedingFile);
}

// The same rows read from the breeding and written into a new file made from the template, each
// table through one prepared statement, in one transaction, then the file checked.
void importRaw(benchmark::State &state)
{
    const QString copy = bench->home.filePath(QStringLiteral("copie-des-lignes.sqlite"));
    QStringList tables;
    {
        // The table list is read once, outside the timing, in sqlite_master's rowid order.
        // sqlite_sequence is left out because SQLite maintains it itself.
        QSqlQuery names(bench->raw);
        names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' "
                                  "ORDER BY rowid"));
        while (names.next())
            tables << names.value(0).toString();
    }
    for (auto _ : state) {
        state.PauseTiming();
        // QFile::copy does not overwrite an existing file, so the previous copy must be gone
        // before the copy below.
        removeBreeding(copy);
        state.ResumeTiming();
        if (!QFile::copy(ProgramFolder::templatePath(), copy)) {
            state.SkipWithError("le modèle ne se copie pas");
            break;
        }
        // Adds owner write permission, so the connection can write to the copy even when the
        // template file lacks it.
        QFile::setPermissions(copy, QFile::permissions(copy) | QFile::WriteOwner);
        {
            // The connection lives only inside this block. The db object and its queries must be
            // gone before removeDatabase below, which is why that call sits after the block
            // closes.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw-import"));
            db.setDatabaseName(copy);
            db.open();
            // All tables are copied in a single transaction, committed after the last table.
            db.transaction();
            for (const QString &table : std::as_const(tables)) {
                // Any rows the template already holds are cleared, so the copy holds just the
                // breeding's rows.
                QSqlQuery(db).exec(QStringLiteral("DELETE FROM %1").arg(table));
                QSqlQuery read(bench->raw);
                read.setForwardOnly(true);
                read.exec(QStringLiteral("SELECT * FROM %1").arg(table));
                const QSqlRecord columns = read.record();
                // The column list and placeholders come from the row source. For example, three
                // columns a, b and c give "INSERT INTO T (a,b,c) VALUES (?,?,?)".
                QStringList names, marks;
                for (int c = 0; c < columns.count(); ++c) {
                    names << columns.fieldName(c);
                    marks << QStringLiteral("?");
                }
                QSqlQuery write(db);
                write.prepare(
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')));
                // Values are bound by position in the same column order. A failed insert records
                // the table's name in bench->failure, and the copy goes on.
                while (read.next()) {
                    for (int c = 0; c < columns.count(); ++c)
                        write.bindValue(c, read.value(c));
                    if (!write.exec())
                        bench->failure = QStringLiteral("copie de la table ") + table;
                }
            }
            db.commit();
            QSqlQuery check(db);
            // The integrity check's first result is fed to DoNotOptimize, so the check stays part
            // of the timed work.
            check.exec(QStringLiteral("PRAGMA integrity_check"));
            check.next();
            benchmark::DoNotOptimize(check.value(0));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("raw-import"));
        if (!bench->silent(state))
            break;
    }
    removeBreeding(copy);
}

} // namespace

QList<BenchCase> importCases()
{
    return {
        {"importation/ecran", importScreen, true},
        {"importation/brut", importRaw, true},
    };
}

QList<Operation> importRows()
{
    return {
        {QStringLiteral("Conversion d'un élevage Access (Jet 4), rapport compris"), QStringLiteral("importation/ecran"),
         QStringLiteral("importation/brut"), kImportMs, 0},
    };
}
