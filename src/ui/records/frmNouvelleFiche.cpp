/*
 * Builds and drives the new-record screen: a sex choice, an identity panel, a comment box and,
 * when the parents option is ticked, a panel of the two parent records beside them. Saving goes
 * through enregistrer, which either writes the record alone (EnregistreFiche) or, with parents,
 * first checks the birth date and both parents through AfficheInfoSexe and then lets a
 * ProductDeclaration call back into EnregistreFiche and read m_saveSucceeded. The strain and
 * variety shown on QUITTER are written to the settings and selected again when the screen is next
 * built. The window resizes as the parents panel appears or hides, and stays inside the MDI work
 * area.
 */
#include "ui/records/frmNouvelleFiche.h"

#include "core/common/NidarelError.h"
#include "core/common/Text.h"
#include "core/preferences/NameListStore.h"
#include "core/records/BirthDateRule.h"
#include "core/records/RecordStore.h"
#include "core/reproduction/CoupleRules.h"
#include "core/reproduction/ProductDeclaration.h"
#include "ui/common/BaseProc.h"
#include "ui/common/HelpButton.h"
#include "ui/common/IdentityPanel.h"
#include "ui/common/RecordPanel.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>

using Text::trimmedRight;

namespace {
// Key of the settings file used by both settings reads and writes below; kMale and kFemelle serve
// both as radio captions and as the values prepare compares and sexChosen returns.
const QString kNidarel = QStringLiteral("Nidarel");
const QString kMale = QStringLiteral("Male");
const QString kFemelle = QStringLiteral("Femelle");

using ScreenParts::fixedCaption;

} // namespace

