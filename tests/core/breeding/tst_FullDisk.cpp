#include "core/breeding/BreedingDatabase.h"
#include "core/common/NidarelError.h"
#include "core/common/Sql.h"
#include "core/records/RecordStore.h"
#include "core/settings/SettingsStore.h"

#include "support/TestMain.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QtTest>

// A breeding on a disk that fills up: the save that does not fit is refused with the French
// message, every earlier save is kept, and no work file is left behind. The disk is a small
// tmpfs mounted for the test; where mounting is not allowed the test says so and is skipped.
class tst_FullDisk : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_mount;
    bool m_mounted = false;

    static QByteArray bytesOf(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        m_mount = m_dir.filePath(QStringLiteral("disk"));
        QVERIFY(QDir().mkpath(m_mount));
        QProcess mount;
        mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                              QStringLiteral("size=400k"), QStringLiteral("tmpfs"), m_mount});
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
            QSKIP(qPrintable(QStringLiteral("mounting a small file system is not allowed here (%1)")
                                 .arg(QString::fromLocal8Bit(mount.readAllStandardError()).trimmed())));
        m_mounted = true;
    }

    void cleanupTestCase()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_mount});
    }

    void savingOnAFullDisk()
    {
        const QString base = m_mount + QStringLiteral("/Pigeons__Cauchois");
        const QString path = base + QStringLiteral(".sqlite");
        BreedingDatabase::ensureTemplate(m_dir.filePath(QStringLiteral("BaseModele.sqlite")));
        BreedingDatabase::createFromTemplate(m_dir.filePath(QStringLiteral("BaseModele.sqlite")), path);

        QStringList saved;
        QString refusal;
        {
            BreedingDatabase database;
            database.open(path);
            RecordStore records(database.db());
            for (int i = 0; i < 2000 && refusal.isEmpty(); ++i) {
                Record r;
                r.numeroBague = QStringLiteral("FR-%1").arg(i);
                r.anneeNaissance = 2024;
                r.memo = QString(1500, QChar(u'a' + i % 26));
                try {
                    records.insert(r);
                    saved << r.numeroBague;
                } catch (const NidarelError &error) {
                    refusal = error.description();
                }
            }
        }
        QVERIFY2(refusal.startsWith(QStringLiteral("Le disque est plein")), qPrintable(refusal));
        QVERIFY(saved.size() > 10);

        // Every save made before the disk filled up is there, and the file is sound.
        {
            BreedingDatabase database;
            database.open(path);
            QVERIFY(!database.isDamaged());
            QCOMPARE(Sql::scalar(database.db(), QStringLiteral("PRAGMA integrity_check")).toString(),
                     QStringLiteral("ok"));
            const QList<QString> rings =
                Sql::rows<QString>(Sql::run(database.db(), QStringLiteral("SELECT numeroBague FROM Identites "
                                                                          "ORDER BY refFiche")),
                                   [](const Sql::Row &row) { return row.text(0); });
            QCOMPARE(rings, QList<QString>(saved));
        }

        // A compaction does not fit either: the file stays as it was and no work file is left.
        const QByteArray before = bytesOf(path);
        QVERIFY_THROWS_EXCEPTION(NidarelError, BreedingDatabase::compact(base));
        QCOMPARE(bytesOf(path), before);
        QCOMPARE(QDir(m_mount).entryList(QDir::Files), QStringList{QStringLiteral("Pigeons__Cauchois.sqlite")});

        // Settings that cannot be kept are told once.
        SettingsStore settings(m_mount + QStringLiteral("/Paramètres"));
        QStringList told;
        settings.setWriteFailureHandler([&](const QString &message) { told << message; });
        for (int i = 0; i < 50; ++i)
            settings.write(QStringLiteral("Nidarel"), QStringLiteral("Positions"), QStringLiteral("k%1").arg(i),
                           QString(4000, u'x'));
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(QStringLiteral("disque est plein")), qPrintable(told[0]));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_FullDisk)
#include "tst_FullDisk.moc"
