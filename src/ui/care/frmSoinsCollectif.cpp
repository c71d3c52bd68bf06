#include "care/frmSoinsCollectif.h"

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

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmSoinsCollectif::frmSoinsCollectif(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmSoinsCollectif"));
    setWindowTitle(QStringLiteral("Soin Collectif"));
    const QString aviaryLabel = session.labels.aviary;

    QLabel *title = ScreenParts::title(this, QStringLiteral("Soin Collectif"));
    QPushButton *cross = ScreenParts::closeCross(this);
    auto *help = new HelpButton(QStringLiteral("frmSoinsCollectif"), this);
    help->setObjectName(QStringLiteral("ImgAide"));
    help->setAccessibleName(QStringLiteral("Aide"));

    auto *aviaryBlock = new QGroupBox(QStringLiteral("Choix de la Volière"), this);
    aviaryBlock->setObjectName(QStringLiteral("cdrChoixVoliere"));
    CmbChoixVoliere = new QComboBox(aviaryBlock);
    CmbChoixVoliere->setObjectName(QStringLiteral("CmbChoixVoliere"));
    CmbChoixVoliere->setEditable(true);
    CmbChoixVoliere->setInsertPolicy(QComboBox::NoInsert);
    CmbChoixVoliere->setMinimumWidth(220);
    lblNbCase = CareParts::dataLabel(QStringLiteral("lblNbCase"), aviaryBlock, QStringLiteral("Nombre de cases"));
    auto *grid = new QGridLayout(aviaryBlock);
    grid->addWidget(CareParts::caption(aviaryLabel, QStringLiteral("lblBagueFemelle"), CmbChoixVoliere, aviaryBlock), 0,
                    0);
    grid->addWidget(CmbChoixVoliere, 0, 1);
    grid->addWidget(CareParts::caption(QStringLiteral("Nombre de cases : "), QStringLiteral("lblVarieteFemelle"),
                                       nullptr, aviaryBlock),
                    1, 0);
    grid->addWidget(lblNbCase, 1, 1);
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
    layout->addWidget(aviaryBlock);
    layout->addWidget(m_entry);
    layout->addLayout(menu);

    QStringList aviaries;
    try {
        aviaries = session.lists().names(NameList::aviaries());
    } catch (const NidarelError &error) {
        session.prompter.information(error.description());
    }
    CmbChoixVoliere->addItems(aviaries);
    CmbChoixVoliere->setCurrentIndex(-1);
    // Without an aviary there is nothing to treat: the care list stays empty, so the
    // empty-catalogue question follows.
    if (aviaries.isEmpty())
        m_entry->clearCares();

    connect(CmbChoixVoliere, &QComboBox::activated, this, &frmSoinsCollectif::chooseAviary);
    connect(start, &QPushButton::clicked, this, &frmSoinsCollectif::commencer);
    connect(catalogue, &QPushButton::clicked, this, [this] {
        if (m_session.navigator)
            m_session.navigator->openCareCatalogue();
    });
    connect(fresh, &QPushButton::clicked, this, [this] {
        lblNbCase->clear();
        m_entry->clearEntry();
    });
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    ScreenKeys::install(this, start, quit);
    connect(cross, &QPushButton::clicked, this, &QWidget::close);
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this, &frmSoinsCollectif::activated);
}

void frmSoinsCollectif::prepare(const QString &aviary)
{
    CmbChoixVoliere->setEditText(aviary);
    chooseAviary();
}

void frmSoinsCollectif::activated()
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

void frmSoinsCollectif::chooseAviary()
{
    const QString name = CmbChoixVoliere->currentText();
    if (name.isEmpty())
        return;
    const QString label = m_session.labels.aviary;
    m_refVoliere = 0;
    lblNbCase->clear();
    try {
        const QList<NameListEntry> entries = m_session.lists().entries(NameList::aviaries());
        if (entries.isEmpty()) {
            m_session.prompter.information(QStringLiteral("Vous n'avez pas encore enregistré de ") + label +
                                           QStringLiteral(", Veuillez aller dans l'onglet Table des préférences/") +
                                           label);
            return;
        }
        for (const NameListEntry &entry : entries) {
            if (entry.name == name) {
                m_refVoliere = entry.key;
                lblNbCase->setText(QString::number(entry.extra));
                break;
            }
        }
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmSoinsCollectif::commencer()
{
    std::optional<Treatment> treatment = m_entry->checkedTreatment();
    if (!treatment)
        return;
    const QString label = m_session.labels.aviary;
    if (CmbChoixVoliere->currentText().isEmpty()) {
        m_session.prompter.information(QStringLiteral("Vous devez choisir une ") + label + QStringLiteral(" !"));
        return;
    }
    // The aviary is looked up again: a name typed by hand, or an aviary deleted meanwhile,
    // has no key.
    chooseAviary();
    if (m_refVoliere == 0) {
        m_session.prompter.information(QStringLiteral(" Vous devez séléctionner une ") + label);
        return;
    }
    try {
        treatment->target = m_refVoliere;
        m_session.care().startCollective(*treatment);
        m_session.prompter.information(QStringLiteral("Début du traitement enregistré !"));
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}
