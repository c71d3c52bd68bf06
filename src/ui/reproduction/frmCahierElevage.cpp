/*
 * Shows a breeding book: one row per box of the chosen aviary, with the box's couples on the left
 * and, for each month of the chosen half-year, a list of products and hatchings. The widgets only
 * display what m_sheet holds. Each redraw first has the sheet read its data (readSheet,
 * fillBoxes), then copies its rows and cells into the lists (showSheet, showCouples, showCells).
 * Left clicks and context-menu openings store the box, month, chosen line, hatching day and both
 * parent rings in members, and the menu actions read those members. Change signals raised
 * elsewhere are merged by a zero-delay single-shot timer into one redraw, while actions that write
 * and then redraw themselves discard the signals their own writes caused.
 */
#include "ui/reproduction/frmCahierElevage.h"

#include "core/breeding/RecordHelpers.h"
#include "core/common/NidarelError.h"
#include "core/preferences/NameList.h"
#include "core/reproduction/BoxColours.h"
#include "core/reproduction/CoupleStore.h"
#include "core/reproduction/RecordDeletion.h"
#include "ui/common/BaseProc.h"
#include "ui/common/HelpButton.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/reproduction/frmSchema.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kNidarel = QStringLiteral("Nidarel");
const QString kVoliere = QStringLiteral("Voliere");
const QColor kSelectedHalf(0, 0, 0xC0); // &H00C00000&
const QColor kOtherHalf(0, 0, 0x80);    // &H00800000&
const QColor kCell(0, 0, 0x40);         // &H00400000&
const QColor kHatchingCell(0, 0x80, 0); // &H00008000&
const QColor kBlinkRed(0xFF, 0, 0);     // &H000000FF&
constexpr int kRows = BreedingBookSheet::Rows;
constexpr int kMonths = BreedingBookSheet::Months;

// Sets the background on the window, base and button roles and the text colour on the three text
// roles, so labels, lists and flat buttons all take it. It returns early when the palette already
// matches, so redrawing unchanged cells does not touch their palettes.
void paint(QWidget *w, const QColor &background, const QColor &text = Qt::white)
{
    QPalette p = w->palette();
    if (p.color(QPalette::Window) == background && p.color(QPalette::Base) == background &&
        p.color(QPalette::WindowText) == text)
        return;
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, background);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, text);
    w->setPalette(p);
    // A plain label does not fill its background, so without this its Window colour would not be
    // drawn behind the text.
    w->setAutoFillBackground(true);
}

// A label that acts as a button: flat, coloured, reachable by keyboard and screen readers.
QPushButton *clickableLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAccessibleName(text.trimmed());
    b->setFlat(true);
    b->setAutoDefault(false);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Replaces the lines of a list, reusing its items.
void setLines(QListWidget *list, const QStringList &lines)
{
    const int keep = std::min<int>(list->count(), int(lines.size()));
    for (int i = 0; i < keep; ++i)
        if (list->item(i)->text() != lines[i])
            list->item(i)->setText(lines[i]);
    // Removing from the back keeps the remaining indexes valid. takeItem gives the item to the
    // caller, so it is deleted here.
    while (list->count() > lines.size())
        delete list->takeItem(list->count() - 1);
    for (int i = keep; i < lines.size(); ++i)
        list->addItem(lines[i]);
}

// Adds an action to the menu with an object name and returns it so the caller can connect its
// triggered signal.
QAction *entry(QMenu *menu, const QString &name, const QString &text)
{
    QAction *a = menu->addAction(text);
    a->setObjectName(name);
    return a;
}
} // namespace

