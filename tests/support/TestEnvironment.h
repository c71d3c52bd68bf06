#pragma once

#include "core/common/Clock.h"
#include "core/settings/SettingsStore.h"
#include "support/ScriptedPrompter.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Session.h"

#include <QTemporaryDir>
#include <functional>
#include <optional>

struct ServerAddress;

// A fresh program folder ($NIDAREL_HOME) per test, a clock fixed on 15 March 2024,
// a scripted prompter and a session; openBreeding() makes a real breeding file.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString home() const { return m_dir.path(); }

    // Creates type__breed from the template, opens it and loads the breed's labels.
    // When the tests run against a server (NIDAREL_TEST_PG_HOST, set by CTest for the "_pg"
    // runs), the breeding is made there instead, in a database of this environment's own.
    void openBreeding(const QString &type = QStringLiteral("Pigeons"),
                      const QString &breed = QStringLiteral("Cauchois"));

    // The throw-away test server's address for one of its databases, or nullopt when the tests
    // run on files only.
    static std::optional<ServerAddress> testServer(const QString &database);
    // This environment's own database on the test server (made at the first call; dropped at
    // the end), holding no breeding until one is made. Only when testServer() has one.
    ServerAddress serverDatabase();

private:
    static void withServer(const QString &database, const std::function<void(const QSqlDatabase &)> &work);

    QTemporaryDir m_dir;
    QString m_serverDatabase;

public:
    ScriptedPrompter prompter;
    Clock clock;
    SettingsStore settings;
    AmbientSound sound;
    Session session;
};
