/*
 * Records a new couple, or a new mating of an existing couple, for one box of an aviary. The
 * aviary and its boxes come from the couple store, the date from a DateEntry, and each bird from
 * the ring number typed in its RecordPanel. Opening loads the aviaries and, when the breeding
 * settings remember one, selects it and fills its boxes; the breeding book can instead preset
 * aviary, box and year. Saving validates the form through CoupleRules, rechecks both rings, finds
 * both records, then either adds a mating to the couple the two already form, after asking, or
 * creates the couple with its first mating. Leaving tells the navigator to restart its panel timer
 * under the conditions in quitter() and closeEvent().
 */
#include "ui/reproduction/frmNouveauCouple.h"

#include "core/common/NidarelError.h"
#include "core/common/Text.h"
#include "core/records/RecordStore.h"
#include "core/reproduction/CoupleRules.h"
#include "core/reproduction/CoupleStore.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/common/BaseProc.h"
#include "ui/common/DateEntry.h"
#include "ui/common/DrawnPicture.h"
#include "ui/common/HelpButton.h"
#include "ui/common/RecordPanel.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

using Text::trimmedRight;

namespace {
// Key passed to settings.read together with the breeding section; kMale and kFemelle are the sex
// strings given to the record panels and to new-record requests.
const QString kNidarel = QStringLiteral("Nidarel");
const QString kMale = QStringLiteral("Male");
const QString kFemelle = QStringLiteral("Femelle");

using ScreenParts::fixedCaption;
} // namespace

