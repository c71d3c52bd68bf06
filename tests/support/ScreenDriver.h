#pragma once

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QWidget>

// Drives a screen as a user (and as assistive technology) does: controls are found by their
// objectName, never through the screen's members.
namespace ScreenDriver {

// The control of that name; the test stops at once when the screen has none.
template <class T = QWidget> T *child(const QWidget *screen, const QString &name)
{
    T *found = screen->findChild<T *>(name);
    if (!found)
        qFatal("%s has no control %s of the expected kind", qPrintable(screen->objectName()), qPrintable(name));
    return found;
}

// A click in the middle of a button or a clickable label.
inline void click(QWidget *control)
{
    QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
}
inline void click(const QWidget *screen, const QString &name)
{
    click(child(screen, name));
}

// Replaces the text of a box key by key, as typed; an empty text erases it.
inline void type(QLineEdit *box, const QString &text)
{
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Backspace);
    else
        QTest::keyClicks(box, text);
}
inline void type(const QWidget *screen, const QString &name, const QString &text)
{
    type(child<QLineEdit>(screen, name), text);
}

// Types text key by key, each key carrying its character, so that accented letters arrive as
// a keyboard sends them; the box is emptied first.
inline void typeText(QLineEdit *box, const QString &text)
{
    box->clear();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // An emoji arrives as one key carrying its two UTF-16 halves.
        const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, text.mid(i, length), Qt::NoModifier);
        i += length - 1;
    }
}

// Picks an entry of a combo with the keyboard, so that activated() comes as from a click.
// False when the combo has no such entry.
inline bool choose(QComboBox *combo, const QString &text)
{
    const int index = combo->findText(text);
    if (index < 0)
        return false;
    combo->setCurrentIndex(index - 1);
    QTest::keyClick(combo, Qt::Key_Down);
    return combo->currentText() == text;
}

// A double-click on a row of a grid, as a user makes it: a press first, so that the view knows
// which row the double-click is on.
inline void doubleClickRow(QTableView *grid, int row, int column = 0)
{
    const QPoint at = grid->visualRect(grid->model()->index(row, column)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
}

inline QString text(const QWidget *screen, const QString &name)
{
    QWidget *control = child(screen, name);
    if (auto *box = qobject_cast<QLineEdit *>(control))
        return box->text();
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        return button->text();
    return control->property("text").toString();
}

} // namespace ScreenDriver
