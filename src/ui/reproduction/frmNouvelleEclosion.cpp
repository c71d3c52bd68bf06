/*
 * Records the outcome of a laying at hatching time, namely the egg, alive, dead and clear counts
 * and the validated flag, or deletes the laying. A search panel lists, for the chosen aviary, year
 * and month, the expected hatching dates with their box, validated or not. Clicking a line, or
 * calling showHatchingDay(), looks up the single laying for that aviary, box and date and fills
 * parents, dates and counts, keeping its reference in m_refPonte and the laying as read in
 * m_shown. Saving checks the counts through LayingRules and writes them against m_shown; saving or
 * deleting then clears the screen and the selection. The list reloads on each filter change and on
 * layingsChanged, but only once the aviaries have loaded.
 */
#include "ui/reproduction/frmNouvelleEclosion.h"

#include "core/breeding/RecordHelpers.h"
#include "core/common/EditConflict.h"
#include "core/common/NidarelError.h"
#include "core/common/Text.h"
#include "core/preferences/NameListStore.h"
#include "core/reproduction/HatchingDate.h"
#include "core/reproduction/LayingRules.h"
#include "core/reproduction/LayingStore.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/common/BaseProc.h"
#include "ui/common/DrawnPicture.h"
#include "ui/common/HelpButton.h"
#include "ui/common/RecordPanel.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/reproduction/CoupleParentPanel.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using Text::trimmedRight;

namespace {
// Names shown in m_month; index 0 is January, so the month number is always the index plus one.
const QStringList kMonths = {QStringLiteral("Janvier"), QStringLiteral("Fevrier"),  QStringLiteral("Mars"),
                             QStringLiteral("Avril"),   QStringLiteral("Mai"),      QStringLiteral("Juin"),
                             QStringLiteral("Juillet"), QStringLiteral("Aout"),     QStringLiteral("Septembre"),
                             QStringLiteral("Octobre"), QStringLiteral("Novembre"), QStringLiteral("Decembre")};
// Spacer between the expected date and the box in each list line; lineClicked splits a line at its
// first blank.
const QString kThirteenBlanks = QString(13, QLatin1Char(' '));

QString countText(const std::optional<int> &value)
{
    // A missing count shows as an empty box rather than as 0.
    return value ? QString::number(*value) : QString();
}

QLineEdit *countBox(const QString &name, QLabel *caption, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    // At most two characters can be typed; what they mean is judged by LayingRules::checkOutcome
    // when saving.
    box->setMaxLength(2);
    box->setFixedWidth(50);
    caption->setBuddy(box);
    // The accessible name copies the caption, so the caption must exist and hold its text before
    // the box is made.
    box->setAccessibleName(caption->text());
    return box;
}
} // namespace