frmNouveauCouple::frmNouveauCouple(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmNouveauCouple"));
    // The watcher's activated signal plays the sound each time the window becomes active.
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this,
            [this] { m_session.sound.play(QStringLiteral("Pig2.wav")); });
    setWindowTitle(QStringLiteral("Accouplements"));

    lblTitre = ScreenParts::title(this, QStringLiteral("ACCOUPLEMENTS"));
    cmdCroix = ScreenParts::closeCross(this);
    cmdCroix->setAccessibleName(QStringLiteral("Fermer"));

    // Aviary and box
    cdrChoix = new QGroupBox(this);
    cdrChoix->setObjectName(QStringLiteral("cdrFiche(1)"));
    lblVoliere = fixedCaption(QString(), cdrChoix);
    lblVoliere->setObjectName(QStringLiteral("lblVoliere"));
    cmbVoliere = new QComboBox(cdrChoix);
    cmbVoliere->setObjectName(QStringLiteral("cmbVoliere"));
    // Editable with NoInsert, so a typed name is never added to the list; enregistrer still looks
    // the typed text up through aviaryNamed.
    cmbVoliere->setEditable(true);
    cmbVoliere->setInsertPolicy(QComboBox::NoInsert);
    cmbVoliere->setMinimumWidth(200);
    lblVoliere->setBuddy(cmbVoliere);
    lblNumeroCase = fixedCaption(QStringLiteral("Case"), cdrChoix);
    lblNumeroCase->setObjectName(QStringLiteral("lblNumeroCase"));
    cmbNumeroCase = new QComboBox(cdrChoix);
    cmbNumeroCase->setObjectName(QStringLiteral("cmbNumeroCase"));
    cmbNumeroCase->setEditable(true);
    cmbNumeroCase->setInsertPolicy(QComboBox::NoInsert);
    cmbNumeroCase->setMinimumWidth(70);
    lblNumeroCase->setBuddy(cmbNumeroCase);
    auto *choice = new QHBoxLayout(cdrChoix);
    choice->addWidget(lblVoliere);
    choice->addWidget(cmbVoliere, 1);
    choice->addSpacing(16);
    choice->addWidget(lblNumeroCase);
    choice->addWidget(cmbNumeroCase);

    // Mating date
    lblDateAccouplement = fixedCaption(QStringLiteral("date d'accouplement"), this);
    lblDateAccouplement->setObjectName(QStringLiteral("lblDateAccouplement"));
    m_date = new DateEntry(session, this);
    m_date->setObjectNames(QStringLiteral("txtJourAccouplement"), QStringLiteral("txtMoisAccouplement"),
                           QStringLiteral("cmbAnneeNaissance"), QStringLiteral("lblCalendrier"));
    m_date->dayBox()->setAccessibleName(QStringLiteral("date d'accouplement : jour"));
    m_date->monthBox()->setAccessibleName(QStringLiteral("date d'accouplement : mois"));
    m_date->yearBox()->setAccessibleName(QStringLiteral("date d'accouplement : année"));
    m_date->calendarLink()->setAccessibleName(QStringLiteral("Calendrier"));
    lblDateAccouplement->setBuddy(m_date->dayBox());
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(lblDateAccouplement);
    dateRow->addWidget(m_date, 1);

    // The two animals
    auto *sides = new QHBoxLayout;
    // Side 0 is the male and side 1 the female, the indexing used everywhere m_side is read; the
    // create button sits below its panel, outside it.
    for (const bool male : {true, false}) {
        Side &side = m_side[male ? 0 : 1];
        auto *column = new QVBoxLayout;
        column->addWidget(makeSide(male, side));
        column->addWidget(side.create, 0, Qt::AlignLeft);
        sides->addLayout(column, 1);
    }

    // Buttons
    const QString captions[5] = {QStringLiteral("Réaliser un autre accouplement"),
                                 QStringLiteral("Propositions d'accouplements"), QStringLiteral("&Annuler"),
                                 QStringLiteral("Quitter"), QStringLiteral("Enregistrer ce nouveau couple")};
    // The index in monMenu is fixed by the connects below: 4 saves, 0 starts another mating, 1
    // proposes, 3 quits; layout and tab order put 4 first.
    for (int i = 0; i < 5; ++i) {
        monMenu[i] = new QPushButton(captions[i], this);
        monMenu[i]->setObjectName(QStringLiteral("monMenu(%1)").arg(i));
        monMenu[i]->setMinimumHeight(32);
    }
    // Kept for its place only: no action.
    monMenu[2]->hide();
    auto *help = new HelpButton(QStringLiteral("frmNouveauCouple"), this);
    help->setObjectName(QStringLiteral("ImgAide"));
    help->setAccessibleName(QStringLiteral("Aide"));

    // findChildren is recursive, so this reaches every push button created so far, the panels'
    // info links and the close cross included; a button created after this line keeps its own
    // setting.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(lblTitre, 1);
    top->addWidget(cmdCroix, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(monMenu[4]);
    buttons->addWidget(monMenu[0]);
    buttons->addWidget(monMenu[1]);
    buttons->addWidget(monMenu[3]);
    buttons->addStretch();
    ScreenParts::tabOrder({monMenu[4], monMenu[0], monMenu[1], monMenu[3]});
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(cdrChoix);
    layout->addLayout(dateRow);
    layout->addLayout(sides);
    layout->addSpacing(6);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated is emitted only when the user picks an entry, not on setCurrentIndex or
    // setCurrentText, which is why load() and preset() call cmbVoliere_Click themselves.
    connect(cmbVoliere, &QComboBox::activated, this, [this] { cmbVoliere_Click(); });
    connect(monMenu[4], &QPushButton::clicked, this, &frmNouveauCouple::enregistrer);
    connect(monMenu[0], &QPushButton::clicked, this, &frmNouveauCouple::autreAccouplement);
    connect(monMenu[1], &QPushButton::clicked, this, &frmNouveauCouple::propositions);
    connect(monMenu[3], &QPushButton::clicked, this, &frmNouveauCouple::quitter);
    ScreenKeys::install(this, monMenu[4], monMenu[3]);
    connect(cmdCroix, &QPushButton::clicked, this, &QWidget::close);
    for (const bool male : {true, false}) {
        const Side &side = m_side[male ? 0 : 1];
        connect(side.info, &QPushButton::clicked, this, [this, male] { afficheInfo(male); });
        connect(side.create, &QPushButton::clicked, this, [this, male] { creerFiche(male); });
        // The details shown belong to the ring they were read for, not to a newly typed one.
        connect(side.numero, &QLineEdit::textEdited, this, [this, male] { clearDetails(male); });
    }

    // Runs last, once every widget it fills exists.
    load();
}