frmNouvelleFiche::frmNouvelleFiche(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmNouvelleFiche"));
    setWindowTitle(QStringLiteral("Nouvelle Fiche"));

    lblTitre = ScreenParts::title(this, QStringLiteral("Nouvelle Fiche"));
    cmdCroix = ScreenParts::closeCross(this);

    // Sex
    auto *sexFrame = new QGroupBox(QStringLiteral("Sexe"), this);
    sexFrame->setObjectName(QStringLiteral("cdrSexe"));
    auto *sexRow = new QHBoxLayout(sexFrame);
    // Index 2 is the unknown sex, for which sexChosen returns an empty string.
    const QString sexCaptions[3] = {kMale, kFemelle, QStringLiteral("?")};
    for (int i = 0; i < 3; ++i) {
        optSexe[i] = new QRadioButton(sexCaptions[i], sexFrame);
        optSexe[i]->setObjectName(QStringLiteral("optSexe(%1)").arg(i));
        sexRow->addWidget(optSexe[i]);
    }
    sexRow->addStretch();
    // Unknown sex is the starting choice; nouvelleFiche puts it back after clearing the screen.
    optSexe[2]->setChecked(true);

    // Identity
    IdentityPanel::Options identityOptions;
    identityOptions.addButtons = true;
    identityOptions.dateSlashes = true;
    identityOptions.captionColumnWidth = 130;
    m_identity = new IdentityPanel(identityOptions, this);

    // Comment
    auto *commentFrame = new QGroupBox(QStringLiteral("Commentaires"), this);
    commentFrame->setObjectName(QStringLiteral("cdrCommentaires"));
    txtCommentaire = new QPlainTextEdit(commentFrame);
    txtCommentaire->setObjectName(QStringLiteral("txtCommentaire"));
    txtCommentaire->setTabChangesFocus(true); // Tab leaves the comment, as from every other box
    txtCommentaire->setMinimumHeight(90);
    auto *commentLayout = new QVBoxLayout(commentFrame);
    commentLayout->addWidget(txtCommentaire);

    chkParents = new QCheckBox(QStringLiteral("Je veux enregistrer la fiche parents"), this);
    chkParents->setObjectName(QStringLiteral("chkParents"));
    chkFicheExistante =
        new QCheckBox(QStringLiteral("Cette Fiche existe déja et je veux la déclarer Produit de ce couple"), this);
    chkFicheExistante->setObjectName(QStringLiteral("chkFicheExistante"));

    // Index 2 has no caption and is hidden below, so only buttons 0, 1 and 3 are placed in the
    // row; the array index matches the monMenu(%1) object name.
    const QString menuCaptions[4] = {QStringLiteral("NOUVELLE FICHE"), QStringLiteral("ENREGISTRER CETTE FICHE"),
                                     QString(), QStringLiteral("QUITTER")};
    for (int i = 0; i < 4; ++i) {
        monMenu[i] = new QPushButton(menuCaptions[i], this);
        monMenu[i]->setObjectName(QStringLiteral("monMenu(%1)").arg(i));
        monMenu[i]->setMinimumHeight(32);
    }
    monMenu[2]->hide();
    auto *help = new HelpButton(QStringLiteral("frmNouvelleFiche"), this);

    // Parents panel
    cdrParents = new QWidget(this);
    cdrParents->setObjectName(QStringLiteral("cdrParents"));
    auto *parentsLayout = new QVBoxLayout(cdrParents);
    parentsLayout->setContentsMargins(0, 0, 0, 0);
    // Index 0 must be the male panel and 1 the female one: AfficheInfoSexe picks m_parent by that
    // order, and these calls also create AfficheInfo[0] and [1], which the connects further down
    // need.
    m_parent[0] = makeParentFrame(kMale, 0);
    m_parent[1] = makeParentFrame(kFemelle, 1);
    parentsLayout->addWidget(m_parent[0]);
    parentsLayout->addWidget(m_parent[1]);
    parentsLayout->addStretch();
    txtNumeroBagueMale = m_parent[0]->ringEntry();
    txtNumeroBagueFemelle = m_parent[1]->ringEntry();

    // Applies only to buttons created up to this point, those inside the identity and parent
    // panels included, so none of them is clicked as a default button.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // Assembly: the identity column, and the parents panel beside it.
    auto *top = new QHBoxLayout;
    top->addWidget(lblTitre, 1);
    top->addWidget(cmdCroix, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(monMenu[0]);
    buttons->addWidget(monMenu[1]);
    buttons->addWidget(monMenu[3]);
    buttons->addStretch();
    buttons->addWidget(help);
    auto *left = new QVBoxLayout;
    left->addWidget(sexFrame);
    left->addWidget(m_identity);
    left->addWidget(commentFrame, 1);
    left->addWidget(chkParents);
    left->addWidget(chkFicheExistante);
    left->addSpacing(6);
    left->addLayout(buttons);
    m_leftColumn = new QWidget(this);
    m_leftColumn->setObjectName(QStringLiteral("cdrFiche"));
    m_leftColumn->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    // With both columns at fixed widths and the fixed-size constraint below, the window measures
    // 500 wide plus margins with the parents hidden, and 400 more with them shown.
    m_leftColumn->setFixedWidth(500);
    cdrParents->setFixedWidth(400);
    auto *body = new QHBoxLayout;
    body->addWidget(m_leftColumn, 0, Qt::AlignTop);
    body->addWidget(cdrParents, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body);
    // The window follows the parents panel: wider while it is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Every change of the box, including the one made by prepare or nouvelleFiche, shows or hides
    // the parents panel and resizes the window.
    connect(chkParents, &QCheckBox::toggled, this, [this] { applyParentsOption(); });
    connect(chkFicheExistante, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_session.prompter.information(
                QStringLiteral("les paramètres d'identités de cette fiche seront ceux que vous définirez maintenant "));
    });
    connect(monMenu[0], &QPushButton::clicked, this, &frmNouvelleFiche::nouvelleFiche);
    connect(monMenu[1], &QPushButton::clicked, this, &frmNouvelleFiche::enregistrer);
    connect(monMenu[3], &QPushButton::clicked, this, &frmNouvelleFiche::quitter);
    ScreenKeys::install(this, monMenu[1], monMenu[3]);
    connect(cmdCroix, &QPushButton::clicked, this, &QWidget::close);
    connect(m_identity->NewVariete, &QPushButton::clicked, this, [this] { addToList(false); });
    connect(m_identity->newSouche, &QPushButton::clicked, this, [this] { addToList(true); });
    // These connects rely on AfficheInfo having been filled by makeParentFrame above.
    connect(AfficheInfo[0], &QPushButton::clicked, this, [this] { AfficheInfo_Click(0); });
    connect(AfficheInfo[1], &QPushButton::clicked, this, [this] { AfficheInfo_Click(1); });

    // Loading
    const QString ring = QStringLiteral("N° ") + ringLabel();
    const QString strain = trimmedRight(m_session.labels.strain);
    m_identity->lblBague->setText(ring);
    m_identity->lblSouche->setText(strain);
    m_identity->txtRaceDyna->setText(m_session.breed);
    // A NidarelError from either list is shown and construction goes on; if fillStrains throws,
    // fillVarieties is not reached and the variety list stays empty.
    try {
        fillStrains();
        fillVarieties();
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    BaseProc::RemplitAnnees(m_session, m_identity->cmbAnneeNaissance);
    m_identity->cmbAnneeNaissance->setCurrentIndex(1);
    // Run once here with the box unticked, so the parents panel and the existing-record box start
    // hidden.
    applyParentsOption();
    m_saveSucceeded = false;
    // Must follow the list fills: selectRemembered looks the remembered text up among the items
    // just loaded.
    selectRemembered(m_identity->cmbVariete, QStringLiteral("Variete"));
    selectRemembered(m_identity->cmbSouche, QStringLiteral("Souche"));
}

// Creates a RecordPanel inside cdrParents with a typed ring entry and appends an "Afficher les
// infos" button in a new row below the panel's grid, column 1; the button is stored in
// AfficheInfo[index] as a side effect.
RecordPanel *frmNouvelleFiche::makeParentFrame(const QString &sex, int index)
{
    RecordPanel::Options options;
    options.names =
        RecordPanel::Names::of(sex, {"cdr%1", "lblRace%1", "lblVariete%1", "lblBague%1", "txtNumeroBague%1",
                                     "lblJour%1", "lblMois%1", "lblAnnee%1", "lblSoucheCaption%1", "lblSouche%1"});
    options.title = sex;
    options.breed = RecordPanel::Breed::Value;
    options.ringTyped = true;
    auto *frame = new RecordPanel(options, m_session, cdrParents);
    AfficheInfo[index] = new QPushButton(QStringLiteral("Afficher les infos"), frame);
    AfficheInfo[index]->setObjectName(QStringLiteral("AfficheInfo(%1)").arg(index));
    AfficheInfo[index]->setCursor(Qt::PointingHandCursor);
    frame->grid()->addWidget(AfficheInfo[index], frame->grid()->rowCount(), 1, Qt::AlignRight);
    return frame;
}

QString frmNouvelleFiche::ringLabel() const
{
    return trimmedRight(m_session.labels.ringNumber);
}

// Returns an empty string when "?" is checked, which is the value saved as the record's sex.
QString frmNouvelleFiche::sexChosen() const
{
    if (optSexe[0]->isChecked())
        return kMale;
    if (optSexe[1]->isChecked())
        return kFemelle;
    return QString();
}

void frmNouvelleFiche::fillStrains()
{
    m_identity->cmbSouche->clear();
    BaseProc::RemplitListe(m_identity->cmbSouche, m_session.lists().names(NameList::strains()));
}

// Sorted in French order, ignoring case, so "abricot" comes before "Bleu" and "écaille" is placed
// with the e's rather than after "z".
void frmNouvelleFiche::fillVarieties()
{
    m_identity->cmbVariete->clear();
    QStringList names = m_session.lists().names(NameList::varieties());
    // A sorted list, as the breeder reads it.
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    BaseProc::RemplitListe(m_identity->cmbVariete, names);
}

// The index stays -1, which leaves nothing selected, when the combo is empty, nothing was
// remembered, or the remembered text is not an exact, case-sensitive item: a stored "bleu" does
// not select "Bleu".
void frmNouvelleFiche::selectRemembered(QComboBox *combo, const QString &key)
{
    const QString remembered = m_session.settings.read(kNidarel, m_session.breedingSection(), key);
    int index = -1;
    if (combo->count() > 0 && !remembered.isEmpty())
        index = combo->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
}

// Shows or hides both the existing-record box and the parents panel from chkParents alone.
void frmNouvelleFiche::applyParentsOption()
{
    const bool on = chkParents->isChecked();
    chkFicheExistante->setVisible(on);
    cdrParents->setVisible(on);
    // Recompute the column at once so that the window takes its new size now.
    m_leftColumn->layout()->invalidate();
    m_leftColumn->updateGeometry();
    if (QLayout *l = layout()) {
        l->invalidate();
        l->activate();
    }
    // Only a window hosted in a QMdiSubWindow is resized here; shown on its own, the fixed-size
    // layout sizes the window.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        sub->adjustSize();
        keepInsideWorkArea(sub);
    }
}

