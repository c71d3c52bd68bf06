#include "support/TestEnvironment.h"

#include "core/breeding/BreedingDatabase.h"
#include "core/common/ProgramFolder.h"

#include <QDir>
#include <QtTest>

namespace {
QString prepareHome(const QTemporaryDir &dir)
{
    qputenv("NIDAREL_HOME", dir.path().toUtf8());
    qputenv("NIDAREL_SILENT", "1");
    return ProgramFolder::settingsFolder();
}
} // namespace

TestEnvironment::TestEnvironment()
    : settings(prepareHome(m_dir)), sound(settings), session(prompter, clock, settings, sound)
{
    clock.setToday(QDate(2024, 3, 15));
}

TestEnvironment::~TestEnvironment()
{
    session.database.close();
}

void TestEnvironment::openBreeding(const QString &type, const QString &breed)
{
    session.type = type;
    session.breed = breed;
    QDir().mkpath(ProgramFolder::breedingsFolder());
    BreedingDatabase::ensureTemplate(ProgramFolder::templatePath());
    const QString path = ProgramFolder::breedingsFolder() + QLatin1Char('/') + BreedingDatabase::fileName(type, breed);
    if (!QFile::exists(path))
        BreedingDatabase::createFromTemplate(ProgramFolder::templatePath(), path);
    session.database.open(path);
    session.labels = session.preferenceFiles().load().labels;
}
