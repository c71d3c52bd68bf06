/*
 * Carries out the Navigator hand-offs for the running program, over the main window's MDI area.
 * Child screens are opened through open<Screen>(), which brings an open instance forward or makes
 * one and passes it to addChild(); addChild() keeps the size a screen asked for and ties the
 * frame's life to the screen's. Dialogs are made on the stack, parented by dialogParent() so they
 * come above the window in front, run with exec(), and read back after they close. A dialog that
 * ends without a choice gives std::nullopt to the caller.
 */
#include "ui/shell/ShellNavigator.h"

#include "core/common/NidarelError.h"
#include "ui/care/GestionSoins.h"
#include "ui/care/frmCarnetSante.h"
#include "ui/care/frmSoinAjout.h"
#include "ui/care/frmSoinIndividuel.h"
#include "ui/care/frmSoinsCollectif.h"
#include "ui/genealogy/frmAscendance.h"
#include "ui/genealogy/frmGenerations.h"
#include "ui/genealogy/frmPropositions.h"
#include "ui/genealogy/frmVerifGenealogie.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/kernel/WidgetDefaults.h"
#include "ui/preferences/OuvreListe.h"
#include "ui/printing/frmImpressons.h"
#include "ui/records/frmModifFiche.h"
#include "ui/records/frmNouvelleFiche.h"
#include "ui/reproduction/frmCalendrier.h"
#include "ui/reproduction/frmConfirmCouple.h"
#include "ui/reproduction/frmDetailAccouplement.h"
#include "ui/reproduction/frmGestionEclosions.h"
#include "ui/reproduction/frmNouveauCouple.h"
#include "ui/reproduction/frmNouvelleEclosion.h"
#include "ui/reproduction/frmNouvellePonte.h"
#include "ui/reproduction/frmSelectionCouple.h"
#include "ui/shell/ScreenCatalog.h"
#include "ui/shows/frmOptResultatExpo.h"
#include "ui/statistics/frmComplementaire.h"
#include "ui/statistics/frmHitParade.h"
#include "ui/statistics/frmRequettes.h"

#include <QApplication>
#include <algorithm>

ShellNavigator::ShellNavigator(Session &session, QMdiArea *mdi) : m_session(session), m_mdi(mdi)
{
    WidgetDefaults::install();
}

QMdiSubWindow *ShellNavigator::addChild(QWidget *screen)
{
    // Read before addSubWindow(), which sizes the new frame from the hint.
    const bool sizeAsked = screen->testAttribute(Qt::WA_Resized);
    QMdiSubWindow *sub = m_mdi->addSubWindow(screen);
    // The area gives a new frame the size its contents hint at, which loses the size a screen
    // asked for with resize(): the frame takes that size (or the hint when larger), within the
    // area, and moves back in when it then passes the area's edge.
    if (sizeAsked) {
        sub->ensurePolished(); // the frame's margins come with the style
        const QSize area = m_mdi->viewport()->size();
        const QSize wanted = screen->size().expandedTo(screen->sizeHint());
        // For a screen of 600x400 with a hint of 500x450, wanted is 600x450; with frame margins of
        // 4, 30, 4 and 4 the frame becomes 608x484, bounded by the area.
        sub->resize(wanted.grownBy(sub->contentsMargins()).boundedTo(area));
        // The upper bound is kept at least 0 because std::clamp needs it to be no less than the
        // lower one; with an area 1000 wide, a frame 608 wide at x 500 moves back to x 392.
        sub->move(std::clamp(sub->x(), 0, std::max(0, area.width() - sub->width())),
                  std::clamp(sub->y(), 0, std::max(0, area.height() - sub->height())));
    }
    // With both attributes set, closing the frame deletes the frame and the screen in it.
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
    // The factory itself may also give back nullptr, as the hatching management entry does.
    return (*factory)(*this);
}

QWidget *ShellNavigator::dialogParent() const
{
    // A dialog opened from a modal dialog is parented by it, so it comes above it rather than
    // behind it.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return m_mdi->window();
}

void ShellNavigator::showRecord(const QString &ring)
{
    // An instance already open is brought forward and shows the new ring.
    open<frmModifFiche>()->trouveUneFiche(ring);
}

bool ShellNavigator::recordScreenVisible() const
{
    const frmModifFiche *screen = find<frmModifFiche>();
    return screen && screen->isVisible();
}

