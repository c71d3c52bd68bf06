#include "common/ScreenKeys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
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
}

bool ScreenKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_screen || event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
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
