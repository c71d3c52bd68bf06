/*
 * Wraps the shell navigator over its own MDI area so screen tests can see which hand-offs the
 * screens request. Every override here except openListEditor appends a readable entry to calls;
 * list-editor openings go to their own lists instead. Depending on the method and on the flags the
 * test sets, the call then forwards to the real navigator or stops there. The constructor makes
 * the hub the session's navigator and logs each change signal of the session's events into
 * announced, and the destructor undoes both.
 */
#include "support/TestHub.h"

#include "ui/kernel/Session.h"

TestHub::TestHub(Session &session) : ShellNavigator(session, new QMdiArea)
{
    // The area was handed to the base class as a raw pointer. The hub takes ownership here so that
    // the area is deleted with the hub.
    m_area.reset(mdiArea());
    m_area->resize(1280, 900);
    // Screens reach the navigator through the session, so from here on their hand-offs land in
    // these overrides.
    session.navigator = this;
    BreedingEvents *events = &session.events;
    const auto listen = [this, events](auto signal, const char *name) {
        // The area is the connection's context, so these connections end when the area is
        // destroyed. name points at a string literal, which stays valid for the program's whole
        // life.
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
    // Sub-windows close before the area goes. The session then stops pointing at the hub, so
    // nothing can call a destroyed navigator.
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
    // The request is kept before forwarding, so a test can inspect it even when the real record
    // screen opens.
    if (!recordOnly)
        ShellNavigator::newRecord(request);
}

void TestHub::showCoupleDetail(qint64 refCouple, const QString &year, const QString &maleRing,
                               const QString &femaleRing)
{
    // The first arg() fills %1 with the number and the multi-argument arg() fills %2 to %4, giving
    // for example "showCoupleDetail 12 2024 M1 F1".
    calls << QStringLiteral("showCoupleDetail %1 %2 %3 %4").arg(refCouple).arg(year, maleRing, femaleRing);
    if (openRealCoupleDetail)
        ShellNavigator::showCoupleDetail(refCouple, year, maleRing, femaleRing);
}

void TestHub::newCouple(const QString &aviary, int box, const QString &year)
{
    calls << QStringLiteral("newCouple %1 %2 %3").arg(aviary).arg(box).arg(year);
    ShellNavigator::newCouple(aviary, box, year);
}
void TestHub::openLaying(qint64 refMating)
{
    calls << QStringLiteral("openLaying %1").arg(refMating);
    ShellNavigator::openLaying(refMating);
}
void TestHub::openHatchingDay(const QString &aviary, const QString &year, const QDate &date, int box)
{
    // Recorded only, with the date in ISO form. The multi-argument arg() fills %1 to %3, and the
    // last arg() fills %4 with the box.
    calls << QStringLiteral("openHatchingDay %1 %2 %3 %4").arg(aviary, year, date.toString(Qt::ISODate)).arg(box);
}
void TestHub::openHatchingMonth(const QString &aviary, int year, int month)
{
    calls << QStringLiteral("openHatchingMonth %1 %2 %3").arg(aviary).arg(year).arg(month);
}
void TestHub::openCoupleProduction(const QString &maleRing, const QString &femaleRing)
{
    calls << QStringLiteral("openCoupleProduction %1 %2").arg(maleRing, femaleRing);
}
void TestHub::openStrainInHitParade(const QString &strain)
{
    calls << QStringLiteral("openStrainInHitParade ") + strain;
}
void TestHub::openAncestry(const QString &ring)
{
    calls << QStringLiteral("openAncestry ") + ring;
}
void TestHub::openDescendants(const QString &ring)
{
    calls << QStringLiteral("openDescendants ") + ring;
}
std::optional<QString> TestHub::proposeMatings(const QString &maleRing, const QString &femaleRing)
{
    calls << QStringLiteral("proposeMatings %1 %2").arg(maleRing, femaleRing);
    if (openRealProposals)
        return ShellNavigator::proposeMatings(maleRing, femaleRing);
    // proposedPartner starts empty, so without a scripted partner this hand-off answers nullopt.
    return proposedPartner;
}
void TestHub::checkPedigrees()
{
    calls << QStringLiteral("checkPedigrees");
    ShellNavigator::checkPedigrees();
}
void TestHub::openPrintMenu()
{
    calls << QStringLiteral("openPrintMenu");
}
void TestHub::openHealthRecord(const QString &ring)
{
    calls << QStringLiteral("openHealthRecord ") + ring;
    if (openRealHealthRecord)
        ShellNavigator::openHealthRecord(ring);
}
void TestHub::startTreatment(const QString &ring)
{
    calls << QStringLiteral("startTreatment ") + ring;
    if (!recordTreatmentsOnly)
        ShellNavigator::startTreatment(ring);
}
void TestHub::startCollectiveTreatment(const QString &aviary)
{
    calls << QStringLiteral("startCollectiveTreatment ") + aviary;
    if (!recordTreatmentsOnly)
        ShellNavigator::startCollectiveTreatment(aviary);
}
void TestHub::openCareCatalogue()
{
    calls << QStringLiteral("openCareCatalogue");
    ShellNavigator::openCareCatalogue();
}
void TestHub::openCareFollowUp(bool todayOnly)
{
    calls << QStringLiteral("openCareFollowUp %1").arg(todayOnly ? "today" : "all");
    ShellNavigator::openCareFollowUp(todayOnly);
}
void TestHub::openShowResults(const QString &ring)
{
    calls << QStringLiteral("openShowResults ") + ring;
    if (openRealShowResults)
        ShellNavigator::openShowResults(ring);
}

std::optional<QList<Record>> TestHub::loadSavedSearch()
{
    calls << QStringLiteral("loadSavedSearch");
    if (openRealSavedSearches)
        return ShellNavigator::loadSavedSearch();
    // Without the flag, this reads as no saved search having been loaded.
    return std::nullopt;
}

void TestHub::openListEditor(const ListContext &context, const QString &title, std::optional<bool> showExtra)
{
    // Openings are kept in listEditorTitles and listEditorContexts rather than in calls. The
    // callback wins over openRealListEditor when both are set.
    listEditorTitles << title;
    listEditorContexts << context;
    if (onListEditor)
        onListEditor(title);
    else if (openRealListEditor)
        ShellNavigator::openListEditor(context, title, showExtra);
}

void TestHub::showUpcomingHatchings(bool todayOnly)
{
    // Recorded with 1 or 0, unlike openCareFollowUp, which records the words "today" or "all".
    calls << QStringLiteral("showUpcomingHatchings %1").arg(todayOnly ? 1 : 0);
    if (openRealUpcoming)
        ShellNavigator::showUpcomingHatchings(todayOnly);
}
