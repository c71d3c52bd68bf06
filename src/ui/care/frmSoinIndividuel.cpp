/*
 * Starts a treatment for one animal on top of TreatmentStartScreen, whose m_entry holds the
 * treatment being entered. A subject box adds a ring number field and labels for the animal's
 * variety, birth day, month, year and strain. afficheInfo looks the ring up in the records store,
 * shows what it finds and keeps the record reference in m_refFiche and the outcome in m_found.
 * commencer takes the checked treatment from the entry and repeats that look-up. It then refuses
 * the same care for the same animal on the same date, and otherwise starts the treatment with the
 * animal as its target. Store errors are shown through the prompter.
 */
#include "ui/care/frmSoinIndividuel.h"

#include "core/common/NidarelError.h"
#include "ui/care/CareParts.h"
#include "ui/care/TreatmentEntry.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

frmSoinIndividuel::frmSoinIndividuel(Session &session, QWidget *parent)
    : TreatmentStartScreen(session, QStringLiteral("frmSoinIndividuel"), QStringLiteral("Soins Individuels"), parent)
{
    // Captions for the strain and the ring number use the session's user labels instead of fixed
    // words.
    const UserLabels &labels = session.labels;

    auto *subject = new QGroupBox(QStringLiteral("Choix du sujet"), this);
    subject->setObjectName(QStringLiteral("cdrChoixSujet"));
    txtNumeroBague = new QLineEdit(subject);
    txtNumeroBague->setObjectName(QStringLiteral("txtNumeroBague"));
    txtNumeroBague->setMaxLength(50);
    QPushButton *show =
        CareParts::menuButton(QStringLiteral("Afficher les infos"), QStringLiteral("AfficheInfo"), subject);
    lblVarieteInfo = CareParts::dataLabel(QStringLiteral("lblVarieteInfo"), subject, QStringLiteral("Variété"));
    lblJourNaissance =
        CareParts::dataLabel(QStringLiteral("lblJourNaissance"), subject, QStringLiteral("Jour de naissance"));
    lblMoisNaissance =
        CareParts::dataLabel(QStringLiteral("lblMoisNaissance"), subject, QStringLiteral("Mois de naissance"));
    lblAnneeNaissance =
        CareParts::dataLabel(QStringLiteral("lblAnneeNaissance"), subject, QStringLiteral("Année de naissance"));
    for (QLabel *part : {lblJourNaissance, lblMoisNaissance})
        part->setMinimumWidth(20);
    lblSoucheInfo = CareParts::dataLabel(QStringLiteral("lblSoucheInfo"), subject, labels.strain);

    auto *grid = new QGridLayout(subject);
    grid->addWidget(CareParts::caption(QStringLiteral("N° ") + labels.ringNumber, QStringLiteral("lblBague"),
                                       txtNumeroBague, subject),
                    0, 0);
    auto *ringRow = new QHBoxLayout;
    ringRow->addWidget(txtNumeroBague, 1);
    ringRow->addWidget(show);
    grid->addLayout(ringRow, 0, 1);
    grid->addWidget(CareParts::caption(QStringLiteral("Variété"), QStringLiteral("lblVariete"), nullptr, subject), 1,
                    0);
    grid->addWidget(lblVarieteInfo, 1, 1);
    grid->addWidget(
        CareParts::caption(QStringLiteral("Date de Naissance"), QStringLiteral("lblDateNaissance"), nullptr, subject),
        2, 0);
    auto *birthRow = new QHBoxLayout;
    birthRow->addWidget(lblJourNaissance);
    birthRow->addWidget(ScreenParts::fixedCaption(QStringLiteral("/"), subject));
    birthRow->addWidget(lblMoisNaissance);
    birthRow->addWidget(ScreenParts::fixedCaption(QStringLiteral("/"), subject));
    birthRow->addWidget(lblAnneeNaissance);
    birthRow->addStretch();
    grid->addLayout(birthRow, 2, 1);
    grid->addWidget(CareParts::caption(labels.strain, QStringLiteral("lblSouche"), nullptr, subject), 3, 0);
    grid->addWidget(lblSoucheInfo, 3, 1);
    grid->setColumnStretch(1, 1);
    addSubject(subject);

    connect(show, &QPushButton::clicked, this, [this] { afficheInfo(); });
    ScreenKeys::install(this, nullptr, m_quit);
    // The care list is reloaded only while the entry holds no cares; a list that is already filled
    // is left alone.
    connect(&session.events, &BreedingEvents::careChanged, this, [this] {
        // A care added or removed elsewhere shows in the list; the current choice stays.
        if (m_entry->caresEmpty())
            m_entry->loadCares();
    });
}

