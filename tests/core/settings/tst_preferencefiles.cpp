/*
 * Tests the Windows-1252 codec, the fixed-size preference files and SettingsStore. Each breed has
 * a 400-byte record of twenty 20-byte fields and a chart file of nine two-byte slots, both named
 * from the breed. PreferenceFiles::load writes the defaults when no file exists and reads labels
 * from a sound file without rewriting it. A damaged file (wrong size, or control bytes in a name)
 * is copied under a ".endommage" name, numbered when that name is taken, then replaced by the
 * defaults, and load returns a repairNotice naming the copies. SettingsStore keeps keys in
 * sections of one .ini file per name and reports a change it cannot keep once, through its failure
 * handler.
 */
#include "core/common/Windows1252.h"
#include "core/settings/PreferenceFiles.h"
#include "core/settings/SettingsStore.h"

#include "support/TestMain.h"
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <QtTest>

#include <unistd.h>

class tst_PreferenceFiles : public QObject
{
    Q_OBJECT

    static QByteArray fileBytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray padded(const QByteArray &latin, char pad = ' ')
    {
        // Fields are 20 bytes wide, filled after the text with pad.
        return latin + QByteArray(20 - latin.size(), pad);
    }

private slots:
    void codecRoundTrip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("accents") << QStringLiteral("Tête é è ê") << QByteArray("T\xEAte \xE9 \xE8 \xEA");
        // These characters lie outside Latin-1, so they must map to the bytes Windows-1252 gives
        // them in its 0x80–0x9F range.
        QTest::newRow("euro and oe") << QStringLiteral("€ œ Œ") << QByteArray("\x80 \x9C \x8C");
        QTest::newRow("volières") << QStringLiteral("Volières") << QByteArray("Voli\xE8res");
    }
    void codecRoundTrip()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(Windows1252::encode(text), bytes);
        QCOMPARE(Windows1252::decode(bytes), text);
    }

    void unknownCharacterBecomesQuestionMark()
    {
        // A character outside the set becomes a single '?'.
        QCOMPARE(Windows1252::encode(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
        // An emoji is one character: one '?', and it is reported whole.
        const QString emoji = QString::fromUtf8("\xF0\x9F\x90\xA6");
        // The emoji lies outside the basic plane, so QString holds it as two UTF-16 units; the
        // encoder must still write only one '?'.
        QCOMPARE(emoji.size(), 2);
        QCOMPARE(Windows1252::encode(QStringLiteral("a") + emoji + QStringLiteral("b")), QByteArray("a?b"));
        // firstUnstorable returns the first character the set cannot hold, with both of its units.
        // It returns an empty string when every character can be stored.
        QCOMPARE(Windows1252::firstUnstorable(QStringLiteral("Tête ") + emoji + QStringLiteral(" \u4E2D")), emoji);
        QCOMPARE(Windows1252::firstUnstorable(QStringLiteral("Tête € œ")), QString());
        // The five bytes the set leaves unassigned read as the control of the same value.
        QCOMPARE(Windows1252::decode(QByteArray("\x81\x8D")), QStringLiteral("\u0081\u008D"));
    }

    void firstLoadWritesDefaultsByteForByte()
    {
        QTemporaryDir dir;
        // The accented folder name exercises a path that is not plain ASCII.
        PreferenceFiles files(dir.path() + QStringLiteral("/Préférences"), QStringLiteral("Cauchois"));
        const auto result = files.load();

        QByteArray expected;
        expected += padded("Bague") + padded("Ponte") + padded("Souche");
        for (const char *name : {"Type-Forme", "T\xEAte", "Oeil", "Dessous", "Bavette", "Croupion", "Ailes", "Couleur",
                                 "Maillage", "Barre", "Manteau", "Sant\xE9", "Divers"})
            expected += padded(name);
        // Case, one field of 20 NUL bytes, Volières and Eclosions complete the twenty fields of 20
        // bytes.
        expected += padded("Case") + QByteArray(20, '\0') + padded("Voli\xE8res") + padded("Eclosions");
        QCOMPARE(expected.size(), 400);
        QCOMPARE(fileBytes(files.path()), expected);
        // Nine slots of two bytes each, "1 " through "9 ".
        QCOMPARE(fileBytes(files.chartPath()), QByteArray("1 2 3 4 5 6 7 8 9 "));

        QCOMPARE(result.labels.ringNumber, QStringLiteral("Bague"));
        QCOMPARE(result.labels.laying, QStringLiteral("Ponte"));
        QCOMPARE(result.labels.strain, QStringLiteral("Souche"));
        QCOMPARE(result.labels.hatching, QStringLiteral("Eclosions"));
        // Labels are decoded as Windows-1252, so the stored Voli\xE8res reads back with its
        // accent.
        QCOMPARE(result.labels.aviary, QStringLiteral("Volières"));
        QVERIFY(result.repairNotice.isEmpty());
    }

    void existingFileGivesItsLabelsAndIsNotRewritten()
    {
        QTemporaryDir dir;
        PreferenceFiles files(dir.path(), QStringLiteral("Mondain"));
        PreferenceRecord record = PreferenceRecord::defaults();
        record.setField(PreferenceRecord::RingNumber, QStringLiteral("Anneau"));
        record.setField(PreferenceRecord::Hatching, QStringLiteral("Naissances"));
        record.clearField(PreferenceRecord::Box);
        files.writeRecord(record);
        const QByteArray before = fileBytes(files.path());

        const auto result = files.load();
        QCOMPARE(result.labels.ringNumber, QStringLiteral("Anneau"));
        QCOMPARE(result.labels.hatching, QStringLiteral("Naissances"));
        // A sound file is only read; its bytes stay exactly as written.
        QCOMPARE(fileBytes(files.path()), before);
    }

    void longLabelIsCutToTwentyAndNamesKeepTheirBlanks()
    {
        PreferenceRecord record;
        record.setField(PreferenceRecord::Strain, QStringLiteral("Une souche au nom bien trop long"));
        // setField keeps only the first 20 characters of the text.
        QCOMPARE(record.field(PreferenceRecord::Strain), QStringLiteral("Une souche au nom bi"));
        record.setCharacteristicName(2, QStringLiteral("Tête"));
        // Characteristic names come back padded with blanks to 20 characters, unlike the labels.
        QCOMPARE(record.characteristicName(2), QStringLiteral("Tête                "));
        QCOMPARE(record.labels().strain, QStringLiteral("Une souche au nom bi"));
    }

    void chartSlotsReadTheirLeadingNumber()
    {
        ChartRecord chart = ChartRecord::fromBytes("1 2 3 4   6 7 8 13");
        QCOMPARE(chart.slot(1), 1);
        // A slot holding only blanks reads as 0.
        QCOMPARE(chart.slot(5), 0);
        QCOMPARE(chart.slot(9), 13);
        chart.setSlot(5, 12);
        // 12 fills both bytes of slot 5 with no trailing blank, so next to slot 6's "6 " it reads
        // "126 ".
        QCOMPARE(chart.toBytes(), QByteArray("1 2 3 4 126 7 8 13"));
    }

    void damagedFileIsSetAsideAndReplaced()
    {
        QTemporaryDir dir;
        PreferenceFiles files(dir.path(), QStringLiteral("Cauchois"));
        QFile f(files.path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 19 bytes instead of 400: the size alone marks the file as damaged.
        f.write("Anneau   trop court");
        f.close();

        const auto result = files.load();
        QVERIFY(!result.repairNotice.isEmpty());
        // The damaged bytes are kept unchanged under the file's name plus ".endommage", and a full
        // 400-byte default replaces the file.
        QCOMPARE(fileBytes(files.path() + QStringLiteral(".endommage")), QByteArray("Anneau   trop court"));
        QCOMPARE(fileBytes(files.path()).size(), 400);
        QCOMPARE(result.labels.ringNumber, QStringLiteral("Bague"));
        QCOMPARE(result.repairNotice,
                 QStringLiteral("Le fichier de préférences Cauchois était endommagé : il a été conservé sous le nom "
                                "\"Cauchois.endommage\" et remplacé par les préférences d'origine."));
    }

    // A record of the right size whose names hold control bytes is damaged too: none of it
    // becomes a label.
    void controlBytesInANameSetTheFileAside_data()
    {
        QTest::addColumn<int>("at");
        QTest::addColumn<char>("byte");
        // Field k holds bytes 20k to 20k+19. So 2 falls in field 0 (ring), 21 in field 1 (laying),
        // 61 in field 3 (the first characteristic) and 380 in field 19 (hatching).
        QTest::newRow("NUL inside the ring label") << 2 << '\0';
        QTest::newRow("bell in the laying label") << 21 << '\x07';
        QTest::newRow("C1 code in a characteristic") << 61 << '\x81';
        QTest::newRow("DEL in the hatching label") << 380 << '\x7f';
    }
    void controlBytesInANameSetTheFileAside()
    {
        QFETCH(int, at);
        QFETCH(char, byte);
        QTemporaryDir dir;
        PreferenceFiles files(dir.path(), QStringLiteral("Cauchois"));
        // The first load writes the default file that the test then alters.
        files.load();
        QByteArray bytes = fileBytes(files.path());
        bytes[at] = byte;
        {
            QFile f(files.path());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        const auto result = files.load();
        QVERIFY(result.repairNotice.contains(QStringLiteral("endommagé")));
        QCOMPARE(fileBytes(files.path() + QStringLiteral(".endommage")), bytes);
        QCOMPARE(result.labels.ringNumber, QStringLiteral("Bague"));
        // After the repair, the file on disk reads as sound.
        QVERIFY(files.readRecord().isSound());
    }

    void bothDamagedAgainKeepsEveryCopy()
    {
        QTemporaryDir dir;
        PreferenceFiles files(dir.path(), QStringLiteral("Cauchois"));
        const auto damage = [&](const QString &path, const QByteArray &bytes) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        };
        damage(files.path(), "premier");
        // This load sets "premier" aside as ".endommage" and writes the defaults.
        files.load();
        damage(files.path(), "second");
        damage(files.chartPath(), "graphique");
        // Both files are damaged now. ".endommage" is already taken for the record file, so its
        // new copy gets "2", and the chart file's first copy gets the plain name.
        const auto result = files.load();
        // The earlier copy stays; the new ones are numbered, and the notice names both.
        QCOMPARE(fileBytes(files.path() + QStringLiteral(".endommage")), QByteArray("premier"));
        QCOMPARE(fileBytes(files.path() + QStringLiteral(".endommage2")), QByteArray("second"));
        QCOMPARE(fileBytes(files.chartPath() + QStringLiteral(".endommage")), QByteArray("graphique"));
        QCOMPARE(result.repairNotice,
                 QStringLiteral("Les fichiers de préférences Cauchois et Cauchois_Graph étaient endommagés : ils ont "
                                "été conservés sous les noms \"Cauchois.endommage2\" et \"Cauchois_Graph.endommage\" "
                                "et remplacés par les préférences d'origine."));
    }

    void twoTypesShareOneBreedFile()
    {
        QTemporaryDir dir;
        PreferenceFiles pigeons(dir.path(), QStringLiteral("Cauchois"));
        pigeons.load();
        PreferenceRecord record = pigeons.readRecord();
        record.setField(PreferenceRecord::RingNumber, QStringLiteral("Anneau"));
        pigeons.writeRecord(record);
        // The files are named from the breed alone.
        PreferenceFiles other(dir.path(), QStringLiteral("Cauchois"));
        QCOMPARE(other.load().labels.ringNumber, QStringLiteral("Anneau"));
    }

    void settingsStoreSectionsKeysAndDefaults()
    {
        QTemporaryDir dir;
        SettingsStore store(dir.path());
        // A missing key reads as the given default, or as an empty string when no default is
        // given.
        QCOMPARE(store.read("Nidarel", "courrant", "nomE"), QString());
        QCOMPARE(store.read("Nidarel", "Settings", "MainLeft", "1000"), QStringLiteral("1000"));
        store.write("Nidarel", "PigeonsCauchois", "Souche", "Janssen");
        // Section names holding a space, a slash and accents still read back as written.
        store.write("CouleurNidarel", "PigeonsCauchoisVolière A/B2024", "3", "255");
        store.write("CouleurNidarel", "PigeonsCauchoisVolière A/B2024", "4", "65280");
        QCOMPARE(store.read("Nidarel", "PigeonsCauchois", "Souche"), QStringLiteral("Janssen"));
        QCOMPARE(store.read("CouleurNidarel", "PigeonsCauchoisVolière A/B2024", "3"), QStringLiteral("255"));
        // The first argument names its own .ini file in the folder.
        QVERIFY(QFile::exists(dir.path() + "/CouleurNidarel.ini"));
        store.remove("CouleurNidarel", "PigeonsCauchoisVolière A/B2024", "3");
        QCOMPARE(store.read("CouleurNidarel", "PigeonsCauchoisVolière A/B2024", "3", "8388608"),
                 QStringLiteral("8388608"));
        QCOMPARE(store.read("CouleurNidarel", "PigeonsCauchoisVolière A/B2024", "4"), QStringLiteral("65280"));
        // A remove without a key drops the whole section.
        store.remove("CouleurNidarel", "PigeonsCauchoisVolière A/B2024");
        QCOMPARE(store.read("CouleurNidarel", "PigeonsCauchoisVolière A/B2024", "4"), QString());

        QVERIFY(!store.musicOn());
        store.write("Nidarel", "Musique", "demande", "Oui");
        // musicOn is true only for the exact value "oui", so "Oui" leaves it off.
        QVERIFY(!store.musicOn()); // exactly "oui"
        store.setMusicOn(true);
        // setMusicOn writes that exact lowercase value.
        QCOMPARE(store.read("Nidarel", "Musique", "demande"), QStringLiteral("oui"));
        QVERIFY(store.musicOn());
    }

    // A setting that cannot be kept is told once; a settings file that does not read as one is
    // never rewritten.
    void lostSettingsAreToldOnce_data()
    {
        QTest::addColumn<bool>("garbage"); // otherwise the folder cannot be written
        QTest::addColumn<QString>("told");
        QTest::newRow("unwritable folder") << false << "protégé en écriture";
        QTest::newRow("file full of garbage") << true << "illisible";
    }
    void lostSettingsAreToldOnce()
    {
        QFETCH(bool, garbage);
        QFETCH(QString, told);
        QTemporaryDir dir;
        const QString file = dir.path() + QStringLiteral("/Nidarel.ini");
        QByteArray before;
        if (garbage) {
            // Control bytes and a 0xFF byte after valid lines make the file unreadable as
            // settings.
            before = QByteArray("[courrant]\nnomE=Pigeons\n\x01\x02\xff\x00garbage\x1b[0m");
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(before);
        } else if (geteuid() == 0) {
            if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir.path()}) != 0)
                QSKIP("this file system cannot make a folder unwritable for root (chattr +i failed)");
        } else {
            // Without write permission on the folder, no settings file can be created in it.
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
        }
        SettingsStore store(dir.path());
        QStringList shown;
        store.setWriteFailureHandler([&](const QString &message) { shown << message; });
        // Three changes fail in turn, yet only one message may reach the handler.
        store.write("Nidarel", "courrant", "nomE", "Lapins");
        store.write("Nidarel", "courrant", "nomR", "Rex");
        store.remove("Nidarel", "courrant", "nomE");
        // Write access is restored before any check, so a failing QCOMPARE cannot stop
        // QTemporaryDir from removing the folder.
        if (!garbage && geteuid() == 0)
            QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), dir.path()});
        else if (!garbage)
            QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains(told), qPrintable(shown[0]));
        // The garbage file stays byte for byte. In the unwritable case no file exists, so both
        // sides are empty.
        QCOMPARE(fileBytes(file), before);
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_PreferenceFiles)
#include "tst_preferencefiles.moc"
