/*
 * Edits the open breeding's hatching parameters: the delay in days from laying to hatching, the
 * hatching reminder (OUI/NON) and the treatment reminder. load fills the form once, at
 * construction, from the session's parameter store, reporting a read error through the prompter.
 * enregistrer checks the delay, switches the session's treatment reminder, saves through params()
 * and closes through quitter. quitter closes the form and restarts the navigator's panel timer.
 * When the form is placed in a child window frame, it makes that frame fixed and drops its caption
 * buttons.
 */
#include "ui/breeding/frmEclosion.h"

#include "core/breeding/ParamsStore.h"
#include "core/common/NidarelError.h"
#include "core/common/NumberReading.h"
#include "core/common/StringTable.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// %1 is filled with MaxDelay.
const QString kBadDelay =
    QStringLiteral("Le délai d'éclosion doit être un nombre de jours compris entre 1 et %1. Rien n'a été enregistré.");

// A flat, link-like push button for the bottom menu; it never becomes the default button, so Enter
// does not press it on its own.
QPushButton *menuLabel(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #1c4f8c; font-weight: bold; padding: 4px 10px; }"
                                         "QPushButton:hover { color: #c0392b; text-decoration: underline; }"));
    return button;
}
} // namespace

frmEclosion::frmEclosion(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmEclosion"));
    setWindowTitle(StringTable::texte(1168));
    setFixedSize(440, 270);

    lblTitre = ScreenParts::title(this, {}, 5);
    cmdCroix = ScreenParts::closeCross(this);

    lblInfo = new QLabel(this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setWordWrap(true);

    txtJourEclosion = new QLineEdit(this);
    txtJourEclosion->setObjectName(QStringLiteral("txtJourEclosion"));
    txtJourEclosion->setFixedWidth(70);
    lblInfo->setBuddy(txtJourEclosion); // the box reads as the question it answers
    lblJour = new QLabel(QStringLiteral("jours"), this);
    lblJour->setObjectName(QStringLiteral("lblJour"));
    lblJour->setProperty("Tag", QStringLiteral("0"));

    cdrFiche = new QGroupBox(QStringLiteral("Me prevenir automatiquement"), this);
    cdrFiche->setObjectName(QStringLiteral("cdrFiche"));
    optOui = new QRadioButton(QStringLiteral("OUI"), cdrFiche);
    optOui->setObjectName(QStringLiteral("optOuiNon(0)"));
    optNon = new QRadioButton(QStringLiteral("NON"), cdrFiche);
    optNon->setObjectName(QStringLiteral("optOuiNon(1)"));
    auto *options = new QButtonGroup(this);
    // The group's ids 0 and 1 match the "optOuiNon" names; OUI stays checked when no saved choice
    // exists.
    options->addButton(optOui, 0);
    options->addButton(optNon, 1);
    optOui->setChecked(true);
    auto *optionRow = new QHBoxLayout(cdrFiche);
    optionRow->addWidget(optOui);
    optionRow->addSpacing(30);
    optionRow->addWidget(optNon);
    optionRow->addStretch();
    chkPrevenirTraitement = new QCheckBox(QStringLiteral("Me prevenir des soins à administrer"), this);
    chkPrevenirTraitement->setObjectName(QStringLiteral("chkPrevenirTraitement"));
    // Checked by default, and left so when no row exists.
    chkPrevenirTraitement->setChecked(true);

    cmdEnregistrer = menuLabel(QStringLiteral("ENREGISTRER"), QStringLiteral("monMenu(0)"), this);
    cmdQuitter = menuLabel(QStringLiteral("QUITTER"), QStringLiteral("monMenu(1)"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(lblTitre, 1);
    top->addWidget(cmdCroix, 0, Qt::AlignTop);
    auto *delayRow = new QHBoxLayout;
    delayRow->addWidget(txtJourEclosion);
    delayRow->addWidget(lblJour);
    delayRow->addStretch();
    auto *menu = new QHBoxLayout;
    menu->addStretch();
    menu->addWidget(cmdEnregistrer);
    menu->addSpacing(20);
    menu->addWidget(cmdQuitter);
    menu->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 12, 12, 12);
    layout->addLayout(top);
    layout->addWidget(lblInfo);
    layout->addLayout(delayRow);
    layout->addWidget(cdrFiche);
    layout->addWidget(chkPrevenirTraitement);
    layout->addStretch();
    layout->addLayout(menu);

    connect(cmdEnregistrer, &QPushButton::clicked, this, &frmEclosion::enregistrer);
    connect(cmdQuitter, &QPushButton::clicked, this, &frmEclosion::quitter);
    ScreenKeys::install(this, cmdEnregistrer, cmdQuitter);
    connect(cmdCroix, &QPushButton::clicked, this, &frmEclosion::quitter);

    load();
}

// The captions use the breeding's own words for hatchings and layings. Empty saved values leave
// the box empty and OUI checked, and a read error is shown while the form keeps its defaults.
void frmEclosion::load()
{
    const UserLabels &labels = m_session.labels;
    lblTitre->setText(labels.hatching);
    lblInfo->setText(QStringLiteral("Délai des ") + labels.hatching + QStringLiteral(" à partir des dates de ") +
                     labels.laying);
    try {
        // Without a row the box stays empty and "ENREGISTRER" creates the row.
        const std::optional<HatchingParams> params = m_session.params().load();
        if (!params)
            return;
        if (!params->delayEmpty)
            txtJourEclosion->setText(QString::number(params->delay));
        if (!params->remindHatchingEmpty)
            (params->remindHatching ? optOui : optNon)->setChecked(true);
        chkPrevenirTraitement->setChecked(params->remindTreatment);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

bool frmEclosion::event(QEvent *event)
{
    // Put into its child window frame: fixed, without caption buttons.
    if (event->type() == QEvent::ParentChange) {
        // ParentChange comes when the form is put into a QMdiSubWindow; SetFixedSize keeps the
        // frame to the form's fixed size.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
            if (frame->layout())
                frame->layout()->setSizeConstraint(QLayout::SetFixedSize);
        }
    }
    return QWidget::event(event);
}

void frmEclosion::enregistrer()
{
    // A delay that is no whole number of days between 1 and a year is refused: the expected
    // hatching dates of every laying depend on it.
    const QString text = txtJourEclosion->text();
    // The number is taken from the start of the text. Values out of range, such as 0 or 400, are
    // refused with focus back in the box. The check comes before the narrowing to int at the save,
    // so the cast keeps the value.
    const qint64 delay = leadingInteger(text);
    if (delay < 1 || delay > MaxDelay) {
        m_session.prompter.information(kBadDelay.arg(MaxDelay));
        txtJourEclosion->setFocus();
        return;
    }
    // The save announces the change and the open hatching lists read the new delay from the
    // breeding. A failed save puts the old switch back.
    const bool previousRemind = m_session.remindTreatment;
    m_session.remindTreatment = chkPrevenirTraitement->isChecked();
    try {
        m_session.params().save(static_cast<int>(delay), optOui->isChecked(), chkPrevenirTraitement->isChecked());
    } catch (const NidarelError &error) {
        // Only the session switch needs putting back; the form stays open with what was typed.
        m_session.remindTreatment = previousRemind;
        m_session.prompter.information(error.description());
        return;
    }
    // Reached only when the save succeeded.
    quitter();
}

void frmEclosion::quitter()
{
    // The navigator is read before close(); the panel timer is restarted only when a navigator
    // exists.
    Navigator *navigator = m_session.navigator;
    close();
    if (navigator)
        navigator->restartPanelTimer();
}