frmNouvelleEclosion::frmNouvelleEclosion(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    using ScreenParts::fixedCaption;
    setObjectName(QStringLiteral("frmNouvelleEclosion"));
    // Each activation of the window plays the sound.
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this,
            [this] { m_session.sound.play(QStringLiteral("Pig3.wav")); });
    const QString hatching = trimmedRight(session.labels.hatching);
    const QString laying = trimmedRight(session.labels.laying);
    const QString aviaryLabel = trimmedRight(session.labels.aviary);
    setWindowTitle(hatching);

    auto *title = ScreenParts::title(this, hatching);
    auto *cross = ScreenParts::closeCross(this);
    auto *maleTitle = fixedCaption(QStringLiteral("Male"), this);
    maleTitle->setObjectName(QStringLiteral("lblTitreCdr(0)"));
    auto *femaleTitle = fixedCaption(QStringLiteral("Femelle"), this);
    femaleTitle->setObjectName(QStringLiteral("lblTitreCdr(1)"));
    for (QLabel *heading : {maleTitle, femaleTitle}) {
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
    }
    // Male and female panels, filled by showParent when a laying is found.
    m_male = CoupleParentPanel::make(true, session, this);
    m_female = CoupleParentPanel::make(false, session, this);

    auto *lblPonte = fixedCaption(QStringLiteral("Date de ") + laying, this);
    lblPonte->setObjectName(QStringLiteral("lblPonte"));
    m_laid = new QLabel(this);
    m_laid->setObjectName(QStringLiteral("lblDatePonte"));
    ScreenParts::readAsValue(m_laid, lblPonte->text());
    auto *lblEclosion = fixedCaption(QStringLiteral("Date ") + hatching, this);
    lblEclosion->setObjectName(QStringLiteral("lblEclosion"));
    m_expected = new QLabel(this);
    m_expected->setObjectName(QStringLiteral("lblDateEclosion"));
    ScreenParts::readAsValue(m_expected, lblEclosion->text());
    auto *lblInfo = fixedCaption(QStringLiteral("Numero de Case"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    m_box = new QLabel(this);
    m_box->setObjectName(QStringLiteral("lblCase"));
    ScreenParts::readAsValue(m_box, lblInfo->text());
    QFont big = m_box->font();
    big.setBold(true);
    // The box number is drawn bold at twice the font size.
    big.setPointSizeF(big.pointSizeF() * 2);
    m_box->setFont(big);
    m_box->setMinimumWidth(60);

    auto *lblClear = fixedCaption(QStringLiteral("NB Oeufs clairs"), this);
    lblClear->setObjectName(QStringLiteral("lblNbOeufClair"));
    m_clear = countBox(QStringLiteral("txtNbOeufClair"), lblClear, this);
    auto *lblAlive = fixedCaption(QStringLiteral("NB Vivant"), this);
    lblAlive->setObjectName(QStringLiteral("lblNbVivant"));
    m_alive = countBox(QStringLiteral("txtNbVivant"), lblAlive, this);
    auto *lblDead = fixedCaption(QStringLiteral("NB Mort"), this);
    lblDead->setObjectName(QStringLiteral("lblNbMort"));
    m_dead = countBox(QStringLiteral("txtNbMort"), lblDead, this);
    auto *lblTotal = fixedCaption(QStringLiteral("Total Oeufs :"), this);
    lblTotal->setObjectName(QStringLiteral("Label2"));
    m_total = countBox(QStringLiteral("txtTotal"), lblTotal, this);

    m_valid = new QCheckBox(
        QStringLiteral("Validé ( Cochez cette case pour faire disparaitre cette naissance du cahier d'élevage)"), this);
    m_valid->setObjectName(QStringLiteral("ChkValide"));
    // Starts ticked; a laying shown replaces it with its own validated flag.
    m_valid->setChecked(true);
    m_manual = new QCheckBox(QStringLiteral("Recherche manuelle"), this);
    m_manual->setObjectName(QStringLiteral("chkEclosionManuel"));

    // Search panel
    m_search = new QGroupBox(QStringLiteral("Recherche d'éclosions"), this);
    m_search->setObjectName(QStringLiteral("cdrRecherche"));
    auto *lblVoliere = fixedCaption(aviaryLabel, m_search);
    lblVoliere->setObjectName(QStringLiteral("lblVoliere"));
    m_aviary = new QComboBox(m_search);
    m_aviary->setObjectName(QStringLiteral("cmbVoliere"));
    lblVoliere->setBuddy(m_aviary);
    m_aviary->setAccessibleName(aviaryLabel);
    auto *lblYear = fixedCaption(QStringLiteral("Année"), m_search);
    lblYear->setObjectName(QStringLiteral("lblAnneeAccouplement"));
    m_year = new QComboBox(m_search);
    m_year->setObjectName(QStringLiteral("cmbAnneeEclosion"));
    m_year->addItems(RecordHelpers::yearList(session.clock));
    // Selects the current year only when yearList holds it; otherwise the first year stays
    // selected.
    m_year->setCurrentText(QString::number(session.clock.currentYear()));
    lblYear->setBuddy(m_year);
    m_year->setAccessibleName(QStringLiteral("Année"));
    auto *lblMonth = fixedCaption(QStringLiteral("Mois"), m_search);
    lblMonth->setObjectName(QStringLiteral("lblNumeroCase"));
    m_month = new QComboBox(m_search);
    m_month->setObjectName(QStringLiteral("cmbMois"));
    m_month->addItems(kMonths);
    lblMonth->setBuddy(m_month);
    m_month->setAccessibleName(QStringLiteral("Mois"));
    auto *label4 = fixedCaption(QStringLiteral("Date eclosions  /  N° Case"), m_search);
    label4->setObjectName(QStringLiteral("Label4"));
    m_list = new QListWidget(m_search);
    m_list->setObjectName(QStringLiteral("lstEclosions"));
    m_list->setAccessibleName(label4->text());
    m_list->setMinimumHeight(160);
    m_validated = new QRadioButton(QStringLiteral("Validées"), m_search);
    m_validated->setObjectName(QStringLiteral("OptValide"));
    m_notValidated = new QRadioButton(QStringLiteral("Non Validées"), m_search);
    m_notValidated->setObjectName(QStringLiteral("OptNonValide"));
    // Non-validated is the default filter, so the first list shows the layings still to record.
    m_notValidated->setChecked(true);
    auto *searchGrid = new QGridLayout(m_search);
    searchGrid->addWidget(lblVoliere, 0, 0);
    searchGrid->addWidget(m_aviary, 0, 1);
    searchGrid->addWidget(lblYear, 1, 0);
    searchGrid->addWidget(m_year, 1, 1);
    searchGrid->addWidget(lblMonth, 2, 0);
    searchGrid->addWidget(m_month, 2, 1);
    searchGrid->addWidget(label4, 3, 0, 1, 2);
    searchGrid->addWidget(m_list, 4, 0, 1, 2);
    auto *options = new QHBoxLayout;
    options->addWidget(m_validated);
    options->addWidget(m_notValidated);
    options->addStretch();
    searchGrid->addLayout(options, 5, 0, 1, 2);
    m_search->setFixedWidth(300);

    // menu[0] saves, menu[1] quits, menu[2] deletes; the layout and tab order place delete between
    // save and quit.
    QPushButton *menu[3];
    const QString captions[3] = {QStringLiteral("ENREGISTRER"), QStringLiteral("QUITTER"), QStringLiteral("SUPPRIMER")};
    for (int i = 0; i < 3; ++i) {
        menu[i] = new QPushButton(captions[i], this);
        menu[i]->setObjectName(QStringLiteral("monMenu(%1)").arg(i));
        menu[i]->setMinimumHeight(32);
        menu[i]->setAutoDefault(false);
    }
    auto *help = new HelpButton(QStringLiteral("frmNouvelleEclosion"), this);
    help->setObjectName(QStringLiteral("ImgAide"));

    // Layout: the laying on the left, the search panel on the right.
    auto *top = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgEclosion"));
    picture->setPixmap(DrawnPicture::hatching(48));
    top->addWidget(picture);
    top->addWidget(title, 1);
    top->addWidget(cross, 0, Qt::AlignTop);
    auto *parents = new QGridLayout;
    parents->addWidget(maleTitle, 0, 0);
    parents->addWidget(femaleTitle, 0, 1);
    parents->addWidget(m_male, 1, 0);
    parents->addWidget(m_female, 1, 1);
    auto *outcome = new QGridLayout;
    outcome->addWidget(lblPonte, 0, 0);
    outcome->addWidget(m_laid, 0, 1, 1, 3);
    outcome->addWidget(lblEclosion, 1, 0);
    outcome->addWidget(m_expected, 1, 1, 1, 3);
    outcome->addWidget(lblTotal, 2, 0);
    outcome->addWidget(m_total, 2, 1);
    outcome->addWidget(lblInfo, 2, 2, Qt::AlignRight);
    outcome->addWidget(m_box, 2, 3, 2, 1);
    outcome->addWidget(lblAlive, 3, 0);
    outcome->addWidget(m_alive, 3, 1);
    outcome->addWidget(lblDead, 4, 0);
    outcome->addWidget(m_dead, 4, 1);
    outcome->addWidget(lblClear, 5, 0);
    outcome->addWidget(m_clear, 5, 1);
    outcome->setColumnStretch(2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(menu[0]);
    buttons->addWidget(menu[2]);
    buttons->addWidget(menu[1]);
    buttons->addStretch();
    buttons->addWidget(help);
    ScreenParts::tabOrder({m_total, m_alive, m_dead, m_clear, m_valid, m_manual, menu[0], menu[2], menu[1]});
    auto *left = new QVBoxLayout;
    left->addLayout(parents);
    left->addLayout(outcome);
    left->addWidget(m_valid);
    left->addWidget(m_manual);
    left->addStretch();
    left->addLayout(buttons);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(m_search, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    m_valid->setMaximumWidth(640);

    connect(menu[0], &QPushButton::clicked, this, &frmNouvelleEclosion::enregistrer);
    ScreenKeys::install(this, menu[0], menu[1]);
    connect(menu[2], &QPushButton::clicked, this, &frmNouvelleEclosion::supprimer);
    // Quitter and the cross set m_quitting before closing, so closeEvent does not restart the
    // panel timer for them.
    connect(menu[1], &QPushButton::clicked, this, [this] {
        m_quitting = true;
        close();
    });
    connect(cross, &QPushButton::clicked, this, [this] {
        m_quitting = true;
        close();
    });
    connect(m_manual, &QCheckBox::toggled, this, &frmNouvelleEclosion::setSearchShown);
    // Each filter change rebuilds the list only; the laying shown stays until another line is
    // clicked or clear() runs.
    connect(m_aviary, &QComboBox::currentIndexChanged, this, &frmNouvelleEclosion::refreshList);
    connect(m_year, &QComboBox::currentIndexChanged, this, &frmNouvelleEclosion::refreshList);
    connect(m_month, &QComboBox::currentIndexChanged, this, &frmNouvelleEclosion::refreshList);
    // Both radios toggle on a switch: choosing "Non Validées" only reloads, while choosing
    // "Validées" also goes through clear(), which drops the laying shown and reloads again.
    connect(m_notValidated, &QRadioButton::toggled, this, &frmNouvelleEclosion::refreshList);
    connect(m_validated, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            clear();
    });
    connect(m_list, &QListWidget::itemClicked, this, &frmNouvelleEclosion::lineClicked);
    // Layings saved elsewhere reload the list at once, through the same guarded refreshList.
    connect(&session.events, &BreedingEvents::layingsChanged, this, &frmNouvelleEclosion::refreshList);

    // Loading
    QStringList aviaries;
    try {
        // A failed read or an empty aviary list returns before m_loaded is set, so every later
        // refreshList, from a filter or from layingsChanged, does nothing.
        aviaries = session.lists().names(NameList::aviaries());
    } catch (const NidarelError &error) {
        session.prompter.information(error.description());
        return;
    }
    if (aviaries.isEmpty()) {
        session.prompter.information(QStringLiteral("Vous n'avez pas encore enregistrer de ") + aviaryLabel +
                                     QStringLiteral(", Veuillez aller dans l'onglet Table des préférences/") +
                                     aviaryLabel);
        return;
    }
    m_aviary->addItems(aviaries);
    // Adding the aviaries already fired currentIndexChanged while m_loaded was false, so the list
    // is built once here.
    m_loaded = true;
    refreshList();
}

void frmNouvelleEclosion::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show refits the MDI window to the fixed-size layout.
    if (m_sized)
        return;
    m_sized = true;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->adjustSize();
}

void frmNouvelleEclosion::closeEvent(QCloseEvent *event)
{
    if (!m_quitting && m_session.navigator)
        m_session.navigator->restartPanelTimer(); // the window's close box
    event->accept();
}

void frmNouvelleEclosion::setSearchShown(bool shown)
{
    // The layout has a fixed size constraint, so the sub-window is refitted each time the panel
    // hides or shows.
    m_search->setVisible(shown);
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->adjustSize();
}

void frmNouvelleEclosion::showMonth(const QString &aviary, int month)
{
    // An aviary not in the list keeps the current one, and a month outside 1 to 12 keeps the
    // current month; changing either fires refreshList.
    const int index = m_aviary->findText(aviary);
    if (index >= 0)
        m_aviary->setCurrentIndex(index);
    if (month >= 1 && month <= 12)
        m_month->setCurrentIndex(month - 1);
    // clear() drops any laying shown and rebuilds the list once more for the new aviary and month.
    clear();
}

void frmNouvelleEclosion::showMonth(const QString &aviary, const QString &year, int month)
{
    // The year is set before delegating, so the month view uses it; a year missing from the list
    // is ignored.
    const int index = m_year->findText(year);
    if (index >= 0)
        m_year->setCurrentIndex(index);
    showMonth(aviary, month);
}

void frmNouvelleEclosion::showHatchingDay(const QString &aviary, const QString &year, const QDate &date, int box)
{
    // showMonth ends with clear(), which zeroes m_refPonte; the click fields set after it are what
    // RemplitEclosionChamps reads.
    showMonth(aviary, year, date.month());
    clickDateEclosion = date;
    clickDateCase = box;
    RemplitEclosionChamps();
    // Unchecking emits nothing when the box is already unchecked, so the panel is hidden
    // explicitly either way.
    m_manual->setChecked(false);
    setSearchShown(false);
}

void frmNouvelleEclosion::clear()
{
    // With m_refPonte at 0, save and delete refuse until a line is chosen again.
    m_refPonte = 0;
    BaseProc::EffaceEcran(this);
    refreshList();
}

void frmNouvelleEclosion::refreshList()
{
    if (!m_loaded)
        return;
    m_list->clear();
    const QString aviary = m_aviary->currentText();
    const int year = m_year->currentText().toInt();
    const int month = m_month->currentIndex() + 1;
    // Guards a combo with no entry (index -1 gives month 0) and a year text that is not a number
    // (toInt gives 0).
    if (aviary.isEmpty() || year <= 0 || month < 1)
        return;
    try {
        // The validated radio chooses which layings are listed; each carries its expected date,
        // counted with the hatching delay.
        const auto layings = m_session.layings().expectedInMonth(aviary, year, month, m_validated->isChecked(),
                                                                 m_session.hatchingDelay());
        for (const LayingStore::Laying &l : layings)
            m_list->addItem(l.expected.toString(QStringLiteral("dd/MM/yyyy")) + kThirteenBlanks +
                            QString::number(l.box));
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmNouvelleEclosion::lineClicked(QListWidgetItem *item)
{
    // Reset first, so a line whose lookup fails leaves nothing selected for save or delete.
    m_refPonte = 0;
    const QString line = item->text();
    // The date holds no blank, so the first blank ends it: the part before is parsed back with the
    // same format, and the rest trimmed gives the box, "   12" giving 12.
    const int blank = line.indexOf(QLatin1Char(' '));
    clickDateEclosion = QDate::fromString(line.left(blank).trimmed(), QStringLiteral("dd/MM/yyyy"));
    clickDateCase = line.mid(blank).trimmed().toInt();
    RemplitEclosionChamps();
}

void frmNouvelleEclosion::RemplitEclosionChamps()
{
    QList<LayingStore::Detail> found;
    try {
        // The lookup repeats the list's filters (current aviary, validated state, hatching delay)
        // plus the box and date of the line.
        found = m_session.layings().expectedOn(m_aviary->currentText(), clickDateCase, clickDateEclosion,
                                               m_validated->isChecked(), m_session.hatchingDelay());
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    // No match and several matches both stop with a message and change neither the fields nor
    // m_refPonte.
    if (found.isEmpty()) {
        m_session.prompter.information(QStringLiteral("Aucun resultat "));
        return;
    }
    if (found.size() > 1) {
        m_session.prompter.information(QStringLiteral(
            "plusieur resultat ,contactez le support technique ponte multiples dans frmNouvelleEclosion"));
        return;
    }
    const LayingStore::Detail &d = found.first();
    m_refPonte = d.laying.refPonte;
    // m_shown keeps the laying as read; saveOutcome gets it as the version the user edited.
    m_shown = d.laying;
    m_male->showParent(d.male);
    m_female->showParent(d.female);
    m_box->setText(QString::number(d.laying.box));
    m_valid->setChecked(d.laying.validated);
    m_laid->setText(HatchingDate::longText(d.laying.laid));
    m_dead->setText(countText(d.laying.dead));
    m_clear->setText(countText(d.laying.clear));
    m_alive->setText(countText(d.laying.alive));
    m_total->setText(countText(d.laying.eggs));
    // The expected date shown is the clicked one, not recomputed from the laying date.
    m_expected->setText(HatchingDate::longText(clickDateEclosion));
}

void frmNouvelleEclosion::enregistrer()
{
    // m_refPonte stays 0 until a line resolves to exactly one laying, and goes back to 0 after
    // each save, delete or clear.
    if (m_refPonte == 0) {
        m_session.prompter.information(QStringLiteral("Pour séléctionner une ") +
                                       trimmedRight(m_session.labels.hatching) +
                                       QStringLiteral(", Cliquez sur une date dans la zone de liste"));
        return;
    }
    // The four count texts and the check box go to the rules as typed; a refusal shows its reason
    // and nothing is written.
    const Checked<LayingRules::Outcome> checked = LayingRules::checkOutcome(
        {m_total->text(), m_alive->text(), m_dead->text(), m_clear->text(), m_valid->isChecked()});
    if (!checked) {
        m_session.prompter.information(checked.reason());
        return;
    }
    try {
        m_session.layings().saveOutcome(m_refPonte, checked.value(), m_shown);
    } catch (const EditConflict<LayingStore::Laying> &conflict) {
        // The counts typed stay on screen; saving again puts them in place of the other's.
        m_shown = conflict.stored();
        m_session.prompter.information(conflict.description());
        return;
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    // After success the form is cleared and m_refPonte reset, so saving again needs a new
    // selection.
    m_session.prompter.information(QStringLiteral("Modifications enregistrées"));
    clear();
}

void frmNouvelleEclosion::supprimer()
{
    const QString laying = trimmedRight(m_session.labels.laying);
    if (m_refPonte == 0) {
        m_session.prompter.information(QStringLiteral("Vous devez séléctionner une date de ") + laying +
                                       QStringLiteral(" !"));
        return;
    }
    // Deletion asks first, titled "Attention !"; declining leaves everything as shown.
    if (!m_session.prompter.question(QStringLiteral("Vous êtes sur le point d'effacer la ") + laying +
                                         QStringLiteral(" actuellement séléctionné, êtes vous sur de vouloir "
                                                        "continuer ? "),
                                     QStringLiteral("Attention !")))
        return;
    try {
        // A false result ends silently: no message, and the laying stays on screen and selected.
        if (!m_session.layings().deleteLaying(m_refPonte))
            return;
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    m_session.prompter.information(laying + QStringLiteral(" effacé"));
    // Like saving, a delete clears the form and reloads the list.
    clear();
}
