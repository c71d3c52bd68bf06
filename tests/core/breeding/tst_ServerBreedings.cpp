/*
 * Tests for breedings kept on a PostgreSQL server. Before each test, `init` makes a fresh
 * `BreedingFixture`, and `cleanup` drops it. The tests expect the fixture's open breeding to be
 * Pigeons/Cauchois on the test server. The tests create and list breedings through
 * `ServerBreedings`, and open them with `BreedingDatabase::openOnServer` at the fixture's server
 * address. They also compare the server's tables with the SQLite template's, check the exact
 * French refusals, map libpq error text to a `Refusal`, and open the breeding as a role that may
 * only read.
 */
#include "core/breeding/BreedingDatabase.h"
#include "core/breeding/ServerBreedings.h"
#include "core/common/NidarelError.h"
#include "core/common/ProgramFolder.h"
#include "core/common/ScopedConnection.h"
#include "core/common/SqlDialect.h"
#include "core/common/Sql.h"
#include "core/records/RecordStore.h"

#include "support/BreedingFixture.h"
#include "support/TestMain.h"

#include <QtTest>

// Breedings kept on a PostgreSQL server: made, listed and opened by type and breed as the files
// are, whatever characters their names hold; a user the server lets only read gets a breeding
// that refuses every write in French. Runs on the test server only (the "_pg" run).
class tst_ServerBreedings : public QObject
{
    Q_OBJECT

    std::unique_ptr<BreedingFixture> m_fx;

    // Dereferences the fixture's server address without a check, so it assumes the fixture's
    // breeding is on a server, which holds whenever `init` did not skip.
    ServerAddress address() const { return *m_fx->session().database.server(); }

private slots:
    void init()
    {
        // A `QSKIP` in `init` skips the current test function, so every test here is skipped
        // unless a test server is configured.
        if (!TestEnvironment::testServer(QString()))
            QSKIP("no test server: this test runs in the _pg run");
        // A fresh fixture per test, so no test sees the records or breedings of another.
        m_fx = std::make_unique<BreedingFixture>();
    }
    void cleanup() { m_fx.reset(); }

    void breedingsAreListedAndOpenedByName()
    {
        const QSqlDatabase db = m_fx->db();
        // The names hold a double quote, an apostrophe, an accent and a double underscore, the
        // same separator the server name puts between type and breed (see the `serverBreeding`
        // check below).
        for (const auto &[type, breed] : {std::pair{QStringLiteral("Pigeons"), QStringLiteral("Le \"Mondain\" d'Été")},
                                          std::pair{QStringLiteral("Lapins"), QStringLiteral("Fauve__de Bourgogne")}})
            ServerBreedings::create(db, type, breed);
        const BreedingCatalog catalog = ServerBreedings::list(db);
        // Each type is listed once, sorted: Lapins before Pigeons, although Pigeons holds two
        // breedings.
        QCOMPARE(catalog.types, (QStringList{QStringLiteral("Lapins"), QStringLiteral("Pigeons")}));
        // The breeds appear ordered by type, then by breed within it: Lapins' one first, then
        // Pigeons' Cauchois (the fixture's) and Le "Mondain".
        QCOMPARE(catalog.breeds, (QStringList{QStringLiteral("Fauve__de Bourgogne"), QStringLiteral("Cauchois"),
                                              QStringLiteral("Le \"Mondain\" d'Été")}));

        BreedingDatabase other;
        other.openOnServer(address(), QStringLiteral("Pigeons"), QStringLiteral("Le \"Mondain\" d'Été"));
        QVERIFY(other.isOnServer());
        QCOMPARE(other.serverBreeding(), QStringLiteral("Pigeons__Le \"Mondain\" d'Été"));
        // A breeding just created holds no record.
        QCOMPARE(Sql::scalar(other.db(), QStringLiteral("SELECT COUNT(*) FROM Identites")).toInt(), 0);
        // The breedings are apart: a record of one is not in the other.
        m_fx->record(QStringLiteral("FR-1"));
        QCOMPARE(Sql::scalar(other.db(), QStringLiteral("SELECT COUNT(*) FROM Identites")).toInt(), 0);
    }

