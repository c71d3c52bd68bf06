/*
 * Runs SQL straight on the bench's raw connection and judges whether a benchmark case ran without
 * a screen speaking up. `fetch` and `parentsRead` read every value of every row through
 * `DoNotOptimize`, so the driver's decoding is part of the timed work. A failed `fetch` leaves its
 * statement in `bench->failure`, and `silent` later turns that, or the first message the prompter
 * received, into a skipped case. `ancestryRead` walks up the pedigree one generation per query,
 * and the shared `asked` set stops any bird's parents from being read twice. `settle` flushes
 * deferred deletions and pending events so a closed screen is gone before the next step.
 */
#include "BenchSupport.h"
#include "core/common/SqlDialect.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

// Null until the benchmark sets it; every helper below that uses it dereferences it without
// checking.
Bench *bench = nullptr;

const QString kValues =
    QStringLiteral("SELECT Car1, Car2, Car3, Car4, Car5, Car6, Car7, Car8, Car9, Car10, Car11, Car12, Car13 "
                   "FROM Liaisons WHERE refFicheLiaison = ? ORDER BY refLiaison LIMIT 1");

int Bench::fetch(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(raw);
    // Read as the engine reads quickest: QPSQL takes a forward-only result one row per message.
    query.setForwardOnly(SqlDialect::of(raw).readsRowByRow());
    query.prepare(statement);
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), values[i]);
    // On failure the statement is kept for `silent` to report and -1 is returned; `failure` is
    // never cleared here, so one failing read spoils the rest of the case.
    if (!query.exec()) {
        failure = statement;
        return -1;
    }
    // The column count is taken once from the result's record, before any row is read.
    const int columns = query.record().count();
    int rows = 0;
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(query.value(c));
        ++rows;
    }
    return rows;
}

QVariant Bench::scalar(const QString &statement, const QVariantList &values)
{
    QSqlQuery query(raw);
    query.prepare(statement);
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(static_cast<int>(i), values[i]);
    // Gives a null QVariant both when execution fails and when there is no row, and unlike `fetch`
    // it leaves `failure` untouched.
    return query.exec() && query.next() ? query.value(0) : QVariant();
}

bool Bench::silent(benchmark::State &state)
{
    // A recorded failure wins over the prompter's messages, and of those only the first is
    // reported.
    if (prompter.shown.isEmpty() && failure.isEmpty())
        return true;
    const QString text = failure.isEmpty() ? prompter.shown.first().text : failure;
    state.SkipWithError(qPrintable(text));
    return false;
}

QList<qint64> parentsRead(const QString &statement, const QList<qint64> &generation, int columns, QSet<qint64> &asked)
{
    const SqlDialect &dialect = SqlDialect::of(bench->raw);
    QSqlQuery query(bench->raw);
    query.setForwardOnly(dialect.readsRowByRow());
    // The `%1` becomes the dialect's key-list expression, so the whole generation is bound as one
    // value at position 0 whatever its size.
    query.prepare(statement.arg(dialect.keyListSelect()));
    query.bindValue(0, dialect.keyListValue(generation));
    query.exec();
    QList<qint64> next;
    while (query.next()) {
        for (int c = 0; c < columns; ++c)
            benchmark::DoNotOptimize(query.value(c));
        // With 3 columns this reads columns 1 and 2 (3 / 2 + 1 = 2); with 13 it reads 1 and 7. A
        // null parent from the LEFT JOIN converts to 0 and is skipped.
        for (int c : {1, columns / 2 + 1})
            if (const qint64 key = query.value(c).toLongLong(); key != 0 && !asked.contains(key)) {
                asked.insert(key);
                next << key;
            }
    }
    return next;
}

void ancestryRead(QList<qint64> generation, int generations, QSet<qint64> &asked)
{
    static const QString links = QStringLiteral("SELECT ep.refFicheEnfant, m.refFiche, f.refFiche FROM EnfantsParents ep "
                                                "INNER JOIN Couples c ON c.refCouple = ep.refCouple "
                                                "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                                                "LEFT JOIN Identites f ON f.refFiche = c.refFemelle "
                                                "WHERE ep.refFicheEnfant IN (%1)");
    // Stops early once a generation brings no new parent, so at most `generations` queries run.
    for (int g = 0; g < generations && !generation.isEmpty(); ++g)
        generation = parentsRead(links, generation, 3, asked);
}

void settle()
{
    // Deferred deletions are delivered first so widgets closed with deleteLater are destroyed,
    // then the remaining events are handled.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// The book stays open in the background until its "Fermer" is pressed.
void closeBook(QWidget *book)
{
    book->findChild<QPushButton *>(QStringLiteral("CmdFermer"))->click();
    settle();
}
