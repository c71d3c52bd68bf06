#include "shell/ShellNavigator.h"

#include "care/GestionSoins.h"
#include "care/frmCarnetSante.h"
#include "care/frmSoinAjout.h"
#include "care/frmSoinIndividuel.h"
#include "care/frmSoinsCollectif.h"
#include "kernel/Session.h"
#include "preferences/OuvreListe.h"
#include "records/frmModifFiche.h"
#include "records/frmNouvelleFiche.h"
#include "reproduction/frmCalendrier.h"
#include "reproduction/frmConfirmCouple.h"
#include "shell/ScreenCatalog.h"

#include <QApplication>

ShellNavigator::ShellNavigator(Session &session, QMdiArea *mdi) : m_session(session), m_mdi(mdi) {}

QMdiSubWindow *ShellNavigator::addChild(QWidget *screen)
{
    QMdiSubWindow *sub = m_mdi->addSubWindow(screen);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    screen->setAttribute(Qt::WA_DeleteOnClose);
    // A screen closing itself takes its frame with it.
    QObject::connect(screen, &QObject::destroyed, sub, [sub] { sub->close(); });
    sub->show();
    screen->show();
    return sub;
}

QWidget *ShellNavigator::openScreen(const QString &name)
{
    const auto factory = screenCatalog().constFind(name);
    if (factory == screenCatalog().constEnd())
        return nullptr;
    return (*factory)(*this);
}

QWidget *ShellNavigator::dialogParent() const
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return m_mdi->window();
}

void ShellNavigator::showRecord(const QString &ring)
{
    open<frmModifFiche>()->trouveUneFiche(ring);
}

void ShellNavigator::newRecord(const NewRecordRequest &request)
{
    open<frmNouvelleFiche>()->prepare(request);
}

std::optional<qint64> ShellNavigator::chooseMating(qint64 refCouple, const QString &year)
{
    frmConfirmCouple confirm(m_session, dialogParent());
    confirm.NumeroCouple = refCouple;
    confirm.NumeroAnnee = year;
    confirm.exec();
    if (confirm.ReferenceDeDetailCouple == 0)
        return std::nullopt;
    return confirm.ReferenceDeDetailCouple;
}

std::optional<QDate> ShellNavigator::pickDate()
{
    frmCalendrier picker(m_session, dialogParent());
    picker.exec();
    if (!picker.dateChoisie())
        return std::nullopt;
    return picker.renvoiDate;
}

// Screens still to come in the program: their hand-offs do nothing yet.
std::optional<CoupleChoice> ShellNavigator::selectCouple(int)
{
    return std::nullopt;
}
void ShellNavigator::openLaying(qint64) {}
void ShellNavigator::openHatching(const QString &, int) {}
void ShellNavigator::openAncestry(const QString &) {}
void ShellNavigator::openDescendants(const QString &) {}
void ShellNavigator::openShowResults(const QString &) {}
std::optional<QList<Record>> ShellNavigator::loadSavedSearch(int)
{
    return std::nullopt;
}

void ShellNavigator::openHealthRecord(const QString &ring)
{
    frmCarnetSante record(m_session, dialogParent());
    record.rechercher(ring);
    record.exec();
}

void ShellNavigator::startTreatment(const QString &ring)
{
    open<frmSoinIndividuel>()->prepare(ring);
}

void ShellNavigator::startCollectiveTreatment(const QString &aviary)
{
    auto *screen = open<frmSoinsCollectif>();
    if (!aviary.isEmpty())
        screen->prepare(aviary);
}

void ShellNavigator::openCareCatalogue()
{
    open<frmSoinAjout>();
}

void ShellNavigator::openCareFollowUp(bool todayOnly)
{
    open<GestionSoins>()->setTodayOnly(todayOnly);
}

// The upcoming-hatchings list is not in the program yet.
void ShellNavigator::showUpcomingHatchings(bool) {}

void ShellNavigator::openListEditor(const QString &title, std::optional<bool> showExtra)
{
    OuvreListe(m_session, title, showExtra, dialogParent());
}

void ShellNavigator::restartPanelTimer()
{
    if (onRestartPanelTimer)
        onRestartPanelTimer();
}
