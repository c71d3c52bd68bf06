/*
 * Measures how fast the breeding-book screen opens and refreshes on a generated breeding. generate
 * fills aviaries, couples, matings, layings and product records through prepared inserts inside
 * one transaction. The test then opens the screen through TestHub and checks two box lists. It
 * times fifteen rounds of year, page, half-year, aviary and couple changes, prints the medians and
 * compares them with loose budgets. The data and the aviary setting are written before the screen
 * is opened, so the timed opening loads the whole breeding.
 */
#include "support/TestEnvironment.h"
#include "support/TestHub.h"
#include "ui/reproduction/frmCahierElevage.h"

#include "support/TestMain.h"
#include <QComboBox>
#include <QElapsedTimer>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>

#include <QtTest>
#include <algorithm>

// The breeding book on a large breeding: 12 aviaries of 40 boxes over 20 seasons, about
// 10,000 matings, 45,000 layings and 45,000 records. Set NIDAREL_SPEED=1 for the full size;
// the default run is a small smoke form of the same work. Prints the median times; fails
// only when far over budget, so that a loaded machine does not make it flaky.
class tst_frmCahierElevageSpeed : public QObject
{
    Q_OBJECT
private slots:
    void largeBreeding();
};

namespace {
// The defaults are the full size; the smoke run replaces them with 2 aviaries, 40 boxes, 3 years
// and 300 couples.
struct Sizes
{
    int aviaries = 12;
    int boxes = 40;
    int years = 20;
    // Each couple brings two new records, a male and a female; matings take couples in turn from
    // this pool.
    int couples = 5000;
};

// Stops the whole run with qFatal when a statement does not prepare, so a schema mismatch cannot
// go on as silently empty tables.
QSqlQuery prepared(const QSqlDatabase &db, const char *statement)
{
    QSqlQuery q(db);
    if (!q.prepare(QString::fromLatin1(statement)))
        qFatal("prepare failed: %s", statement);
    return q;
}

// Binds by position in list order, so the list must match the ? placeholders one for one; a value
// fixed in the SQL, such as nombreOeuf = 2 in the laying insert, takes no slot.
void exec(QSqlQuery &q, const QVariantList &values)
{
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        qFatal("insert failed");
}

// Returns the numbers of matings, layings and records written.
QList<int> generate(const QSqlDatabase &db, const Sizes &s, int lastYear)
{
    // QSqlDatabase::transaction and commit are non-const, hence this copy of the const handle; one
    // transaction keeps each of the many inserts from committing on its own.
    QSqlDatabase handle = db;
    handle.transaction();
    QSqlQuery aviary = prepared(db, "INSERT INTO Volieres (nomVoliere, nombreMaxCase) VALUES (?, ?)");
    QSqlQuery record = prepared(db, "INSERT INTO Identites (numeroBague, sexe, variete, anneeNaissance, moisNaissance) "
                                    "VALUES (?, ?, ?, ?, ?)");
    QSqlQuery couple = prepared(db, "INSERT INTO Couples (refMale, refFemelle) VALUES (?, ?)");
    QSqlQuery mating = prepared(db, "INSERT INTO DetailAccouplements (refCouple, jourAccouplement, "
                                    "moisAccouplement, Annee, refVoliere, numeroCase) VALUES (?, ?, ?, ?, ?, ?)");
    QSqlQuery laying = prepared(db, "INSERT INTO Pontes (refDetailAccouplement, datePonte, nombreOeuf, "
                                    "ConfirmationEclosion) VALUES (?, ?, 2, ?)");
    QSqlQuery product =
        prepared(db, "INSERT INTO EnfantsParents (refFicheEnfant, refCouple, refDetailAccouplement) VALUES (?, ?, ?)");

    // Names are padded to two digits, so aviary 2 becomes "Volière 02", the value the test writes
    // to the settings.
    for (int a = 1; a <= s.aviaries; ++a)
        exec(aviary, {QStringLiteral("Volière %1").arg(a, 2, 10, QLatin1Char('0')), s.boxes});
    int records = 0;
    QList<qint64> couples;
    for (int c = 0; c < s.couples; ++c) {
        exec(record, {QStringLiteral("M-%1").arg(c), "Male", "Bleu", lastYear - 3, 4});
        // lastInsertId gives the keys that the couple row links.
        const qint64 male = record.lastInsertId().toLongLong();
        exec(record, {QStringLiteral("F-%1").arg(c), "Femelle", "Rouge", lastYear - 3, 5});
        const qint64 female = record.lastInsertId().toLongLong();
        records += 2;
        exec(couple, {male, female});
        couples << couple.lastInsertId().toLongLong();
    }
    // Each aviary and year: every box holds a couple, boxes 5, 15, 25, ... a second one.
    int matings = 0, layings = 0, n = 0;
    // Per aviary and year there are 40 boxes plus the four doubled boxes 5, 15, 25 and 35, so 44
    // matings: 44 × 12 × 20 = 10,560 at full size and 44 × 2 × 3 = 264 in the smoke run.
    for (int y = lastYear - s.years + 1; y <= lastYear; ++y)
        for (int a = 1; a <= s.aviaries; ++a)
            for (int box = 1; box <= s.boxes; ++box)
                for (int k = 0; k < (box % 10 == 5 ? 2 : 1); ++k) {
                    // n counts matings across all loops and cycles through the couple pool, so at
                    // full size couples are reused, while in the smoke run 264 matings fit within
                    // 300 couples.
                    const qint64 c = couples[n++ % couples.size()];
                    exec(mating, {c, 1, 2, QString::number(y), a, box});
                    const qint64 m = mating.lastInsertId().toLongLong();
                    ++matings;
                    // Four layings a season, one mating in four a fifth; the last two seasons are not
                    // validated yet.
                    for (int l = 0; l < 4 + (n % 4 == 0 ? 1 : 0); ++l) {
                        const QDate laid(y, 2 + 2 * l, 1 + (n + l) % 27);
                        exec(laying, {m, laid.toString(Qt::ISODate), y >= lastYear - 1 ? 0 : 1});
                        ++layings;
                        // Layings 0, 1, 2 and the fifth each get a product record linked to couple
                        // and mating; the fourth (l == 3) gets none, so a mating has three or four
                        // products.
                        if (l < 3 || l == 4) {
                            exec(record, {QStringLiteral("P-%1-%2").arg(m).arg(l), "", "Bleu", y, laid.month()});
                            ++records;
                            exec(product, {record.lastInsertId().toLongLong(), c, m});
                        }
                    }
                }
    handle.commit();
    return {matings, layings, records};
}

// Takes a copy, sorts it and returns the upper middle for even sizes; an empty list would index
// out of range, which is why coupleClick is checked to be non-empty first.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

void tst_frmCahierElevageSpeed::largeBreeding()
{
    // Only the exact value 1 selects the full size; anything else runs the smoke form.
    const bool full = qEnvironmentVariableIntValue("NIDAREL_SPEED") == 1;
    Sizes sizes;
    if (!full)
        sizes = Sizes{2, 40, 3, 300};
    TestEnvironment env;
    env.openBreeding();
    env.session.settings.write("Nidarel", "PigeonsCauchois", "Voliere", "Volière 02");
    // The generated seasons end in the session clock's year, so the screen's current year has
    // data.
    const int lastYear = env.session.clock.currentYear();
    const QList<int> written = generate(env.session.database.db(), sizes, lastYear);
    qInfo("breeding: %d matings, %d layings, %d records", written[0], written[1], written[2]);

    TestHub hub(env.session);
    hub.mdiArea()->show();
    QElapsedTimer t;
    t.start();
    auto *book = qobject_cast<frmCahierElevage *>(hub.openScreen(QStringLiteral("frmCahierElevage")));
    const double opening = t.nsecsElapsed() / 1e6;
    QVERIFY(book);
    // An empty prompter means no message box was raised while the screen opened.
    QVERIFY(env.prompter.shown.isEmpty());
    auto *first = book->findChild<QListWidget *>(QStringLiteral("lstCouple(1)"));
    // Per the generator, box 1 holds one couple and box 5 two.
    QCOMPARE(first->count(), 1);
    QVERIFY(book->findChild<QListWidget *>(QStringLiteral("lstCouple(5)"))->count() == 2);

    const auto timed = [&](const std::function<void()> &action) {
        QElapsedTimer clock;
        clock.start();
        action();
        return clock.nsecsElapsed() / 1e6;
    };
    auto *years = book->findChild<QComboBox *>(QStringLiteral("cmbAnneeElevage"));
    auto *aviaries = book->findChild<QComboBox *>(QStringLiteral("cmbChoixVoliere"));
    auto *next = book->findChild<QPushButton *>(QStringLiteral("lblCaseSuivante"));
    auto *previous = book->findChild<QPushButton *>(QStringLiteral("lblCasePrecedante"));
    auto *firstHalf = book->findChild<QPushButton *>(QStringLiteral("lblPremierMois"));
    auto *secondHalf = book->findChild<QPushButton *>(QStringLiteral("lblDernierMois"));
    // setCurrentIndex alone does not emit activated, the user-interaction signal, so it is emitted
    // by hand to run the same path as a real choice.
    const auto choose = [](QComboBox *combo, int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    };

    QList<double> year, page, half, aviary, coupleClick;
    // Fifteen rounds: the year index cycles 1, 2, 3, paging and half-year buttons alternate so the
    // view swings back and forth, and the aviary index cycles through every entry.
    for (int i = 0; i < 15; ++i) {
        year << timed([&] { choose(years, 1 + (i % 3)); });
        page << timed([&] { (i % 2 ? previous : next)->click(); });
        half << timed([&] { (i % 2 ? firstHalf : secondHalf)->click(); });
        aviary << timed([&] { choose(aviaries, i % aviaries->count()); });
        // Box 5 holds two couples: a click on the other one.
        auto *fifth = book->findChild<QListWidget *>(QStringLiteral("lstCouple(5)"));
        // The click is timed only when the current view shows box 5 with both couples.
        if (fifth->count() == 2)
            coupleClick << timed([&] { fifth->setCurrentRow(1 - std::max(0, fifth->currentRow())); });
    }
    // Ensures at least one couple click was measured before its median is taken.
    QVERIFY(!coupleClick.isEmpty());
    qInfo("opening %.1f ms; median: year %.2f ms, page %.2f ms, half-year %.2f ms, aviary %.2f ms, couple click "
          "%.2f ms",
          opening, median(year), median(page), median(half), median(aviary), median(coupleClick));
    // Ten times the targets: a sign of a per-row query loop, not of a busy machine.
    QVERIFY2(opening < 1500, "opening");
    QVERIFY2(median(year) < 300 && median(page) < 300 && median(half) < 300 && median(aviary) < 300, "refresh");
    QVERIFY2(median(coupleClick) < 100, "couple click");
}

NIDAREL_TEST_MAIN(tst_frmCahierElevageSpeed)
#include "tst_frmCahierElevageSpeed.moc"