void frmSoinIndividuel::prepare(const QString &ring)
{
    // An empty ring only fills the box; the look-up, and its "enter a number" prompt, are skipped.
    txtNumeroBague->setText(ring);
    if (!ring.isEmpty())
        afficheInfo();
}

void frmSoinIndividuel::clearAnimal()
{
    for (QLabel *label : {lblVarieteInfo, lblJourNaissance, lblMoisNaissance, lblAnneeNaissance, lblSoucheInfo})
        label->clear();
}

qint64 frmSoinIndividuel::afficheInfo()
{
    // The reset comes before any check, so every failing path leaves m_refFiche at 0 and the
    // labels empty; commencer reads that as no animal.
    m_refFiche = 0;
    clearAnimal();
    const QString ringLabel = m_session.labels.ringNumber;
    const QString ring = txtNumeroBague->text();
    if (ring.isEmpty()) {
        m_session.prompter.information(QStringLiteral("Veuillez saisir un numero de ") + ringLabel +
                                       QStringLiteral(" !"));
        m_found = false;
        return 0;
    }
    QList<Record> found;
    try {
        found = m_session.records().recordsWithRing(ring);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        m_found = false;
        return 0;
    }
    if (found.isEmpty()) {
        m_session.prompter.information(QStringLiteral(" Ce numero de ") + ringLabel +
                                       QStringLiteral(" n'existe pas !"));
        m_found = false;
        return 0;
    }
    // When several records share the ring, none is chosen: m_refFiche stays 0 and m_found false.
    if (found.size() > 1) {
        m_session.prompter.information(
            QStringLiteral("Veuillez contacter le support technique ,Fiche multiple en frmSoinIndividuel afficheinfo "
                           "click "));
        m_found = false;
        return 0;
    }
    const Record &record = found.first();
    m_refFiche = record.refFiche;
    // Missing birth parts show as empty labels rather than 0.
    const auto number = [](const std::optional<int> &value) { return value ? QString::number(*value) : QString(); };
    lblVarieteInfo->setText(record.variete);
    lblJourNaissance->setText(number(record.jourNaissance));
    lblMoisNaissance->setText(number(record.moisNaissance));
    lblAnneeNaissance->setText(number(record.anneeNaissance));
    lblSoucheInfo->setText(record.souche);
    m_found = true;
    // Returns the record reference; every failure path above returns 0.
    return m_refFiche;
}

void frmSoinIndividuel::commencer()
{
    // A treatment the entry does not accept stops here, with no look-up and no message from this
    // screen.
    std::optional<Treatment> treatment = m_entry->checkedTreatment();
    if (!treatment) {
        m_found = false;
        return;
    }
    afficheInfo(); // a ring number edited since the last look-up counts
    try {
        // The duplicate check runs only once an animal is found. A match clears m_found, so the
        // refusal below is also shown, giving two messages.
        if (m_refFiche != 0 &&
            m_session.care().individualExists(treatment->refSoin, m_refFiche, treatment->dateAdministration)) {
            m_session.prompter.information(
                QStringLiteral("Ce traitement pour ce sujet et à cette même date à déja été enregistré, Veuillez "
                               "consulter son carnet de santé "));
            m_found = false;
        }
        if (m_refFiche == 0)
            m_found = false;
        if (!m_found) {
            m_session.prompter.information(QStringLiteral("Le traitement n'a pas été enregistré !"));
            return;
        }
        // The target is set only after every check has passed, to the reference found by the
        // look-up just made.
        treatment->target = m_refFiche;
        // After success the ring and entry are left filled; nouveauTraitement clears them.
        m_session.care().startIndividual(*treatment);
        m_session.prompter.information(QStringLiteral("Début du traitement enregistré !"));
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmSoinIndividuel::nouveauTraitement()
{
    // m_refFiche and m_found are not reset here; commencer recomputes both through afficheInfo
    // before using them.
    txtNumeroBague->clear();
    clearAnimal();
    m_entry->clearEntry();
}