// Example: viewport 800×600, window 900×500 at (100, 200): it is resized to 800×500, x is clamped
// to 0 and y to at most 600 − 500 = 100, so it moves to (0, 100). Resizing first keeps both upper
// bounds at zero or more, as std::clamp requires.
void frmNouvelleFiche::keepInsideWorkArea(QMdiSubWindow *sub)
{
    QMdiArea *area = sub->mdiArea();
    if (!area)
        return;
    const QSize work = area->viewport()->size();
    // Moved left and up as needed; larger than the area, it is made to fit.
    const QSize fitted = sub->size().boundedTo(work);
    if (fitted != sub->size())
        sub->resize(fitted);
    const int x = std::clamp(sub->x(), 0, work.width() - sub->width());
    const int y = std::clamp(sub->y(), 0, work.height() - sub->height());
    if (QPoint(x, y) != sub->pos())
        sub->move(x, y);
}

// Opens the list editor through the navigator when there is one, then reloads the list once
// openListEditor returns; after the strain list the first strain is selected, while the variety
// combo keeps whatever fillVarieties leaves.
void frmNouvelleFiche::addToList(bool strains)
{
    const QString listName = strains ? QStringLiteral("Souche") : QStringLiteral("variété");
    if (m_session.navigator)
        m_session.navigator->openListEditor({strains ? NameList::strains() : NameList::varieties()}, listName,
                                            std::nullopt);
    try {
        if (strains) {
            fillStrains();
            m_identity->cmbSouche->setCurrentIndex(m_identity->cmbSouche->count() > 0 ? 0 : -1);
        } else {
            fillVarieties();
        }
    } catch (const NidarelError &e) {
        // The strain list is simply left as it is; the variety list says why.
        if (!strains)
            m_session.prompter.information(e.description());
    }
}

