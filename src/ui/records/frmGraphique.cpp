/*
 * Builds the screen that pairs each of nine chart slots with a colour swatch and a characteristic
 * combo, and previews the choice in a PointsChart drawn in its example look with the fixed bar
 * heights of kExample. Each combo change redraws its own slot through showInChart, which relies on
 * chosenCharacteristic to turn the picked or typed text into a 1-based item number, 0 meaning
 * none. enregistrer checks all nine slots first and then writes them as one ChartRecord through
 * the session's preference files. reinitialiser puts item k back in slot k and saves. An accepted
 * close restarts the navigator's panel timer, and activation of the enclosing MDI sub-window plays
 * a sound.
 */
#include "ui/records/frmGraphique.h"

#include "core/common/NidarelError.h"
#include "core/settings/PreferenceFiles.h"
#include "ui/common/AppliquePreferences.h"
#include "ui/common/PointsChart.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Heights of the example bars: the chart only shows what the colours will look like.
constexpr std::array<double, 9> kExample = {85, 70, 55, 90, 45, 65, 75, 35, 60};
} // namespace

frmGraphique::frmGraphique(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmGraphique"));
    setProperty("Tag", QStringLiteral("8"));
    setWindowTitle(QStringLiteral("Graphique"));

    QLabel *title = ScreenParts::title(this);
    auto *info = new QLabel(this);
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setProperty("Tag", QStringLiteral("0"));
    info->setWordWrap(true);

    cmdCroix = ScreenParts::closeCross(this);

    auto *rows = new QGridLayout;
    std::array<QColor, PointsChart::kSlots> colours;
    // Slot k of the screen is chart slot k + 1, so the swatch and the chart bar take the same
    // colour from chartSlotColour.
    for (int k = 0; k < 9; ++k) {
        couleur[k] = new QFrame(this);
        couleur[k]->setObjectName(QStringLiteral("couleur(%1)").arg(k));
        couleur[k]->setFixedSize(34, 20);
        couleur[k]->setFrameShape(QFrame::Box);
        QPalette palette = couleur[k]->palette();
        palette.setColor(QPalette::Window, chartSlotColour(k + 1));
        couleur[k]->setPalette(palette);
        couleur[k]->setAutoFillBackground(true);

        // Editable so that a slot can be emptied (it then draws nothing).
        cmbGraph[k] = new QComboBox(this);
        cmbGraph[k]->setObjectName(QStringLiteral("cmbGraph(%1)").arg(k));
        cmbGraph[k]->setEditable(true);
        cmbGraph[k]->setInsertPolicy(QComboBox::NoInsert);
        cmbGraph[k]->setMinimumWidth(210);

        rows->addWidget(couleur[k], k, 0);
        rows->addWidget(cmbGraph[k], k, 1);

        // The chart's colour array is 0-based, so index k holds slot k + 1's colour, the same one
        // its swatch shows.
        colours[static_cast<size_t>(k)] = chartSlotColour(k + 1);
    }
    monGraph = new PointsChart(PointsChart::Look::Example, colours, this);
    monGraph->setObjectName(QStringLiteral("monGraph"));
    monGraph->setMinimumSize(480, 330);

    cmdEnregistrer = new QPushButton(this);
    cmdEnregistrer->setObjectName(QStringLiteral("cmdEnregistrer"));
    cmdReinitialize = new QPushButton(this);
    cmdReinitialize->setObjectName(QStringLiteral("cmdReinitialize"));
    cmdQuitter = new QPushButton(this);
    cmdQuitter->setObjectName(QStringLiteral("cmdQuitter"));
    for (QPushButton *b : {cmdEnregistrer, cmdReinitialize, cmdQuitter, cmdCroix})
        b->setAutoDefault(false);
    for (QPushButton *b : {cmdEnregistrer, cmdReinitialize, cmdQuitter})
        b->setMinimumSize(140, 32);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(cmdCroix, 0, Qt::AlignTop);
    auto *slotColumn = new QVBoxLayout;
    slotColumn->addLayout(rows);
    slotColumn->addStretch();
    auto *middle = new QHBoxLayout;
    middle->addLayout(slotColumn);
    middle->addSpacing(12);
    middle->addWidget(monGraph, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdEnregistrer);
    buttons->addWidget(cmdReinitialize);
    buttons->addStretch();
    buttons->addWidget(cmdQuitter);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(info);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);

    // A preference failure is only reported; the screen is still built and wired below.
    try {
        AppliquePreferences(m_session, this);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
    // Each slot is drawn once before its signal is connected, so the chart matches the combos as
    // they stand after AppliquePreferences.
    for (int k = 0; k < 9; ++k) {
        showInChart(k);
        connect(cmbGraph[k], &QComboBox::currentTextChanged, this, [this, k] { showInChart(k); });
    }

    connect(cmdEnregistrer, &QPushButton::clicked, this, &frmGraphique::enregistrer);
    connect(cmdReinitialize, &QPushButton::clicked, this, &frmGraphique::reinitialiser);
    connect(cmdQuitter, &QPushButton::clicked, this, &QWidget::close);
    ScreenKeys::install(this, cmdEnregistrer, cmdQuitter);
    connect(cmdCroix, &QPushButton::clicked, this, &QWidget::close);
}