    // The tables and columns of a breeding on the server are those of a breeding file.
    void sameTablesAndColumnsAsAFile()
    {
        // Makes sure the template file exists before a connection is opened on it.
        BreedingDatabase::ensureTemplate(ProgramFolder::templatePath());
        QStringList file;
        {
            ScopedConnection connection(ProgramFolder::templatePath(), true);
            // Lists the template's own tables, leaving out SQLite's internal `sqlite*` tables.
            const QStringList tables = Sql::rows<QString>(
                Sql::run(connection.db(), QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                         "AND name NOT LIKE 'sqlite%'")),
                [](const Sql::Row &r) { return r.text(0); });
            for (const QString &table : tables)
                for (const QString &column :
                     Sql::rows<QString>(Sql::run(connection.db(), QStringLiteral("PRAGMA table_info(%1)").arg(table)),
                                        [](const Sql::Row &r) { return r.text(1); }))
                    file << (table + u'.' + column).toLower();
        }
        // `nidarelschema` is left out: it is the one table on the server that the file is not
        // expected to have.
        QStringList server = Sql::rows<QString>(
            Sql::run(m_fx->db(), QStringLiteral("SELECT table_name || '.' || column_name FROM information_schema.columns "
                                                "WHERE table_schema = current_schema() AND table_name <> 'nidarelschema'")),
            [](const Sql::Row &r) { return r.text(0); });
        // Both lists are sorted, since neither query promises an order.
        file.sort();
        server.sort();
        QCOMPARE(server, file);
        // The schema versions must match as well as the columns.
        QCOMPARE(SqlDialect::of(m_fx->db()).schemaVersion(m_fx->db()),
                 [] {
                     ScopedConnection connection(ProgramFolder::templatePath(), true);
                     return SqlDialect::of(connection.db()).schemaVersion(connection.db());
                 }());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("breed");
        QTest::addColumn<QString>("message");
        // Cauchois is already made by the fixture, so creating it again is refused.
        QTest::newRow("existe déjà") << "Cauchois" << "L'élevage Pigeons__Cauchois existe déjà sur le serveur.";
        // 60 letters for the breed plus "Pigeons" is 67 letters, more than the roughly 60 that the
        // message allows the two names together.
        QTest::newRow("trop long") << QString(60, u'é')
                                   << "Le nom de l'élevage et celui de la race sont trop longs pour un élevage sur un "
                                      "serveur : raccourcissez-les (au plus 60 lettres à eux deux environ).";
        // A slash is refused as for a file name, even on the server.
        QTest::newRow("nom de fichier impossible")
            << "a/b"
            << "Le nom \"a/b\" ne peut pas servir de nom de fichier : il ne doit contenir ni \"/\", ni \"\\\", ni "
               "\"..\", ni caractère de contrôle, et pas seulement des points ou des blancs. Veuillez choisir un "
               "autre nom.";
    }
    void refusals()
    {
        QFETCH(QString, breed);
        QFETCH(QString, message);
        // Each row must throw a `NidarelError` whose description is exactly the expected one;
        // returning normally fails the row.
        try {
            ServerBreedings::create(m_fx->db(), QStringLiteral("Pigeons"), breed);
            QFAIL("created");
        } catch (const NidarelError &error) {
            QCOMPARE(error.description(), message);
        }
    }

    // libpq's words for each refusal, English or as a French desktop gets them, including those
    // the test server cannot give (TLS, a remote host).
    void connectionRefusalsAreRead_data()
    {
        using R = ServerBreedings::Refusal;
        QTest::addColumn<QString>("words");
        QTest::addColumn<R>("refusal");
        QTest::newRow("mot de passe demandé") << "fe_sendauth: no password supplied\n" << R::PasswordNeeded;
        QTest::newRow("mot de passe faux")
            << "connection to server on socket \"/tmp/x/.s.PGSQL.5432\" failed: FATAL:  password authentication "
               "failed for user \"paul\""
            << R::BadPassword;
        QTest::newRow("hôte inconnu, en français")
            << "n'a pas pu traduire le nom d'hôte « x.invalid » en adresse : Nom ou service inconnu" << R::HostUnknown;
        QTest::newRow("refusé") << "connection to server at \"10.0.0.2\", port 5433 failed: Connection refused"
                                << R::NoServer;
        QTest::newRow("pas de TLS") << "server does not support SSL, but SSL was required" << R::TlsNotOffered;
        QTest::newRow("pas de TLS, en français")
            << "le serveur ne supporte pas SSL alors que SSL était réclamé" << R::TlsNotOffered;
        QTest::newRow("base absente") << "FATAL:  database \"elevages\" does not exist" << R::NoDatabase;
        QTest::newRow("utilisateur inconnu") << "FATAL:  role \"paul\" does not exist" << R::UnknownUser;
        QTest::newRow("autre") << "FATAL:  too many connections for role \"paul\"" << R::Other;
    }
    void connectionRefusalsAreRead()
    {
        QFETCH(QString, words);
        QFETCH(ServerBreedings::Refusal, refusal);
        // `refusalOf` works from the message text alone, so rows can cover TLS and remote-host
        // refusals that the test server cannot produce.
        QCOMPARE(ServerBreedings::refusalOf(words), refusal);
    }

    void aMissingBreedingIsSaid()
    {
        BreedingDatabase other;
        try {
            // Mondain was never created, so the open must throw and name the server as
            // `described()` writes it.
            other.openOnServer(address(), QStringLiteral("Pigeons"), QStringLiteral("Mondain"));
            QFAIL("opened");
        } catch (const NidarelError &error) {
            QCOMPARE(error.description(), QStringLiteral("L'élevage Pigeons__Mondain n'existe pas sur le serveur %1.")
                                              .arg(address().described()));
        }
        // A failed open leaves the database closed rather than half open.
        QVERIFY(!other.isOpen());
    }

    // A role that may only read: the breeding opens read-only and a save is refused in French.
    void aReadOnlyRoleReadsButNeverWrites()
    {
        const QSqlDatabase db = m_fx->db();
        m_fx->record(QStringLiteral("FR-1"));
        // The milliseconds make the name differ from run to run. The name goes into the SQL
        // unquoted, so it holds only lower-case letters, digits and an underscore.
        const QString role = QStringLiteral("lecteur_%1").arg(QDateTime::currentMSecsSinceEpoch());
        Sql::run(db, QStringLiteral("CREATE ROLE %1 LOGIN").arg(role));
        // The role gets `USAGE` on the schema and `SELECT` on its tables, and nothing that lets it
        // write.
        Sql::run(db, QStringLiteral("GRANT USAGE ON SCHEMA \"Pigeons__Cauchois\" TO %1").arg(role));
        Sql::run(db, QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA \"Pigeons__Cauchois\" TO %1").arg(role));
        ServerAddress reader = address();
        reader.user = role;
        {
            // The inner scope closes the reader's connection before the role and its grants are
            // removed.
            BreedingDatabase other;
            other.openOnServer(reader, QStringLiteral("Pigeons"), QStringLiteral("Cauchois"));
            // Opening detects the missing write right and sets a French notice instead of failing.
            QVERIFY2(other.readOnlyNotice().contains(QStringLiteral("vous n'avez que le droit de lire")),
                     qPrintable(other.readOnlyNotice()));
            QCOMPARE(Sql::scalar(other.db(), QStringLiteral("SELECT numeroBague FROM Identites")).toString(),
                     QStringLiteral("FR-1"));
            try {
                // The refused `DELETE` must throw the program's French error, saying nothing was
                // saved.
                Sql::run(other.db(), QStringLiteral("DELETE FROM Identites"));
                QFAIL("written");
            } catch (const NidarelError &error) {
                QVERIFY2(error.description().contains(QStringLiteral("rien n'a été enregistré")),
                         qPrintable(error.description()));
            }
        }
        // Checked through the owner's connection: the refused `DELETE` removed nothing.
        QCOMPARE(Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM Identites")).toInt(), 1);
        // `DROP OWNED BY` also revokes the role's grants, and PostgreSQL refuses `DROP ROLE` while
        // any remain.
        Sql::run(db, QStringLiteral("DROP OWNED BY %1").arg(role));
        Sql::run(db, QStringLiteral("DROP ROLE %1").arg(role));
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_ServerBreedings)
#include "tst_ServerBreedings.moc"
