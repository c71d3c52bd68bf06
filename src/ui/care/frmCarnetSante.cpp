/*
 * A modal dialog showing one animal's treatments. The search box holds the ring number. search
 * lists that ring's running or finished treatments, each line keeping its treatment key, and
 * select loads the clicked line into the detail side. The detail works as in TreatmentEntry:
 * choosing a care fills periodicity and switch, and date or periodicity edits recompute the next
 * recall. m_selected, m_careKey, m_periodicity and m_shown carry the shown treatment between
 * handlers. Saving works on m_shown, while removing and finishing use m_selected; all three end
 * with a new search, which empties the detail again.
 */
#include "ui/care/frmCarnetSante.h"

#include "core/care/Periodicity.h"
#include "core/care/TreatmentRecall.h"
#include "core/care/TreatmentRules.h"
#include "core/care/Withdrawal.h"
#include "core/common/EditConflict.h"
#include "core/common/NidarelError.h"
#include "core/common/NumberReading.h"
#include "ui/care/CareParts.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/common/DateEntry.h"
#include "ui/common/DrawnPicture.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmCarnetSante::frmCarnetSante(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmCarnetSante"));
    setWindowTitle(QStringLiteral("Carnet de santé"));
    setModal(true);

    QLabel *title = ScreenParts::title(this, QStringLiteral("Carnet de santé"));
    title->setObjectName(QStringLiteral("lblTitre(0)"));
    QPushButton *cross = ScreenParts::closeCross(this);

    // Left: the animal's treatments.
    auto *listBlock = new QGroupBox(QStringLiteral("Traitements administrés"), this);
    listBlock->setObjectName(QStringLiteral("lblTitreCdr(1)"));
    optEnCours = new QRadioButton(QStringLiteral("Traitements en cours"), listBlock);
    optEnCours->setObjectName(QStringLiteral("optEnCour(0)"));
    optFinis = new QRadioButton(QStringLiteral("Traitements finis"), listBlock);
    optFinis->setObjectName(QStringLiteral("optEnCour(2)"));
    optEnCours->setChecked(true);
    // The group makes the two options exclusive, so exactly one of running or finished is ticked.
    auto *options = new QButtonGroup(this);
    options->addButton(optEnCours);
    options->addButton(optFinis);
    lstResult = new QListWidget(listBlock);
    lstResult->setObjectName(QStringLiteral("lstResult"));
    lstResult->setAccessibleName(QStringLiteral("Traitements administrés"));
    txtChercher = new QLineEdit(listBlock);
    txtChercher->setObjectName(QStringLiteral("txtChercher"));
    txtChercher->setPlaceholderText(QStringLiteral("Chercher"));
    // The spoken name uses the session's label for ring numbers.
    txtChercher->setAccessibleName(QStringLiteral("N° ") + session.labels.ringNumber + QStringLiteral(" cherché"));
    auto *searchButton = new QPushButton(QStringLiteral("Chercher"), listBlock);
    searchButton->setObjectName(QStringLiteral("cmdRechercher"));
    // Not auto-default, so Return in the dialog does not press it; Return in the search box
    // reaches search through returnPressed.
    searchButton->setAutoDefault(false);
    auto *listLayout = new QVBoxLayout(listBlock);
    auto *optionRow = new QHBoxLayout;
    optionRow->addWidget(optEnCours);
    optionRow->addWidget(optFinis);
    listLayout->addLayout(optionRow);
    listLayout->addWidget(lstResult, 1);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(txtChercher, 1);
    searchRow->addWidget(searchButton);
    listLayout->addLayout(searchRow);

    // Right: the selected treatment.
    auto *detail = new QGroupBox(QStringLiteral("Informations sur les traitements"), this);
    detail->setObjectName(QStringLiteral("lblTitreCdr(0)"));
    lblBagueInfo =
        CareParts::dataLabel(QStringLiteral("lblBagueInfo"), detail, QStringLiteral("N° ") + session.labels.ringNumber);
    cmbSoinAdmin = new QComboBox(detail);
    cmbSoinAdmin->setObjectName(QStringLiteral("cmbSoinAdmin"));
    m_date = new DateEntry(session, detail);
    m_date->setObjectNames(QStringLiteral("txtJourDebutTraitement"), QStringLiteral("txtMoisDebutTraitement"),
                           QStringLiteral("cmbAnneeDebutTraitement"), QStringLiteral("lblCalendrier"));
    m_date->monthBox()->setAccessibleName(QStringLiteral("Mois du début du traitement"));
    m_date->yearBox()->setAccessibleName(QStringLiteral("Année du début du traitement"));
    m_date->calendarLink()->setAccessibleName(QStringLiteral("Calendrier"));
    txtJourRappel = new QLineEdit(detail);
    txtJourRappel->setObjectName(QStringLiteral("txtJourRappel"));
    txtJourRappel->setMaxLength(Periodicity::BoxLength);
    txtJourRappel->setFixedWidth(50);
    cmbTypeRappel = new QComboBox(detail);
    cmbTypeRappel->setObjectName(QStringLiteral("cmbTypeRappel"));
    cmbTypeRappel->addItems({QStringLiteral("/Jours"), QStringLiteral("/Mois")});
    cmbTypeRappel->setAccessibleName(QStringLiteral("Unité des rappels"));
    lblDernierRappel =
        CareParts::dataLabel(QStringLiteral("lblDernierRappel"), detail, QStringLiteral("Date du dernier rappel"));
    lblProchainRappel =
        CareParts::dataLabel(QStringLiteral("lblProchainRappel"), detail, QStringLiteral("Date du prochain rappel"));
    lblFinDelaiAttente = CareParts::dataLabel(QStringLiteral("lblFinDelaiAttente"), detail,
                                              QStringLiteral("Fin du délai d'attente"));
    chkPrevenirTraitement =
        new QCheckBox(QStringLiteral("Me prevenir automatiquement lors des prochains rappels"), detail);
    chkPrevenirTraitement->setObjectName(QStringLiteral("chkPrevenirTraitement"));
    auto *observations = new QGroupBox(QStringLiteral("Observations"), detail);
    observations->setObjectName(QStringLiteral("cdrObservations"));
    txtObservation = new QPlainTextEdit(observations);
    txtObservation->setObjectName(QStringLiteral("txtObservation"));
    txtObservation->setAccessibleName(QStringLiteral("Observations"));
    (new QVBoxLayout(observations))->addWidget(txtObservation);

    auto *grid = new QGridLayout(detail);
    int row = 0;
    // A null buddy gives a plain caption that names no control.
    grid->addWidget(CareParts::caption(QStringLiteral("N°") + session.labels.ringNumber, QStringLiteral("lblBague"),
                                       nullptr, detail),
                    row, 0);
    grid->addWidget(lblBagueInfo, row++, 1);
    grid->addWidget(
        CareParts::caption(QStringLiteral("Soin Administré :"), QStringLiteral("lblSoin"), cmbSoinAdmin, detail), row,
        0);
    grid->addWidget(cmbSoinAdmin, row++, 1);
    // The day box gets its spoken name from this caption's text, while month and year were named
    // above.
    grid->addWidget(CareParts::caption(QStringLiteral("Début du traitement :"), QStringLiteral("lblDebutTraitement"),
                                       m_date->dayBox(), detail),
                    row, 0);
    grid->addWidget(m_date, row++, 1);
    grid->addWidget(CareParts::caption(QStringLiteral("Périodicité des rappels :"), QStringLiteral("lblinfo(0)"),
                                       txtJourRappel, detail),
                    row, 0);
    auto *periodRow = new QHBoxLayout;
    periodRow->addWidget(txtJourRappel);
    periodRow->addWidget(cmbTypeRappel);
    periodRow->addStretch();
    grid->addLayout(periodRow, row++, 1);
    grid->addWidget(
        CareParts::caption(QStringLiteral("Date du dernier rappel :"), QStringLiteral("lblinfo(1)"), nullptr, detail),
        row, 0);
    grid->addWidget(lblDernierRappel, row++, 1);
    grid->addWidget(
        CareParts::caption(QStringLiteral("Date du prochain rappel"), QStringLiteral("lblinfo(2)"), nullptr, detail),
        row, 0);
    grid->addWidget(lblProchainRappel, row++, 1);
    grid->addWidget(CareParts::caption(QStringLiteral("Fin du délai d'attente :"), QStringLiteral("lblinfo(3)"),
                                       nullptr, detail),
                    row, 0);
    grid->addWidget(lblFinDelaiAttente, row++, 1);
    grid->addWidget(chkPrevenirTraitement, row++, 0, 1, 2);
    grid->addWidget(observations, row++, 0, 1, 2);
    // Column 1 takes the spare width, so captions keep their width and values grow.
    grid->setColumnStretch(1, 1);

    QPushButton *fresh =
        CareParts::menuButton(QStringLiteral("Nouveau Traitement"), QStringLiteral("monMenu(0)"), this);
    QPushButton *save =
        CareParts::menuButton(QStringLiteral("Enregistrer les modifications"), QStringLiteral("monMenu(1)"), this);
    QPushButton *remove =
        CareParts::menuButton(QStringLiteral("Supprimer ce traitement"), QStringLiteral("monMenu(2)"), this);
    QPushButton *quit = CareParts::menuButton(QStringLiteral("QUITTER"), QStringLiteral("monMenu(3)"), this);
    QPushButton *finish =
        CareParts::menuButton(QStringLiteral("Annuler le traitement"), QStringLiteral("monMenu(4)"), this);

    auto *top = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgSante"));
    picture->setPixmap(DrawnPicture::health(48));
    top->addWidget(picture);
    top->addWidget(title, 1);
    top->addWidget(cross, 0, Qt::AlignTop);
    auto *body = new QHBoxLayout;
    // Stretches 2 and 3 split spare width between list and detail: of 500 pixels, the list gets
    // 200 and the detail 300.
    body->addWidget(listBlock, 2);
    body->addWidget(detail, 3);
    auto *menu = new QHBoxLayout;
    for (QPushButton *button : {fresh, save, finish, remove, quit})
        menu->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addLayout(menu);
    resize(960, 560);

    // The care list is read once, when the dialog is built. activated checks its count to decide
    // whether to offer the catalogue.
    try {
        for (const CareEntry &entry : session.care().catalogue())
            cmbSoinAdmin->addItem(entry.nomSoin);
    } catch (const NidarelError &error) {
        session.prompter.information(error.description());
    }
    // No care is shown until select or a choice sets one.
    cmbSoinAdmin->setCurrentIndex(-1);

    connect(searchButton, &QPushButton::clicked, this, &frmCarnetSante::search);
    connect(txtChercher, &QLineEdit::returnPressed, this, &frmCarnetSante::search);
    // Switching between running and finished reruns the search, which also empties the detail.
    connect(optEnCours, &QRadioButton::clicked, this, &frmCarnetSante::search);
    connect(optFinis, &QRadioButton::clicked, this, &frmCarnetSante::search);
    connect(lstResult, &QListWidget::itemClicked, this, &frmCarnetSante::select);
    connect(cmbSoinAdmin, &QComboBox::activated, this, &frmCarnetSante::chooseCare);
    // Every date change goes through refreshRecalls, which also checks day and month against their
    // limits.
    connect(m_date->dayBox(), &QLineEdit::editingFinished, this, &frmCarnetSante::refreshRecalls);
    connect(m_date->monthBox(), &QLineEdit::editingFinished, this, &frmCarnetSante::refreshRecalls);
    connect(m_date->yearBox(), &QComboBox::currentTextChanged, this, &frmCarnetSante::refreshRecalls);
    connect(m_date, &DateEntry::datePicked, this, &frmCarnetSante::refreshRecalls);
    connect(txtJourRappel, &QLineEdit::editingFinished, this, &frmCarnetSante::periodicityLeft);
    connect(cmbTypeRappel, &QComboBox::activated, this, &frmCarnetSante::periodicityLeft);
    connect(fresh, &QPushButton::clicked, this, &frmCarnetSante::nouveauTraitement);
    connect(save, &QPushButton::clicked, this, &frmCarnetSante::enregistrer);
    connect(remove, &QPushButton::clicked, this, &frmCarnetSante::supprimer);
    connect(finish, &QPushButton::clicked, this, &frmCarnetSante::terminer);
    connect(quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cross, &QPushButton::clicked, this, &QDialog::reject);
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this, &frmCarnetSante::activated);
}

