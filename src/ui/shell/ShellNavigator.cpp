#include "shell/ShellNavigator.h"

#include "kernel/PlainTextLabels.h"
#include "kernel/Session.h"
#include "preferences/OuvreListe.h"
#include "records/frmModifFiche.h"
#include "records/frmNouvelleFiche.h"
#include "reproduction/frmCalendrier.h"
#include "reproduction/frmConfirmCouple.h"
#include "reproduction/frmDetailAccouplement.h"
#include "reproduction/frmNouveauCouple.h"
#include "reproduction/frmSelectionCouple.h"
#include "shell/ScreenCatalog.h"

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
    frmNouvelleFiche *screen = open<frmNouvelleFiche>();
    screen->prepare(request);
    if (request.lookUpParents) {
        screen->AfficheInfo_Click(0);
        screen->AfficheInfo_Click(1);
    }
}

void ShellNavigator::newCouple(const QString &aviary, int box, const QString &year)
{
    open<frmNouveauCouple>()->preset(aviary, QString::number(box), year);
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

std::optional<CoupleChoice> ShellNavigator::selectCouple(int caller)
{
    frmSelectionCouple selection(m_session, dialogParent());
    selection.feuilleAppelante = caller;
    // Only the laying screen (1) and the production statistics (3) are answered.
    if (selection.exec() != QDialog::Accepted || (caller != 1 && caller != 3))
        return std::nullopt;
    return selection.choice();
}

void ShellNavigator::showCoupleDetail(qint64 refCouple, const QString &year, const QString &maleRing,
                                      const QString &femaleRing)
{
    frmDetailAccouplement detail(m_session, dialogParent());
    detail.NumeroCouple = refCouple;
    detail.NumeroAnnee = year;
    detail.FicheMaleInfo = maleRing;
    detail.FicheFemelleInfo = femaleRing;
    detail.exec();
}

// Screens still to come in the program: their hand-offs do nothing yet.
void ShellNavigator::openLaying(qint64) {}
void ShellNavigator::openHatching(const QString &, int) {}
void ShellNavigator::openHatchingDay(const QString &, const QString &, const QDate &, int) {}
void ShellNavigator::showUpcomingHatchings() {}
void ShellNavigator::openAncestry(const QString &) {}
void ShellNavigator::openDescendants(const QString &) {}
void ShellNavigator::openHealthRecord(const QString &) {}
void ShellNavigator::startTreatment(const QString &) {}
void ShellNavigator::startCollectiveTreatment(const QString &) {}
void ShellNavigator::openShowResults(const QString &) {}
std::optional<QList<Record>> ShellNavigator::loadSavedSearch(int)
{
    return std::nullopt;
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
