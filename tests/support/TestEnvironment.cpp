/*
 * Builds the per-test world: a temporary program folder chosen through environment variables, a
 * fixed clock, settings, sound and a session wired to the scripted prompter. Breedings open as
 * SQLite files made from the template in that folder. When a test server host is set, they open
 * instead in a PostgreSQL database created on first need for this environment alone and dropped by
 * the destructor. withServer gives short-lived connections for the administrative statements.
 */
#include "support/TestEnvironment.h"

#include "core/breeding/BreedingDatabase.h"
#include "core/breeding/ServerBreedings.h"
#include "core/common/ProgramFolder.h"
#include "core/common/ScopedConnection.h"
#include "core/common/Sql.h"

#include <QDir>
#include <QtTest>

namespace {
QString prepareHome(const QTemporaryDir &dir)
{
    // Runs inside the settings initializer, so the settings folder is asked for only once the home
    // variable points at the temporary directory. This relies on m_dir being declared, and so
    // built, before settings.
    qputenv("NIDAREL_HOME", dir.path().toUtf8());
    qputenv("NIDAREL_SILENT", "1");
    return ProgramFolder::settingsFolder();
}
} // namespace

TestEnvironment::TestEnvironment()
    : settings(prepareHome(m_dir)), sound(settings), session(prompter, clock, settings, sound)
{
    // Fixes today so that date-dependent code gives the same results on every run.
    clock.setToday(QDate(2024, 3, 15));
}

TestEnvironment::~TestEnvironment()
{
    // The session's connection is closed first. The drop then runs from the maintenance database,
    // since a database cannot be dropped over a connection to itself, and FORCE ends any
    // connection still left on it.
    session.database.close();
    if (!m_serverDatabase.isEmpty())
        withServer(QStringLiteral("postgres"), [&](const QSqlDatabase &db) {
            Sql::run(db, QStringLiteral("DROP DATABASE %1 WITH (FORCE)").arg(m_serverDatabase));
        });
}

ServerAddress TestEnvironment::serverDatabase()
{
    if (m_serverDatabase.isEmpty()) {
        // Lowercased with its dashes removed, so the name is a plain unquoted identifier that
        // PostgreSQL keeps as written.
        m_serverDatabase = ScopedConnection::uniqueName("t").remove(u'-').toLower();
        withServer(QStringLiteral("postgres"), [&](const QSqlDatabase &db) {
            Sql::run(db, QStringLiteral("CREATE DATABASE %1").arg(m_serverDatabase));
        });
    }
    // Requires the host variable to be set, because testServer() is dereferenced here without a
    // check.
    return *testServer(m_serverDatabase);
}

std::optional<ServerAddress> TestEnvironment::testServer(const QString &database)
{
    const QString host = qEnvironmentVariable("NIDAREL_TEST_PG_HOST");
    if (host.isEmpty())
        return std::nullopt;
    ServerAddress address;
    address.host = host;
    // An unset or non-numeric port variable reads as 0.
    address.port = qEnvironmentVariableIntValue("NIDAREL_TEST_PG_PORT");
    address.user = QStringLiteral("nidarel");
    address.database = database;
    return address;
}

void TestEnvironment::withServer(const QString &database, const std::function<void(const QSqlDatabase &)> &work)
{
    const QString name = ScopedConnection::uniqueName("test-server");
    {
        const QSqlDatabase db = ServerBreedings::connect(name, *testServer(database));
        work(db);
    }
    QSqlDatabase::database(name, false).close();
    QSqlDatabase::removeDatabase(name);
}

void TestEnvironment::openBreeding(const QString &type, const QString &breed)
{
    session.type = type;
    session.breed = breed;
    // On the test server each environment has a database of its own, dropped at its end.
    if (testServer(QString())) {
        serverDatabase();
        withServer(m_serverDatabase, [&](const QSqlDatabase &db) {
            if (!ServerBreedings::exists(db, type, breed))
                ServerBreedings::create(db, type, breed);
        });
        session.database.openOnServer(*testServer(m_serverDatabase), type, breed);
        session.labels = session.preferenceFiles().load().labels;
        return;
    }
    QDir().mkpath(ProgramFolder::breedingsFolder());
    BreedingDatabase::ensureTemplate(ProgramFolder::templatePath());
    const QString path = ProgramFolder::breedingsFolder() + QLatin1Char('/') + BreedingDatabase::fileName(type, breed);
    // An existing file is reopened as it stands, so a second call keeps the rows written after the
    // first.
    if (!QFile::exists(path))
        BreedingDatabase::createFromTemplate(ProgramFolder::templatePath(), path);
    session.database.open(path);
    session.labels = session.preferenceFiles().load().labels;
}
