#include "breeding/frmChoixElevage.h"
#include "breeding/frmNouveau.h"
#include "common/frmAide.h"
#include "preferences/frmListe.h"
#include "reproduction/frmCalendrier.h"
#include "reproduction/frmConfirmCouple.h"
#include "reproduction/frmDetailAccouplement.h"
#include "reproduction/frmGestionEclosions.h"
#include "reproduction/frmSelectionCouple.h"
#include "shell/ScreenCatalog.h"
#include "support/BreedingFixture.h"
#include "support/TestHub.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QMdiArea>
#include <QRadioButton>
#include <QtTest>

namespace {
// Controls a user reaches with Tab: shown, enabled, taking tab focus, and not a part Qt
// builds inside a composite control (the edit of a spin or combo box gets focus for it).
QList<QWidget *> tabStops(QWidget *screen)
{
    QList<QWidget *> stops;
    const QList<QWidget *> widgets = screen->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        bool inner = false;
        for (QWidget *p = w->parentWidget(); p && p != screen; p = p->parentWidget())
            inner = inner || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p);
        if (!inner)
            stops << w;
    }
    return stops;
}

QString describe(const QWidget *w)
{
    return QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
}

QWidget *focused(QWidget *screen)
{
    QWidget *w = QApplication::focusWidget();
    // The edit inside a combo or spin box stands for its box.
    while (w && w->parentWidget() && w->parentWidget() != screen &&
           (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) || qobject_cast<QComboBox *>(w->parentWidget())))
        w = w->parentWidget();
    return w;
}

struct Walk
{
    QList<QWidget *> reached; // the screen's controls, in the order first reached
    bool cameBack = false;
    QStringList trail; // where focus went at each step
};

// Presses Tab (or Shift+Tab) from the screen's first stop until focus comes back to it.
Walk walk(QWidget *screen, QWidget *first, bool backwards, int limit)
{
    Walk result;
    result.reached << first;
    for (int step = 0; step < limit; ++step) {
        QWidget *from = QApplication::focusWidget();
        if (!from)
            break;
        QTest::keyClick(from, Qt::Key_Tab, backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QWidget *now = focused(screen);
        result.trail << (now ? describe(now) : QStringLiteral("nothing"));
        if (now == first) {
            result.cameBack = true;
            break;
        }
        if (now && screen->isAncestorOf(now) && !result.reached.contains(now))
            result.reached << now;
    }
    return result;
}

// Radio buttons of one exclusive group are one stop: Tab reaches the checked one, the arrows
// move within the group.
bool reachedOrGroupReached(QWidget *w, const QList<QWidget *> &reached)
{
    if (reached.contains(w))
        return true;
    auto *radio = qobject_cast<QRadioButton *>(w);
    if (!radio || !radio->autoExclusive())
        return false;
    for (QWidget *other : reached) {
        auto *sibling = qobject_cast<QRadioButton *>(other);
        if (sibling && sibling->autoExclusive() && sibling->parentWidget() == radio->parentWidget() &&
            sibling->group() == radio->group())
            return true;
    }
    return false;
}
} // namespace

class tst_Keyboard : public QObject
{
    Q_OBJECT

private slots:
    void catalogueScreensTabThroughEveryControl_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("backwards");
        QStringList names = screenCatalog().keys();
        names.sort();
        for (const QString &name : names) {
            if (name == QLatin1String("frmGestionEclosions")) // a modal dialog, not an MDI screen
                continue;
            QTest::newRow(qPrintable(name + QStringLiteral(" Tab"))) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(" Shift+Tab"))) << name << true;
        }
    }

    void catalogueScreensTabThroughEveryControl()
    {
        QFETCH(QString, name);
        QFETCH(bool, backwards);
        BreedingFixture f;
        TestHub hub(f.session());
        hub.mdiArea()->resize(1280, 1000);
        hub.mdiArea()->show();
        f.env.prompter.answers.enqueue(false); // frmModifFiche offers a first record
        QWidget *screen = hub.openScreen(name);
        QVERIFY(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));

        const QList<QWidget *> stops = tabStops(screen);
        QVERIFY2(!stops.isEmpty(), "no control takes the keyboard");
        QWidget *first = stops.constFirst();
        first->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focused(screen), first);

        const Walk tour = walk(screen, first, backwards, 4 * int(stops.size()) + 20);
        QVERIFY2(tour.cameBack,
                 qPrintable(QStringLiteral("focus never came back to %1, a trap; last steps: %2")
                                .arg(describe(first), tour.trail.mid(tour.trail.size() - 8).join(", "))));
        QStringList missed;
        for (QWidget *w : stops)
            if (!reachedOrGroupReached(w, tour.reached))
                missed << describe(w);
        QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("never reached: ") + missed.join(", ")));
    }

    void escapeClosesDialogs_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char *name : {"frmNouveau", "frmListe", "frmCalendrier", "frmConfirmCouple", "frmAide",
                                 "frmGestionEclosions", "frmSelectionCouple", "frmDetailAccouplement"})
            QTest::newRow(name) << name;
    }

    void escapeClosesDialogs()
    {
        QFETCH(QString, screen);
        BreedingFixture f;
        TestHub hub(f.session());
        QComboBox types, breeds;
        std::unique_ptr<QDialog> dialog;
        if (screen == QLatin1String("frmNouveau"))
            dialog = std::make_unique<frmNouveau>(&types, &breeds, f.env.prompter);
        else if (screen == QLatin1String("frmListe"))
            dialog = std::make_unique<frmListe>(f.session());
        else if (screen == QLatin1String("frmCalendrier"))
            dialog = std::make_unique<frmCalendrier>(f.session());
        else if (screen == QLatin1String("frmConfirmCouple"))
            dialog = std::make_unique<frmConfirmCouple>(f.session());
        else if (screen == QLatin1String("frmGestionEclosions"))
            dialog = std::make_unique<frmGestionEclosions>(f.session());
        else if (screen == QLatin1String("frmSelectionCouple"))
            dialog = std::make_unique<frmSelectionCouple>(f.session());
        else if (screen == QLatin1String("frmDetailAccouplement"))
            dialog = std::make_unique<frmDetailAccouplement>(f.session());
        else
            dialog = std::make_unique<frmAide>();
        dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog.get();
        QTest::keyClick(target, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    void escapeLeavesTheBreedingSelectionOpen()
    {
        // Leaving it would end the program: only "X" does that.
        BreedingFixture f;
        frmChoixElevage selection(f.session());
        QSignalSpy ending(&selection, &frmChoixElevage::endProgramRequested);
        selection.show();
        QVERIFY(QTest::qWaitForWindowActive(&selection));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &selection, Qt::Key_Escape);
        QVERIFY(selection.isVisible());
        QCOMPARE(ending.count(), 0);
    }
};

QTEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
