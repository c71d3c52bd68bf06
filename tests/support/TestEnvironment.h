#pragma once

#include "core/common/Clock.h"
#include "core/settings/SettingsStore.h"
#include "support/ScriptedPrompter.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Session.h"

#include <QTemporaryDir>

// A fresh program folder ($NIDAREL_HOME) per test, a clock fixed on 15 March 2024,
// a scripted prompter and a session; openBreeding() makes a real breeding file.
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString home() const { return m_dir.path(); }

    // Creates type__breed from the template, opens it and loads the breed's labels.
    void openBreeding(const QString &type = QStringLiteral("Pigeons"),
                      const QString &breed = QStringLiteral("Cauchois"));

private:
    QTemporaryDir m_dir;

public:
    ScriptedPrompter prompter;
    Clock clock;
    SettingsStore settings;
    AmbientSound sound;
    Session session;
};
