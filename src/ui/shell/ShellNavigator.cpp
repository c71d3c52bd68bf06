#include "shell/ShellNavigator.h"

#include "common/NidarelError.h"
#include "kernel/PlainTextLabels.h"
#include "kernel/Prompter.h"
#include "kernel/Session.h"
#include "preferences/OuvreListe.h"
#include "records/frmModifFiche.h"
#include "records/frmNouvelleFiche.h"
#include "reproduction/frmCalendrier.h"
#include "reproduction/frmConfirmCouple.h"
#include "shell/ScreenCatalog.h"
#include "shows/frmOptResultatExpo.h"
#include "statistics/frmHitParade.h"
#include "statistics/frmRequettes.h"

#include <QApplication>

ShellNavigator::ShellNavigator(Session &session, QMdiArea *mdi) : m_session(session), m_mdi(mdi)
{
    PlainTextLabels::install();
}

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
void ShellNavigator::openHealthRecord(const QString &) {}
void ShellNavigator::startTreatment(const QString &) {}
void ShellNavigator::startCollectiveTreatment(const QString &) {}

void ShellNavigator::openShowResults(const QString &ring)
{
    frmOptResultatExpo results(m_session, dialogParent());
    results.setRing(ring);
    results.exec();
}

std::optional<QList<Record>> ShellNavigator::loadSavedSearch(int caller)
{
    frmRequettes searches(m_session, dialogParent());
    searches.feuilleAppelante = caller;
    searches.exec();
    if (searches.hitParadeDemande)
        openHitParade();
    if (!searches.criteresCharges)
        return std::nullopt;
    QList<Record> records;
    try {
        for (const FoundRecord &found : m_session.search().find(*searches.criteresCharges))
            records << found.record;
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
        return std::nullopt;
    }
    return records;
}

void ShellNavigator::openHitParade()
{
    open<frmHitParade>();
}

void ShellNavigator::openListEditor(const QString &title, std::optional<bool> showExtra)
{
    OuvreListe(m_session, title, showExtra, dialogParent());
}

void ShellNavigator::restartPanelTimer()
{
    if (onRestartPanelTimer)
        onRestartPanelTimer();
}