void frmCarnetSante::activated()
{
    // Accepting the offer rejects this dialog before the catalogue opens.
    if (cmbSoinAdmin->count() == 0)
        CareParts::offerCatalogue(m_session, [this] { reject(); });
}

QString frmCarnetSante::ring() const
{
    // The ring is the search box text, not the label of the treatment shown.
    return txtChercher->text();
}

QChar frmCarnetSante::unit() const
{
    return cmbTypeRappel->currentIndex() == 1 ? u'M' : u'J';
}

void frmCarnetSante::rechercher(const QString &ring)
{
    // Callers that open the record on an animal fill the box and run the search in one call.
    txtChercher->setText(ring);
    search();
}

void frmCarnetSante::clearDetail()
{
    // m_periodicity, m_shown, the unit and the switch are left as they were.
    m_selected = 0;
    m_careKey = 0;
    cmbSoinAdmin->setCurrentIndex(-1);
    for (QLabel *label : {lblBagueInfo, lblDernierRappel, lblProchainRappel, lblFinDelaiAttente})
        label->clear();
    m_date->dayBox()->clear();
    m_date->monthBox()->clear();
    txtJourRappel->clear();
    txtObservation->clear();
}

void frmCarnetSante::search()
{
    // List and detail are emptied first, so an empty search box leaves the dialog empty.
    lstResult->clear();
    clearDetail();
    const QString ring = txtChercher->text();
    if (ring.isEmpty())
        return;
    try {
        // The finished option asks the store for finished treatments; otherwise running ones are
        // listed.
        for (const Treatment &t : m_session.care().treatmentsOfRing(ring, optFinis->isChecked())) {
            // Each line shows the short date, eight spaces, then the care name.
            auto *item = new QListWidgetItem(TreatmentRecall::shortDate(t.dateAdministration) +
                                             QStringLiteral("        ") + t.nomSoin);
            // The line keeps its treatment's key: two lines never need telling apart by text.
            item->setData(Qt::UserRole, t.key);
            lstResult->addItem(item);
        }
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmCarnetSante::select()
{
    // The detail is cleared before the lookup, so a failed or missing lookup leaves it empty.
    clearDetail();
    QListWidgetItem *item = lstResult->currentItem();
    if (!item)
        return;
    std::optional<Treatment> t;
    try {
        t = m_session.care().individual(item->data(Qt::UserRole).toLongLong());
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    // The treatment was removed since the search; the detail stays empty without a message.
    if (!t)
        return;
    m_careKey = t->refSoin;
    m_selected = t->key;
    // m_shown keeps the treatment as loaded; enregistrer edits a copy of it and passes it as the
    // version the edit started from.
    m_shown = t;
    const Periodicity p = Periodicity::parse(t->periodicite);
    m_periodicity = p.number;
    // Any unit other than 'M' shows as days.
    cmbTypeRappel->setCurrentIndex(p.unit == u'M' ? 1 : 0);
    lblBagueInfo->setText(t->targetName);
    txtJourRappel->setText(QString::number(p.number));
    m_date->setDate(t->dateAdministration);
    // findText gives -1 when the care name is no longer in the list, so no care is shown, although
    // m_careKey keeps the treatment's care.
    cmbSoinAdmin->setCurrentIndex(cmbSoinAdmin->findText(t->nomSoin, Qt::MatchExactly));
    chkPrevenirTraitement->setChecked(t->prevenir);
    txtObservation->setPlainText(t->observation);
    const QDate today = m_session.clock.today();
    // Both recall labels are computed from the stored start and periodicity, not from the boxes.
    lblDernierRappel->setText(TreatmentRecall::lastAdministrationText(t->dateAdministration, p.number, p.unit, today));
    lblProchainRappel->setText(TreatmentRecall::nextAdministrationText(t->dateAdministration, p.number, p.unit, today));
    const std::optional<QDate> withdrawalEnd = Withdrawal::endOf(*t, today);
    // Without a withdrawal end date, the label says there is no withdrawal period.
    lblFinDelaiAttente->setText(withdrawalEnd ? TreatmentRecall::shortDate(*withdrawalEnd)
                                              : QStringLiteral(" Pas de délai d'attente "));
}

void frmCarnetSante::chooseCare()
{
    // Periodicity and next recall are reset before the lookup, so an early return leaves them
    // empty.
    m_periodicity = 0;
    lblProchainRappel->clear();
    txtJourRappel->clear();
    const QString name = cmbSoinAdmin->currentText();
    if (name.isEmpty())
        return;
    std::optional<CareEntry> care;
    try {
        care = m_session.care().careNamed(name);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    if (!care) {
        m_session.prompter.information(QStringLiteral("Le soin à du être supprimé !, vous devez donc le creer"));
        return;
    }
    m_careKey = care->refSoin;
    // The stored text gives number and unit; a unit other than 'J' or 'M' leaves the unit list
    // unchanged.
    const Periodicity p = Periodicity::parse(care->nbjourRappel);
    m_periodicity = p.number;
    txtJourRappel->setText(QString::number(p.number));
    if (p.unit == u'J')
        cmbTypeRappel->setCurrentIndex(0);
    else if (p.unit == u'M')
        cmbTypeRappel->setCurrentIndex(1);
    chkPrevenirTraitement->setChecked(care->prevenirTraitement);
    refreshRecalls();
}

void frmCarnetSante::refreshRecalls()
{
    // Day and month out of range are emptied, as on the treatment screens.
    for (auto [box, limit, message] :
         {std::tuple{m_date->dayBox(), 31, QStringLiteral("Le jour ne peut être supérieur a 31 !")},
          std::tuple{m_date->monthBox(), 12, QStringLiteral("Le Mois ne peut être supérieur a 12 !")}}) {
        const qint64 value = leadingInteger(box->text());
        // Text that reads as 0, such as "0" or a word, is emptied. An already empty box is left
        // alone.
        if (value == 0 && !box->text().isEmpty())
            box->clear();
        // The day is checked before the month, and the first value over its limit stops
        // everything. For example, day "35" is emptied with a message, and neither the month nor
        // the recall is looked at.
        if (value > limit) {
            box->clear();
            m_session.prompter.information(message);
            return;
        }
    }
    // A recall needs a shown treatment or a chosen care.
    if (m_selected == 0 && m_careKey == 0)
        return;
    const QDate start = m_date->date();
    // An unfinished date leaves the next-recall label as it was.
    if (!start.isValid())
        return;
    const std::optional<QDate> next =
        TreatmentRecall::CalculeProchaineAdministration(start, m_periodicity, unit(), m_session.clock.today());
    lblProchainRappel->setText(next ? TreatmentRecall::shortDate(*next) : TreatmentRecall::NoRecall);
}

void frmCarnetSante::periodicityLeft()
{
    // Also runs on a unit change, so the typed number is checked again against the new unit.
    const Checked<int> number = Periodicity::readTyped(txtJourRappel->text(), unit());
    if (!number) {
        // A rejected value is replaced by the last accepted periodicity before the message is
        // shown.
        txtJourRappel->setText(QString::number(m_periodicity));
        m_session.prompter.information(number.reason());
        return;
    }
    m_periodicity = number.value();
    txtJourRappel->setText(QString::number(m_periodicity));
    refreshRecalls();
}

void frmCarnetSante::enregistrer()
{
    TreatmentRules::Change change;
    change.treatment = m_selected;
    change.care = m_careKey;
    change.day = m_date->dayBox()->text();
    change.month = m_date->monthBox()->text();
    change.year = m_date->yearBox()->currentText();
    change.start = m_date->date();
    change.periodicity = txtJourRappel->text();
    change.unit = unit();
    // checkChange reads the raw boxes together with the parsed start date and returns the schedule
    // to store, or the box at fault with its reason.
    const Checked<TreatmentRules::Schedule> schedule = TreatmentRules::checkChange(change);
    if (!schedule) {
        // Only a periodicity fault resets its box; other faults leave the typed text for
        // correction.
        if (schedule.placeAs<TreatmentRules::Box>() == TreatmentRules::Box::Periodicity)
            txtJourRappel->setText(QString::number(m_periodicity));
        m_session.prompter.information(schedule.reason());
        return;
    }
    try {
        // Edits go into a copy; m_shown stays the version this edit started from, for the store to
        // compare against.
        std::optional<Treatment> t = m_shown;
        if (t) {
            t->refSoin = schedule->care;
            t->dateAdministration = schedule->start;
            t->prevenir = chkPrevenirTraitement->isChecked();
            t->periodicite = schedule->periodicite;
            t->observation = txtObservation->toPlainText();
            // Care, start, switch, periodicity and observation are replaced; the other fields keep
            // their loaded values.
            m_session.care().updateIndividual(*t, m_shown);
        }
    } catch (const EditConflict<Treatment> &conflict) {
        // What was typed stays on screen; saving again puts it in place of the other's.
        m_shown = conflict.stored();
        m_session.prompter.information(conflict.description());
        return;
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
        return;
    }
    m_session.prompter.information(QStringLiteral("Les modifications ont été prises en compte "));
    // The new search reloads the list and empties the detail, so the saved treatment must be
    // selected again to see it.
    search();
}

void frmCarnetSante::supprimer()
{
    // Nothing selected: nothing happens and no message is shown.
    if (m_selected == 0)
        return;
    try {
        m_session.care().removeIndividual(m_selected);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    m_session.prompter.information(QStringLiteral("le traitement a été suprimmé ! "));
    search();
}

void frmCarnetSante::terminer()
{
    if (m_selected == 0)
        return;
    try {
        // Today's date is passed to finishIndividual, which records the treatment as finished on
        // it.
        m_session.care().finishIndividual(m_selected, m_session.clock.today());
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    m_session.prompter.information(QStringLiteral("le traitement est considéré comme fini ! "));
    search();
}

void frmCarnetSante::nouveauTraitement()
{
    // The new treatment is for the animal this record shows, whoever opened it.
    const QString shown = txtChercher->text();
    // The ring and the navigator are read before accept closes the dialog; the new treatment
    // screen opens only after that.
    Navigator *navigator = m_session.navigator;
    accept();
    if (navigator)
        navigator->startTreatment(shown);
}
