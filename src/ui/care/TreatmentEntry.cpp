/*
 * Holds the care-and-schedule part of a treatment form, shared by the treatment screens. Choosing
 * a care fills the periodicity, its unit, the administration text and the reminder switch from the
 * catalogue entry. Several events recompute the next-recall label from the date, m_periodicity and
 * the unit: leaving the day, month or periodicity box, changing the year or the unit, or picking
 * from the calendar. m_careKey and m_periodicity carry the chosen care's key and the last accepted
 * periodicity, so a rejected entry can be put back. checkedTreatment gathers every box for
 * TreatmentRules::checkStart and returns a treatment only when the rules accept it.
 */
#include "ui/care/TreatmentEntry.h"

#include "core/care/Periodicity.h"
#include "core/care/TreatmentRecall.h"
#include "core/care/TreatmentRules.h"
#include "core/common/NidarelError.h"
#include "core/common/NumberReading.h"
#include "ui/care/CareParts.h"
#include "ui/common/DateEntry.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

TreatmentEntry::TreatmentEntry(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    auto *careBlock = new QGroupBox(QStringLiteral("Choix du Soin"), this);
    careBlock->setObjectName(QStringLiteral("cdrChoixSoin"));
    cmbChoixSoin = new QComboBox(careBlock);
    cmbChoixSoin->setObjectName(QStringLiteral("cmbChoixSoin"));
    cmbChoixSoin->setMinimumWidth(220);
    m_date = new DateEntry(session, careBlock);
    m_date->setObjectNames(QStringLiteral("txtJouradministration"), QStringLiteral("txtMoisadministration"),
                           QStringLiteral("cmbAnneeadministration"), QStringLiteral("lblCalendrier"));
    m_date->dayBox()->setAccessibleName(QStringLiteral("Jour de la première administration"));
    m_date->monthBox()->setAccessibleName(QStringLiteral("Mois de la première administration"));
    m_date->yearBox()->setAccessibleName(QStringLiteral("Année de la première administration"));
    m_date->calendarLink()->setAccessibleName(QStringLiteral("Calendrier"));
    txtObservation = new QPlainTextEdit(careBlock);
    txtObservation->setObjectName(QStringLiteral("txtObservation"));
    txtObservation->setFixedHeight(60);

    auto *careGrid = new QGridLayout(careBlock);
    careGrid->addWidget(CareParts::caption(QStringLiteral("Choix du Soin"), QStringLiteral("lblinfoChoixSoin"),
                                           cmbChoixSoin, careBlock),
                        0, 0);
    careGrid->addWidget(cmbChoixSoin, 0, 1);
    QLabel *dateCaption = CareParts::caption(QStringLiteral("Date de la première administration"),
                                             QStringLiteral("lblPonte"), m_date->dayBox(), careBlock);
    // The caption just above made the day box's spoken name its own text; this sets the
    // day-specific name back.
    m_date->dayBox()->setAccessibleName(QStringLiteral("Jour de la première administration"));
    careGrid->addWidget(dateCaption, 1, 0);
    careGrid->addWidget(m_date, 1, 1);
    careGrid->addWidget(
        CareParts::caption(QStringLiteral("Observations"), QStringLiteral("lblObserv"), txtObservation, careBlock), 2,
        0, Qt::AlignTop);
    careGrid->addWidget(txtObservation, 2, 1);

    auto *infoBlock = new QGroupBox(QStringLiteral("Informations sur le traitement"), this);
    infoBlock->setObjectName(QStringLiteral("cdrInformations"));
    txtPeriodicite = new QLineEdit(infoBlock);
    txtPeriodicite->setObjectName(QStringLiteral("txtPeriodicite"));
    // The box accepts no more characters than Periodicity::BoxLength.
    txtPeriodicite->setMaxLength(Periodicity::BoxLength);
    txtPeriodicite->setFixedWidth(50);
    cmbTypeRappel = new QComboBox(infoBlock);
    cmbTypeRappel->setObjectName(QStringLiteral("cmbTypeRappel"));
    // Index 0 is days and index 1 is months; unit() maps index 1 to 'M' and every other index to
    // 'J'.
    cmbTypeRappel->addItems({QStringLiteral("/Jours"), QStringLiteral("/Mois")});
    cmbTypeRappel->setAccessibleName(QStringLiteral("Unité des rappels"));
    lblProchainRappel =
        CareParts::dataLabel(QStringLiteral("lblProchainRappel"), infoBlock, QStringLiteral("Date du prochain rappel"));
    txtAdministration = new QPlainTextEdit(infoBlock);
    txtAdministration->setObjectName(QStringLiteral("txtAdministration"));
    txtAdministration->setReadOnly(true);
    txtAdministration->setFixedHeight(60);
    chkPrevenirTraitement =
        new QCheckBox(QStringLiteral("Me prevenir automatiquement lors des prochains rappels"), infoBlock);
    chkPrevenirTraitement->setObjectName(QStringLiteral("chkPrevenirTraitement"));
    // The reminder starts on, until a chosen care sets it from its catalogue entry.
    chkPrevenirTraitement->setChecked(true);

    auto *infoGrid = new QGridLayout(infoBlock);
    infoGrid->addWidget(CareParts::caption(QStringLiteral("Périodicité des rappels :"), QStringLiteral("lblinfo(0)"),
                                           txtPeriodicite, infoBlock),
                        0, 0);
    auto *periodRow = new QHBoxLayout;
    periodRow->addWidget(txtPeriodicite);
    periodRow->addWidget(cmbTypeRappel);
    periodRow->addStretch();
    infoGrid->addLayout(periodRow, 0, 1);
    QLabel *nextCaption = ScreenParts::fixedCaption(QStringLiteral("Date du prochain rappel :"), infoBlock);
    nextCaption->setObjectName(QStringLiteral("lblinfo(1)"));
    infoGrid->addWidget(nextCaption, 1, 0);
    infoGrid->addWidget(lblProchainRappel, 1, 1);
    infoGrid->addWidget(CareParts::caption(QStringLiteral("Administrations"), QStringLiteral("lblinfo(3)"),
                                           txtAdministration, infoBlock),
                        2, 0, Qt::AlignTop);
    infoGrid->addWidget(txtAdministration, 2, 1);
    infoGrid->addWidget(chkPrevenirTraitement, 3, 0, 1, 2);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(careBlock);
    layout->addWidget(infoBlock);

    // activated fires only on a user choice, so the programmatic reset in loadCares does not run
    // chooseCare.
    connect(cmbChoixSoin, &QComboBox::activated, this, &TreatmentEntry::chooseCare);
    connect(m_date->dayBox(), &QLineEdit::editingFinished, this, &TreatmentEntry::dayLeft);
    connect(m_date->monthBox(), &QLineEdit::editingFinished, this, &TreatmentEntry::monthLeft);
    // A year change refreshes the recall only once a periodicity is known, while day and month
    // edits instead require a chosen care.
    connect(m_date->yearBox(), &QComboBox::currentTextChanged, this, [this] {
        if (m_periodicity > 0)
            refreshNextRecall();
    });
    // A calendar pick reruns the whole care step, so periodicity, unit and switch return to the
    // care's catalogue values before the recall is recomputed.
    connect(m_date, &DateEntry::datePicked, this, &TreatmentEntry::chooseCare);
    connect(txtPeriodicite, &QLineEdit::editingFinished, this, &TreatmentEntry::periodicityLeft);
    connect(cmbTypeRappel, &QComboBox::activated, this, &TreatmentEntry::periodicityLeft);

    // The unit list starts on "/Jours", which puts "0" in the empty periodicity box.
    periodicityLeft();
    // Runs after periodicityLeft, so the periodicity box already shows a number when the list
    // first fills.
    loadCares();
}