void frmNouvelleFiche::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The subwindow is connected only once, however many times the screen is shown again.
    if (m_activationHooked)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        m_activationHooked = true;
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this, sub](Qt::WindowStates oldState, Qt::WindowStates newState) {
                    const bool wasActive = oldState.testFlag(Qt::WindowActive);
                    const bool isActive = newState.testFlag(Qt::WindowActive);
                    // Only a change from inactive to active plays the sound and moves the focus,
                    // not every state change.
                    if (isActive && !wasActive)
                        activated();
                    else if (wasActive && !isActive && sub->isVisible())
                        // Stays in front of the other child windows, once the newly active
                        // one has been raised.
                        QMetaObject::invokeMethod(sub, &QWidget::raise, Qt::QueuedConnection);
                });
        // A subwindow that is already active when shown sends no state change to the connection
        // just made, so activation is run here directly.
        sub->adjustSize();
        if (sub->isActiveWindow() || sub->mdiArea()->activeSubWindow() == sub)
            activated();
    }
}

bool frmNouvelleFiche::event(QEvent *event)
{
    // Shown on its own (outside the main window), activation comes to the window itself.
    if (event->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow *>(parentWidget()))
        activated();
    return QWidget::event(event);
}

// Each activation plays the sound and puts the cursor in the new record's ring-number box.
void frmNouvelleFiche::activated()
{
    m_session.sound.play(QStringLiteral("Pig1.wav"));
    m_identity->txtNumeroBague->setFocus();
}

void frmNouvelleFiche::closeEvent(QCloseEvent *event)
{
    // m_quitting tells QUITTER apart from the other ways of closing; the panel timer is restarted
    // for those only, and the close is never refused.
    if (!m_quitting && m_session.navigator)
        m_session.navigator->restartPanelTimer(); // "X" or the window's close box
    event->accept();
}