void ShellNavigator::newRecord(const NewRecordRequest &request)
{
    frmNouvelleFiche *screen = open<frmNouvelleFiche>();
    screen->prepare(request);
    if (request.lookUpParents) {
        // Both calls are made only when the request asks for the parents to be looked up.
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
    // The result of exec() is not used: a detail reference of 0 means nothing was chosen.
    if (confirm.ReferenceDeDetailCouple == 0)
        return std::nullopt;
    return confirm.ReferenceDeDetailCouple;
}

std::optional<QDate> ShellNavigator::pickDate()
{
    frmCalendrier picker(m_session, dialogParent());
    picker.exec();
    // Closing the calendar without a choice gives no date.
    if (!picker.dateChoisie())
        return std::nullopt;
    return picker.renvoiDate;
}

void ShellNavigator::openLaying(qint64 refMating)
{
    open<frmNouvellePonte>()->setMating(refMating);
}

void ShellNavigator::openHatching(const QString &aviary, int month)
{
    open<frmNouvelleEclosion>()->showMonth(aviary, month);
}

void ShellNavigator::openHatchingMonth(const QString &aviary, int year, int month)
{
    // The year is passed on as text.
    open<frmNouvelleEclosion>()->showMonth(aviary, QString::number(year), month);
}

void ShellNavigator::openCoupleProduction(const QString &maleRing, const QString &femaleRing)
{
    auto *screen = open<frmComplementaire>();
    // The couple is set before the hatchings grid is filled.
    screen->RemplitCouple(maleRing, femaleRing);
    screen->RemplirGrilleEclosions();
}

void ShellNavigator::openHatchingDay(const QString &aviary, const QString &year, const QDate &date, int box)
{
    open<frmNouvelleEclosion>()->showHatchingDay(aviary, year, date, box);
}

void ShellNavigator::showUpcomingHatchings(bool todayOnly)
{
    frmGestionEclosions dialog(m_session, dialogParent());
    dialog.setTodayOnly(todayOnly);
    dialog.exec();
}

std::optional<CoupleChoice> ShellNavigator::selectCouple()
{
    frmSelectionCouple selection(m_session, dialogParent());
    // Cancelling, or Escape, gives no couple.
    if (selection.exec() != QDialog::Accepted)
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

void ShellNavigator::openAncestry(const QString &ring)
{
    auto *screen = open<frmAscendance>();
    // The ancestry frame is maximized on every call, even when the screen was already open.
    if (auto *frame = qobject_cast<QMdiSubWindow *>(screen->parentWidget()))
        frame->showMaximized();
    // From the toolbar the tree opens empty; a caller with a record shows its tree.
    if (!ring.isEmpty())
        screen->chercher(ring);
}

void ShellNavigator::openDescendants(const QString &ring)
{
    frmGenerations screen(m_session, dialogParent());
    // The search runs before exec(), so the dialog opens on the ring's descendants.
    screen.chercher(ring);
    screen.exec();
}

std::optional<QString> ShellNavigator::proposeMatings(const QString &maleRing, const QString &femaleRing)
{
    frmPropositions screen(m_session, dialogParent());
    // When prepare() fails the dialog is never shown.
    if (!screen.prepare(maleRing, femaleRing))
        return std::nullopt;
    screen.exec();
    return screen.partenaireChoisi();
}

void ShellNavigator::checkPedigrees()
{
    open<frmVerifGenealogie>()->verifier();
}

void ShellNavigator::openPrintMenu()
{
    frmImpressons menu(m_session, dialogParent());
    menu.exec();
}

void ShellNavigator::openShowResults(const QString &ring)
{
    frmOptResultatExpo results(m_session, dialogParent());
    results.setRing(ring);
    results.exec();
}

std::optional<QList<Record>> ShellNavigator::loadSavedSearch()
{
    frmRequettes searches(m_session, dialogParent());
    searches.exec();
    // The hit parade is opened even when no criteria were loaded.
    if (searches.hitParadeDemande)
        openHitParade();
    if (!searches.criteresCharges)
        return std::nullopt;
    QList<Record> records;
    try {
        // The saved criteria are run as a new search and only the records are kept.
        for (const FoundRecord &found : m_session.search().find(*searches.criteresCharges))
            records << found.record;
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
        // A search error shows its message and gives no list at all; a search with no match gives
        // an empty list.
        return std::nullopt;
    }
    return records;
}

void ShellNavigator::openHitParade()
{
    open<frmHitParade>();
}

void ShellNavigator::openStrainInHitParade(const QString &strain)
{
    SearchCriteria criteria;
    // Only the strain is set in the criteria.
    criteria.souche = strain;
    open<frmHitParade>()->chargeRecherche(criteria);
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
    // With no aviary the screen opens as it is.
    if (!aviary.isEmpty())
        screen->prepare(aviary);
}

void ShellNavigator::openCareCatalogue()
{
    open<frmSoinAjout>();
}

void ShellNavigator::openCareFollowUp(bool todayOnly)
{
    // The filter is set on each call, also on an instance already open.
    open<GestionSoins>()->setTodayOnly(todayOnly);
}

void ShellNavigator::openListEditor(const ListContext &context, const QString &title, std::optional<bool> showExtra)
{
    OuvreListe(m_session, context, title, showExtra, dialogParent());
}

void ShellNavigator::restartPanelTimer()
{
    // Nothing happens until the main window has set the callback.
    if (onRestartPanelTimer)
        onRestartPanelTimer();
}