RecordPanel *frmNouveauCouple::makeSide(bool male, Side &side)
{
    const QString sex = male ? kMale : kFemelle;
    RecordPanel::Options options;
    options.names = RecordPanel::Names::of(
        sex, {male ? "cdrFiche1(3)" : "cdrFiche1(0)", "lblRaceDyna%1", "txtVariete%1", "lblBague%1", "txtNumeroBague%1",
              "lblJourNaissance%1", "lblMoisNaissance%1", "lblAnneeNaissance%1", "lblSoucheCaption%1", "lblSouche%1"});
    options.title = sex;
    options.breed = RecordPanel::Breed::Caption;
    options.ringTyped = true;
    options.spokenVariety = QStringLiteral("Variété ") + sex;
    // The panel takes the typed ring itself; its line edit is kept in Side::numero, where the
    // checks and saving read the ring.
    side.panel = new RecordPanel(options, m_session, this);
    side.numero = side.panel->ringEntry();
    RecordPanel *f = side.panel;
    side.info = new QPushButton(QStringLiteral("Afficher les infos"), f);
    side.info->setObjectName(QStringLiteral("AfficheInfo(%1)").arg(male ? 0 : 1));
    side.info->setCursor(Qt::PointingHandCursor);
    side.info->setFlat(true);
    side.info->setStyleSheet(QStringLiteral("QPushButton { color: #1c4f8c; text-decoration: underline; }"));
    side.create = new QPushButton(QStringLiteral("Creer cette fiche si besoin"), this);
    side.create->setObjectName(male ? QStringLiteral("creerFicheMale") : QStringLiteral("creerFicheFemelle"));

    QGridLayout *grid = f->grid();
    auto *picture = new QLabel(f);
    picture->setObjectName(QStringLiteral("ImgPig(%1)").arg(male ? 1 : 0));
    picture->setPixmap(DrawnPicture::pigeon(male, 56));
    picture->setAccessibleName(sex);
    // The picture takes column 2 over the first three rows; the info link then goes on a new row
    // below everything the grid already holds.
    grid->addWidget(picture, 0, 2, 3, 1, Qt::AlignTop | Qt::AlignRight);
    grid->addWidget(side.info, grid->rowCount(), 1, Qt::AlignRight);
    f->setMinimumWidth(380);
    return f;
}

QString frmNouveauCouple::ringLabel() const
{
    // Handed to CoupleRules::checkRing along with the ring being checked.
    return trimmedRight(m_session.labels.ringNumber);
}

