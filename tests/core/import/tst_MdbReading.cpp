#include "core/common/NidarelError.h"
#include "core/import/JetDate.h"
#include "core/import/MdbReading.h"

#include "support/TestMain.h"
#include "support/ToolRun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <signal.h>

// Access files read through the nidarel-import process: every table of a Jet 3 and a Jet 4
// file written from a generated breeding comes back value for value, odd values included;
// each file that cannot be read gives its French sentence; and a reader that crashes, hangs,
// talks nonsense or is missing leaves the program going.
//
// The files come from nidarel-makemdb; where it is not built, the tests that need them skip.
class tst_MdbReading : public QObject
{
    Q_OBJECT

    using Rows = QList<QStringList>; // a table's rows, each value written out by written()

    // Keeps what a reading hands over.
    struct Collected : MdbReading::Sink
    {
        QList<AccessTable> tables;
        QHash<QString, Rows> kept;
        std::function<void(const AccessTable &, qsizetype)> onRows;

        void table(const AccessTable &t) override { tables.append(t); }
        void rows(const AccessTable &t, const QList<AccessRow> &batch) override
        {
            Rows &kept = this->kept[t.name];
            for (const AccessRow &row : batch) {
                QStringList values;
                for (qsizetype c = 0; c < row.size(); ++c)
                    values << written(row[c], t.columns[c].type);
                kept.append(values);
            }
            if (onRows)
                onRows(t, kept.size());
        }
    };

    QTemporaryDir m_dir;
    QString m_breeding;
    QString m_jet3, m_jet4;

    // One value as text, the same whether it came from the Access file or from SQLite: Null,
    // empty text and the rest stay apart; a date is its day.
    static QString written(const QVariant &value, MdbStream::JetType type)
    {
        using MdbStream::JetType;
        if (!value.isValid() || value.isNull())
            return QStringLiteral("Null");
        switch (type) {
        case JetType::YesNo:
            return value.toBool() ? QStringLiteral("Oui") : QStringLiteral("Non");
        case JetType::Byte:
        case JetType::Integer:
        case JetType::Long:
            return QString::number(value.toLongLong());
        case JetType::Double:
            return QString::number(value.toDouble(), 'g', 17);
        case JetType::DateTime:
            if (value.typeId() == QMetaType::Double) {
                const QDateTime moment = JetDate::toDateTime(value.toDouble());
                return moment.time() == QTime(0, 0) ? moment.date().toString(Qt::ISODate) : moment.toString(Qt::ISODate);
            }
            return value.toString();
        default:
            return QLatin1Char('"') + value.toString() + QLatin1Char('"');
        }
    }

    static bool haveMakeMdb()
    {
#ifdef NIDAREL_MAKEMDB
        return true;
#else
        return false;
#endif
    }


    // Through the reader the build made: the program looks beside itself, not beside the tests.
    static Checked<AccessFile> read(const QString &path, Collected &into)
    {
        MdbReading reading;
        reading.setReader(QStringLiteral(NIDAREL_IMPORT_READER));
        return reading.read(path, into);
    }

    QString copy(const QString &path, const QString &name)
    {
        const QString to = m_dir.filePath(name);
        QFile::remove(to);
        if (!QFile::copy(path, to))
            qFatal("cannot copy %s", qPrintable(path));
        QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
        return to;
    }

    // A fake reader: a shell script run as the reader program.
    QString fakeReader(const QString &name, const QByteArray &body)
    {
        const QString path = m_dir.filePath(name);
        QFile script(path);
        if (!script.open(QIODevice::WriteOnly) || script.write("#!/bin/sh\n" + body + "\n") < 0)
            qFatal("cannot write %s", qPrintable(path));
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // The source's rows of every column the Access table has, in the order they were written.
    Rows sourceRows(const AccessTable &table)
    {
        Rows rows;
        const QString connection = QStringLiteral("source");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            db.setDatabaseName(m_breeding);
            if (!db.open())
                qFatal("%s", qPrintable(db.lastError().text()));
            QStringList names;
            for (const AccessColumn &column : table.columns)
                names << column.name;
            QSqlQuery query(db);
            if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid").arg(names.join(u','), table.name)))
                qFatal("%s", qPrintable(query.lastError().text()));
            while (query.next()) {
                QStringList values;
                for (qsizetype c = 0; c < table.columns.size(); ++c)
                    values << written(query.value(int(c)), table.columns[c].type);
                rows.append(values);
            }
        }
        QSqlDatabase::removeDatabase(connection);
        return rows;
    }

