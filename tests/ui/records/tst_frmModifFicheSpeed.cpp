/*
 * Seeds a breeding file with two birth years of the same size, interleaved, each record with its
 * 13 characteristic values and the same photo. It then times the record screen against a plain
 * query of one year's keys, run on the same machine in the same run. Opening, year changes and
 * moves to the next record are each repeated, and the median is reported as a multiple of that raw
 * read. Only the move median and the opening median are asserted, against generous fixed budgets,
 * and sanitized builds stop before either check.
 */
#include "core/common/ProgramFolder.h"
#include "core/common/Sql.h"
#include "support/TestEnvironment.h"
#include "support/TestHub.h"
#include "ui/records/frmModifFiche.h"

#include "support/TestMain.h"
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>

#include <QtTest>
#include <algorithm>

// The record screen on a busy year (2,900 records with their 13 values and a photo, beside a
// second year as large): opening, changing year and moving to the next record, each set
// beside the raw read of the year's keys and ring numbers in the same run. Prints the times;
// fails only when far over budget, so that a loaded machine does not make it flaky. Sanitized
// builds run a short form and judge nothing.
class tst_frmModifFicheSpeed : public QObject
{
    Q_OBJECT
private slots:
    void busyYear()
    {
#ifdef NIDAREL_SANITIZED
        // Small sizes for sanitized builds keep the run short. moveCount stays below perYear so
        // that each click of the next button still has a record to move to.
        const int perYear = 200;
        const int moveCount = 20;
        const int repeats = 2;
#else
        // Seven repeats is odd, so the median lambda picks the true middle: with 7 sorted times it
        // returns index 3. With the 2 sanitized repeats it returns index 1, the larger of the two.
        const int perYear = 2900;
        const int moveCount = 300;
        const int repeats = 7;
#endif
        TestEnvironment env;
        env.openBreeding();
        const QSqlDatabase db = env.session.database.db();
        // The photo folder must exist before the save, or QImage::save fails and the QVERIFY stops
        // the test before any timing.
        QDir().mkpath(ProgramFolder::photoFolder(QStringLiteral("Cauchois")));
        QImage photo(1024, 768, QImage::Format_RGB32);
        photo.fill(QColor(120, 140, 90));
        // Every record is given this one file name, so each move loads and paints a 1024x768 JPEG.
        QVERIFY(photo.save(ProgramFolder::photoFolder(QStringLiteral("Cauchois")) + QStringLiteral("/pigeon.jpg.jpg"),
                           "JPG"));
        // One transaction wraps all the seeding: 65 value rows, then 2 * perYear identities, each
        // with its Liaisons row. It is committed before any timing starts.
        Sql::begin(db);
        // 13 characteristics with five values each, and value v scores v * 1.5. For example,
        // "Valeur 3" is worth 4.5 points.
        for (int i = 1; i <= 13; ++i)
            for (int v = 1; v <= 5; ++v)
                Sql::run(db,
                         QStringLiteral("INSERT INTO Caracteristiques (indexLabel, nomCaracteristique, valeurDuPoint) "
                                        "VALUES (?, ?, ?)"),
                         {i, QStringLiteral("Valeur %1").arg(v), v * 1.5});
        // Odd n go to 2024 and even n to 2023, so each year gets exactly perYear records. Ring
        // numbers are zero-padded to five digits: n = 42 gives "FR-00042". n % 4 < 2 alternates
        // the sex within each year: 2023 gets n = 0 Male, then n = 2 Femelle, then n = 4 Male.
        for (int n = 0; n < 2 * perYear; ++n) {
            // The two years interleaved, as births come in a real breeding.
            const int year = n % 2 ? 2024 : 2023;
            // The key from lastInsertId becomes refFicheLiaison, which ties the Liaisons row below
            // to this identity.
            const qint64 ref = Sql::run(db,
                                        QStringLiteral("INSERT INTO Identites (numeroBague, sexe, variete, souche, "
                                                       "anneeNaissance, moisNaissance, jourNaissance, vivant, vente, "
                                                       "consomation, photographie, MemoIdentites) "
                                                       "VALUES (?, ?, 'Bleu', 'Souche A', ?, 4, 12, 1, 0, 0, ?, ?)"),
                                        {QStringLiteral("FR-%1").arg(n, 5, 10, QLatin1Char('0')),
                                         n % 4 < 2 ? QStringLiteral("Male") : QStringLiteral("Femelle"), year,
                                         QStringLiteral("pigeon.jpg.jpg"),
                                         QStringLiteral("Commentaire assez long pour ressembler à un vrai %1").arg(n)})
                                   .lastInsertId()
                                   .toLongLong();
            // Characteristic i of record n takes value (n + i) % 5 + 1. For example, n = 7 and i =
            // 1 gives "Valeur 4". Neighbouring records therefore differ, and each move really
            // changes the values and the chart.
            QVariantList values{ref};
            for (int i = 1; i <= 13; ++i)
                values << QStringLiteral("Valeur %1").arg((n + i) % 5 + 1);
            Sql::run(db,
                     QStringLiteral("INSERT INTO Liaisons (refFicheLiaison, Car1, Car2, Car3, Car4, Car5, Car6, Car7, "
                                    "Car8, Car9, Car10, Car11, Car12, Car13) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                    "?, ?, ?)"),
                     values);
        }
        Sql::commit(db);

        // Takes the list by value, so sorting does not disturb the caller's list. For an even
        // count it returns the upper of the two middle times.
        const auto median = [](QList<double> times) {
            std::sort(times.begin(), times.end());
            return times[times.size() / 2];
        };
        // Uses nanoseconds divided by a million to keep sub-millisecond precision, which the raw
        // read needs.
        const auto elapsedMs = [](const QElapsedTimer &t) { return t.nsecsElapsed() / 1.0e6; };

        // The raw read the screen cannot do without: the year's keys and ring numbers.
        QList<double> raw;
        // The timer covers prepare, exec and reading every row. The QCOMPARE inside the loop
        // proves the read really walked the whole year.
        for (int r = 0; r < repeats; ++r) {
            QElapsedTimer t;
            t.start();
            QSqlQuery q(db);
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT refFiche, numeroBague FROM Identites WHERE anneeNaissance = ? "
                                     "ORDER BY refFiche"));
            q.addBindValue(2024);
            QVERIFY(q.exec());
            QList<std::pair<qint64, QString>> keys;
            while (q.next())
                keys.append({q.value(0).toLongLong(), q.value(1).toString()});
            QCOMPARE(keys.size(), perYear);
            raw << elapsedMs(t);
        }
        const double rawMs = median(raw);

        TestHub hub(env.session);
        // The work area is shown and exposed before any timing, so the first opening does not also
        // pay for showing the area.
        hub.mdiArea()->show();
        QVERIFY(QTest::qWaitForWindowExposed(hub.mdiArea()));

        QList<double> openings;
        frmModifFiche *screen = nullptr;
        // From the second round on, the previous screen is closed through its subwindow.
        // QTRY_VERIFY then waits until the screen is actually deleted, so each timed opening
        // starts with no such screen alive.
        for (int r = 0; r < repeats; ++r) {
            if (screen) {
                QPointer<frmModifFiche> guard(screen);
                QVERIFY(screen->parentWidget()->close());
                QTRY_VERIFY(guard.isNull());
            }
            QElapsedTimer t;
            t.start();
            screen = qobject_cast<frmModifFiche *>(hub.openScreen(QStringLiteral("frmModifFiche")));
            // Events queued by the opening, such as layout and painting, are flushed inside the
            // timed span so they count towards the opening.
            QCoreApplication::processEvents();
            openings << elapsedMs(t);
            QVERIFY(screen);
            QCOMPARE(screen->keys().size(), perYear);
        }
        // The photo label holds a pixmap, so the photo was found and loaded. The prompter's empty
        // list shows that no message interrupted the opening.
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("imgPhoto"))->pixmap().isNull());
        QVERIFY(env.prompter.shown.isEmpty());

        auto *years = screen->findChild<QComboBox *>(QStringLiteral("CmbAnneeEnCour"));
        QList<double> yearChanges;
        for (int r = 0; r < 2 * repeats; ++r) {
            const int index = years->findText(r % 2 ? QStringLiteral("2024") : QStringLiteral("2023"));
            QVERIFY(index >= 0);
            QElapsedTimer t;
            t.start();
            // setCurrentIndex alone does not emit activated, which the combo sends only for user
            // choices. It is emitted by hand to drive the screen's year handler as a user's choice
            // would.
            years->setCurrentIndex(index);
            emit years->activated(index);
            QCoreApplication::processEvents();
            yearChanges << elapsedMs(t);
            QCOMPARE(screen->keys().size(), perYear);
        }
        QCOMPARE(years->currentText(), QStringLiteral("2024"));

        auto *next = screen->findChild<QPushButton *>(QStringLiteral("monMenu(11)"));
        QList<double> moves;
        for (int i = 0; i < moveCount; ++i) {
            QElapsedTimer t;
            t.start();
            next->click();
            QCoreApplication::processEvents(); // includes painting the chart and the photo
            moves << elapsedMs(t);
        }
        // The position equals the number of clicks, so every click advanced exactly one record.
        QCOMPARE(screen->position(), moveCount);
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("lblTotal"))->text().isEmpty());
        std::sort(moves.begin(), moves.end());
        const double moveMedian = moves[moves.size() / 2];
        // Index size * 95 / 100 of the sorted list: 300 moves give index 285. The 20 sanitized
        // moves give index 19, which is also the worst.
        const double moveP95 = moves[moves.size() * 95 / 100];
        const double openMs = median(openings);
        const double yearMs = median(yearChanges);

        qInfo("Raw read of a year's keys and rings (%d records): %.2f ms", perYear, rawMs);
        qInfo("Opening: median %.1f ms (%.1fx raw)", openMs, openMs / rawMs);
        qInfo("Year change: median %.1f ms (%.1fx raw)", yearMs, yearMs / rawMs);
        qInfo("Next record (values, points, chart, photo, painted): median %.2f ms, 95th %.2f ms, worst %.2f ms",
              moveMedian, moveP95, moves.last());
#ifdef NIDAREL_SANITIZED
        // Sanitized builds run several times slower: the figures are printed, not judged.
        return;
#endif
        // The median move must stay under 64 ms and the median opening under one second. These
        // bounds are far above the printed figures, so only a gross slowdown fails.
        QVERIFY2(moveMedian < 16 * 4, "moving to the next record is far too slow");
        QVERIFY2(openMs < 1000, "opening the screen is far too slow");
    }
};

NIDAREL_TEST_MAIN(tst_frmModifFicheSpeed)
#include "tst_frmModifFicheSpeed.moc"