void TreatmentEntry::loadCares()
{
    // The list is emptied before reading, so a store failure never leaves the previous names in
    // it.
    cmbChoixSoin->clear();
    try {
        for (const CareEntry &entry : m_session.care().catalogue())
            cmbChoixSoin->addItem(entry.nomSoin);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
    // No care is chosen after a refill; the user must pick one. An empty catalogue makes
    // caresEmpty true, which triggers the catalogue offer.
    cmbChoixSoin->setCurrentIndex(-1);
}

void TreatmentEntry::clearCares()
{
    cmbChoixSoin->clear();
}

bool TreatmentEntry::caresEmpty() const
{
    return cmbChoixSoin->count() == 0;
}

QChar TreatmentEntry::unit() const
{
    return cmbTypeRappel->currentIndex() == 1 ? u'M' : u'J';
}

void TreatmentEntry::chooseCare()
{
    // Key, periodicity, recall and administration text are reset before anything is read, so each
    // early return leaves no care chosen. The periodicity box itself keeps its text.
    m_careKey = 0;
    m_periodicity = 0;
    lblProchainRappel->clear();
    txtAdministration->clear();
    const QString name = cmbChoixSoin->currentText();
    // An empty name means no entry is chosen, for example after loadCares set the index to -1.
    if (name.isEmpty())
        return;
    std::optional<CareEntry> care;
    try {
        care = m_session.care().careNamed(name);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    // The name was in the list but not in the store, so the care has been removed since the list
    // was loaded.
    if (!care) {
        m_session.prompter.information(TreatmentRules::careGone());
        return;
    }
    m_careKey = care->refSoin;
    txtAdministration->setPlainText(care->detailAdministration);
    // The stored recall text gives both number and unit. A unit other than 'J' or 'M' leaves the
    // unit list where it was.
    const Periodicity p = Periodicity::parse(care->nbjourRappel);
    m_periodicity = p.number;
    txtPeriodicite->setText(QString::number(m_periodicity));
    if (p.unit == u'J')
        cmbTypeRappel->setCurrentIndex(0);
    else if (p.unit == u'M')
        cmbTypeRappel->setCurrentIndex(1);
    chkPrevenirTraitement->setChecked(care->prevenirTraitement);
    refreshNextRecall();
}

void TreatmentEntry::dayLeft()
{
    QLineEdit *box = m_date->dayBox();
    const qint64 value = leadingInteger(box->text());
    // A value of 0 empties the box. Above 31 the box is emptied with a message and the recall
    // label is left as it was; for example, "45" is cleared.
    if (value == 0)
        box->clear();
    if (value > 31) {
        box->clear();
        m_session.prompter.information(QStringLiteral("Le jour ne peut être supérieur a 31 !"));
        return;
    }
    // Without a chosen care there is no recall to compute.
    if (!cmbChoixSoin->currentText().isEmpty())
        refreshNextRecall();
}

void TreatmentEntry::monthLeft()
{
    QLineEdit *box = m_date->monthBox();
    const qint64 value = leadingInteger(box->text());
    if (value == 0)
        box->clear();
    // The same rule as for the day, with 12 as the limit.
    if (value > 12) {
        box->clear();
        m_session.prompter.information(QStringLiteral("Le Mois ne peut être supérieur a 12 !"));
        return;
    }
    if (!cmbChoixSoin->currentText().isEmpty())
        refreshNextRecall();
}

void TreatmentEntry::periodicityLeft()
{
    // Also runs when the unit changes, so the number already typed is checked again against the
    // new unit.
    const Checked<int> number = Periodicity::readTyped(txtPeriodicite->text(), unit());
    if (!number) {
        // The box goes back to the last periodicity it held.
        txtPeriodicite->setText(QString::number(m_periodicity));
        m_session.prompter.information(number.reason());
        return;
    }
    m_periodicity = number.value();
    // The accepted number is written back as a plain integer.
    txtPeriodicite->setText(QString::number(m_periodicity));
    refreshNextRecall();
}

void TreatmentEntry::refreshNextRecall()
{
    const QDate start = m_date->date();
    if (!start.isValid())
        return; // an unfinished date leaves the label as it was
    const std::optional<QDate> next =
        TreatmentRecall::CalculeProchaineAdministration(start, m_periodicity, unit(), m_session.clock.today());
    // When CalculeProchaineAdministration gives no date, the label shows TreatmentRecall::NoRecall
    // instead of a date.
    lblProchainRappel->setText(next ? TreatmentRecall::shortDate(*next) : TreatmentRecall::NoRecall);
}

std::optional<Treatment> TreatmentEntry::checkedTreatment()
{
    // Every box is passed as raw text, so that checkStart can name the box at fault and give its
    // message.
    TreatmentRules::Start start;
    start.care = m_careKey;
    start.day = m_date->dayBox()->text();
    start.month = m_date->monthBox()->text();
    start.year = m_date->yearBox()->currentText();
    start.periodicity = txtPeriodicite->text();
    start.unit = unit();
    start.remind = chkPrevenirTraitement->isChecked();
    start.observation = txtObservation->toPlainText();
    // The care is looked up again here, so one removed from the catalogue after it was chosen is
    // caught by the rules.
    start.catalogued = m_session.care().careNamed(cmbChoixSoin->currentText());
    // The current year is passed to checkStart along with the boxes.
    const Checked<Treatment> checked = TreatmentRules::checkStart(start, m_session.clock.currentYear());
    if (!checked) {
        // Depending on the box the rule names, the periodicity box goes back to the last accepted
        // number, or the care key is dropped so that a care must be chosen again.
        if (checked.placeAs<TreatmentRules::Box>() == TreatmentRules::Box::Periodicity)
            txtPeriodicite->setText(QString::number(m_periodicity));
        else if (checked.placeAs<TreatmentRules::Box>() == TreatmentRules::Box::Care)
            m_careKey = 0;
        m_session.prompter.information(checked.reason());
        return std::nullopt;
    }
    return checked.value();
}

void TreatmentEntry::clearEntry()
{
    // Day, month, the three text boxes and the recall label are cleared. The year, the care and
    // unit lists, the switch, m_careKey and m_periodicity are not reset.
    m_date->dayBox()->clear();
    m_date->monthBox()->clear();
    txtPeriodicite->clear();
    txtAdministration->clear();
    txtObservation->clear();
    lblProchainRappel->clear();
}