frmCahierElevage::frmCahierElevage(Session &session, QWidget *parent)
    : QWidget(parent), m_session(session), m_sheet(session.breedingBook())
{
    setObjectName(QStringLiteral("frmCahierElevage"));
    setWindowTitle(QStringLiteral("Cahier d'élevage"));
    const UserLabels &labels = m_session.labels;

    lblTitre = ScreenParts::title(this, QStringLiteral("Cahier d'élevage"), 4);
    lblAnnee = ScreenParts::fixedCaption(QString(), this);
    lblAnnee->setObjectName(QStringLiteral("lblAnnee"));
    QFont big = lblAnnee->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 8);
    lblAnnee->setFont(big);
    lblAnnee->setMinimumWidth(80);

    lblAnneeElevage = ScreenParts::fixedCaption(QStringLiteral("Année d'élevage"), this);
    lblAnneeElevage->setObjectName(QStringLiteral("lblAnneeElevage"));
    cmbAnneeElevage = new QComboBox(this);
    cmbAnneeElevage->setObjectName(QStringLiteral("cmbAnneeElevage"));
    lblAnneeElevage->setBuddy(cmbAnneeElevage);

    lblVoliere = ScreenParts::fixedCaption(labels.aviary + QLatin1Char(':'), this);
    lblVoliere->setObjectName(QStringLiteral("lblVoliere"));
    cmbChoixVoliere = new QComboBox(this);
    cmbChoixVoliere->setObjectName(QStringLiteral("cmbChoixVoliere"));
    cmbChoixVoliere->setMinimumContentsLength(18);
    cmbChoixVoliere->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    lblVoliere->setBuddy(cmbChoixVoliere);
    NewVariete = new QPushButton(QStringLiteral("+"), this);
    NewVariete->setObjectName(QStringLiteral("NewVariete"));
    NewVariete->setAccessibleName(QStringLiteral("+ ") + labels.aviary);
    NewVariete->setFixedWidth(28);
    NewVariete->setAutoDefault(false);

    // These pick the half-year; markHalf colours the chosen one with kSelectedHalf and the other
    // with kOtherHalf.
    lblPremierMois = clickableLabel(QStringLiteral("lblPremierMois"), QStringLiteral("Janvier<-Juin"), this);
    lblDernierMois = clickableLabel(QStringLiteral("lblDernierMois"), QStringLiteral("Juillet->Decembre"), this);

    // Filled later: the first with the box count, the second with the couple count.
    lblInfo[0] = ScreenParts::fixedCaption(QString(), this);
    lblInfo[0]->setObjectName(QStringLiteral("lblInfo(0)"));
    lblInfo[1] = ScreenParts::fixedCaption(QString(), this);
    lblInfo[1]->setObjectName(QStringLiteral("lblInfo(1)"));
    lblRetourCase1 = ScreenParts::fixedCaption(QStringLiteral("Aller  a la Case :"), this);
    lblRetourCase1->setObjectName(QStringLiteral("lblRetourCase1"));
    cmbChoixCase = new QComboBox(this);
    cmbChoixCase->setObjectName(QStringLiteral("cmbChoixCase"));
    cmbChoixCase->setMinimumContentsLength(4);
    lblRetourCase1->setBuddy(cmbChoixCase);
    lblCasePrecedante = clickableLabel(QStringLiteral("lblCasePrecedante"), QStringLiteral("5 Cases précédente"), this);
    lblCaseSuivante = clickableLabel(QStringLiteral("lblCaseSuivante"), QStringLiteral("5 Cases Suivantes"), this);

    // The sheet: a heading row, then one row per box.
    auto *sheet = new QGridLayout;
    sheet->setHorizontalSpacing(3);
    sheet->setVerticalSpacing(3);
    lblCouples = ScreenParts::fixedCaption(QStringLiteral("Couples"), this);
    lblCouples->setObjectName(QStringLiteral("lblCouples"));
    lblCouples->setAlignment(Qt::AlignCenter);
    sheet->addWidget(lblCouples, 0, 1);
    for (int m = 0; m < kMonths; ++m) {
        lblMois[m] = ScreenParts::fixedCaption(QString(), this);
        lblMois[m]->setObjectName(QStringLiteral("lblMois(%1)").arg(m + 1));
        lblMois[m]->setAlignment(Qt::AlignCenter);
        QFont f = lblMois[m]->font();
        f.setBold(true);
        lblMois[m]->setFont(f);
        sheet->addWidget(lblMois[m], 0, 2 + m);
        sheet->setColumnStretch(2 + m, 1);
    }
    for (int r = 0; r < kRows; ++r) {
        lblCase[r] = ScreenParts::fixedCaption(QString(), this);
        lblCase[r]->setObjectName(QStringLiteral("lblCase(%1)").arg(r + 1));
        ScreenParts::readAsValue(lblCase[r], QStringLiteral("Case"));
        lblCase[r]->setAlignment(Qt::AlignCenter);
        lblCase[r]->setMinimumWidth(40);
        QFont f = lblCase[r]->font();
        f.setBold(true);
        f.setPointSize(f.pointSize() + 3);
        lblCase[r]->setFont(f);
        // A right-click on a box number stores the row in m_colourRow before the colour menu
        // opens; the colour actions read that row.
        lblCase[r]->setContextMenuPolicy(Qt::CustomContextMenu);
        paint(lblCase[r], BoxColours::defaultColour());
        connect(lblCase[r], &QWidget::customContextMenuRequested, this, [this, r](const QPoint &pos) {
            m_colourRow = r;
            m_colourMenu->popup(lblCase[r]->mapToGlobal(pos));
        });
        sheet->addWidget(lblCase[r], 1 + r, 0);

        auto *couple = new QWidget(this);
        auto *column = new QVBoxLayout(couple);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(1);
        auto *sexes = new QHBoxLayout;
        lblSexeMale[r] = ScreenParts::fixedCaption(QStringLiteral("Male"), couple);
        lblSexeMale[r]->setObjectName(QStringLiteral("lblSexeMale(%1)").arg(r + 1));
        lblSexeFemelle[r] = ScreenParts::fixedCaption(QStringLiteral("Femelle"), couple);
        lblSexeFemelle[r]->setObjectName(QStringLiteral("lblSexeFemelle(%1)").arg(r + 1));
        lblSexeFemelle[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        sexes->addWidget(lblSexeMale[r]);
        sexes->addWidget(lblSexeFemelle[r]);
        column->addLayout(sexes);
        lstCouple[r] = new QListWidget(couple);
        lstCouple[r]->setObjectName(QStringLiteral("lstCouple(%1)").arg(r + 1));
        lstCouple[r]->setContextMenuPolicy(Qt::CustomContextMenu);
        lstCouple[r]->setMinimumHeight(30);
        // The filter swallows right-button events on the viewport, so the context menu opens
        // without moving the selection the left button made.
        lstCouple[r]->viewport()->installEventFilter(this);
        column->addWidget(lstCouple[r], 1);
        auto *varieties = new QHBoxLayout;
        lblVarieteMale[r] = new QLabel(couple);
        lblVarieteMale[r]->setObjectName(QStringLiteral("lblVarieteMale(%1)").arg(r + 1));
        ScreenParts::readAsValue(lblVarieteMale[r], QStringLiteral("Variété Male"));
        lblVarieteFemelle[r] = new QLabel(couple);
        lblVarieteFemelle[r]->setObjectName(QStringLiteral("lblVarieteFemelle(%1)").arg(r + 1));
        ScreenParts::readAsValue(lblVarieteFemelle[r], QStringLiteral("Variété Femelle"));
        lblVarieteFemelle[r]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        varieties->addWidget(lblVarieteMale[r]);
        varieties->addWidget(lblVarieteFemelle[r]);
        column->addLayout(varieties);
        couple->setMinimumWidth(220);
        // Named by their row until a page gives them their box (see the refresh).
        lstCouple[r]->setAccessibleName(QStringLiteral("Couples de la ligne %1").arg(r + 1));
        sheet->addWidget(couple, 1 + r, 1);
        sheet->setRowStretch(1 + r, 1);

        // Ignores the row changes showCouples makes while m_updating is set, and the -1 sent when
        // a list is cleared, so only user choices reach coupleClicked.
        connect(lstCouple[r], &QListWidget::currentRowChanged, this, [this, r](int index) {
            if (!m_updating && index >= 0)
                coupleClicked(r, index);
        });
        connect(lstCouple[r], &QWidget::customContextMenuRequested, this, [this, r](const QPoint &pos) {
            // The right button does not select, so the box's parent rings are read again from the
            // sheet before the menu appears.
            takeCoupleSelection(r);
            m_coupleMenu->popup(lstCouple[r]->viewport()->mapToGlobal(pos));
        });

        for (int m = 0; m < kMonths; ++m) {
            // Cells are numbered from 1, row by row: index = r * kMonths + m + 1. With six months
            // a row, row 2, month index 3 gives 2*6+3+1 = 16. takeCellSelection reverses this.
            const int k = r * kMonths + m + 1;
            auto *cell = new QListWidget(this);
            cell->setObjectName(QStringLiteral("lstProduit(%1)").arg(k));
            cell->setContextMenuPolicy(Qt::CustomContextMenu);
            cell->setMinimumSize(60, 50);
            cell->setAccessibleName(QStringLiteral("Ligne %1, mois %2").arg(r + 1).arg(m + 1));
            cell->viewport()->installEventFilter(this);
            paint(cell, kCell);
            // Only left presses arrive here, because right presses are filtered out;
            // takeCellSelection then reads the item this press made current.
            connect(cell, &QListWidget::itemPressed, this, [this, k] { takeCellSelection(k); });
            connect(cell, &QWidget::customContextMenuRequested, this, [this, k, cell](const QPoint &pos) {
                takeCellSelection(k);
                m_cellMenu->popup(cell->viewport()->mapToGlobal(pos));
            });
            lstProduit[k] = cell;
            sheet->addWidget(cell, 1 + r, 2 + m);
        }
    }
    lstProduit[0] = new QListWidget(this);
    lstProduit[0]->setObjectName(QStringLiteral("lstProduit(0)"));
    lstProduit[0]->setAccessibleName(QStringLiteral("lstProduit(0)"));
    lstProduit[0]->hide();

    cmdEclosions = new QPushButton(labels.hatching, this);
    cmdEclosions->setObjectName(QStringLiteral("cmdEclosions"));
    cmdImprimer = new QPushButton(QStringLiteral("Impression"), this);
    cmdImprimer->setObjectName(QStringLiteral("cmdImprimer"));
    CmdFermer = new QPushButton(QStringLiteral("Fermer"), this);
    CmdFermer->setObjectName(QStringLiteral("CmdFermer"));
    for (QPushButton *b : {cmdEclosions, cmdImprimer, CmdFermer}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }
    Check1 = new QCheckBox(QStringLiteral("Garder cette fenetre en arriere plan"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    // Hidden but checked, so load sets breedingBookKeptOpen and closeEvent refuses every close
    // except the one made through "Fermer".
    Check1->hide();
    auto *help = new HelpButton(QStringLiteral("frmCahierElevage"), this);
    help->setObjectName(QStringLiteral("ImgAide"));
    help->setAccessibleName(QStringLiteral("Aide"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // Every 200 ms blink flips the flashed box; it stops itself on the sixth tick, about 1.2 s
    // after goToBox starts it.
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &frmCahierElevage::blink);
    // A zero-interval single shot. Signals arriving before control returns to the event loop only
    // restart it and merge into m_pending, so runScheduled redraws once.
    m_refreshTimer = new QTimer(this);
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(0);
    connect(m_refreshTimer, &QTimer::timeout, this, &frmCahierElevage::runScheduled);

    // Layout
    auto *top = new QHBoxLayout;
    top->addWidget(lblTitre);
    top->addSpacing(12);
    top->addWidget(lblAnnee);
    top->addStretch(1);
    top->addWidget(lblAnneeElevage);
    top->addWidget(cmbAnneeElevage);
    top->addSpacing(12);
    top->addWidget(lblVoliere);
    top->addWidget(cmbChoixVoliere, 2); // long aviary names get the room there is
    top->addWidget(NewVariete);
    top->addSpacing(8);
    top->addWidget(help);

    auto *second = new QHBoxLayout;
    second->addWidget(lblPremierMois);
    second->addWidget(lblDernierMois);
    second->addSpacing(12);
    second->addWidget(lblInfo[0]);
    second->addSpacing(8);
    second->addWidget(lblInfo[1]);
    second->addStretch(1);
    second->addWidget(lblRetourCase1);
    second->addWidget(cmbChoixCase);
    second->addSpacing(8);
    second->addWidget(lblCasePrecedante);
    second->addWidget(lblCaseSuivante);

    auto *bottom = new QHBoxLayout;
    bottom->addWidget(Check1);
    bottom->addStretch(1);
    bottom->addWidget(cmdEclosions);
    bottom->addWidget(cmdImprimer);
    bottom->addWidget(CmdFermer);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(6, 4, 6, 4);
    page->setSpacing(4);
    page->addLayout(top);
    page->addLayout(second);
    page->addLayout(sheet, 1);
    page->addLayout(bottom);

    // Must run before any context menu can open, because the lambdas above pop up m_coupleMenu,
    // m_cellMenu and m_colourMenu.
    buildMenus();

    connect(cmbChoixVoliere, &QComboBox::activated, this, [this] { cmbChoixVoliere_Click(); });
    connect(cmbAnneeElevage, &QComboBox::activated, this, [this] { cmbAnneeElevage_Click(); });
    // toInt gives 0 for an empty or non-numeric text, and goToBox ignores anything below 1.
    connect(cmbChoixCase, &QComboBox::activated, this, [this] { goToBox(cmbChoixCase->currentText().toInt()); });
    connect(lblPremierMois, &QPushButton::clicked, this, [this] { chooseHalf(1); });
    connect(lblDernierMois, &QPushButton::clicked, this, [this] { chooseHalf(2); });
    connect(lblCasePrecedante, &QPushButton::clicked, this, [this] {
        // Paging moves the sheet's window over the boxes; afterPaging then reads and redraws it.
        m_sheet.previousPage();
        afterPaging();
    });
    connect(lblCaseSuivante, &QPushButton::clicked, this, [this] {
        m_sheet.nextPage();
        afterPaging();
    });
    connect(NewVariete, &QPushButton::clicked, this, &frmCahierElevage::editAviaries);
    connect(cmdEclosions, &QPushButton::clicked, this, [this] {
        if (m_session.navigator)
            m_session.navigator->showUpcomingHatchings(false);
    });
    connect(cmdImprimer, &QPushButton::clicked, this, &frmCahierElevage::imprimer);
    connect(CmdFermer, &QPushButton::clicked, this, &frmCahierElevage::fermer);
    ScreenKeys::install(this, nullptr, CmdFermer);
    // Mirrors the hidden checkbox into the session flag that closeEvent checks.
    connect(Check1, &QCheckBox::toggled, this, [this](bool on) { m_session.breedingBookKeptOpen = on; });

    // Writes elsewhere redraw the sheet, once however many come together.
    BreedingEvents *events = &m_session.events;
    // Couple changes pick the half for today again, record and laying changes redraw only the
    // boxes, and list changes reload the aviaries. schedule keeps whichever kind has the larger
    // enum value.
    connect(events, &BreedingEvents::couplesChanged, this, [this] { schedule(Refresh::Today); });
    connect(events, &BreedingEvents::recordsChanged, this, [this] { schedule(Refresh::Boxes); });
    connect(events, &BreedingEvents::layingsChanged, this, [this] { schedule(Refresh::Boxes); });
    connect(events, &BreedingEvents::listsChanged, this, [this] { schedule(Refresh::Aviaries); });

    // Runs last, once every widget, menu and connection exists, because it draws the sheet.
    load();
}

frmCahierElevage::~frmCahierElevage() = default;

// Builds the context menus for couples, cells and box colours, plus the hatchings and care menus
// that childMenus hands out. Each action's handler reads the selection members stored when the
// menu was opened.
void frmCahierElevage::buildMenus()
{
    const UserLabels &labels = m_session.labels;

    m_coupleMenu = new QMenu(this);
    m_coupleMenu->setObjectName(QStringLiteral("mnuCouple"));
    connect(entry(m_coupleMenu, "mnuConsulterMale", QStringLiteral("Consulter la fiche Male")), &QAction::triggered,
            this, [this] { consulterFiche(true); });
    connect(entry(m_coupleMenu, "mnuConsulterFemelle", QStringLiteral("Consulter la fiche Femelle")),
            &QAction::triggered, this, [this] { consulterFiche(false); });
    connect(entry(m_coupleMenu, "mnuNouveauCouple", QStringLiteral("Nouveau Couple")), &QAction::triggered, this,
            &frmCahierElevage::nouveauCouple);
    connect(entry(m_coupleMenu, "mnuSupprimerCouple", QStringLiteral("Supprimer ce couple")), &QAction::triggered, this,
            &frmCahierElevage::supprimerCouple);

    m_cellMenu = new QMenu(this);
    m_cellMenu->setObjectName(QStringLiteral("mnuCellule"));
    connect(entry(m_cellMenu, "mnuConsulterFiche", QStringLiteral("Consulter cette Fiche")), &QAction::triggered, this,
            &frmCahierElevage::consulterProduit);
    connect(entry(m_cellMenu, "mnuNouveauProduit", QStringLiteral("Nouveau Produit")), &QAction::triggered, this,
            &frmCahierElevage::nouveauProduit);
    connect(entry(m_cellMenu, "mnuSupprimerProduit", QStringLiteral("Supprimer ce produit")), &QAction::triggered, this,
            &frmCahierElevage::supprimerProduit);
    connect(entry(m_cellMenu, "mnuPonte", labels.laying), &QAction::triggered, this, &frmCahierElevage::ouvrirPonte);
    connect(entry(m_cellMenu, "mnuEclosion", labels.hatching), &QAction::triggered, this,
            &frmCahierElevage::ouvrirEclosion);
    connect(entry(m_cellMenu, "mnuValideSelectedEclosion", QStringLiteral("Valider cette ") + labels.hatching),
            &QAction::triggered, this, &frmCahierElevage::validerEclosion);
    connect(entry(m_cellMenu, "mnuAscendance", QStringLiteral("Ascendance")), &QAction::triggered, this,
            [this] { ascendance(false); });
    connect(entry(m_cellMenu, "mnuDescendance", QStringLiteral("Descendance")), &QAction::triggered, this,
            [this] { ascendance(true); });
    connect(entry(m_cellMenu, "mnuCarnetSante", QStringLiteral("Carnet de santé")), &QAction::triggered, this,
            [this] { soinIndividuel(true); });
    connect(entry(m_cellMenu, "mnuTraitementIndividuel", QStringLiteral("Administrer un traitement individuel")),
            &QAction::triggered, this, [this] { soinIndividuel(false); });
    connect(entry(m_cellMenu, "mnuTraitementCollectif", QStringLiteral("Administrer un traitement collectif")),
            &QAction::triggered, this, [this] {
                if (m_session.navigator)
                    m_session.navigator->startCollectiveTreatment(aviaryName());
            });

    m_colourMenu = new QMenu(this);
    m_colourMenu->setObjectName(QStringLiteral("mnuCouleur"));
    connect(entry(m_colourMenu, "mnuChoisirCouleur", QStringLiteral("Choisir une couleur pour cette case")),
            &QAction::triggered, this, &frmCahierElevage::choisirCouleur);
    connect(entry(m_colourMenu, "mnuCouleurDefaut", QStringLiteral("Revenir à la couleur par défaut")),
            &QAction::triggered, this, &frmCahierElevage::couleurParDefaut);
    connect(entry(m_colourMenu, "mnuEffacerCouleurs", QStringLiteral("Effacer toutes les couleurs pour cet élevage")),
            &QAction::triggered, this, &frmCahierElevage::effacerCouleurs);

    // Not opened from this page; childMenus returns it together with m_careMenu.
    m_hatchingMenu = new QMenu(labels.hatching, this);
    m_hatchingMenu->setObjectName(QStringLiteral("mnuEclosions"));
    connect(entry(m_hatchingMenu, "mnuValiderToutes", QStringLiteral("Valider toutes les ") + labels.hatching),
            &QAction::triggered, this, &frmCahierElevage::validerToutes);
    // Kept in the menu as designed; it has no action.
    entry(m_hatchingMenu, "mnuValiderAujourdhui",
          QStringLiteral("Valider toutes les ") + labels.hatching + QStringLiteral(" d'aujourd'hui"))
        ->setVisible(false);
    connect(entry(m_hatchingMenu, "mnuDevaliderAnnee",
                  QStringLiteral("Dévalider toutes les ") + labels.hatching + QStringLiteral(" pour l'année en cour")),
            &QAction::triggered, this, &frmCahierElevage::devaliderAnnee);

    // Kept as designed: hidden, without actions.
    m_careMenu = new QMenu(QStringLiteral("Soins"), this);
    m_careMenu->setObjectName(QStringLiteral("mnuSoins"));
    entry(m_careMenu, "mnuListeTraitements", QStringLiteral("Liste des fiches en traitements"));
    entry(m_careMenu, "mnuCarnetSanteVoliere",
          QStringLiteral("Carnet De santé (") + labels.aviary + QStringLiteral(")"));
    m_careMenu->menuAction()->setVisible(false);
}

// Gives a host the hatchings menu and the care menu, whose own action is hidden.
QList<QMenu *> frmCahierElevage::childMenus() const
{
    return {m_hatchingMenu, m_careMenu};
}

// ---- Loading and choices ----

void frmCahierElevage::load()
{
    // Copied first, so the keep-open rule holds even when no aviary exists and load returns early.
    m_session.breedingBookKeptOpen = Check1->isChecked();
    try {
        if (!fillAviaries()) {
            m_session.prompter.information(
                QStringLiteral("Vous n'avez pas encore enregistré de ") + m_session.labels.aviary +
                QStringLiteral(", Veuillez aller dans l'onglet Table des préférences/volière "));
            return;
        }
        cmbAnneeElevage->addItems(RecordHelpers::yearList(m_session.clock));
        // Index 1 of the list from RecordHelpers::yearList is chosen. The sheet gets this year
        // before the aviary is set, so the first draw has both.
        cmbAnneeElevage->setCurrentIndex(1);
        lblAnnee->setText(cmbAnneeElevage->currentText());
        m_sheet.setYear(cmbAnneeElevage->currentText());

        // Reopens the aviary saved by fermer or editAviaries. An empty saved name, or one no
        // longer listed, falls back to the first name in sorted order.
        const QString saved = m_session.settings.read(kNidarel, m_session.breedingSection(), kVoliere).trimmed();
        const int index = saved.isEmpty() ? -1 : cmbChoixVoliere->findText(saved, Qt::MatchExactly);
        cmbChoixVoliere->setCurrentIndex(index >= 0 ? index : 0);
        // Sets the aviary, fills the box numbers and draws once; refreshOnToday then picks the
        // half from today's month and draws again.
        cmbChoixVoliere_Click();
        refreshOnToday();
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

bool frmCahierElevage::fillAviaries()
{
    QStringList names;
    for (const CoupleStore::Aviary &a : m_session.couples().aviaries())
        names << a.nomVoliere;
    // Case-insensitive order, with an ordinal tie-break so names that differ only in case keep a
    // fixed order: "Abc" and "abc" compare equal ignoring case, then "Abc" comes first because 'A'
    // < 'a'.
    std::sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        const int c = QString::compare(a, b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // m_updating is saved and restored rather than cleared, so a caller that already holds it
    // keeps it afterwards.
    const bool was = m_updating;
    m_updating = true;
    cmbChoixVoliere->clear();
    cmbChoixVoliere->addItems(names);
    m_updating = was;
    // False when no aviary is stored; both callers then tell the user and stop.
    return !names.isEmpty();
}

void frmCahierElevage::cmbChoixVoliere_Click()
{
    // The box choices are cleared first. An unknown name, such as the text of an empty combo,
    // erases the saved aviary and leaves the sheet on its previous aviary.
    cmbChoixCase->clear();
    const std::optional<CoupleStore::Aviary> aviary = m_session.couples().aviaryNamed(cmbChoixVoliere->currentText());
    if (!aviary) {
        m_session.settings.write(kNidarel, m_session.breedingSection(), kVoliere, QString());
        return;
    }
    m_sheet.setAviary(aviary->refVoliere, aviary->nombreMaxCase);
    lblInfo[0]->setText(QStringLiteral("NB Cases :") + QStringLiteral(" ") + QString::number(aviary->nombreMaxCase));
    QStringList boxes;
    for (int n = 1; n <= aviary->nombreMaxCase; ++n)
        boxes << QString::number(n);
    cmbChoixCase->addItems(boxes);
    // Shows no box until the user picks one.
    cmbChoixCase->setCurrentIndex(-1);
    // Redraws through the year handler, which also reads the year from its combo again.
    cmbAnneeElevage_Click();
}

void frmCahierElevage::cmbAnneeElevage_Click()
{
    lblAnnee->setText(cmbAnneeElevage->currentText());
    m_sheet.setYear(cmbAnneeElevage->currentText());
    redrawSheet();
}

void frmCahierElevage::markHalf(int half)
{
    // Any value other than 2 means the first half. This only marks the choice; callers redraw.
    m_half = half == 2 ? 2 : 1;
    paint(lblPremierMois, m_half == 1 ? kSelectedHalf : kOtherHalf);
    paint(lblDernierMois, m_half == 2 ? kSelectedHalf : kOtherHalf);
}

void frmCahierElevage::chooseHalf(int half)
{
    markHalf(half);
    redrawSheet();
}

void frmCahierElevage::refreshOnToday()
{
    // Months 7 to 12 give half 2; for example, a date in March (month 3) gives half 1.
    markHalf(m_session.clock.today().month() > 6 ? 2 : 1);
    redrawSheet();
}

void frmCahierElevage::afterPaging()
{
    redrawSheet();
}

void frmCahierElevage::goToBox(int box)
{
    if (box < 1)
        return;
    // Pages the sheet so it shows the box and redraws. A box still not on the page afterwards
    // (rowOfBox < 0) is not flashed.
    m_sheet.goToBox(box);
    afterPaging();
    const int r = m_sheet.rowOfBox(box);
    if (r < 0)
        return;
    m_blinkRow = r;
    m_blinkTicks = 0;
    // The flash starts from the default colour; applyColours puts the saved colours back when it
    // ends.
    setBoxColour(r, BoxColours::defaultColour());
    Timer1->start();
}

void frmCahierElevage::blink()
{
    // Odd ticks paint red and even ticks the default colour: ticks 1, 3 and 5 are red, 2 and 4
    // default. Tick 6, or a cleared m_blinkRow, stops the timer.
    ++m_blinkTicks;
    if (m_blinkTicks > 5 || m_blinkRow < 0) {
        Timer1->stop();
        m_blinkRow = -1;
        applyColours();
        return;
    }
    setBoxColour(m_blinkRow, m_blinkTicks % 2 ? kBlinkRed : BoxColours::defaultColour());
}

// ---- Drawing ----

void frmCahierElevage::RafraichiFeuille(int QuelMois)
{
    // Reads and draws the sheet for the given half but skips the box pass that fillBoxes makes;
    // supprimerProduit calls RafraichitToutesLesCases right after it.
    readSheet(QuelMois);
    showSheet();
}

void frmCahierElevage::RafraichitToutesLesCases()
{
    // Reads every box of the page again and redraws couples, cells and colours, leaving month
    // headings and counts as they were.
    fillBoxes();
    showCouples();
    showCells(0, kRows - 1);
    applyColours();
}

void frmCahierElevage::redrawSheet()
{
    // Both read first, then drawn once: drawing the emptied sheet in between would lay out
    // every list twice.
    readSheet(m_half);
    fillBoxes();
    showSheet();
    applyColours();
}

void frmCahierElevage::readSheet(int half)
{
    try {
        // The session's hatching delay is handed to the sheet before every read, so each read uses
        // the value current at that moment.
        m_sheet.setDelay(m_session.hatchingDelay());
        m_sheet.RafraichiFeuille(half);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmCahierElevage::fillBoxes()
{
    try {
        m_sheet.setDelay(m_session.hatchingDelay());
        m_sheet.RafraichitToutesLesCases();
    } catch (const NidarelError &error) {
        // A row shows what could be read; the user is told the rest could not.
        m_session.prompter.information(error.description());
    }
}

void frmCahierElevage::showSheet()
{
    // The headings follow the half the sheet has just read, not m_half.
    const QStringList months = BreedingBookSheet::monthNames(m_sheet.half());
    for (int m = 0; m < kMonths; ++m)
        lblMois[m]->setText(months[m]);
    // Overwrites the box count that cmbChoixVoliere_Click wrote with the sheet's own count.
    lblInfo[0]->setText(QStringLiteral("NB Case : ") + QString::number(m_sheet.boxCount()));
    lblInfo[1]->setText(QStringLiteral("NB Couples : ") + QString::number(m_sheet.matingCount()));
    showCouples();
    showCells(0, kRows - 1);
}

void frmCahierElevage::showCouples()
{
    // While set, the currentRowChanged handler does not treat these programmatic selections as
    // clicks.
    m_updating = true;
    for (int r = 0; r < kRows; ++r) {
        const BreedingBookSheet::Row &row = m_sheet.row(r);
        const QString box = QString::number(row.box);
        // Accessible names are rebuilt only when the row's box number changes, that is, after
        // paging.
        if (lblCase[r]->text() != box) {
            lblCase[r]->setText(box);
            lblCase[r]->setAccessibleName(QStringLiteral("Case ") + box);
            lstCouple[r]->setAccessibleName(QStringLiteral("Couples de la case ") + box);
        }
        QStringList lines;
        for (const BreedingBookStore::Mating &m : row.couples)
            lines << BreedingBookSheet::coupleLine(m);
        setLines(lstCouple[r], lines);
        // -1 clears the visible selection when the sheet holds no chosen couple for the row.
        if (row.selected >= 0)
            lstCouple[r]->setCurrentRow(row.selected);
        else
            lstCouple[r]->setCurrentRow(-1);
        lblVarieteMale[r]->setText(row.maleVariety);
        lblVarieteFemelle[r]->setText(row.femaleVariety);
    }
    m_updating = false;
}

// Draws the cells of rows firstRow through lastRow inclusive; coupleClicked passes a single row so
// only the cells tied to the chosen couple are redrawn.
void frmCahierElevage::showCells(int firstRow, int lastRow)
{
    const QStringList months = BreedingBookSheet::monthNames(m_sheet.half());
    for (int r = firstRow; r <= lastRow; ++r) {
        const BreedingBookSheet::Row &row = m_sheet.row(r);
        for (int m = 0; m < kMonths; ++m) {
            const BreedingBookSheet::Cell &cell = row.cells[m];
            QListWidget *list = lstProduit[r * kMonths + m + 1];
            const QString tag = cell.tag();
            // The accessible name is rebuilt only when the cell's tag changes.
            if (list->property("Tag").toString() != tag) {
                list->setProperty("Tag", tag);
                list->setAccessibleName(QStringLiteral("Case %1, %2").arg(row.box).arg(months[m]));
            }
            setLines(list, cell.lines);
            // Cells holding a hatching take kHatchingCell, the others kCell.
            paint(list, cell.hatching ? kHatchingCell : kCell);
        }
    }
}

void frmCahierElevage::applyColours()
{
    try {
        // Colours are read again on every call and are keyed by box number, not row, so a colour
        // follows its box across pages. If the read fails, no colours remain and every box takes
        // the default.
        m_colours = BoxColours(m_session.settings, coloursSection()).read();
    } catch (const std::exception &) {
        m_colours.clear();
    }
    for (int r = 0; r < kRows; ++r)
        setBoxColour(r, m_colours.value(m_sheet.row(r).box, BoxColours::defaultColour()));
}

void frmCahierElevage::setBoxColour(int r, const QColor &colour)
{
    paint(lblCase[r], colour);
}

QString frmCahierElevage::aviaryName() const
{
    return cmbChoixVoliere->currentText();
}

QString frmCahierElevage::coloursSection() const
{
    // The section includes the type, breed, aviary and shown year, so each year keeps its own
    // colours.
    return BoxColours::section(m_session.type, m_session.breed, aviaryName(), lblAnnee->text());
}

qint64 frmCahierElevage::TrouveRefCouple(const QString &FicheduMale, const QString &FicheDeLaFemelle) const
{
    return m_session.breedingBook().TrouveRefCouple(FicheduMale, FicheDeLaFemelle);
}

QString frmCahierElevage::TrouveParentsParCases(int Sexe, int IndexCaseTag)
{
    // Sexe 1 asks for the male ring and 2 for the female ring of the couple the sheet has chosen
    // in that box.
    const QString ring = m_sheet.TrouveParentsParCases(Sexe, IndexCaseTag);
    const int r = m_sheet.rowOfBox(IndexCaseTag);
    // When the sheet's choice differs from the list's current row, the list is moved to it with
    // m_updating set, so coupleClicked does not run again.
    if (r >= 0 && m_sheet.row(r).selected >= 0 && lstCouple[r]->currentRow() != m_sheet.row(r).selected) {
        m_updating = true;
        lstCouple[r]->setCurrentRow(m_sheet.row(r).selected);
        m_updating = false;
    }
    return ring;
}

// ---- Selection ----

void frmCahierElevage::coupleClicked(int r, int index)
{
    // Stores the box, tells the sheet which couple was chosen and takes its rings. If the sheet
    // then has no couple for the row, the previous rings stay.
    m_box = m_sheet.row(r).box;
    try {
        m_sheet.setDelay(m_session.hatchingDelay());
        m_sheet.selectCouple(r, index);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
    if (const BreedingBookStore::Mating *couple = m_sheet.row(r).couple()) {
        m_male = couple->maleRing;
        m_female = couple->femaleRing;
    }
    // Only this row's month cells are redrawn, since they depend on the chosen couple.
    showCells(r, r);
}

void frmCahierElevage::takeCoupleSelection(int r)
{
    m_box = m_sheet.row(r).box;
    // Used before the couple menu opens, because a right-click does not go through coupleClicked.
    m_male = TrouveParentsParCases(1, m_box);
    m_female = TrouveParentsParCases(2, m_box);
}

void frmCahierElevage::takeCellSelection(int k)
{
    // Reverses the numbering used when the cells were built: with six months, k = 16 gives row
    // 15/6 = 2 and month index 15%6 = 3.
    const int r = (k - 1) / kMonths;
    const BreedingBookSheet::Cell &cell = m_sheet.row(r).cells[(k - 1) % kMonths];
    m_box = cell.box;
    m_month = cell.month;
    QListWidget *list = lstProduit[k];
    QListWidgetItem *item = list->currentItem();
    // A line counts only if it is both current and selected, so a press on empty space leaves
    // m_line empty, and the menu actions refuse an empty line.
    m_line = item && item->isSelected() ? item->text() : QString();
    // Hatching lines carry a day that numeroEclosion reads; any other line gives 0, which
    // ouvrirEclosion and validerEclosion refuse.
    m_day = m_line.startsWith(QStringLiteral("Eclosion")) ? RecordHelpers::numeroEclosion(m_line).toInt() : 0;
    m_male = TrouveParentsParCases(1, m_box);
    m_female = TrouveParentsParCases(2, m_box);
}

bool frmCahierElevage::eventFilter(QObject *watched, QEvent *event)
{
    // The right button opens the menus without changing what the left button selected.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease ||
        event->type() == QEvent::MouseButtonDblClick) {
        // Returning true drops the event before the list sees it.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::RightButton)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Couple menu ----

void frmCahierElevage::consulterFiche(bool male)
{
    const QString ring = male ? m_male : m_female;
    // An empty ring means no couple was chosen with the left button, or the box has none.
    if (ring.isEmpty()) {
        m_session.prompter.information(
            QStringLiteral("Vous avez mal séléctionné le couple (Boutton gauche de la souris)"));
        return;
    }
    if (m_session.navigator)
        m_session.navigator->showRecord(ring);
}

void frmCahierElevage::nouveauCouple()
{
    if (m_session.navigator)
        m_session.navigator->newCouple(aviaryName(), m_box, lblAnnee->text());
}

void frmCahierElevage::supprimerCouple()
{
    try {
        // Looks up the couple from the stored rings and opens its detail. It deletes nothing
        // itself. The sheet is redrawn afterwards whether or not the lookup succeeded.
        const qint64 couple = TrouveRefCouple(m_male, m_female);
        if (m_session.navigator)
            m_session.navigator->showCoupleDetail(couple, lblAnnee->text(), m_male, m_female);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    dropOwnEvents();
    redrawSheet();
}

// ---- Cell menu ----

void frmCahierElevage::consulterProduit()
{
    const QString ringLabel = m_session.labels.ringNumber;
    // Hatching lines are not rings, so they cannot be opened as a record.
    if (m_line.startsWith(QStringLiteral("Eclosion"))) {
        m_session.prompter.information(QStringLiteral("Vous devez séléctinner un numero de ") + ringLabel);
        return;
    }
    if (m_line.isEmpty()) {
        m_session.prompter.information(
            QStringLiteral("Vous avez mal séléctionné le produit (Boutton gauche de la souris) sur un numero de ") +
            ringLabel);
        return;
    }
    if (m_session.navigator)
        m_session.navigator->showRecord(m_line);
}

void frmCahierElevage::nouveauProduit()
{
    if (!m_session.navigator)
        return;
    NewRecordRequest request;
    request.year = lblAnnee->text();
    request.month = m_month;
    // Parents are passed only when both rings are known; otherwise the new record gets only the
    // year and month.
    if (!m_male.isEmpty() && !m_female.isEmpty()) {
        request.maleRing = m_male;
        request.femaleRing = m_female;
        request.lookUpParents = true;
    }
    m_session.navigator->newRecord(request);
}

void frmCahierElevage::supprimerProduit()
{
    if (m_line.isEmpty()) {
        m_session.prompter.information(
            QStringLiteral("Vous avez mal séléctionné le produit (Boutton gauche de la souris)"));
        // Even with nothing selected, the boxes are read and redrawn.
        RafraichitToutesLesCases();
        return;
    }
    // The deletion object reports whether removing the ring also removed couples.
    RecordDeletion deletion = BaseProc::recordDeletion(m_session);
    try {
        deletion.removeRing(m_line);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    dropOwnEvents();
    // The deleted couples leave their box's list.
    if (deletion.couplesDeleted())
        RafraichiFeuille(m_half);
    RafraichitToutesLesCases();
}

void frmCahierElevage::ouvrirPonte()
{
    const int r = m_sheet.rowOfBox(m_box);
    // 0 is passed when the box is off the page or has no chosen couple.
    const BreedingBookStore::Mating *couple = r >= 0 ? m_sheet.row(r).couple() : nullptr;
    if (m_session.navigator)
        m_session.navigator->openLaying(couple ? couple->refLiaisonCouple : 0);
}

void frmCahierElevage::ouvrirEclosion()
{
    if (m_day == 0) {
        m_session.prompter.information(QStringLiteral("Vous avez mal séléctionné votre choix"));
        return;
    }
    if (m_session.navigator)
        m_session.navigator->openHatchingDay(aviaryName(), lblAnnee->text(),
                                             QDate(lblAnnee->text().toInt(), m_month, m_day), m_box);
}

void frmCahierElevage::validerEclosion()
{
    if (m_day == 0) {
        m_session.prompter.information(QStringLiteral("Vous avez mal séléctionné votre choix "));
        return;
    }
    try {
        const QList<qint64> found = m_session.layings().validateHatching(
            m_sheet.aviary(), m_box, QDate(lblAnnee->text().toInt(), m_month, m_day), m_session.hatchingDelay());
        // Only one laying found counts as success; finding none or several leaves the sheet as it
        // was.
        if (found.isEmpty()) {
            m_session.prompter.information(QStringLiteral(" Vous avez du mal séléctionner votre choix ! "));
        } else if (found.size() > 1) {
            m_session.prompter.information(
                QStringLiteral("Contactez le support technique , pontes multiples dans mnuValideSelectedEclosion "));
        } else {
            dropOwnEvents();
            RafraichitToutesLesCases();
        }
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmCahierElevage::ascendance(bool descendants)
{
    if (m_line.isEmpty()) {
        m_session.prompter.information(
            QStringLiteral("Vous avez mal séléctionné le produit (Boutton gauche de la souris)"));
        return;
    }
    if (!m_session.navigator)
        return;
    if (descendants)
        m_session.navigator->openDescendants(m_line);
    else
        m_session.navigator->openAncestry(m_line);
}

void frmCahierElevage::soinIndividuel(bool healthRecord)
{
    // Hatching lines are refused here as well as empty selections, since only a ring has a health
    // record.
    if (m_line.isEmpty() || m_line.startsWith(QStringLiteral("Eclosion"))) {
        m_session.prompter.information(QStringLiteral("Vous avez mal séléctionné le produit"));
        return;
    }
    if (!m_session.navigator)
        return;
    if (healthRecord)
        m_session.navigator->openHealthRecord(m_line);
    else
        m_session.navigator->startTreatment(m_line);
}

// ---- Colour menu ----

void frmCahierElevage::choisirCouleur()
{
    // Stays below 0 until a box number has been right-clicked.
    if (m_colourRow < 0)
        return;
    const int r = m_colourRow;
    // The dialog starts on the box's current colour; an absent or invalid answer changes nothing.
    const std::optional<QColor> chosen = m_session.prompter.colour(lblCase[r]->palette().color(QPalette::Window),
                                                                   QStringLiteral("Veuillez choisir une couleur"));
    if (!chosen || !chosen->isValid())
        return;
    setBoxColour(r, *chosen);
    // Saved under the box number of the row, in the section for the current aviary and year.
    BoxColours(m_session.settings, coloursSection()).set(m_sheet.row(r).box, *chosen);
}

void frmCahierElevage::couleurParDefaut()
{
    if (m_colourRow < 0)
        return;
    setBoxColour(m_colourRow, BoxColours::defaultColour());
    BoxColours(m_session.settings, coloursSection()).reset(m_sheet.row(m_colourRow).box);
}

void frmCahierElevage::effacerCouleurs()
{
    // Removes every saved colour for this section, then repaints all boxes with the default.
    BoxColours(m_session.settings, coloursSection()).clear();
    applyColours();
}

// ---- Hatchings menu ----

void frmCahierElevage::validerToutes()
{
    try {
        // A count of 0 means nothing was waiting for validation; the sheet is redrawn either way.
        if (m_session.layings().validateAll() == 0)
            m_session.prompter.information(QStringLiteral("il n'y a aucunes ") + m_session.labels.hatching +
                                           QStringLiteral(" à valider "));
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    dropOwnEvents();
    RafraichitToutesLesCases();
}

void frmCahierElevage::devaliderAnnee()
{
    try {
        // Works on the year shown in lblAnnee, converted to an integer.
        if (m_session.layings().unvalidateYear(lblAnnee->text().toInt()) == 0)
            m_session.prompter.information(
                QStringLiteral(" il n'y a pas encore d'éclosion validé pour cette année ! "));
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    dropOwnEvents();
    RafraichitToutesLesCases();
}

// ---- Buttons ----

void frmCahierElevage::editAviaries()
{
    // Once the list editor returns, the aviaries are read again and the first one, not the one
    // shown before, is chosen and saved.
    const QString label = m_session.labels.aviary;
    if (m_session.navigator)
        m_session.navigator->openListEditor({NameList::aviaries()}, label, true);
    dropOwnEvents(); // the list is read again just below
    try {
        if (!fillAviaries()) {
            m_session.prompter.information(QStringLiteral("Vous n'avez pas encore enregistré de ") + label);
            return;
        }
        cmbChoixVoliere->setCurrentIndex(0);
        cmbChoixVoliere_Click();
        m_session.settings.write(kNidarel, m_session.breedingSection(), kVoliere, aviaryName());
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmCahierElevage::imprimer()
{
    // A modal diagram dialog over this page's window, given the aviary reference, year and name
    // before exec.
    frmSchema diagram(m_session, window());
    diagram.RefDeVoliere = m_sheet.aviary();
    diagram.AnneeDelevage = lblAnnee->text().toLongLong();
    diagram.nomDeLaVoliere = aviaryName();
    diagram.exec();
}

void frmCahierElevage::fermer()
{
    // Clearing the flag and setting m_closing lets closeEvent accept. The aviary is saved so load
    // reopens it.
    m_session.breedingBookKeptOpen = false;
    m_session.settings.write(kNidarel, m_session.breedingSection(), kVoliere, aviaryName());
    m_closing = true;
    close();
}

void frmCahierElevage::closeEvent(QCloseEvent *event)
{
    // Kept open in the background: only "Fermer" (or the end of the program) closes it.
    if (m_session.breedingBookKeptOpen && !m_closing) {
        event->ignore();
        return;
    }
    // Stops the flash so it cannot repaint after the page closes.
    Timer1->stop();
    event->accept();
}

void frmCahierElevage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Maximizes the MDI sub-window on the first show only; the "placed" property keeps later shows
    // from undoing the user's resizing.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && !property("placed").toBool()) {
        setProperty("placed", true);
        sub->showMaximized();
    }
}

// ---- Change events ----

void frmCahierElevage::dropOwnEvents()
{
    // The sheet redraws itself after its own writes; their events would redraw it again.
    m_refreshTimer->stop();
    // Must come after the write whose signals reached schedule and before the page's own redraw.
    m_pending = Refresh::None;
}

void frmCahierElevage::schedule(Refresh kind)
{
    // A burst keeps the kind with the larger enum value, and each restart pushes the single redraw
    // past the last signal.
    if (int(kind) > int(m_pending))
        m_pending = kind;
    m_refreshTimer->start();
}

void frmCahierElevage::runScheduled()
{
    const Refresh kind = m_pending;
    // Reset before running, so signals raised during this redraw schedule a new one instead of
    // being lost.
    m_pending = Refresh::None;
    try {
        switch (kind) {
        case Refresh::None:
            return;
        case Refresh::Boxes:
            RafraichitToutesLesCases();
            return;
        case Refresh::Today:
            refreshOnToday();
            return;
        case Refresh::Aviaries: {
            // An aviary renamed, added or deleted elsewhere: keep the one shown when it stays.
            const QString shown = aviaryName();
            // When no aviary remains, nothing is redrawn.
            if (!fillAviaries())
                return;
            const int index = cmbChoixVoliere->findText(shown, Qt::MatchExactly);
            cmbChoixVoliere->setCurrentIndex(index >= 0 ? index : 0);
            cmbChoixVoliere_Click();
            return;
        }
        }
    } catch (const NidarelError &error) {
        // The next change redraws what could not be read now.
        m_session.prompter.information(error.description());
    }
}
