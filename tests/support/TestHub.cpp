#include "support/TestHub.h"

#include "kernel/Session.h"

TestHub::TestHub(Session &session) : ShellNavigator(session, new QMdiArea)
{
    m_area.reset(mdiArea());
    m_area->resize(1280, 900);
    session.navigator = this;
    BreedingEvents *events = &session.events;
    const auto listen = [this, events](auto signal, const char *name) {
        QObject::connect(events, signal, m_area.get(), [this, name] { announced << QLatin1String(name); });
    };
    listen(&BreedingEvents::recordsChanged, "recordsChanged");
    listen(&BreedingEvents::couplesChanged, "couplesChanged");
    listen(&BreedingEvents::layingsChanged, "layingsChanged");
    listen(&BreedingEvents::careChanged, "careChanged");
    listen(&BreedingEvents::showsChanged, "showsChanged");
    listen(&BreedingEvents::listsChanged, "listsChanged");
    listen(&BreedingEvents::searchesChanged, "searchesChanged");
}

TestHub::~TestHub()
{
    m_area->closeAllSubWindows();
    m_area.reset();
    m_session.navigator = nullptr;
}

void TestHub::showRecord(const QString &ring)
{
    calls << QStringLiteral("showRecord ") + ring;
    ShellNavigator::showRecord(ring);
}

void TestHub::newRecord(const NewRecordRequest &request)
{
    calls << QStringLiteral("newRecord");
    newRecords << request;
    if (!recordOnly)
        ShellNavigator::newRecord(request);
}

void TestHub::openAncestry(const QString &ring)
{
    calls << QStringLiteral("openAncestry ") + ring;
}
void TestHub::openDescendants(const QString &ring)
{
    calls << QStringLiteral("openDescendants ") + ring;
}
void TestHub::openHealthRecord(const QString &ring)
{
    calls << QStringLiteral("openHealthRecord ") + ring;
}
void TestHub::openShowResults(const QString &ring)
{
    calls << QStringLiteral("openShowResults ") + ring;
    if (openRealShowResults)
        ShellNavigator::openShowResults(ring);
}

std::optional<QList<Record>> TestHub::loadSavedSearch(int caller)
{
    calls << QStringLiteral("loadSavedSearch %1").arg(caller);
    if (openRealSavedSearches)
        return ShellNavigator::loadSavedSearch(caller);
    return std::nullopt;
}

void TestHub::openListEditor(const QString &title, std::optional<bool> showExtra)
{
    listEditorTitles << title;
    if (onListEditor)
        onListEditor(title);
    else if (openRealListEditor)
        ShellNavigator::openListEditor(title, showExtra);
}