void frmNouveauCouple::load()
{
    const QString aviaryLabel = trimmedRight(m_session.labels.aviary);
    cdrChoix->setTitle(QStringLiteral("Choix ") + aviaryLabel);
    lblVoliere->setText(aviaryLabel);
    // The year list starts on the current year (its second entry).
    m_date->yearBox()->setCurrentIndex(1);

    try {
        const QList<CoupleStore::Aviary> aviaries = m_session.couples().aviaries();
        // No aviary at all stops here with a hint to the preferences, leaving both lists empty.
        if (aviaries.isEmpty()) {
            m_session.prompter.information(QStringLiteral("Vous n'avez pas encore enregistré de ") + aviaryLabel +
                                           QStringLiteral(", Veuillez aller dans l'onglet Table des préférences/") +
                                           aviaryLabel);
            return;
        }
        for (const CoupleStore::Aviary &aviary : aviaries)
            cmbVoliere->addItem(aviary.nomVoliere);
        // Nothing is selected until the remembered aviary, if any, is found.
        cmbVoliere->setCurrentIndex(-1);
        // The aviary name stored under "Voliere" in the breeding section; only an exact,
        // whole-name match gets selected.
        const QString remembered =
            m_session.settings.read(kNidarel, m_session.breedingSection(), QStringLiteral("Voliere")).trimmed();
        if (!remembered.isEmpty()) {
            const int index = cmbVoliere->findText(remembered, Qt::MatchExactly);
            if (index >= 0) {
                cmbVoliere->setCurrentIndex(index);
                // setCurrentIndex does not emit activated, so the boxes are filled explicitly.
                cmbVoliere_Click();
            }
        }
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmNouveauCouple::cmbVoliere_Click()
{
    // Emptied first, so an unknown name or a failed lookup leaves no boxes of the previous aviary.
    cmbNumeroCase->clear();
    try {
        const std::optional<CoupleStore::Aviary> aviary = m_session.couples().aviaryNamed(cmbVoliere->currentText());
        if (!aviary)
            return;
        m_refVoliere = aviary->refVoliere;
        // Boxes are numbered from 1 to the aviary's maximum: a maximum of 4 gives "1" to "4", and
        // 0 gives no box at all.
        for (int box = 1; box <= aviary->nombreMaxCase; ++box)
            cmbNumeroCase->addItem(QString::number(box));
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmNouveauCouple::preset(const QString &aviaryName, const QString &box, const QString &year)
{
    // On an editable combo setCurrentText sets the edit text even when the name is not in the
    // list; the box list then follows through cmbVoliere_Click.
    cmbVoliere->setCurrentText(aviaryName);
    cmbVoliere_Click();
    // Must come after cmbVoliere_Click, which clears the box list.
    cmbNumeroCase->setCurrentText(box);
    m_date->yearBox()->setCurrentText(year);
}

bool frmNouveauCouple::AfficheInfoSexe(bool sexe)
{
    const Side &side = m_side[sexe ? 0 : 1];
    RecordStore store = m_session.records();
    const QString typed = side.numero->text();
    const bool empty = store.isEmpty();
    // No lookup is made when the store holds no record or nothing is typed; checkRing then gets an
    // empty list and the empty-store flag and chooses the message.
    const QList<Record> found = empty || typed.isEmpty() ? QList<Record>() : store.recordsWithRing(typed);
    if (!empty)
        clearDetails(sexe);

    const Checked<CoupleRules::Parent> parent =
        CoupleRules::checkRing(sexe, typed, found, empty, ringLabel(), CoupleRules::Screen::NewCouple);
    // A rejected ring shows the rule's reason and returns false without showing any record.
    if (!parent) {
        m_session.prompter.information(parent.reason());
        return false;
    }
    // The record is shown even when the sex confirmation is declined; only the return value
    // carries the refusal, which is what stops enregistrer.
    const bool accepted = BaseProc::confirmParentSex(m_session, parent.value());
    side.panel->showRecord(parent->record);
    return accepted;
}

void frmNouveauCouple::clearDetails(bool male)
{
    m_side[male ? 0 : 1].panel->clearValues();
}

QString frmNouveauCouple::DateDernierAccouplement(qint64 refCouple)
{
    return m_session.couples().lastMatingYear(refCouple);
}

void frmNouveauCouple::afficheInfo(bool male)
{
    // A NidarelError from the check is shown here; enregistrer calls AfficheInfoSexe directly and
    // catches in its own handler.
    try {
        AfficheInfoSexe(male);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmNouveauCouple::propositions()
{
    // The box left empty takes the partner picked among the proposals.
    const bool maleEmpty = m_side[0].numero->text().trimmed().isEmpty();
    const bool femaleEmpty = m_side[1].numero->text().trimmed().isEmpty();
    // Both rings go to the navigator as typed, untrimmed; it returns a partner only when one was
    // picked.
    const std::optional<QString> partner =
        m_session.navigator->proposeMatings(m_side[0].numero->text(), m_side[1].numero->text());
    // The partner is used only when exactly one box is empty: with the male typed and the female
    // empty it goes into side 1 and the female is then checked. Both empty or both typed discard
    // it.
    if (!partner || maleEmpty == femaleEmpty)
        return;
    m_side[maleEmpty ? 0 : 1].numero->setText(*partner);
    afficheInfo(maleEmpty);
}

void frmNouveauCouple::enregistrer()
{
    try {
        CoupleStore couples = m_session.couples();
        CoupleRules::MatingForm form;
        // A blank or all-space name is cleared and not looked up, leaving form.aviary unset for
        // readMating to judge.
        form.aviaryName = cmbVoliere->currentText();
        if (!form.aviaryName.trimmed().isEmpty())
            form.aviary = couples.aviaryNamed(form.aviaryName);
        else
            form.aviaryName.clear();
        form.box = cmbNumeroCase->currentText().trimmed();
        form.day = m_date->dayBox()->text();
        form.month = m_date->monthBox()->text();
        form.year = m_date->yearBox()->currentText();
        // Date, aviary and box are checked against the current year before any bird, so a bad form
        // shows one message and touches neither panel.
        const Checked<CoupleStore::NewMating> reading = CoupleRules::readMating(form, m_session.clock.currentYear());
        if (!reading) {
            m_session.prompter.information(reading.reason());
            return;
        }
        // Male first: a rejected male stops here before the female is checked; each call refreshes
        // its own panel.
        if (!AfficheInfoSexe(true) || !AfficheInfoSexe(false))
            return;
        const qint64 male = BaseProc::TrouveFiche(m_session, m_side[0].numero->text());
        const qint64 female = BaseProc::TrouveFiche(m_session, m_side[1].numero->text());
        // A reference of 0 means a record was not found, and nothing is saved.
        if (male == 0 || female == 0)
            return;
        // Reads every couple the two birds already form: the rule either fails with a reason,
        // finds no couple, or gives the one to mate again.
        const Checked<std::optional<qint64>> existing = CoupleRules::existingCouple(couples.couplesOf(male, female));
        if (!existing) {
            m_session.prompter.information(existing.reason());
            return;
        }
        CoupleStore::NewMating mating = reading.value();
        // Re-mating asks first, quoting the last mating year, and then adds only a mating tied to
        // the existing couple.
        if (const std::optional<qint64> couple = existing.value()) {
            if (!m_session.prompter.question(
                    QStringLiteral(" Ce couple existe déjà , leur dernier accouplement été en ") +
                    DateDernierAccouplement(*couple) + QStringLiteral(" Souhaitez vous reacoupler ce couple ? ")))
                return;
            mating.refCouple = *couple;
            couples.addMating(mating);
            m_session.prompter.information(QStringLiteral("Nouveau couple enregistré"));
            return;
        }
        // No couple yet: the couple and its first mating are created together from the same
        // reading.
        couples.createCouple(male, female, mating);
        m_session.prompter.information(QStringLiteral("Nouveau couple enregistré !"));
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmNouveauCouple::autreAccouplement()
{
    BaseProc::EffaceEcran(this);
}

void frmNouveauCouple::creerFiche(bool male)
{
    // Without a navigator the button does nothing.
    if (!m_session.navigator)
        return;
    NewRecordRequest request;
    request.sex = male ? kMale : kFemelle;
    // Only the sex is set on the request; the ring typed here is not passed on.
    m_session.navigator->newRecord(request);
}

void frmNouveauCouple::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show refits the MDI sub-window to the layout's fixed size; later shows keep
    // whatever size it has.
    if (m_sized)
        return;
    m_sized = true;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->adjustSize();
}

void frmNouveauCouple::quitter()
{
    // Set before close() so that closeEvent does not restart the timer a second time.
    m_quitting = true;
    // Quitter restarts the timer only when the breeding book is not kept open, whereas closing any
    // other way restarts it whenever a navigator exists.
    if (!m_session.breedingBookKeptOpen && m_session.navigator)
        m_session.navigator->restartPanelTimer();
    close();
}

void frmNouveauCouple::closeEvent(QCloseEvent *event)
{
    // "X" or the window's close box: the panel always slides back.
    if (!m_quitting && m_session.navigator)
        m_session.navigator->restartPanelTimer();
    // The close is always accepted; nothing here asks to keep unsaved input.
    event->accept();
}