// Returns the item index + 1 of the entry whose trimmed text equals the trimmed text shown. For
// example, with item 2 holding "Tête   " and the breeder typing "Tête", it returns 3. Empty text,
// or text matching no item, returns 0.
int frmGraphique::chosenCharacteristic(const QComboBox *combo)
{
    // The names keep their trailing blanks; a breeder typing a name leaves them out.
    const QString text = combo->currentText().trimmed();
    if (text.isEmpty())
        return 0;
    // The selected item is checked first, so when two items trim to the same text the selected one
    // wins over the first in the list.
    const int current = combo->currentIndex();
    if (current >= 0 && combo->itemText(current).trimmed() == text)
        return current + 1;
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).trimmed() == text)
            return i + 1;
    return 0;
}

void frmGraphique::showInChart(int slot)
{
    const int characteristic = chosenCharacteristic(cmbGraph[slot]);
    // An empty slot is labelled "(aucune)" with a zero bar, so it draws nothing.
    if (characteristic == 0) {
        monGraph->setLabel(slot, QStringLiteral("(aucune)"));
        monGraph->setBar(slot, 0);
    } else {
        // The label is the item's trimmed text, not what was typed; the bar height is this slot's
        // fixed example value.
        monGraph->setLabel(slot, cmbGraph[slot]->itemText(characteristic - 1).trimmed());
        monGraph->setBar(slot, kExample[slot]);
    }
}

// Nothing is written unless all nine slots pass: the first slot holding an unknown name stops the
// save and takes the focus.
void frmGraphique::enregistrer()
{
    ChartRecord record;
    for (int k = 0; k < 9; ++k) {
        const int chosen = chosenCharacteristic(cmbGraph[k]);
        // An empty slot is one; a name that is no characteristic is a mistake, not an empty slot.
        const QString typed = cmbGraph[k]->currentText().trimmed();
        if (chosen == 0 && !typed.isEmpty()) {
            m_session.prompter.information(
                QStringLiteral("« %1 » n'est pas une caractéristique : choisissez un nom dans la liste.").arg(typed));
            cmbGraph[k]->setFocus();
            return;
        }
        // Slots are numbered 1..9 in the record, with the characteristic number or 0 for an empty
        // slot.
        record.setSlot(k + 1, chosen);
    }
    // A failed write is reported, and the success message is then skipped.
    try {
        m_session.preferenceFiles().writeChart(record);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    m_session.prompter.information(QStringLiteral("Modifications OK "));
}

void frmGraphique::reinitialiser()
{
    for (int k = 0; k < 9; ++k) {
        // Index k is item number k + 1, so slot 1 gets characteristic 1 again, and so on.
        cmbGraph[k]->setCurrentIndex(k);
        cmbGraph[k]->setEditText(cmbGraph[k]->itemText(k)); // the shown text too, whatever was typed
    }
    // The texts now match list items, so the unknown-name check in enregistrer passes and the
    // reset is written at once.
    enregistrer();
}

bool frmGraphique::event(QEvent *event)
{
    // Activation of the child window: its frame becomes the active one.
    if (event->type() == QEvent::ParentChange) {
        // The parent becomes a QMdiSubWindow only once the screen is placed in one; other parent
        // changes connect nothing.
        if (auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget()))
            connect(frame, &QMdiSubWindow::windowStateChanged, this,
                    [this](Qt::WindowStates before, Qt::WindowStates now) {
                        // Comparing the old and new states keeps other changes, such as maximising
                        // or minimising, silent; only gaining activation plays the sound.
                        if (now.testFlag(Qt::WindowActive) && !before.testFlag(Qt::WindowActive))
                            m_session.sound.play(QStringLiteral("Pig1.wav"));
                    });
    }
    return QWidget::event(event);
}

void frmGraphique::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    // The timer restarts only when the close was accepted and a navigator exists.
    if (event->isAccepted() && m_session.navigator)
        m_session.navigator->restartPanelTimer();
}
