#pragma once

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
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

// What a screen reader finds on a screen: every visible control it can reach has a name, and
// every label says what it shows.

// A control the user reaches: buttons, boxes, lists and grids, and the labels clicked like
// buttons (help pictures, labels showing a pointing hand).
inline bool isInteractive(const QWidget *w)
{
    if (qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
        qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
        qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
        qobject_cast<const QTextEdit *>(w))
        return true;
    if (auto *label = qobject_cast<const QLabel *>(w))
        return label->inherits("HelpButton") ||
               (label->testAttribute(Qt::WA_SetCursor) && label->cursor().shape() == Qt::PointingHandCursor);
    return false;
}

// The parts Qt builds inside a composite control (a combo's edit box, a grid's headers and
// corner button, a box's clear button) are read as their owner; the toolbar's overflow arrow is
// Qt's own.
inline bool isInnerPart(const QWidget *w)
{
    if (w->objectName() == QLatin1String("qt_toolbar_ext_button") || qobject_cast<const QHeaderView *>(w))
        return true;
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QComboBox *>(p) ||
            qobject_cast<const QLineEdit *>(p) || qobject_cast<const QAbstractItemView *>(p))
            return true;
    return false;
}

inline QString accessibleText(QWidget *w, QAccessible::Text which)
{
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(w);
    return face ? face->text(which).trimmed() : QString();
}

// The visible controls of the screen a user reaches that have no accessible name, as
// "Class objectName". A control named only by the title of its frame counts when another
// control of that frame is too: neither can be told apart.
inline QStringList unnamedControls(QWidget *screen)
{
    QStringList missing;
    QHash<QWidget *, QStringList> namedByFrame;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(screen) || !isInteractive(w) || isInnerPart(w))
            continue;
        const QString description =
            QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
        const QString name = accessibleText(w, QAccessible::Name);
        auto *frame = qobject_cast<QGroupBox *>(w->parentWidget());
        if (name.isEmpty())
            missing << description;
        else if (frame && !qobject_cast<QAbstractButton *>(w) && w->accessibleName().isEmpty() &&
                 name == frame->title().remove(QLatin1Char('&')).trimmed())
            namedByFrame[frame] << description;
    }
    for (const QStringList &controls : std::as_const(namedByFrame))
        if (controls.size() > 1)
            for (const QString &control : controls)
                missing << control + QStringLiteral(" (only the frame's title)");
    return missing;
}

// The visible labels of the screen whose shown text a screen reader never says: it is
// neither the label's accessible name nor its accessible value (a value shown under a
// caption's name, as "lblBague « FR-1 » read as « N° Bague »").
inline QStringList muteLabels(QWidget *screen)
{
    const auto spoken = [](QString text) { return text.remove(QLatin1Char('&')).simplified(); };
    QStringList mute;
    for (QLabel *label : screen->findChildren<QLabel *>()) {
        const QString shown = spoken(label->text());
        if (shown.isEmpty() || !label->isVisibleTo(screen) || isInnerPart(label))
            continue;
        const QString name = spoken(accessibleText(label, QAccessible::Name));
        if (shown != name && shown != spoken(accessibleText(label, QAccessible::Value)))
            mute << QStringLiteral("%1 « %2 » read as « %3 »").arg(label->objectName(), shown, name);
    }
    return mute;
}

} // namespace ScreenDriver
