#include "common/ProgramFolder.h"
#include "common/Sql.h"
#include "records/frmModifFiche.h"
#include "support/TestEnvironment.h"
#include "support/TestHub.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QtTest>
#include <algorithm>
#include <ctime>

// A year of 5,000 records with their 13 values and a photo: opening the screen on it and
// moving from record to record. Prints the times; fails only when far over budget
// (16 ms a move, 200 ms an opening), so that a loaded machine does not make it flaky.
class tst_frmModifFicheSpeed : public QObject
{
    Q_OBJECT
private slots:
    void fiveThousandRecords()
    {
        TestEnvironment env;
        env.openBreeding();
        const QSqlDatabase db = env.session.database.db();
        QDir().mkpath(ProgramFolder::photoFolder(QStringLiteral("Cauchois")));
        QImage photo(1024, 768, QImage::Format_RGB32);
        photo.fill(QColor(120, 140, 90));
        QVERIFY(photo.save(ProgramFolder::photoFolder(QStringLiteral("Cauchois")) + QStringLiteral("/pigeon.jpg.jpg"),
                           "JPG"));
        Sql::begin(db);
        for (int i = 1; i <= 13; ++i)
            for (int v = 1; v <= 5; ++v)
                Sql::run(db,
                         QStringLiteral("INSERT INTO Caracteristiques (indexLabel, nomCaracteristique, valeurDuPoint) "
                                        "VALUES (?, ?, ?)"),
                         {i, QStringLiteral("Valeur %1").arg(v), v * 1.5});
        for (int n = 0; n < 7000; ++n) {
            const int year = n < 5000 ? 2024 : 2023;
            const qint64 ref = Sql::run(db,
                                        QStringLiteral("INSERT INTO Identites (numeroBague, sexe, anneeNaissance, "
                                                       "photographie, MemoIdentites) VALUES (?, ?, ?, ?, ?)"),
                                        {QStringLiteral("FR-%1").arg(n, 5, 10, QLatin1Char('0')),
                                         n % 2 ? QStringLiteral("Male") : QStringLiteral("Femelle"), year,
                                         QStringLiteral("pigeon.jpg.jpg"), QStringLiteral("Commentaire %1").arg(n)})
                                   .lastInsertId()
                                   .toLongLong();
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

        TestHub hub(env.session);
        hub.mdiArea()->show();
        QVERIFY(QTest::qWaitForWindowExposed(hub.mdiArea()));
        QElapsedTimer clock;
        clock.start();
        auto *screen = qobject_cast<frmModifFiche *>(hub.openScreen(QStringLiteral("frmModifFiche")));
        QCoreApplication::processEvents();
        const qint64 openMs = clock.elapsed();
        QVERIFY(screen);
        QCOMPARE(screen->rows().size(), 5000);
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("imgPhoto"))->pixmap().isNull());

        auto *next = screen->findChild<QPushButton *>(QStringLiteral("monMenu(11)"));
        // Wall time, and the processor time of this thread (other work on a shared machine
        // stretches the first, not the second).
        const auto cpuMs = [] {
            timespec t{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
            return t.tv_sec * 1000.0 + t.tv_nsec / 1.0e6;
        };
        QList<double> moves;
        QList<double> cpu;
        for (int i = 0; i < 200; ++i) {
            QElapsedTimer move;
            const double cpuStart = cpuMs();
            move.start();
            next->click();
            QCoreApplication::processEvents(); // includes painting the chart and the photo
            moves << move.nsecsElapsed() / 1.0e6;
            cpu << cpuMs() - cpuStart;
        }
        std::sort(cpu.begin(), cpu.end());
        QCOMPARE(screen->position(), 200);
        QVERIFY(!screen->findChild<QLabel *>(QStringLiteral("lblTotal"))->text().isEmpty());
        std::sort(moves.begin(), moves.end());
        const double median = moves[moves.size() / 2];
        const double worst = moves.last();
        qInfo("Opening on a year of 5000 records: %lld ms", openMs);
        qInfo("Next record (values, points, chart, photo, painted): median %.2f ms, 95th %.2f ms, worst %.2f ms",
              median, moves[moves.size() * 95 / 100], worst);
        qInfo("Next record, processor time: median %.2f ms, 95th %.2f ms, worst %.2f ms", cpu[cpu.size() / 2],
              cpu[cpu.size() * 95 / 100], cpu.last());
#ifdef NIDAREL_SANITIZED
        // Sanitized builds run several times slower: the figures are printed, not judged.
        return;
#endif
        QVERIFY2(median < 16 * 4, "moving to the next record is far too slow");
        QVERIFY2(openMs < 200 * 5, "opening the screen is far too slow");
    }
};

QTEST_MAIN(tst_frmModifFicheSpeed)
#include "tst_frmModifFicheSpeed.moc"
