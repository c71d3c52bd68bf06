/*
 * Shows the records of one birth year, or of a loaded search, one at a time; the breeder edits
 * identity, sex, status flags, characteristics and photo, and moves first, previous, next or last.
 * m_keys holds the records listed and m_pos the one shown; showRow reads that record from the
 * store into m_stored, the row as read, and m_current, the working copy, and fills the boxes with
 * m_filling set so that markDirty and the value handlers ignore the filling. Characteristic values
 * and status flags go to the store at once, while identity, sex, comment and photo changes set
 * m_dirty and are written by save. Moving to another record, year or search goes through
 * commitPending first, and closing calls save. m_mode is 2 while the lookup or saved-search dialog
 * runs, so that the activation coming back does not reload the year.
 */
#include "ui/records/frmModifFiche.h"

#include "core/care/Withdrawal.h"
#include "core/common/EditConflict.h"
#include "core/common/NidarelError.h"
#include "core/common/ProgramFolder.h"
#include "core/preferences/NameListStore.h"
#include "core/records/BirthDateRule.h"
#include "core/records/PhotoLibrary.h"
#include "core/records/PointTotal.h"
#include "core/records/RecordSheet.h"
#include "core/records/RecordSheetLayout.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/common/AfterPaint.h"
#include "ui/common/AppliquePreferences.h"
#include "ui/common/BaseProc.h"
#include "ui/common/HelpButton.h"
#include "ui/common/IdentityPanel.h"
#include "ui/common/PointsChart.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/records/RecordActionLabel.h"
#include "ui/records/StatusPicture.h"
#include "ui/records/frmGrandeImage.h"
#include "ui/records/frmRechercher.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kPhotoTitle = QStringLiteral("Veuillez rechercher puis séléctionner une photo pour cette fiche");
const QString kPhotoFilter = QStringLiteral("Image (*.bmp *.gif *.jpg);;Icône (*.ico)");
const QString kPrintFailure = QStringLiteral(
    " impossible d'imprimer, soit il n'y a aucune fiche à imprimer , soit c'est un problème d'imprimante ");
// The order matches optSexe and the stored sexe text; any stored text other than the first two
// shows as "?".
const std::array<QString, 3> kSexes = {QStringLiteral("Male"), QStringLiteral("Femelle"), QStringLiteral("?")};

// Shows a value in a combo: its list entry when it has one, else as typed text.
void showInCombo(QComboBox *combo, const QString &text)
{
    // The match is exact and case-sensitive: "2023" in the list selects it, while "2023 " with a
    // trailing blank is shown as typed with no item selected.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Empty text never selects an item, even when the list holds an empty entry; it clears the
    // selection and the edit text instead.
    if (index >= 0 && !text.isEmpty()) {
        combo->setCurrentIndex(index);
    } else {
        combo->setCurrentIndex(-1);
        combo->setEditText(text);
    }
}

QComboBox *editableCombo(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    // A line edit given, rather than setEditable(true): the same editable combo, without
    // building its popup list before it is first opened (a sixth of building this screen).
    combo->setLineEdit(new QLineEdit(combo));
    // Typed text is never added to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMaxVisibleItems(20);
    return combo;
}

using ScreenParts::fixedCaption;

} // namespace

// load fills the lists and the catalogue before the screen is shown; the year's records are read
// later, by the first activation.
frmModifFiche::frmModifFiche(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmModifFiche"));
    setProperty("Tag", QStringLiteral("2"));
    setWindowTitle(QStringLiteral("Fiche(s) Individuelle(s)"));
    buildUi();
    load();
    // Each return to this child window, its first showing included; not a return from one of
    // its own dialogs.
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this, &frmModifFiche::activate);
}

