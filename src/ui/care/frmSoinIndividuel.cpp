#include "care/frmSoinIndividuel.h"

#include "common/ActivationWatcher.h"
#include "care/CareParts.h"
#include "care/TreatmentEntry.h"
#include "common/HelpButton.h"
#include "common/NidarelError.h"
#include "common/ScreenKeys.h"
#include "common/ScreenParts.h"
#include "kernel/Navigator.h"
#include "kernel/Prompter.h"
#include "kernel/Session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmSoinIndividuel::frmSoinIndividuel(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmSoinIndividuel"));
    setWindowTitle(QStringLiteral("Soins Individuels"));
    const UserLabels &labels = session.labels;

    QLabel *title = ScreenParts::title(this, QStringLiteral("Soins Individuels"));
    QPushButton *cross = ScreenParts::closeCross(this);
    auto *help = new HelpButton(QStringLiteral("frmSoinIndividuel"), this);
    help->setObjectName(QStringLiteral("ImgAide"));
    help->setAccessibleName(QStringLiteral("Aide"));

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

    m_entry = new TreatmentEntry(session, this);

    QPushButton *start =
        CareParts::menuButton(QStringLiteral("Commencer le traitement"), QStringLiteral("monMenu(0)"), this);
    QPushButton *catalogue =
        CareParts::menuButton(QStringLiteral("Gestion des soins"), QStringLiteral("monMenu(1)"), this);
    QPushButton *fresh =
        CareParts::menuButton(QStringLiteral("Nouveau Traitement"), QStringLiteral("monMenu(2)"), this);
    QPushButton *quit = CareParts::menuButton(QStringLiteral("QUITTER"), QStringLiteral("monMenu(3)"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(help, 0, Qt::AlignTop);
    top->addWidget(cross, 0, Qt::AlignTop);
    auto *menu = new QHBoxLayout;
    for (QPushButton *button : {start, catalogue, fresh, quit})
        menu->addWidget(button);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->addLayout(top);
    layout->addWidget(subject);
    layout->addWidget(m_entry);
    layout->addLayout(menu);

    connect(show, &QPushButton::clicked, this, [this] { afficheInfo(); });
    connect(start, &QPushButton::clicked, this, &frmSoinIndividuel::commencer);
    connect(catalogue, &QPushButton::clicked, this, [this] {
        if (m_session.navigator)
            m_session.navigator->openCareCatalogue();
    });
    connect(fresh, &QPushButton::clicked, this, &frmSoinIndividuel::nouveauTraitement);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    ScreenKeys::install(this, nullptr, quit);
    connect(cross, &QPushButton::clicked, this, &QWidget::close);
    connect(&session.events, &BreedingEvents::careChanged, this, [this] {
        // A care added or removed elsewhere shows in the list; the current choice stays.
        if (m_entry->caresEmpty())
            m_entry->loadCares();
    });
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this, &frmSoinIndividuel::activated);
}

void frmSoinIndividuel::prepare(const QString &ring)
{
    txtNumeroBague->setText(ring);
    if (!ring.isEmpty())
        afficheInfo();
}

void frmSoinIndividuel::activated()
{
    if (!m_entry->caresEmpty())
        return;
    if (m_session.prompter.question(QStringLiteral(" Vous n'avez pas encore de soins enregistrés pour cette race, "
                                                   "Voulez vous en ajouter un maintenant ?"),
                                    QStringLiteral("Bienvenue !"))) {
        Navigator *navigator = m_session.navigator;
        close();
        if (navigator)
            navigator->openCareCatalogue();
    }
}

void frmSoinIndividuel::clearAnimal()
{
    for (QLabel *label : {lblVarieteInfo, lblJourNaissance, lblMoisNaissance, lblAnneeNaissance, lblSoucheInfo})
        label->clear();
}

qint64 frmSoinIndividuel::afficheInfo()
{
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
    if (found.size() > 1) {
        m_session.prompter.information(
            QStringLiteral("Veuillez contacter le support technique ,Fiche multiple en frmSoinIndividuel afficheinfo "
                           "click "));
        m_found = false;
        return 0;
    }
    const Record &record = found.first();
    m_refFiche = record.refFiche;
    const auto number = [](const std::optional<int> &value) { return value ? QString::number(*value) : QString(); };
    lblVarieteInfo->setText(record.variete);
    lblJourNaissance->setText(number(record.jourNaissance));
    lblMoisNaissance->setText(number(record.moisNaissance));
    lblAnneeNaissance->setText(number(record.anneeNaissance));
    lblSoucheInfo->setText(record.souche);
    m_found = true;
    return m_refFiche;
}

void frmSoinIndividuel::commencer()
{
    std::optional<Treatment> treatment = m_entry->checkedTreatment();
    if (!treatment) {
        m_found = false;
        return;
    }
    afficheInfo(); // a ring number edited since the last look-up counts
    try {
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
        treatment->target = m_refFiche;
        m_session.care().startIndividual(*treatment);
        m_session.prompter.information(QStringLiteral("Début du traitement enregistré !"));
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmSoinIndividuel::nouveauTraitement()
{
    txtNumeroBague->clear();
    clearAnimal();
    m_entry->clearEntry();
}