// The current texts are written even when empty; an empty remembered value then leaves both combos
// unselected on the next opening.
void frmNouvelleFiche::quitter()
{
    const QString section = m_session.breedingSection();
    m_session.settings.write(kNidarel, section, QStringLiteral("Souche"), m_identity->cmbSouche->currentText());
    m_session.settings.write(kNidarel, section, QStringLiteral("Variete"), m_identity->cmbVariete->currentText());
    m_quitting = true;
    close();
}

void frmNouvelleFiche::prepare(const NewRecordRequest &request)
{
    // A sex other than Male or Femelle leaves the current choice as it is.
    if (request.sex == kMale)
        optSexe[0]->setChecked(true);
    else if (request.sex == kFemelle)
        optSexe[1]->setChecked(true);
    if (!request.year.isEmpty()) {
        // Needs an exact, case-sensitive match; failing that, the year is typed in only when the
        // combo is editable, otherwise the year is left unchanged.
        const int index = m_identity->cmbAnneeNaissance->findText(request.year);
        if (index >= 0)
            m_identity->cmbAnneeNaissance->setCurrentIndex(index);
        else if (m_identity->cmbAnneeNaissance->isEditable())
            m_identity->cmbAnneeNaissance->setEditText(request.year);
    }
    if (!request.maleRing.isEmpty() || !request.femaleRing.isEmpty()) {
        // Ticking the box opens the parents panel through the toggled connection; both rings are
        // written even if only one was given.
        chkParents->setChecked(true);
        txtNumeroBagueMale->setText(request.maleRing);
        txtNumeroBagueFemelle->setText(request.femaleRing);
    }
    // Zero or less means no month, and the box is left alone.
    if (request.month > 0)
        m_identity->txtMoisNaissance->setText(QString::number(request.month));
}

void frmNouvelleFiche::nouvelleFiche()
{
    // Unticking the box afterwards hides the parents panel again through its toggled connection.
    BaseProc::EffaceEcran(this);
    chkParents->setChecked(false);
    optSexe[2]->setChecked(true);
}

void frmNouvelleFiche::enregistrer()
{
    // The parents option decides which save runs; with it, EnregistreFiche is called from inside
    // the product declaration.
    if (chkParents->isChecked())
        EnregistreProduit();
    else
        EnregistreFiche();
}

BirthDateRule::BirthDate frmNouvelleFiche::readBirthDate() const
{
    return BirthDateRule::check(m_identity->txtJourNaissance->text(), m_identity->txtMoisNaissance->text(),
                                m_identity->cmbAnneeNaissance->currentText(), m_session.clock.currentYear(),
                                BirthDateRule::Screen::NewRecord)
        .orThrow();
}

// Shows the reason and returns false instead of letting the NidarelError escape; the date itself
// is not kept.
bool frmNouvelleFiche::birthDateIsValid()
{
    try {
        readBirthDate();
        return true;
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
        return false;
    }
}

void frmNouvelleFiche::EnregistreFiche()
{
    // Set before anything else and cleared on each failure path; EnregistreProduit's callback
    // returns it to ProductDeclaration once this method ends.
    m_saveSucceeded = true;
    try {
        RecordStore store = m_session.records();
        const QString typed = m_identity->txtNumeroBague->text();
        // Unticked, a new record is created; ticked, the ring must name a record already stored,
        // whose identity is overwritten with the values on screen.
        if (!chkFicheExistante->isChecked()) {
            const Checked<QString> ring = store.checkRing(typed, 0, RecordRules::Screen::NewRecord);
            if (!ring) {
                m_session.prompter.information(ring.reason());
                m_saveSucceeded = false;
                return;
            }
            // Read after the ring check, so a bad ring is reported before a bad date; a bad date
            // throws to the handler below.
            const BirthDateRule::BirthDate date = readBirthDate();
            Record record;
            record.sexe = sexChosen();
            record.numeroBague = ring.value();
            record.variete = m_identity->cmbVariete->currentText();
            record.anneeNaissance = date.year;
            record.moisNaissance = date.month;
            record.jourNaissance = date.day;
            record.souche = m_identity->cmbSouche->currentText();
            record.memo = txtCommentaire->toPlainText();
            store.insert(record); // with its Liaisons row, in one transaction
            // With the parents option, the ProductDeclaration message is shown instead.
            if (!chkParents->isChecked())
                m_session.prompter.information(QStringLiteral("Enregistrée !"));
        } else {
            const Checked<Record> existing = store.existingRecord(typed);
            if (!existing) {
                m_session.prompter.information(existing.reason());
                m_saveSucceeded = false;
                return;
            }
            const BirthDateRule::BirthDate date = readBirthDate();
            // An empty day or month box means unknown: 0.
            store.updateIdentity(existing->refFiche, date.day.value_or(0), date.month.value_or(0), date.year,
                                 m_identity->cmbVariete->currentText(), m_identity->cmbSouche->currentText(),
                                 txtCommentaire->toPlainText());
        }
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
        m_saveSucceeded = false;
    }
}