    void requireFiles()
    {
        if (m_jet3.isEmpty())
            QSKIP("nidarel-makemdb is not built here: no Access files to read");
    }

    // Where the pages of a Jet file keep what the tests below change.
    struct Layout
    {
        int page, rowCount, tableRows; // page size; row count of a data page; rows of a table definition
    };
    static Layout layoutOf(const QByteArray &file)
    {
        return file.at(0x14) == 0 ? Layout{2048, 8, 12} : Layout{4096, 12, 16};
    }
    static quint16 get16(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint16>(b.constData() + at); }
    static quint32 get32(const QByteArray &b, qsizetype at) { return qFromLittleEndian<quint32>(b.constData() + at); }
    static void put16(QByteArray &b, qsizetype at, quint16 v) { qToLittleEndian(v, b.data() + at); }
    static void put32(QByteArray &b, qsizetype at, quint32 v) { qToLittleEndian(v, b.data() + at); }
    // A page of rows of a user table: a data page that names its table's definition (not the
    // catalogue's, page 2, and not "LVAL", which marks the pages of memo values).
    static bool holdsUserRows(const QByteArray &file, qsizetype page)
    {
        const Layout l = layoutOf(file);
        const quint32 owner = get32(file, page + 4);
        return file.at(page) == 1 && owner > 2 && owner < quint32(file.size() / l.page);
    }
    // The data pages of the user table with the most of them, in the file's order.
    static QList<quint32> pagesOfALargeTable(const QByteArray &file)
    {
        const Layout l = layoutOf(file);
        QHash<quint32, QList<quint32>> pages;
        for (quint32 p = 3; p < quint32(file.size() / l.page); ++p)
            if (holdsUserRows(file, qsizetype(p) * l.page))
                pages[get32(file, qsizetype(p) * l.page + 4)].append(p);
        QList<quint32> largest;
        for (const QList<quint32> &list : std::as_const(pages))
            if (list.size() > largest.size())
                largest = list;
        return largest;
    }
    // Jet 4: the first value of variable length of a row, made to start after it ends.
    static bool reverseAValue(QByteArray &bytes)
    {
        const Layout l = layoutOf(bytes);
        for (qsizetype page = 3 * qsizetype(l.page); page < bytes.size(); page += l.page) {
            if (!holdsUserRows(bytes, page) || get16(bytes, page + l.rowCount) == 0)
                continue;
            const quint16 place = get16(bytes, page + l.rowCount + 2);
            if (place & 0xc000)
                continue;
            const qsizetype end = page + l.page - 1; // the first row ends the page
            const int mask = (get16(bytes, page + place) + 7) / 8;
            if (get16(bytes, end - mask - 1) < 2)
                continue;
            const qsizetype start = end - mask - 3, next = start - 2; // offsets of values 0 and 1
            if (get16(bytes, next) <= get16(bytes, start))
                continue; // value 0 is empty: nothing to read
            put16(bytes, start, get16(bytes, next) + 1);
            return true;
        }
        return false;
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(path));
        return file.readAll();
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(path));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (!haveMakeMdb())
            return;
