/*
 * Starts a treatment for a whole aviary from the shared treatment start screen. The constructor
 * adds an aviary box filled from the session's aviary name list. A user pick, or prepare, runs
 * chooseAviary, which finds the name among the list's entries, keeps its key and shows its number
 * of boxes. commencer checks the treatment entry and the aviary name, then looks the aviary up
 * again. With a key, it hands the treatment to the session's care service as a collective one.
 * Errors from the core are shown through the prompter.
 */
#include "ui/care/frmSoinsCollectif.h"

#include "core/common/NidarelError.h"
#include "ui/care/CareParts.h"
#include "ui/care/TreatmentEntry.h"
#include "ui/common/ScreenKeys.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>

frmSoinsCollectif::frmSoinsCollectif(Session &session, QWidget *parent)
    : TreatmentStartScreen(session, QStringLiteral("frmSoinsCollectif"), QStringLiteral("Soin Collectif"), parent)
{
    const QString aviaryLabel = session.labels.aviary;

    auto *aviaryBlock = new QGroupBox(QStringLiteral("Choix de la Volière"), this);
    aviaryBlock->setObjectName(QStringLiteral("cdrChoixVoliere"));
    CmbChoixVoliere = new QComboBox(aviaryBlock);
    CmbChoixVoliere->setObjectName(QStringLiteral("CmbChoixVoliere"));
    // The box is editable so prepare can write a name the list may not hold. NoInsert keeps typed
    // names out of the list.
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
    addSubject(aviaryBlock);

    QStringList aviaries;
    // A failing list read is shown to the user and leaves the list empty, which then counts as
    // having no aviary.
    try {
        aviaries = session.lists().names(NameList::aviaries());
    } catch (const NidarelError &error) {
        session.prompter.information(error.description());
    }
    CmbChoixVoliere->addItems(aviaries);
    // No aviary is selected at first, so the box count stays empty until a pick.
    CmbChoixVoliere->setCurrentIndex(-1);
    // Without an aviary there is nothing to treat: the care list stays empty, so the
    // empty-catalogue question follows.
    if (aviaries.isEmpty())
        m_entry->clearCares();

    // activated fires only on a user pick, not on the setCurrentIndex above, so opening the screen
    // looks nothing up.
    connect(CmbChoixVoliere, &QComboBox::activated, this, &frmSoinsCollectif::chooseAviary);
    ScreenKeys::install(this, m_start, m_quit);
}

void frmSoinsCollectif::prepare(const QString &aviary)
{
    CmbChoixVoliere->setEditText(aviary);
    chooseAviary();
}

// Clears the box count and the treatment entry. The aviary name in the box stays, along with the
// kept key.
void frmSoinsCollectif::nouveauTraitement()
{
    lblNbCase->clear();
    m_entry->clearEntry();
}

void frmSoinsCollectif::chooseAviary()
{
    const QString name = CmbChoixVoliere->currentText();
    // An empty name leaves the previous key and count untouched.
    if (name.isEmpty())
        return;
    const QString label = m_session.labels.aviary;
    // Both are reset before the lookup, so a name that is not found ends with key 0 and an empty
    // count.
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
        // The first entry whose name matches exactly wins. Its extra value is shown as the number
        // of boxes.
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
    // The treatment entry is checked first. When it gives no treatment, nothing about the aviary
    // is asked.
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
        // The aviary key becomes the treatment's target before the treatment is handed to the care
        // service.
        treatment->target = m_refVoliere;
        m_session.care().startCollective(*treatment);
        m_session.prompter.information(QStringLiteral("Début du traitement enregistré !"));
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}