// Returns false after showing CoupleRules' reason when the ring is refused; otherwise returns the
// answer of confirmParentSex.
bool frmNouvelleFiche::AfficheInfoSexe(bool male)
{
    RecordStore store = m_session.records();
    const bool empty = store.isEmpty();
    RecordPanel *panel = m_parent[male ? 0 : 1];
    const QString typed = panel->ringEntry()->text();
    // No lookup is made when the store holds no record or the ring box is empty; CoupleRules
    // receives an empty list and the empty flag.
    const QList<Record> found = empty || typed.isEmpty() ? QList<Record>() : store.recordsWithRing(typed);
    // The panel is cleared only when the store holds records, before the check, so a refused ring
    // leaves it blank.
    if (!empty)
        panel->clearValues();

    const Checked<CoupleRules::Parent> parent =
        CoupleRules::checkRing(male, typed, found, empty, ringLabel(), CoupleRules::Screen::NewRecord);
    if (!parent) {
        m_session.prompter.information(parent.reason());
        return false;
    }
    const bool result = BaseProc::confirmParentSex(m_session, parent.value());
    // The accepted parent is shown even when confirmParentSex returned false.
    panel->showRecord(parent->record);
    return result;
}

// Index 0 checks the male panel and any other index the female one; the result is dropped and a
// NidarelError is only shown.
void frmNouvelleFiche::AfficheInfo_Click(int index)
{
    try {
        AfficheInfoSexe(index == 0);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmNouvelleFiche::EnregistreProduit()
{
    try {
        // A birth date that cannot be stored stops everything before anything is written.
        if (!birthDateIsValid())
            return;
        // The female is checked only once the male has passed, so a refused male shows one message
        // and the female panel is left as it is.
        if (!AfficheInfoSexe(true) || !AfficheInfoSexe(false))
            return;

        // Its first callback saves the child and returns m_saveSucceeded; its second asks the
        // navigator to choose a mating of the couple for the year, or gives no choice when there
        // is no navigator.
        ProductDeclaration declaration(m_session.records(), m_session.couples(), BaseProc::dialogue(m_session).tell);
        ProductDeclaration::Request request;
        request.maleRing = txtNumeroBagueMale->text();
        request.femaleRing = txtNumeroBagueFemelle->text();
        request.childRing = m_identity->txtNumeroBague->text();
        // Trimmed, so " 2020 " and "2020" are handled alike by the declaration and its message.
        request.year = m_identity->cmbAnneeNaissance->currentText().trimmed();
        const ProductDeclaration::Outcome outcome = declaration.declare(
            request,
            [this] {
                EnregistreFiche();
                return m_saveSucceeded;
            },
            [this](qint64 couple, const QString &year) -> std::optional<qint64> {
                if (!m_session.navigator)
                    return std::nullopt;
                return m_session.navigator->chooseMating(couple, year);
            });
        m_session.prompter.information(ProductDeclaration::message(outcome, request.year, ringLabel()));
    } catch (const NidarelError &e) {
        // A database failure in these steps is shown; the steps done stay done.
        m_session.prompter.information(e.description());
    }
}