#ifdef NIDAREL_MAKEMDB
        m_breeding = m_dir.filePath(QStringLiteral("source.sqlite"));
        runTool(QStringLiteral(NIDAREL_MAKEBREEDING), {QStringLiteral("--seasons"), QStringLiteral("1"), m_breeding});
        // Values a generated season does not have: text of every encoding's sort, a memo
        // longer than any page, empty text that is not Null, a day before 1900 and no day.
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("odd"));
            db.setDatabaseName(m_breeding);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QString memo;
            while (memo.size() < 100 * 1024)
                memo += QStringLiteral("Bagué œuf à 3 € ; ");
            QVERIFY(query.prepare(QStringLiteral("UPDATE Identites SET variete = ?, souche = '', MemoIdentites = ? "
                                                 "WHERE refFiche = (SELECT min(refFiche) FROM Identites)")));
            query.addBindValue(QStringLiteral("é œ €"));
            query.addBindValue(memo);
            QVERIFY2(query.exec(), qPrintable(query.lastError().text()));
            QVERIFY(query.exec(QStringLiteral("UPDATE Pontes SET datePonte = '1899-12-29' "
                                              "WHERE refPonte = (SELECT min(refPonte) FROM Pontes)")));
            QVERIFY(query.exec(QStringLiteral("UPDATE Pontes SET datePonte = NULL "
                                              "WHERE refPonte = (SELECT max(refPonte) FROM Pontes)")));
            QVERIFY(query.exec(QStringLiteral("UPDATE ResultatExpositions SET commentaires = '' "
                                              "WHERE refResultat = (SELECT min(refResultat) FROM ResultatExpositions)")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("odd"));
        m_jet3 = m_dir.filePath(QStringLiteral("Pigeons__Cauchois.jet3.mdb"));
        m_jet4 = m_dir.filePath(QStringLiteral("Pigeons__Cauchois.jet4.mdb"));
        runTool(QStringLiteral(NIDAREL_MAKEMDB), {QStringLiteral("--jet3"), m_breeding, m_jet3});
        runTool(QStringLiteral(NIDAREL_MAKEMDB), {QStringLiteral("--jet4"), m_breeding, m_jet4});
#endif
    }

    void everyTableComesBackWhole_data()
    {
        QTest::addColumn<int>("jet");
        QTest::newRow("Jet 3") << 3;
        QTest::newRow("Jet 4") << 4;
    }
    void everyTableComesBackWhole()
    {
        QFETCH(int, jet);
        requireFiles();
        const QString path = jet == 3 ? m_jet3 : m_jet4;
        const QByteArray before = bytesOf(path);
        Collected got;
        const Checked<AccessFile> file = read(path, got);
        QVERIFY2(file.ok(), qPrintable(file.reason()));
        QCOMPARE(file->jetVersion, jet);
        QCOMPARE(file->codePage, 1252);
        QCOMPARE(file->tables.size(), 19);
        QCOMPARE(got.tables.size(), 19);
        for (const AccessTable &table : file->tables) {
            const Rows expected = sourceRows(table);
            const Rows read = got.kept.value(table.name);
            QCOMPARE(table.rowsRead, table.declaredRows);
            QCOMPARE(read.size(), expected.size());
            for (qsizetype r = 0; r < expected.size(); ++r)
                QVERIFY2(read[r] == expected[r], qPrintable(QStringLiteral("%1, ligne %2 : %3 au lieu de %4")
                                                                .arg(table.name)
                                                                .arg(r)
                                                                .arg(read[r].join(u'|').left(300),
                                                                     expected[r].join(u'|').left(300))));
        }
        // The odd values are there, so that the comparison above did see them.
        const QStringList first = got.kept[QStringLiteral("Identites")].first();
        QVERIFY(first.contains(QStringLiteral("\"é œ €\"")));
        QVERIFY(first.contains(QStringLiteral("\"\"")));
        QVERIFY(std::any_of(first.begin(), first.end(), [](const QString &v) { return v.size() > 100 * 1024; }));
        QVERIFY(got.kept[QStringLiteral("Pontes")].first().contains(QStringLiteral("1899-12-29")));
        QVERIFY(got.kept[QStringLiteral("Pontes")].last().contains(QStringLiteral("Null")));
        QCOMPARE(bytesOf(path), before); // read-only
    }

    void unreadableFiles_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message"); // %1: the file

        const QString notAccess = QStringLiteral("Le fichier %1 n'est pas un fichier Access.");
        const QString truncated = QStringLiteral("Le fichier %1 est incomplet : il s'arrête avant la fin de ses données "
                                                 "(une copie interrompue ?). Importez une copie complète.");
        const QString password = QStringLiteral("Le fichier %1 est protégé par un mot de passe : retirez le mot de "
                                                "passe dans Access, puis importez-le de nouveau.");
        const QString damaged = QStringLiteral("Le fichier %1 est endommagé : une partie de ses données ne peut pas "
                                               "être lue. Réparez-le dans Access (« Compacter et réparer une base de "
                                               "données »), puis importez-le de nouveau.");
        QTest::newRow("introuvable") << "missing" << QStringLiteral("Le fichier %1 est introuvable.");
        QTest::newRow("0 octet") << "empty"
                                 << QStringLiteral("Le fichier %1 est vide : ce n'est pas un fichier Access.");
        QTest::newRow("octets au hasard") << "random" << notAccess;
        QTest::newRow("une base SQLite") << "sqlite" << notAccess;
        QTest::newRow("Access 2007 (ACE)")
            << "ace"
            << QStringLiteral("Le fichier %1 vient d'une version d'Access que Nidarel ne lit pas (Access 2007 ou plus "
                              "récent) : enregistrez-le dans Access au format « Access 2002-2003 », puis importez "
                              "cette copie.");
        for (const char *jet : {"3", "4"}) {
            const QString j = QString::fromLatin1(jet);
            QTest::addRow("Jet %s coupé en deux au milieu d'une page", jet) << "half-mid" + j << truncated;
            QTest::addRow("Jet %s coupé en deux à une limite de page", jet) << "half-page" + j << truncated;
            QTest::addRow("Jet %s réduit à son catalogue", jet) << "catalogue" + j << truncated;
            QTest::addRow("Jet %s avec mot de passe", jet) << "password" + j << password;
            QTest::addRow("Jet %s dont une page de données est abîmée", jet) << "page" + j << damaged;
        }
        QTest::newRow("Jet 4 dont une valeur commence après sa fin") << "reversed4" << damaged;
    }
    void unreadableFiles()
    {
        QFETCH(QString, input);
        QFETCH(QString, message);
        QString path = m_dir.filePath(QStringLiteral("Pigeons__Bizarre.mdb"));
        QFile::remove(path);
        const auto fixture = [&](QChar jet) {
            requireFiles();
            return bytesOf(jet == u'3' ? m_jet3 : m_jet4);
        };
        if (input == u"empty") {
            write(path, {});
        } else if (input == u"random") {
            QByteArray noise(64 * 1024, '\0');
            QRandomGenerator(23).fillRange(reinterpret_cast<quint32 *>(noise.data()), noise.size() / 4);
            write(path, noise);
        } else if (input == u"sqlite") {
            requireFiles();
            path = copy(m_breeding, QStringLiteral("Pigeons__Bizarre.mdb"));
        } else if (input == u"ace") {
            QByteArray bytes = fixture(u'4');
            bytes.replace(4, 15, "Standard ACE DB");
            write(path, bytes);
        } else if (input.startsWith(u"half-mid")) {
            const QByteArray bytes = fixture(input.back());
            write(path, bytes.left(bytes.size() / 2 + 100));
        } else if (input.startsWith(u"half-page")) {
            const QByteArray bytes = fixture(input.back());
            const int page = layoutOf(bytes).page;
            write(path, bytes.left(bytes.size() / 2 / page * page));
        } else if (input.startsWith(u"catalogue")) {
            const QByteArray bytes = fixture(input.back());
            write(path, bytes.left(3 * layoutOf(bytes).page));
        } else if (input.startsWith(u"password")) {
            // Access keeps the password masked in the header: any change there unmasks to one.
            QByteArray bytes = fixture(input.back());
            const QByteArray secret = input.back() == u'3' ? QByteArray("pigeon")
                                                           : QByteArray("p\0i\0g\0e\0o\0n\0", 12);
            for (qsizetype i = 0; i < secret.size(); ++i)
                bytes[0x42 + i] = char(bytes[0x42 + i] ^ secret[i]);
            write(path, bytes);
        } else if (input == u"reversed4") {
            QByteArray bytes = fixture(u'4');
            QVERIFY(reverseAValue(bytes));
            write(path, bytes);
        } else if (input.startsWith(u"page")) {
            // A data page that no longer says which table it belongs to: its rows cannot be reached.
            QByteArray bytes = fixture(input.back());
            const QList<quint32> pages = pagesOfALargeTable(bytes);
            QVERIFY(!pages.isEmpty());
            put32(bytes, qsizetype(pages.first()) * layoutOf(bytes).page + 4, 0x00ffffff);
            write(path, bytes);
        }

        Collected got;
        const Checked<AccessFile> file = read(path, got);
        QVERIFY(!file.ok());
        QCOMPARE(file.reason(), message.arg(path));
    }

    // Bytes changed at random past the header, as a failing disk does: the file reads, or is
    // said damaged or truncated, and the reader never crashes or hangs on it.
    void randomDamageNeverCrashesTheReader()
    {
        requireFiles();
        QRandomGenerator random(2024);
        MdbReading reading;
        reading.setReader(QStringLiteral(NIDAREL_IMPORT_READER));
        reading.setStallLimit(std::chrono::milliseconds(20000));
        const QString path = m_dir.filePath(QStringLiteral("Pigeons__Abime.mdb"));
        QHash<QString, int> outcomes;
        for (const QString &fixture : {m_jet3, m_jet4}) {
            const QByteArray sound = bytesOf(fixture);
            for (int variant = 0; variant < 50; ++variant) {
                QByteArray bytes = sound;
                const int changes = 1 << (2 * random.bounded(4)); // 1, 4, 16 or 64 bytes
                for (int c = 0; c < changes; ++c)
                    bytes[0x100 + random.bounded(bytes.size() - 0x100)] = char(random.bounded(256));
                write(path, bytes);
                Collected got;
                const Checked<AccessFile> file = reading.read(path, got);
                const QString outcome = file.ok() ? QStringLiteral("lu") : file.reason().section(u':', 0, 0);
                QVERIFY2(file.ok() || file.reason().contains(QStringLiteral("endommagé :"))
                             || file.reason().contains(QStringLiteral("incomplet :")),
                         qPrintable(file.reason() + u' ' + reading.detail()));
                ++outcomes[outcome];
            }
        }
        qInfo() << outcomes;
    }

    // libmdb 1.0 reads a deleted row and skips the pointer left where a row was moved from;
    // the reader takes the first out and follows the second.
    void deletedAndMovedRows_data()
    {
        QTest::addColumn<int>("jet");
        QTest::addColumn<bool>("moved");
        QTest::newRow("Jet 3, une ligne effacée") << 3 << false;
        QTest::newRow("Jet 4, une ligne effacée") << 4 << false;
        QTest::newRow("Jet 3, une ligne déplacée") << 3 << true;
        QTest::newRow("Jet 4, une ligne déplacée") << 4 << true;
    }
    void deletedAndMovedRows()
    {
        QFETCH(int, jet);
        QFETCH(bool, moved);
        requireFiles();
        QByteArray bytes = bytesOf(jet == 3 ? m_jet3 : m_jet4);
        const Layout l = layoutOf(bytes);
        const QList<quint32> pages = pagesOfALargeTable(bytes);
        QVERIFY(pages.size() >= 2);
        const qsizetype first = qsizetype(pages[0]) * l.page, second = qsizetype(pages[1]) * l.page;
        const qsizetype definition = qsizetype(get32(bytes, first + 4)) * l.page;
        const quint32 declared = get32(bytes, definition + l.tableRows);
        // The table's rows lie in order: the first page holds the first ones, the second page
        // starts with the one after them.
        const qsizetype a = 0, b = get16(bytes, first + l.rowCount);
        // Row 0 of the first page is deleted, or moved to the place of row 0 of the second page.
        const qsizetype place = first + l.rowCount + 2;
        if (moved) {
            const qsizetype target = second + l.rowCount + 2;
            put16(bytes, target, get16(bytes, target) | 0x8000); // the moved copy, not a row of its own
            put32(bytes, first + (get16(bytes, place) & 0x1fff), pages[1] << 8); // page and row of the copy
            put16(bytes, place, get16(bytes, place) | 0x4000);
        } else {
            put16(bytes, place, get16(bytes, place) | 0x8000);
        }
        put32(bytes, definition + l.tableRows, declared - 1);
        const QString path = m_dir.filePath(QStringLiteral("Pigeons__Change.mdb"));
        write(path, bytes);

        Collected got;
        const Checked<AccessFile> file = read(path, got);
        QVERIFY2(file.ok(), qPrintable(file.reason()));
        int changed = 0;
        for (const AccessTable &table : got.tables) {
            const Rows source = sourceRows(table);
            const Rows read = got.kept.value(table.name);
            if (read == source)
                continue;
            ++changed;
            QCOMPARE(quint32(source.size()), declared);
            Rows expected = source;
            if (moved) { // read where the first row was, and only there
                expected[a] = source[b];
                expected.removeAt(b);
            } else {
                expected.removeAt(a);
            }
            QCOMPARE(read, expected);
            QCOMPARE(quint32(table.declaredRows), declared - 1);
        }
        QCOMPARE(changed, 1);
    }

    // The program's side holds whatever its reader does: each way of failing gives its sentence
    // soon, the reader's process is gone afterwards, and the next reading works.
    void failingReaders_data()
    {
        QTest::addColumn<QByteArray>("script"); // the reader's shell script; empty: no reader there
        QTest::addColumn<bool>("cancel");       // "Annuler" pressed after 100 ms
        QTest::addColumn<QString>("message");   // %1: the file, %2: the reader

        const QByteArray remember = "echo $$ > \"$0.pid\"\n";
        // The start of a frame, then the crash.
        QTest::newRow("il plante") << remember + "printf '\\000\\000\\001\\000abc'\nkill -SEGV $$" << false
                                   << QStringLiteral("La lecture du fichier %1 s'est arrêtée brutalement : le fichier "
                                                     "est sans doute endommagé.");
        QTest::newRow("il ne donne plus rien") << remember + "exec sleep 60" << false
                                               << QStringLiteral("La lecture du fichier %1 n'avançait plus : elle a "
                                                                 "été arrêtée au bout du temps permis. Le fichier "
                                                                 "est sans doute endommagé.");
        QTest::newRow("il ne fait que se plaindre")
            << remember + "i=0\nwhile [ $i -lt 60 ]; do echo 'warning: page 7' >&2; sleep 0.05; i=$((i+1)); done"
            << false
            << QStringLiteral("La lecture du fichier %1 n'avançait plus : elle a été arrêtée au bout du temps permis. "
                              "Le fichier est sans doute endommagé.");
        QTest::newRow("il dit n'importe quoi")
            << remember + "echo 'Bonjour, ceci n est pas un flux'" << false
            << QStringLiteral("La lecture du fichier %1 a échoué : le programme de lecture a rendu des données "
                              "incohérentes.");
        QTest::newRow("on l'annule") << remember + "exec sleep 60" << true
                                     << QStringLiteral("La lecture du fichier %1 a été annulée.");
        QTest::newRow("il n'est pas là") << QByteArray() << false
                                         << QStringLiteral("Le programme de lecture des fichiers Access (%2) ne peut "
                                                           "pas être lancé : réinstallez Nidarel.");
    }
    void failingReaders()
    {
        QFETCH(QByteArray, script);
        QFETCH(bool, cancel);
        QFETCH(QString, message);
        const QString file = m_dir.filePath(QStringLiteral("Pigeons__Cauchois.mdb"));
        write(file, "Standard Jet DB");
        const QString reader = script.isEmpty() ? m_dir.filePath(QStringLiteral("nowhere/nidarel-import"))
                                                : fakeReader(QString::fromUtf8(QTest::currentDataTag()), script);
        QFile::remove(reader + QStringLiteral(".pid"));
        MdbReading reading;
        reading.setReader(reader);
        reading.setStallLimit(std::chrono::milliseconds(300));
        if (cancel)
            QTimer::singleShot(100, &reading, &MdbReading::cancel);
        Collected got;
        QElapsedTimer clock;
        clock.start();
        const Checked<AccessFile> result = reading.read(file, got);
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(result.reason(), QString(message).replace(QLatin1String("%1"), file).replace(QLatin1String("%2"), reader));
        QCOMPARE(reading.cancelled(), cancel);
        QVERIFY(got.tables.isEmpty());
        if (QFile::exists(reader + QStringLiteral(".pid"))) {
            const pid_t pid = pid_t(bytesOf(reader + QStringLiteral(".pid")).trimmed().toLongLong());
            QVERIFY(pid > 0);
            QCOMPARE(::kill(pid, 0), -1); // ended and gone
        }

        // The program goes on: the real reader, started next, answers.
        reading.setReader(QStringLiteral(NIDAREL_IMPORT_READER));
        write(file, {});
        QCOMPARE(reading.read(file, got).reason(),
                 QStringLiteral("Le fichier %1 est vide : ce n'est pas un fichier Access.").arg(file));
        QVERIFY(!reading.cancelled());
    }

    // What the program does with the rows may fail: that failure stops the reader and is the
    // one the caller gets.
    void aFailingSinkStopsTheReader()
    {
        requireFiles();
        Collected got;
        int batches = 0;
        got.onRows = [&](const AccessTable &, qsizetype) {
            ++batches;
            throw NidarelError(QStringLiteral("Le disque est plein."));
        };
        MdbReading reading;
        reading.setReader(QStringLiteral(NIDAREL_IMPORT_READER));
        QVERIFY_THROWS_EXCEPTION(NidarelError, reading.read(m_jet4, got));
        QCOMPARE(batches, 1);
    }

    // The time limit is the reader's: rows that take the program long to take in are no stall.
    void aSlowSinkIsNoStall()
    {
        requireFiles();
        Collected got;
        got.onRows = [](const AccessTable &, qsizetype rows) {
            if (rows < 400)
                QThread::msleep(250);
        };
        MdbReading reading;
        reading.setReader(QStringLiteral(NIDAREL_IMPORT_READER));
        reading.setStallLimit(std::chrono::milliseconds(200));
        const Checked<AccessFile> file = reading.read(m_jet4, got);
        QVERIFY2(file.ok(), qPrintable(file.reason()));
    }

    // Progress comes with the rows, out of all the rows the file declares.
    void progressCountsTheRows()
    {
        requireFiles();
        MdbReading reading;
        reading.setReader(QStringLiteral(NIDAREL_IMPORT_READER));
        qint64 last = 0, total = 0;
        QStringList tables;
        connect(&reading, &MdbReading::progressed, this, [&](const QString &table, qint64 rows, qint64 declared, qint64) {
            QVERIFY(rows > last);
            last = rows;
            total = declared;
            if (tables.isEmpty() || tables.last() != table)
                tables << table;
        });
        Collected got;
        const Checked<AccessFile> file = reading.read(m_jet3, got);
        QVERIFY(file.ok());
        QCOMPARE(last, file->declaredRows());
        QCOMPARE(total, file->declaredRows());
        QCOMPARE(tables.first(), QStringLiteral("Identites"));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_MdbReading)
#include "tst_MdbReading.moc"
