#include "ui/common/ScreenKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>

namespace {
bool pressable(const QAbstractButton *button)
{
    return button && button->isVisible() && button->isEnabled();
}
} // namespace

ScreenKeys *ScreenKeys::install(QWidget *screen, QAbstractButton *mainButton, QAbstractButton *closeButton)
{
    return new ScreenKeys(screen, mainButton, closeButton);
}

ScreenKeys::ScreenKeys(QWidget *screen, QAbstractButton *mainButton, QAbstractButton *closeButton)
    : QObject(screen), m_screen(screen), m_main(mainButton), m_close(closeButton)
{
    setObjectName(QStringLiteral("ScreenKeys"));
    // Keys reach the screen only when the control that has the focus left them.
    screen->installEventFilter(this);
    // An editable list of choices entered with Tab has its whole text selected, and its inline
    // completion would take Enter as "accept this completion" and keep it.
    for (QComboBox *combo : screen->findChildren<QComboBox *>())
        if (combo->lineEdit())
            combo->lineEdit()->installEventFilter(this);
}

bool ScreenKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (auto *line = qobject_cast<QLineEdit *>(watched)) {
        // Nothing is being completed when all of the text is selected: Enter goes on to the screen.
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && line->hasSelectedText() && line->selectedText() == line->text())
            line->deselect();
        return false;
    }
    if (watched != m_screen)
        return false;
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier)
        return false;
    QWidget *focus = QApplication::focusWidget();
    if (focus && !m_screen->isAncestorOf(focus) && focus != m_screen)
        return false;
    if (key->key() == Qt::Key_Escape) {
        if (!pressable(m_close))
            return false;
        m_close->click();
        return true;
    }
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    if (auto *button = qobject_cast<QPushButton *>(focus)) {
        if (!pressable(button))
            return false;
        button->click();
        return true;
    }
    if (qobject_cast<QAbstractItemView *>(focus) || qobject_cast<QPlainTextEdit *>(focus) ||
        qobject_cast<QTextEdit *>(focus) || !pressable(m_main))
        return false;
    m_main->click();
    return true;
}
