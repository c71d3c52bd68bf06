#include "core/breeding/BreedingDatabase.h"
#include "core/common/ScopedConnection.h"
#include "core/common/Sql.h"

#include "support/TestMain.h"
#include <QDir>
#include <QRegularExpression>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <QtTest>

// A breeding file of every past schema version, made from that version's schema.sql (frozen in
// schemas/v<N>.sql, never edited afterwards), must come out of the opening upgrade with the
// schema a new breeding gets, as SQLite itself reports both. Changing schema.sql without a new
// version and its upgrade step fails here, and so does a new version without its frozen file.
class tst_SchemaUpgrades : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_template;

    static QString fixtureFolder() { return QStringLiteral(NIDAREL_TESTS_DIR "/core/breeding/schemas"); }

    // The frozen schemas, by version ("v3.sql": 3).
    static QMap<int, QString> fixtures()
    {
        static const QRegularExpression name(QStringLiteral("^v([1-9][0-9]*)\\.sql$"));
        QMap<int, QString> found;
        const QDir folder(fixtureFolder());
        for (const QString &file : folder.entryList(QDir::Files))
            if (const QRegularExpressionMatch m = name.match(file); m.hasMatch())
                found.insert(m.captured(1).toInt(), folder.filePath(file));
        return found;
    }

    static int versionOf(const QSqlDatabase &db)
    {
        return Sql::scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
    }

    // The schema as SQLite reports it: its objects, each table's columns, each index's keys
    // with their collation and order, one line each, sorted (a column's place and a key's rank
    // are in their line; the order SQLite lists indexes in follows their creation). The CREATE
    // TABLE texts are left aside: ALTER TABLE writes them its own way.
    static QStringList schemaOf(const QSqlDatabase &db)
    {
        QStringList lines{QStringLiteral("version %1").arg(versionOf(db))};
        const auto each = [&](const QString &statement, const QVariantList &values, const QString &prefix) {
            QSqlQuery q = Sql::run(db, statement, values);
            while (q.next()) {
                QStringList fields{prefix};
                for (int c = 0; c < q.record().count(); ++c)
                    fields << (q.isNull(c) ? QStringLiteral("NULL") : q.value(c).toString().simplified());
                lines << fields.join(QLatin1Char('|'));
            }
            Sql::checkEnd(q);
        };
        QSqlQuery objects = Sql::run(db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master "
                                                        "WHERE name NOT LIKE 'sqlite_%' ORDER BY type, name"));
        QList<QStringList> found;
        while (objects.next())
            found << QStringList{objects.value(0).toString(), objects.value(1).toString(), objects.value(2).toString(),
                                 objects.value(3).toString().simplified()};
        Sql::checkEnd(objects);
        for (const QStringList &o : found) {
            const QString &type = o[0];
            const QString &name = o[1];
            if (type == QStringLiteral("table")) {
                lines << QStringLiteral("table|%1").arg(name);
                each(QStringLiteral("SELECT cid, name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?)"),
                     {name}, QStringLiteral("column|") + name);
                each(QStringLiteral("SELECT name, \"unique\", origin, partial FROM pragma_index_list(?)"), {name},
                     QStringLiteral("index of|") + name);
            } else {
                // An index's text keeps what the pragmas do not show (a WHERE of a partial index).
                lines << QStringLiteral("%1|%2|on %3|%4").arg(type, name, o[2], o[3]);
                if (type == QStringLiteral("index"))
                    each(QStringLiteral("SELECT seqno, cid, name, \"desc\", coll, key FROM pragma_index_xinfo(?)"),
                         {name}, QStringLiteral("key|") + name);
            }
        }
        lines.sort();
        return lines;
    }

    static QString difference(const QStringList &upgraded, const QStringList &current)
    {
        QStringList text;
        for (const QString &line : current)
            if (!upgraded.contains(line))
                text << QStringLiteral("  missing after the upgrade: ") + line;
        for (const QString &line : upgraded)
            if (!current.contains(line))
                text << QStringLiteral("  not in a new breeding:     ") + line;
        return text.join(QLatin1Char('\n'));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_template = m_dir.filePath(QStringLiteral("BaseModele.sqlite"));
        BreedingDatabase::ensureTemplate(m_template);
    }

    void everyVersionHasItsFrozenSchema()
    {
        ScopedConnection current(m_template, true);
        const int latest = versionOf(current.db());
        QList<int> expected;
        for (int v = 1; v <= latest; ++v)
            expected << v;
        const QList<int> present = fixtures().keys();
        QStringList names;
        for (int v : present)
            names << QStringLiteral("v%1.sql").arg(v);
        QVERIFY2(present == expected, qPrintable(QStringLiteral("schema.sql is at version %1: freeze each version's "
                                                                "schema.sql as tests/core/breeding/schemas/v<N>.sql "
                                                                "(found: %2)")
                                                     .arg(latest)
                                                     .arg(names.join(QStringLiteral(", ")))));
    }

    void upgradedToTheCurrentSchema_data()
    {
        QTest::addColumn<int>("version");
        const QMap<int, QString> all = fixtures();
        for (auto it = all.cbegin(); it != all.cend(); ++it)
            QTest::newRow(qPrintable(QStringLiteral("v%1").arg(it.key()))) << it.key();
    }
    void upgradedToTheCurrentSchema()
    {
        QFETCH(int, version);
        QFile fixture(fixtures().value(version));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QString path = m_dir.filePath(QStringLiteral("Pigeons__V%1.sqlite").arg(version));
        {
            ScopedConnection written(path, false);
            Sql::transaction(written.db(), [&] { Sql::runScript(written.db(), QString::fromUtf8(fixture.readAll())); });
            QCOMPARE(versionOf(written.db()), version);
        }

        QStringList current;
        int latest = 0;
        {
            ScopedConnection fresh(m_template, true);
            current = schemaOf(fresh.db());
            latest = versionOf(fresh.db());
        }

        BreedingDatabase db;
        bool backedUp = false;
        db.open(path, QString(), [&] { backedUp = true; });
        QVERIFY2(!db.isDamaged(), qPrintable(db.damageNotice()));
        // The copy before an upgrade is asked for exactly when there is one to make.
        QCOMPARE(backedUp, version < latest);
        const QStringList upgraded = schemaOf(db.db());
        db.close();
        QVERIFY2(upgraded == current, qPrintable(QStringLiteral("v%1 upgraded differs from schema.sql:\n%2")
                                                     .arg(version)
                                                     .arg(difference(upgraded, current))));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_SchemaUpgrades)
#include "tst_SchemaUpgrades.moc"