void frmModifFiche::buildUi()
{
    // Year, position and moves.
    CmbAnneeEnCour = editableCombo(QStringLiteral("CmbAnneeEnCour"), this);
    CmbAnneeEnCour->setMinimumWidth(215);
    lblPosition = new QLabel(this);
    lblPosition->setObjectName(QStringLiteral("lblPosition"));
    lblPosition->setMinimumWidth(220);
    lblConsanguinite = new QLabel(this);
    lblConsanguinite->setObjectName(QStringLiteral("lblConsanguinite"));
    ScreenParts::readAsValue(lblConsanguinite, QStringLiteral("Consanguinité"));
    lblConsanguinite->setToolTip(QStringLiteral("Coefficient de consanguinité sur dix générations"));
    // Each caption's index is the monMenu index; index 1 has no caption.
    const QStringList captions = {QStringLiteral("ENREGISTRER"),
                                  QString(),
                                  QStringLiteral("NOUVELLE FICHE"),
                                  QStringLiteral("SUPPRIMER"),
                                  QStringLiteral("&RECHERCHER"),
                                  QStringLiteral("IMPRIMER"),
                                  QStringLiteral("&QUITTER"),
                                  QStringLiteral("CHARGER UNE RECHERCHE"),
                                  QStringLiteral("QUITTER LA RECHERCHE"),
                                  QStringLiteral("|<"),
                                  QStringLiteral("<  "),
                                  QStringLiteral(">"),
                                  QStringLiteral(">|")};
    for (int i = 0; i < 13; ++i) {
        monMenu[i] = new QPushButton(captions[i], this);
        monMenu[i]->setObjectName(QStringLiteral("monMenu(%1)").arg(i));
        monMenu[i]->setAutoDefault(false);
        // Indexes 9..12 are the narrow move buttons of the top row.
        if (i >= 9)
            monMenu[i]->setFixedWidth(44);
    }
    // Buttons 0 and 1 are hidden and placed in no layout; a record is written by leaving it or by
    // closing the screen.
    monMenu[0]->setVisible(false);
    monMenu[1]->setVisible(false);

    auto *top = new QHBoxLayout;
    QLabel *yearCaption = fixedCaption(QStringLiteral("Année :"), this);
    yearCaption->setBuddy(CmbAnneeEnCour);
    top->addWidget(yearCaption);
    top->addWidget(CmbAnneeEnCour);
    top->addSpacing(16);
    top->addWidget(lblPosition);
    top->addSpacing(16);
    top->addWidget(lblConsanguinite);
    top->addStretch();
    for (int i = 9; i <= 12; ++i)
        top->addWidget(monMenu[i]);
    top->addSpacing(12);
    top->addWidget(new HelpButton(QStringLiteral("frmModifFiche"), this));

    // Identity.
    IdentityPanel::Options identityOptions;
    identityOptions.editableLists = true;
    identityOptions.listRows = 20;
    identityOptions.breedKeptOnClear = true;
    identityOptions.datePlaceholders = true;
    identityOptions.dayMonthWidth = 36;
    identityOptions.yearWidth = 84;
    m_identity = new IdentityPanel(identityOptions, this);

    // Status pictures.
    auto *status = new QFrame(this);
    status->setFrameShape(QFrame::StyledPanel);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(6, 4, 6, 4);
    // Cube 0 is alive or dead, cube 1 sold, cube 2 eaten; the same order is used by toggleStatus
    // and by the flags in RemplitTroisCubesPlusSexePhoto.
    for (int i = 0; i < 3; ++i) {
        imgCube[i] = new RecordActionLabel(QString(), status);
        imgCube[i]->setObjectName(QStringLiteral("imgCube(%1)").arg(i));
        imgCube[i]->setFixedSize(44, 44);
        imgCube[i]->setToolTip(QStringLiteral("Cliquez pour changer"));
        static const std::array<QString, 3> statusNames = {QStringLiteral("Vivant ou mort"),
                                                           QStringLiteral("Vendu ou non vendu"),
                                                           QStringLiteral("Consommé ou non consommé")};
        imgCube[i]->setAccessibleName(statusNames[static_cast<size_t>(i)]);
        lblCube[i] = new QLabel(status);
        lblCube[i]->setObjectName(QStringLiteral("lblCube(%1)").arg(i));
        lblCube[i]->setAlignment(Qt::AlignHCenter);
        auto *cell = new QVBoxLayout;
        cell->addWidget(imgCube[i], 0, Qt::AlignHCenter);
        cell->addWidget(lblCube[i]);
        statusRow->addLayout(cell);
        // A click writes the flag to the store straight away, without waiting for a save.
        connect(imgCube[i], &RecordActionLabel::clicked, this, [this, i] { toggleStatus(i); });
    }

    // Sex.
    auto *sex = new QGroupBox(QStringLiteral("Sexe"), this);
    auto *sexRow = new QHBoxLayout(sex);
    for (int i = 0; i < 3; ++i) {
        optSexe[i] = new QRadioButton(kSexes[i], sex);
        optSexe[i]->setObjectName(QStringLiteral("optSexe(%1)").arg(i));
        sexRow->addWidget(optSexe[i]);
        // toggled, not clicked: a choice made by assistive technology counts too.
        connect(optSexe[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                chooseSex(i);
        });
    }
    // Checked before any record is loaded, so one button is always on; chooseSex ignores it
    // because no record is listed yet.
    optSexe[2]->setChecked(true);

    // Comment.
    auto *comment = new QGroupBox(QStringLiteral("Commentaires"), this);
    txtCommentaire = new QPlainTextEdit(comment);
    txtCommentaire->setObjectName(QStringLiteral("txtCommentaire"));
    txtCommentaire->setTabChangesFocus(true); // Tab leaves the comment, as from every other box
    txtCommentaire->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtCommentaire->setMinimumHeight(54);
    auto *commentLayout = new QVBoxLayout(comment);
    commentLayout->addWidget(txtCommentaire);

    auto *left = new QVBoxLayout;
    left->addWidget(m_identity);
    left->addWidget(sex);
    left->addWidget(status);
    left->addWidget(comment, 1);

    // Characteristics.
    auto *characteristics = new QGroupBox(QStringLiteral("Caractéristiques"), this);
    auto *grid = new QGridLayout(characteristics);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(8, 4, 8, 6);
    // Index 0 of lblPoint is only the column header; characteristics use indexes 1..13, which are
    // also their grid rows.
    lblPoint[0] = new QLabel(QStringLiteral("Points :"), characteristics);
    lblPoint[0]->setObjectName(QStringLiteral("lblPoint(0)"));
    lblPoint[0]->setProperty("Tag", QStringLiteral("0"));
    grid->addWidget(lblPoint[0], 0, 3);
    for (int i = 1; i <= 13; ++i) {
        couleur[i] = ScreenParts::colourMark(i, characteristics);
        lblName[i] = new QLabel(characteristics);
        lblName[i]->setObjectName(QStringLiteral("lbl%1").arg(i));
        lblName[i]->setProperty("Tag", QStringLiteral("0"));
        lblName[i]->setMinimumWidth(100);
        cmbCaracteristique[i] = editableCombo(QStringLiteral("cmbCaracteristique(%1)").arg(i), characteristics);
        lblName[i]->setBuddy(cmbCaracteristique[i]); // read as its characteristic, not as the frame
        cmbCaracteristique[i]->setMinimumWidth(140);
        // eventFilter reads this property to know which characteristic a combo belongs to.
        cmbCaracteristique[i]->setProperty("characteristic", i);
        cmbCaracteristique[i]->installEventFilter(this);
        lblPoint[i] = new QLabel(characteristics);
        lblPoint[i]->setObjectName(QStringLiteral("lblPoint(%1)").arg(i));
        ScreenParts::readAsValue(lblPoint[i], QStringLiteral("Points"));
        lblPoint[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblPoint[i]->setMinimumWidth(48);
        grid->addWidget(couleur[i], i, 0);
        grid->addWidget(lblName[i], i, 1);
        grid->addWidget(cmbCaracteristique[i], i, 2);
        grid->addWidget(lblPoint[i], i, 3);
        // Picking an item writes the value to the store at once, through chooseValue.
        connect(cmbCaracteristique[i], &QComboBox::activated, this, [this, i] { chooseValue(i); });
        // Changes that come without activated() (a typed value, assistive technology) are
        // written once the box is left, or with the record when another one is shown.
        connect(cmbCaracteristique[i]->lineEdit(), &QLineEdit::editingFinished, this, [this, i] { valueEdited(i); });
    }
    auto *totalCaption = fixedCaption(QStringLiteral("Cumul des points :"), characteristics);
    totalCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont bold = totalCaption->font();
    bold.setBold(true);
    totalCaption->setFont(bold);
    lblTotal = new QLabel(characteristics);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    ScreenParts::readAsValue(lblTotal, QStringLiteral("Cumul des points"));
    lblTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblTotal->setFont(bold);
    // The total caption spans columns 0 to 2 of row 14, and the stretch on row 15 keeps the rows
    // packed at the top.
    grid->addWidget(totalCaption, 14, 0, 1, 3);
    grid->addWidget(lblTotal, 14, 3);
    grid->setRowStretch(15, 1);

    // Chart: nine series of one category, each in its slot's colour, on a dark ground so
    // that the white slot shows.
    std::array<QColor, PointsChart::kSlots> colours;
    // Slot k takes chartSlotColour(k) at index k - 1, the same colours as the chart settings
    // screen.
    for (int k = 1; k <= PointsChart::kSlots; ++k)
        colours[static_cast<size_t>(k - 1)] = chartSlotColour(k);
    monGraph = new PointsChart(PointsChart::Look::Record, colours, this);
    monGraph->setObjectName(QStringLiteral("monGraph"));
    monGraph->setMinimumSize(260, 190);

    // Photo.
    auto *photo = new QGroupBox(QStringLiteral("Photographie"), this);
    imgPhoto = new RecordActionLabel(QString(), photo);
    imgPhoto->setObjectName(QStringLiteral("imgPhoto"));
    imgPhoto->setFixedSize(176, 132);
    imgPhoto->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    imgPhoto->setAlignment(Qt::AlignCenter);
    lbl_NouvelleImage = new RecordActionLabel(QStringLiteral("Nouvelle image"), photo);
    lbl_NouvelleImage->setObjectName(QStringLiteral("lbl_NouvelleImage"));
    lblVisualiserImage = new RecordActionLabel(QStringLiteral("Visualiser"), photo);
    lblVisualiserImage->setObjectName(QStringLiteral("lblVisualiserImage"));
    Label2 = new RecordActionLabel(QStringLiteral("Effacer"), photo);
    Label2->setObjectName(QStringLiteral("Label2"));
    auto *links = new QVBoxLayout;
    for (RecordActionLabel *link : {lbl_NouvelleImage, lblVisualiserImage, Label2}) {
        link->setProperty("Tag", QStringLiteral("0"));
        link->setStyleSheet(QStringLiteral("color: #1a4f9c; text-decoration: underline;"));
        links->addWidget(link);
    }
    links->addStretch();
    auto *photoRow = new QHBoxLayout(photo);
    photoRow->addWidget(imgPhoto);
    photoRow->addLayout(links);
    // Clicking the picture opens the viewer without the "load an image first" message that the
    // Visualiser link gives.
    connect(imgPhoto, &RecordActionLabel::clicked, this, [this] { visualiser(false); });
    connect(lbl_NouvelleImage, &RecordActionLabel::clicked, this, &frmModifFiche::nouvelleImage);
    connect(lblVisualiserImage, &RecordActionLabel::clicked, this, [this] { visualiser(true); });
    connect(Label2, &RecordActionLabel::clicked, this, &frmModifFiche::effacerImage);

    // Details.
    auto *details = new QGroupBox(QStringLiteral("Détails"), this);
    auto *detailGrid = new QGridLayout(details);
    // Detail indexes are 0, 1, 2 and 4; index 3 has no button, and detail() ignores it.
    const std::array<std::pair<int, QString>, 4> rows = {{{0, QStringLiteral("Descendance")},
                                                          {1, QStringLiteral("Ascendance")},
                                                          {2, QStringLiteral("Carnet de santé")},
                                                          {4, QStringLiteral("Expositions")}}};
    detailGrid->setContentsMargins(8, 4, 8, 4);
    int cell = 0;
    QPushButton *lastDetail = nullptr;
    for (const auto &[index, caption] : rows) {
        cmdDetail[index] = new QPushButton(QStringLiteral("Détail"), details);
        lastDetail = cmdDetail[index];
        cmdDetail[index]->setObjectName(QStringLiteral("cmdDetail(%1)").arg(index));
        cmdDetail[index]->setAutoDefault(false);
        cmdDetail[index]->setFixedWidth(64);
        // Two details per row: for example, the fourth one, Expositions (cell 3), lands on row 1,
        // caption in column 2 and button in column 3.
        detailGrid->addWidget(fixedCaption(caption, details), cell / 2, (cell % 2) * 2);
        detailGrid->addWidget(cmdDetail[index], cell / 2, (cell % 2) * 2 + 1);
        const int i = index;
        connect(cmdDetail[index], &QPushButton::clicked, this, [this, i] { detail(i); });
        ++cell;
    }

    auto *centre = new QVBoxLayout;
    centre->addWidget(characteristics, 1);
    centre->addWidget(details);

    auto *right = new QVBoxLayout;
    right->addWidget(monGraph, 1);
    right->addWidget(photo);

    auto *middle = new QHBoxLayout;
    middle->addLayout(left, 10);
    middle->addLayout(centre, 11);
    middle->addLayout(right, 10);

    auto *bottom = new QHBoxLayout;
    // The bottom row follows this order rather than index order, with QUITTER pushed to the right.
    for (int i : {2, 4, 5, 3, 7, 8})
        bottom->addWidget(monMenu[i]);
    bottom->addStretch();
    bottom->addWidget(monMenu[6]);
    // Tab reads the top row, the record, then the buttons along the bottom (made before the record).
    ScreenParts::tabOrder({CmbAnneeEnCour, monMenu[9], monMenu[10], monMenu[11], monMenu[12]});
    ScreenParts::tabOrder(
        {lastDetail, monMenu[2], monMenu[4], monMenu[5], monMenu[3], monMenu[7], monMenu[8], monMenu[6]});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    layout->setContentsMargins(8, 6, 8, 6);
    resize(1000, 580); // laid out for a 1024 x 768 display

    // Moves and actions.
    connect(monMenu[9], &QPushButton::clicked, this, [this] { go(0); });
    connect(monMenu[10], &QPushButton::clicked, this, [this] { go(m_pos - 1); });
    connect(monMenu[11], &QPushButton::clicked, this, [this] { go(m_pos + 1); });
    connect(monMenu[12], &QPushButton::clicked, this, [this] { go(static_cast<int>(m_keys.size()) - 1); });
    connect(monMenu[2], &QPushButton::clicked, this, &frmModifFiche::nouvelleFiche);
    connect(monMenu[3], &QPushButton::clicked, this, &frmModifFiche::supprimer);
    connect(monMenu[4], &QPushButton::clicked, this, &frmModifFiche::rechercher);
    connect(monMenu[5], &QPushButton::clicked, this, &frmModifFiche::imprimer);
    connect(monMenu[6], &QPushButton::clicked, this, &frmModifFiche::quitter);
    ScreenKeys::install(this, nullptr, monMenu[6]);
    connect(monMenu[7], &QPushButton::clicked, this, &frmModifFiche::chargerRecherche);
    connect(monMenu[8], &QPushButton::clicked, this, &frmModifFiche::quitterRecherche);

    connect(CmbAnneeEnCour, &QComboBox::activated, this, &frmModifFiche::yearChosen);
    // Enter on a typed year is the only way that year reaches yearChosen.
    connect(CmbAnneeEnCour->lineEdit(), &QLineEdit::returnPressed, this, [this] {
        // A listed year already came through activated().
        if (CmbAnneeEnCour->findText(CmbAnneeEnCour->currentText()) < 0)
            yearChosen();
    });

    // Pending changes of the record shown: any change of a box's text, whoever makes it
    // (keyboard, mouse, assistive technology); the screen's own filling is not one.
    for (QLineEdit *box : {m_identity->txtNumeroBague, m_identity->txtJourNaissance, m_identity->txtMoisNaissance})
        connect(box, &QLineEdit::textChanged, this, &frmModifFiche::markDirty);
    for (QComboBox *combo : {m_identity->cmbVariete, m_identity->cmbSouche, m_identity->cmbAnneeNaissance})
        connect(combo, &QComboBox::currentTextChanged, this, &frmModifFiche::markDirty);
    connect(txtCommentaire, &QPlainTextEdit::textChanged, this, &frmModifFiche::markDirty);
}

RecordStore frmModifFiche::store() const
{
    // Each call asks the session for the store anew.
    return m_session.records();
}

void frmModifFiche::load()
{
    // The labels are set before AppliquePreferences, so they show even when it throws, and again
    // once it has run.
    m_identity->lblBague->setText(QStringLiteral("N° ") + m_session.labels.ringNumber.trimmed());
    m_identity->txtRaceDyna->setText(m_session.breed);
    m_identity->lblSouche->setText(m_session.labels.strain.trimmed());
    try {
        AppliquePreferences(m_session, this);
        m_identity->lblBague->setText(QStringLiteral("N° ") + m_session.labels.ringNumber.trimmed());
        m_identity->lblSouche->setText(m_session.labels.strain.trimmed());
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
    try {
        const NameListStore lists = m_session.lists();
        BaseProc::RemplitListe(m_identity->cmbSouche, lists.names(NameList::strains()));
        QStringList varieties = lists.names(NameList::varieties());
        varieties.sort(Qt::CaseInsensitive);
        BaseProc::RemplitListe(m_identity->cmbVariete, varieties);
        BaseProc::RemplitAnnees(m_session, m_identity->cmbAnneeNaissance);
        // Read before the year list is filled: an empty year box then gets the list's entry at
        // index 1.
        const bool noYear = CmbAnneeEnCour->currentText().isEmpty();
        BaseProc::RemplitAnnees(m_session, CmbAnneeEnCour);
        if (noYear)
            CmbAnneeEnCour->setCurrentIndex(1);
        m_catalog = m_session.lists().catalog();
        // Tells the first activation that the catalogue was just read, so it is not read twice.
        m_catalogFresh = true;
        for (int i = 1; i <= 13; ++i)
            cmbCaracteristique[i]->addItems(m_catalog.names(i));
        // The year's records are read by the first activation, which comes with the showing.
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmModifFiche::activate()
{
    m_session.sound.play(QStringLiteral("Pig2.wav"));
    try {
        // Points changed meanwhile in "Gestion des Points" show from now on.
        if (!m_catalogFresh)
            m_catalog = m_session.lists().catalog();
        // Only the first activation after load skips the reading; every later one reads the
        // catalogue again.
        m_catalogFresh = false;
        // While a lookup or saved-search dialog runs, or while a search is shown, the year list is
        // not reloaded over it.
        if (m_mode != 2 && !m_searchShown) {
            bool numeric = false;
            int year = CmbAnneeEnCour->currentText().trimmed().toInt(&numeric);
            // Text that is no number falls back to the current year, which is also shown in the
            // box.
            if (!numeric) {
                year = m_session.clock.currentYear();
                showInCombo(CmbAnneeEnCour, QString::number(year));
            }
            // When the pending changes cannot be committed, the record stays on screen and the
            // year is not reloaded.
            if (!commitPending()) {
                m_mode = 1;
                return;
            }
            showKeys(yearKeys(year, true));
        }
        // Asked once for an empty year: the activation that follows the new-record screen's
        // opening is not a new question. A search that found nothing is no year.
        bool showsYear = false;
        // showsYear is true only when the year box holds a number.
        CmbAnneeEnCour->currentText().trimmed().toInt(&showsYear);
        // m_newRecordOffered remembers the year already asked about: if year 2024 is empty and the
        // breeder declines, the next activation stays silent. The name is cleared below once a
        // year has records, so a year emptied later asks again.
        if (m_keys.isEmpty() && showsYear && !m_searchShown && m_newRecordOffered != CmbAnneeEnCour->currentText()) {
            m_newRecordOffered = CmbAnneeEnCour->currentText();
            if (m_session.prompter.question(QStringLiteral("Vous n'avez pas de fiche enregistrée pour l'année ") +
                                                CmbAnneeEnCour->currentText() +
                                                QStringLiteral(" dans l'élevage de cette race ,Voulez vous en "
                                                               "enregistrer une maintenant ? "),
                                            QStringLiteral("Avertissement !"))) {
                m_mode = 1;
                // Once this activation is over, so that the new-record screen stays in front.
                QTimer::singleShot(0, this, &frmModifFiche::nouvelleFiche);
                return;
            }
        }
        if (!m_keys.isEmpty())
            m_newRecordOffered.clear();
    } catch (const NidarelError &error) {
        // The screen stays as it was, and the user knows why.
        m_session.prompter.information(error.description());
    }
    // Reaching here ends lookup mode too, whatever happened above.
    m_mode = 1;
}

void frmModifFiche::loadYear(int year, bool byRingNumber)
{
    showKeys(yearKeys(year, byRingNumber));
}

QList<RecordKey> frmModifFiche::yearKeys(int year, bool byRingNumber)
{
    try {
        // Rethrown unless the session reports the database as damaged; only then are the readable
        // keys used.
        return store().keysOfYear(year, byRingNumber);
    } catch (const NidarelError &error) {
        // A damaged breeding opens so that what is still readable can be consulted: the reason
        // is told, then the records that can still be read are shown.
        if (!m_session.database.isDamaged())
            throw;
        m_session.prompter.information(error.description());
        return store().readableKeysOfYear(year, byRingNumber);
    }
}

void frmModifFiche::RemplitChamps(const QList<Record> &rows)
{
    QList<RecordKey> keys;
    keys.reserve(rows.size());
    // Only the reference and ring number are kept; showRow reads the full row again.
    for (const Record &r : rows)
        keys.append({r.refFiche, r.numeroBague});
    showKeys(keys);
}

void frmModifFiche::showKeys(const QList<RecordKey> &keys)
{
    // When the pending changes cannot be committed, the list and the record shown stay as they
    // were.
    if (!commitPending())
        return;
    m_keys = keys;
    m_pos = m_keys.isEmpty() ? -1 : 0;
    // Only the search caption, "En consultation de recherche", starts with "En", so this message
    // is for an empty search result and not for an empty year.
    if (m_keys.isEmpty() && CmbAnneeEnCour->currentText().startsWith(QStringLiteral("En")))
        m_session.prompter.information(
            QStringLiteral("Aucune fiche de votre élevage ne correspond à ce critère de recherche !"));
    showRow();
}

void frmModifFiche::showRow()
{
    // Set for the whole fill, so markDirty, chooseSex and valueEdited ignore the boxes being
    // filled.
    m_filling = true;
    // Values and points are blanked first, so a record without values shows empty boxes and not
    // the previous record's.
    for (int i = 1; i <= 13; ++i) {
        cmbCaracteristique[i]->setCurrentIndex(-1);
        cmbCaracteristique[i]->clearEditText();
        lblPoint[i]->clear();
    }
    imgPhoto->clear();
    m_dirty = false;
    // The full row of the record shown; one deleted meanwhile leaves the list.
    std::optional<Record> shown;
    // A key whose record no longer exists is removed, and the key that slides into its place is
    // tried; past the end, the position steps back. For example, with keys A, B and C, position 2
    // and C deleted, the keys become A and B and B is read.
    while (m_pos >= 0 && m_pos < m_keys.size()) {
        try {
            shown = store().record(m_keys[m_pos].refFiche);
        } catch (const NidarelError &error) {
            // A record that cannot be read stays in the list: it is not a deleted one.
            m_session.prompter.information(error.description());
            // shown then stays empty, so the screen is cleared and m_pos becomes -1 while the key
            // remains listed.
            break;
        }
        if (shown)
            break;
        m_keys.removeAt(m_pos);
        if (m_pos >= m_keys.size())
            m_pos = static_cast<int>(m_keys.size()) - 1;
    }
    if (!shown) {
        m_pos = -1;
        m_stored = Record();
        m_current = Record();
        clearRecordFields();
    } else {
        m_stored = *shown;
        m_current = *shown;
        const Record &r = m_current;
        m_identity->txtNumeroBague->setText(r.numeroBague);
        showInCombo(m_identity->cmbVariete, r.variete);
        m_identity->txtJourNaissance->setText(r.jourNaissance ? QString::number(*r.jourNaissance) : QString());
        m_identity->txtMoisNaissance->setText(r.moisNaissance ? QString::number(*r.moisNaissance) : QString());
        showInCombo(m_identity->cmbAnneeNaissance, r.anneeNaissance ? QString::number(*r.anneeNaissance) : QString());
        showInCombo(m_identity->cmbSouche, r.souche);
        txtCommentaire->setPlainText(r.memo);
        RemplitTroisCubesPlusSexePhoto();
    }
    // The coefficient (ten generations of ancestry) and the photo come once the record is painted.
    lblConsanguinite->clear();
    AfterPaint::run(this, [this, shownRef = m_stored.refFiche] {
        if (m_stored.refFiche != shownRef)
            return; // the breeder has moved on: that record's turn has come and gone
        showInbreeding();
        showPhoto();
    });
    // The position is shown 1-based: an empty list gives "N°0 Sur 0".
    lblPosition->setText(QStringLiteral("Enregistrement N°") + QString::number(m_pos + 1) + QStringLiteral(" Sur ") +
                         QString::number(m_keys.size()));
    // Still under m_filling, so filling the value combos writes nothing back to the store.
    showValues();
    m_filling = false;
}

void frmModifFiche::showInbreeding()
{
    lblConsanguinite->clear();
    // A reference of 0 means no record is shown.
    if (m_stored.refFiche == 0)
        return;
    try {
        lblConsanguinite->setText(m_session.inbreeding().ofRecord(m_stored.refFiche).text());
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmModifFiche::clearRecordFields()
{
    for (QLineEdit *box : {m_identity->txtNumeroBague, m_identity->txtJourNaissance, m_identity->txtMoisNaissance})
        box->clear();
    for (QComboBox *combo : {m_identity->cmbVariete, m_identity->cmbAnneeNaissance, m_identity->cmbSouche}) {
        combo->setCurrentIndex(-1);
        combo->clearEditText();
    }
    txtCommentaire->clear();
    for (int i = 0; i < 3; ++i) {
        imgCube[i]->clear();
        // The cached picture number is reset so the next record's cube pictures are set anew.
        m_cubePicture[static_cast<size_t>(i)] = 0;
        lblCube[i]->clear();
    }
    optSexe[2]->setChecked(true);
}

void frmModifFiche::RemplitTroisCubesPlusSexePhoto()
{
    // With no record shown, the cubes and sex stay as clearRecordFields left them.
    if (m_pos < 0)
        return;
    const Record &r = m_current;
    struct Flag
    {
        std::optional<bool> value;
        int yesPicture, noPicture;
        QString yes, no;
    };
    const std::array<Flag, 3> flags = {{
        {r.vivant, 104, 101, QStringLiteral("[Vivant]"), QStringLiteral("[Mort]")},
        {r.vente, 102, 105, QStringLiteral("[Vendu]"), QStringLiteral("[Non Vendu]")},
        {r.consomation, 103, 106, QStringLiteral("[Consommé]"), QStringLiteral("[Non Consommé]")},
    }};
    for (int i = 0; i < 3; ++i) {
        const Flag &f = flags[static_cast<size_t>(i)];
        if (!f.value)
            continue; // a flag without value leaves its picture as it was
        const int picture = *f.value ? f.yesPicture : f.noPicture;
        // m_cubePicture caches the picture shown, so the pixmap is reloaded only when the flag
        // changes.
        if (m_cubePicture[static_cast<size_t>(i)] != picture) {
            imgCube[i]->setPixmap(StatusPicture::picture(picture));
            m_cubePicture[static_cast<size_t>(i)] = picture;
        }
        lblCube[i]->setText(*f.value ? f.yes : f.no);
        imgCube[i]->setAccessibleDescription(lblCube[i]->text());
    }
    // Any sex text other than the first two names selects "?".
    const int sex = r.sexe == kSexes[0] ? 0 : r.sexe == kSexes[1] ? 1 : 2;
    optSexe[sex]->setChecked(true);
    // Outside a fill, after a status toggle for example, the photo is redrawn at once.
    if (!m_filling) // a record being shown gets its photo once painted
        showPhoto();
}

void frmModifFiche::showPhoto()
{
    imgPhoto->clear();
    if (m_pos < 0 || m_current.photographie.isEmpty())
        return;
    const QString path = PhotoLibrary(m_session.breed).pathOf(m_current.photographie);
    if (path.isEmpty())
        return;
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // The size comes from the file's header, before any decoding.
    const QSize natural = reader.size();
    if (natural.isValid())
        // Decoding straight at the box's size keeps large photos quick to show.
        reader.setScaledSize(natural.scaled(imgPhoto->size() - QSize(4, 4), Qt::KeepAspectRatio));
    const QImage image = reader.read();
    // A picture that cannot be decoded leaves the box empty, with no message.
    if (!image.isNull())
        imgPhoto->setPixmap(QPixmap::fromImage(image));
}

void frmModifFiche::showValues()
{
    // Reset first, so a failed read leaves no values of the previous record behind.
    m_values = CharacteristicValues();
    if (m_pos >= 0) {
        try {
            const CharacteristicValues values = store().values(m_current.refFiche);
            m_values = values;
            for (int i = 1; i <= 13; ++i) {
                const QString &value = values.values[static_cast<size_t>(i - 1)];
                // An empty value leaves its box blank, as showRow left it.
                if (value.isEmpty())
                    continue;
                showInCombo(cmbCaracteristique[i], value);
                if (const auto points = m_catalog.pointsShown(i, value))
                    lblPoint[i]->setText(QString::number(*points));
            }
        } catch (const NidarelError &error) {
            // A record whose values cannot be read shows none, and says so.
            m_session.prompter.information(error.description());
        }
    }
    // Run even with no record shown, so the total and the chart fall back to zero.
    computeTotal();
    RemplitGraphique();
}

void frmModifFiche::chooseValue(int i)
{
    if (m_pos < 0)
        return;
    const QString value = cmbCaracteristique[i]->currentText();
    try {
        // Written to the store at once, independently of save and m_dirty; m_values follows only
        // when the write succeeds.
        store().setValue(m_current.refFiche, i, value);
        m_values.hasRow = true;
        m_values.values[static_cast<size_t>(i - 1)] = value;
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    const auto points = m_catalog.pointsChosen(i, value);
    // No points shows "0" here, and computeTotal blanks it right after.
    lblPoint[i]->setText(points ? QString::number(*points) : QStringLiteral("0"));
    computeTotal();
    RemplitGraphique();
}

void frmModifFiche::valueEdited(int i)
{
    if (m_filling || m_pos < 0)
        return;
    // Comparing with m_values keeps an unchanged box from writing again; save calls this for every
    // box.
    if (cmbCaracteristique[i]->currentText() != m_values.values[static_cast<size_t>(i - 1)])
        chooseValue(i);
}

void frmModifFiche::computeTotal()
{
    // From the stored values and the catalogue, never from the labels' texts.
    lblTotal->setText(QString::number(PointTotal::ofValues(m_values, m_catalog)));
    // Zero labels are blanked, so only the characteristics that score show points.
    for (int i = 1; i <= 13; ++i)
        if (lblPoint[i]->text() == QLatin1String("0"))
            lblPoint[i]->clear();
}

void frmModifFiche::RemplitGraphique()
{
    std::array<double, 9> values{};
    for (int i = 1; i <= 13; ++i) {
        // Each point label's "Tag" gives the chart slot, 1..9, of its characteristic; other values
        // are not charted. When two characteristics share a slot, the higher-numbered one wins.
        const int slot = lblPoint[i]->property("Tag").toInt();
        if (slot >= 1 && slot <= 9)
            values[static_cast<size_t>(slot - 1)] =
                10 * m_catalog.pointsShown(i, m_values.values[static_cast<size_t>(i - 1)]).value_or(0);
    }
    for (int k = 0; k < 9; ++k)
        monGraph->setBar(k, values[static_cast<size_t>(k)]);
}

void frmModifFiche::markDirty()
{
    if (!m_filling && m_pos >= 0)
        m_dirty = true;
}

std::optional<Record> frmModifFiche::recordFromBoxes()
{
    // Starts from the working copy, so sex, photo and status flags set elsewhere carry over into
    // the saved row.
    Record r = m_current;
    const Checked<QString> ring =
        store().checkRing(m_identity->txtNumeroBague->text(), r.refFiche, RecordRules::Screen::RecordEdit);
    if (!ring) {
        m_session.prompter.information(ring.reason());
        m_identity->txtNumeroBague->setFocus();
        return std::nullopt;
    }
    r.numeroBague = ring.value();
    const Checked<BirthDateRule::BirthDate> checked = BirthDateRule::check(
        m_identity->txtJourNaissance->text(), m_identity->txtMoisNaissance->text(),
        m_identity->cmbAnneeNaissance->currentText(), m_session.clock.currentYear(), BirthDateRule::Screen::RecordEdit);
    if (!checked) {
        m_session.prompter.information(checked.reason());
        // Focus goes to the box the rule blames; the day box is the fallback for any other place.
        switch (checked.placeAs<BirthDateRule::Box>()) {
        case BirthDateRule::Box::Month:
            m_identity->txtMoisNaissance->setFocus();
            break;
        case BirthDateRule::Box::Year:
            m_identity->cmbAnneeNaissance->setFocus();
            break;
        default:
            m_identity->txtJourNaissance->setFocus();
            break;
        }
        return std::nullopt;
    }
    r.jourNaissance = checked->day;
    r.moisNaissance = checked->month;
    r.anneeNaissance = checked->year;
    r.variete = m_identity->cmbVariete->currentText();
    r.souche = m_identity->cmbSouche->currentText();
    r.memo = txtCommentaire->toPlainText();
    return r;
}

frmModifFiche::Saved frmModifFiche::save(bool quiet)
{
    // With no record shown there is nothing to write, and pending changes are dropped.
    if (m_pos < 0 || m_pos >= m_keys.size()) {
        m_dirty = false;
        return Saved::Yes;
    }
    // A characteristic typed or set without leaving its box is written with the record.
    for (int i = 1; i <= 13; ++i)
        valueEdited(i);
    const std::optional<bool> save =
        BaseProc::ValideSaisie(m_session.prompter, m_dirty ? BaseProc::EditState::Editing : BaseProc::EditState::None);
    // No answer counts as saved and leaves m_dirty as it is; a refusal drops the pending changes.
    if (!save)
        return Saved::Yes;
    if (!*save) {
        m_dirty = false;
        return Saved::Yes;
    }
    std::optional<Record> edited;
    try {
        edited = recordFromBoxes();
        if (!edited)
            return Saved::Refused;
        // The update runs only when something differs, and receives the row as read, so the store
        // can detect a change made elsewhere since.
        if (*edited != m_stored)
            store().update(*edited, m_stored);
    } catch (const EditConflict<Record> &conflict) {
        // Saved meanwhile on another workstation: said even when closing, the breeder's changes
        // stay in the boxes, and saving again puts them in place of the other's.
        m_stored = conflict.stored();
        m_session.prompter.information(conflict.description());
        return Saved::Refused;
    } catch (const NidarelError &error) {
        // quiet holds back the message only; closeEvent still reports Saved::Failed with its own
        // message.
        if (!quiet)
            m_session.prompter.information(error.description());
        return Saved::Failed;
    }
    // Read back so m_stored matches the row as stored; if it cannot be read again, the edited row
    // stands in.
    m_stored = store().record(edited->refFiche).value_or(*edited);
    // The key's ring number follows the edit, so the list stays in step with the store.
    m_keys[m_pos].numeroBague = edited->numeroBague;
    m_current = *edited;
    m_dirty = false;
    return Saved::Yes;
}

void frmModifFiche::go(int index)
{
    if (m_keys.isEmpty() || !commitPending())
        return;
    // For example, with 5 records go(7) shows the fifth and go(-1) the first.
    m_pos = std::clamp(index, 0, static_cast<int>(m_keys.size()) - 1);
    showRow();
}

void frmModifFiche::toggleStatus(int which)
{
    if (m_keys.isEmpty() || m_pos < 0)
        return;
    // Flags are set in both copies, so the toggle is not seen as an unsaved difference by a later
    // save.
    Record &row = m_stored;
    try {
        switch (which) {
        case 0: {
            // An unset flag counts as alive, so the first click on it marks the animal dead; the
            // unset sold and eaten flags count as false.
            const bool alive = !m_current.vivant.value_or(true);
            store().setAliveWithTreatments(m_current.refFiche, alive, m_session.clock.today());
            m_current.vivant = row.vivant = alive;
            break;
        }
        case 1: {
            const bool sold = !m_current.vente.value_or(false);
            store().setSold(m_current.refFiche, sold);
            m_current.vente = row.vente = sold;
            break;
        }
        default: {
            const bool eaten = !m_current.consomation.value_or(false);
            // An animal still under treatment or within a withdrawal period is eaten only once confirmed.
            if (eaten) {
                const CareStore care = m_session.care();
                const std::optional<Withdrawal::Concern> concern = Withdrawal::concern(
                    care.treatmentsOf(m_current.refFiche), care.collectiveTreatments(), m_session.clock.today());
                if (concern &&
                    !m_session.prompter.question(Withdrawal::question(*concern), QStringLiteral("Délai d'attente")))
                    return;
            }
            store().setEaten(m_current.refFiche, eaten);
            m_current.consomation = row.consomation = eaten;
            break;
        }
        }
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    RemplitTroisCubesPlusSexePhoto();
}

void frmModifFiche::chooseSex(int which)
{
    if (m_filling || m_keys.isEmpty() || m_pos < 0)
        return;
    // Kept only in the working copy; it is written with the record by save.
    m_current.sexe = kSexes[static_cast<size_t>(which)];
    m_dirty = true;
}

QString frmModifFiche::yearText() const
{
    bool numeric = false;
    const int year = CmbAnneeEnCour->currentText().trimmed().toInt(&numeric);
    // Text that is no number gives the current year; nouvelleFiche passes this to the new-record
    // screen.
    return QString::number(numeric ? year : m_session.clock.currentYear());
}

void frmModifFiche::yearChosen()
{
    // Ignored outside mode 1, so a year reached while a lookup or saved-search dialog is open
    // loads nothing.
    if (m_mode != 1)
        return;
    const QString text = CmbAnneeEnCour->currentText().trimmed();
    bool numeric = false;
    const int year = text.toInt(&numeric);
    // Text that is no number, such as the search caption, is refused here.
    if (!numeric) {
        m_session.prompter.information(
            QStringLiteral("« %1 » n'est pas une année : choisissez une année dans la liste.").arg(text));
        return;
    }
    if (!commitPending())
        return;
    try {
        loadYear(year, false);
        // Cleared only when the year loaded, so a failed load keeps any search shown.
        m_searchShown = false;
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    // Unlike activate, this question is asked each time an empty year is chosen.
    if (m_keys.isEmpty() &&
        m_session.prompter.question(QStringLiteral("Vous n'avez pas de fiche enregistrée pour l'année ") +
                                        QString::number(year) +
                                        QStringLiteral(" ,Voulez vous en enregistrer une maintenant ? "),
                                    QStringLiteral("Avertissement !")))
        nouvelleFiche();
}

void frmModifFiche::trouveUneFiche(const QString &ringNumber)
{
    try {
        if (store().isEmpty()) {
            m_session.prompter.information(
                QStringLiteral("Vous n'avez aucune fiche dans cette race, la recherche est impossible !"));
            return;
        }
        // Stays 2 until rechercher resets it once the dialog closes, so activations in between do
        // not reload the year.
        m_mode = 2;
        const QList<Record> found = store().recordsWithRing(ringNumber);
        if (found.isEmpty()) {
            m_session.prompter.information(QStringLiteral("Cette fiche n'éxiste pas dans cet élevage !"));
            return;
        }
        const std::optional<int> year = found.first().anneeNaissance;
        // A record without birth year gets an empty list, so it is not found below.
        const QList<RecordKey> keys = year ? store().keysOfYear(*year) : QList<RecordKey>();
        // The record the store found, whatever the case or blanks typed.
        int index = -1;
        // Matched by reference, since the typed ring number may differ from the stored one in case
        // or blanks.
        for (int i = 0; i < keys.size() && index < 0; ++i)
            if (keys[i].refFiche == found.first().refFiche)
                index = i;
        // A record without birth year belongs to no year list: the display stays as it is.
        if (index < 0) {
            m_session.prompter.information(QStringLiteral("Aucune Fiche ne correspond a la référence ") + ringNumber);
            return;
        }
        // Committed only once the record is found, so a failed lookup leaves the record shown
        // untouched.
        if (!commitPending())
            return;
        // The year box shows the year of the record found, whose year list replaces the current
        // one.
        showInCombo(CmbAnneeEnCour, QString::number(*year));
        m_searchShown = false;
        m_keys = keys;
        m_pos = index;
        showRow();
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmModifFiche::supprimer()
{
    if (m_keys.isEmpty() || m_pos < 0)
        return;
    // The row as read is deleted, not the edited boxes.
    const Record shown = m_stored;
    try {
        // A false result leaves the list and the screen as they were.
        if (!BaseProc::recordDeletion(m_session).remove(shown))
            return;
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return; // the deletion stops; what was done stays done
    }
    m_keys.removeAt(m_pos);
    // Pending edits of the deleted record are dropped, so showRow's commit does not try to save
    // them.
    m_dirty = false;
    // Deleting the last record steps back: with 3 records and position 2, 2 records remain and
    // position 1 is shown.
    if (m_pos >= m_keys.size())
        m_pos = static_cast<int>(m_keys.size()) - 1;
    showRow();
}

void frmModifFiche::rechercher()
{
    // Nothing to commit when no record is listed.
    if (!m_keys.isEmpty() && !commitPending())
        return;
    // The dialog calls trouveUneFiche for each ring number looked up.
    frmRechercher dialog(
        m_session, [this](const QString &ring) { trouveUneFiche(ring); }, this);
    dialog.exec();
    // Coming back from the lookup counts as the activation that keeps the record found.
    if (m_mode == 2)
        m_mode = 1;
}

void frmModifFiche::imprimer()
{
    // With no record shown, the print failure message is given below instead.
    if (m_pos >= 0 && !commitPending())
        return;
    try {
        if (m_pos < 0)
            throw NidarelError(kPrintFailure);
        const std::optional<RecordSheetData> data = store().sheetData(m_current.refFiche);
        if (!data)
            throw NidarelError(kPrintFailure);
        QStringList names;
        // The characteristic names as the screen shows them, not read from the catalogue.
        for (int i = 1; i <= 13; ++i)
            names << lblName[i]->text();
        UserLabels labels = m_session.labels;
        // The strain caption as shown on screen replaces the session's one.
        labels.strain = m_identity->lblSouche->text();
        const RecordSheet sheet = RecordSheet::build(*data, m_session.breed, labels, names);
        Prompter &prompter = m_session.prompter;
        // The sheet is copied into the painting callback and the prompter is held by reference; a
        // missing printer, or a painter that cannot start, gives the failure message.
        m_session.prompter.printPreview(
            sheet.title,
            [sheet, &prompter](QPrinter *printer) {
                QPainter painter;
                if (!printer || !painter.begin(printer)) {
                    prompter.information(kPrintFailure);
                    return;
                }
                RecordSheetLayout::paint(painter, *printer, sheet);
                painter.end();
            },
            sheet.pdfPath);
    } catch (...) {
        m_session.prompter.information(kPrintFailure);
    }
}

void frmModifFiche::quitter()
{
    // Errors are reported here, whereas the save in closeEvent keeps them quiet.
    if (!commitPending())
        return;
    close();
}

void frmModifFiche::closeEvent(QCloseEvent *event)
{
    // Closing from anywhere saves first, the QUITTER button and the window's own close alike.
    switch (save(true)) {
    case Saved::Refused:
        // A record whose boxes hold a wrong value is not left behind unsaved: the screen
        // stays, unless the breeder chooses to drop the changes.
        if (!m_session.prompter.question(QStringLiteral("Les modifications de cette fiche ne peuvent pas être "
                                                        "enregistrées. Voulez-vous les abandonner ?"),
                                         QStringLiteral("Attention !"))) {
            event->ignore();
            return;
        }
        m_dirty = false;
        break;
    case Saved::Failed:
        // The breeding file is gone (closed or locked): nothing more can be saved here.
        m_session.prompter.information(
            QStringLiteral(" Suite à l'action que vous venez d'effectuer les enregistrements sont bloqués,vous devez "
                           "fermer cette fenetre puis l'ouvrir a nouveau "));
        m_dirty = false;
        break;
    case Saved::Yes:
        break;
    }
    QWidget::closeEvent(event);
}

void frmModifFiche::quitterRecherche()
{
    // The current year comes back whatever year was shown before the search.
    const int year = m_session.clock.currentYear();
    showInCombo(CmbAnneeEnCour, QString::number(year));
    m_searchShown = false;
    try {
        loadYear(year, false);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmModifFiche::nouvelleFiche()
{
    if (!m_session.navigator)
        return;
    NewRecordRequest request;
    // The year shown, or the current year when the box holds no number.
    request.year = yearText();
    m_session.navigator->newRecord(request);
}

void frmModifFiche::detail(int index)
{
    Navigator *navigator = m_session.navigator;
    if (!navigator)
        return;
    // The ring number as shown in its box, even when edited and not yet saved.
    const QString ring = m_identity->txtNumeroBague->text();
    switch (index) {
    case 0:
        navigator->openDescendants(ring);
        break;
    case 1:
        navigator->openAncestry(ring);
        break;
    case 2:
        navigator->openHealthRecord(ring);
        break;
    case 4:
        navigator->openShowResults(ring);
        break;
    default:
        break;
    }
}

void frmModifFiche::chargerRecherche()
{
    if (!m_session.navigator)
        return;
    // 2 while the dialog is open: coming back from it does not reload the year. The search
    // chosen there then stays shown, and the year list still answers.
    const int mode = m_mode;
    m_mode = 2;
    const std::optional<QList<Record>> found = m_session.navigator->loadSavedSearch();
    m_mode = mode;
    // An empty result means the dialog gave no search, and the screen stays as it was.
    if (found) {
        // This caption starts with "En", which showKeys and activate test for.
        showInCombo(CmbAnneeEnCour, QStringLiteral("En consultation de recherche"));
        m_searchShown = true;
        RemplitChamps(*found);
    }
}

void frmModifFiche::nouvelleImage()
{
    const QString file = m_session.prompter.openFileName(kPhotoTitle, kPhotoFilter, ProgramFolder::path());
    if (file.isEmpty())
        return;
    // Checked before the file is copied into the breed's photo library.
    const Verdict photo = PhotoLibrary::check(file);
    if (!photo) {
        m_session.prompter.information(photo.reason());
        return;
    }
    QString stored;
    try {
        stored = PhotoLibrary(m_session.breed).import(file);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    if (m_keys.isEmpty() || m_pos < 0) {
        m_session.prompter.information(
            QStringLiteral("Vous n'avez encore crée aucune fiche donc l'operation est impossible, "));
        return;
    }
    // Only the name in the library is kept in the working copy; save writes it with the record.
    m_current.photographie = stored;
    m_dirty = true;
    showPhoto();
}

void frmModifFiche::visualiser(bool checkEmpty)
{
    if (m_pos < 0)
        return;
    // checkEmpty is true for the Visualiser link and false for a click on the picture.
    if (checkEmpty && m_current.photographie.isEmpty()) {
        m_session.prompter.information(
            QStringLiteral("Vous devez charger une image pour cette fiche avant de pouvoir la visualiser "));
        return;
    }
    const PhotoLibrary library(m_session.breed);
    // A non-empty reason means the stored file cannot be used, and the viewer is not opened.
    const QString missing =
        m_current.photographie.isEmpty() ? QString() : library.missingReason(m_current.photographie);
    if (!missing.isEmpty()) {
        m_session.prompter.information(missing);
        return;
    }
    frmGrandeImage viewer(this);
    viewer.m_scheminFichier = library.pathOf(m_current.photographie);
    viewer.exec();
    // The viewer closes at once when the picture cannot be decoded, so this message follows.
    if (!viewer.pictureShown())
        m_session.prompter.information(
            QStringLiteral("Impossible d'afficher cette image : le fichier est illisible ou endommagé."));
}

void frmModifFiche::effacerImage()
{
    if (m_pos < 0)
        return;
    // Only the reference is cleared in the working copy; save writes the change with the record.
    m_current.photographie.clear();
    m_dirty = true;
    imgPhoto->clear();
}

bool frmModifFiche::eventFilter(QObject *watched, QEvent *event)
{
    // Leaving a characteristic whose text was emptied stores the empty value.
    if (event->type() == QEvent::FocusOut && !m_filling) {
        // Only the characteristic combos carry the "characteristic" property; any other watched
        // object reads 0 and is skipped.
        if (auto *combo = qobject_cast<QComboBox *>(watched)) {
            const int i = combo->property("characteristic").toInt();
            // Only an emptied text is written here; other texts wait for editingFinished or for
            // save.
            if (i >= 1 && i <= 13 && combo->currentText().isEmpty())
                chooseValue(i);
        }
    }
    return QWidget::eventFilter(watched, event);
}
