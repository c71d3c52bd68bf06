/*
 * Drives every screen from the keyboard: the child screens of the catalogue, opened in the MDI
 * hub, and the dialogs in kDialogs, each built by Opened on a fresh breeding fixture. tabStops and
 * focused both treat the edit inside a spin or combo box as its box, so the focus that walk
 * records can be matched against the list of stops. The tests check that Tab and Shift+Tab reach
 * every stop and come back, that Tab follows the reading order, and that no screen gives one Alt
 * letter to two controls. They also check which button Enter and Escape press, and the toolbar
 * shortcuts. Button presses are recorded by watchButtons, while ModalDecliner rejects any dialog a
 * press opens so that each key click returns.
 */
#include "support/BreedingFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"
#include "ui/breeding/frmChoixElevage.h"
#include "ui/breeding/frmNouveau.h"
#include "ui/common/frmAide.h"
#include "ui/preferences/frmListe.h"
#include "ui/reproduction/frmCalendrier.h"
#include "ui/reproduction/frmConfirmCouple.h"
#include "ui/reproduction/frmDetailAccouplement.h"
#include "ui/reproduction/frmGestionEclosions.h"
#include "ui/reproduction/frmSelectionCouple.h"
#include "ui/shell/ScreenCatalog.h"
#include "ui/shell/frmMain.h"

#include "support/TestMain.h"
#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QToolBar>

#include <QtTest>

namespace {
// Controls a user reaches with Tab: shown, enabled, taking tab focus, and not a part Qt
// builds inside a composite control (the edit of a spin or combo box gets focus for it).
QList<QWidget *> tabStops(QWidget *screen)
{
    // findChildren returns the widgets in child order, not tab order, so the first stop is the
    // first control created.
    QList<QWidget *> stops;
    const QList<QWidget *> widgets = screen->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // A widget with a focus proxy hands its focus on to the proxy, so only the proxy counts as
        // a stop.
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        bool inner = false;
        // Climbs the ancestors up to the screen; any spin or combo box among them marks w as built
        // inside it, as is the line edit of an editable combo box.
        for (QWidget *p = w->parentWidget(); p && p != screen; p = p->parentWidget())
            inner = inner || qobject_cast<QAbstractSpinBox *>(p) || qobject_cast<QComboBox *>(p);
        if (!inner)
            stops << w;
    }
    return stops;
}

QString describe(const QWidget *w)
{
    // Gives, for example, "QComboBox cmbGraph(0)" for failure messages and the trail.
    return QStringLiteral("%1 %2").arg(QLatin1String(w->metaObject()->className()), w->objectName());
}

QWidget *focused(QWidget *screen)
{
    // Returns nullptr when nothing has focus; otherwise it climbs while the parent is a spin or
    // combo box other than the screen itself, giving a widget that can be compared with the
    // entries of tabStops.
    QWidget *w = QApplication::focusWidget();
    // The edit inside a combo or spin box stands for its box.
    while (w && w->parentWidget() && w->parentWidget() != screen &&
           (qobject_cast<QAbstractSpinBox *>(w->parentWidget()) || qobject_cast<QComboBox *>(w->parentWidget())))
        w = w->parentWidget();
    return w;
}

struct Walk
{
    // Always starts with the stop the walk began from; each later widget appears once, and only if
    // it lies inside the screen.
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
        // The return to first is not appended, so reached holds no wrap-around step.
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
    // Two radio buttons count as one group when both are auto-exclusive and share a parent and a
    // button group; two buttons with no group at all also match.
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

// These are built directly by Opened instead of through the hub; frmGestionEclosions is also a
// catalogue key and is removed there so it appears once.
const QStringList kDialogs = {"frmChoixElevage",  "frmNouveau",         "frmListe",
                              "frmCalendrier",    "frmConfirmCouple",   "frmAide",
                              "frmGestionEclosions", "frmSelectionCouple", "frmDetailAccouplement"};

// Every screen: the catalogue's child screens (opened as the menu panel opens them) and the
// dialogs, each on a fresh breeding.
QStringList everyScreen()
{
    // The catalogue names are sorted and the dialogs are appended in the order of kDialogs, which
    // gives data rows a stable order.
    QStringList names = screenCatalog().keys();
    names.removeOne(QStringLiteral("frmGestionEclosions")); // a modal dialog: built as one below
    names.sort();
    return names + kDialogs;
}

// Member order matters: the fixture is built before the hub that takes its session, and the combo
// boxes outlive the dialog that is given pointers to them, since members are destroyed in reverse
// order.
struct Opened
{
    BreedingFixture f;
    TestHub hub{f.session()};
    QComboBox types, breeds;
    std::unique_ptr<QWidget> dialog;
    QWidget *screen = nullptr;

    explicit Opened(const QString &name)
    {
        if (!kDialogs.contains(name)) {
            // The MDI area is shown at a fixed size so that child screens are laid out and
            // visible; tabStops drops hidden widgets.
            hub.mdiArea()->resize(1280, 1000);
            hub.mdiArea()->show();
            // The answer is queued whatever the screen, before it opens.
            f.env.prompter.answers.enqueue(false); // frmModifFiche offers a first record
            screen = hub.openScreen(name);
            return;
        }
        if (name == QLatin1String("frmChoixElevage"))
            dialog = std::make_unique<frmChoixElevage>(f.session());
        else if (name == QLatin1String("frmNouveau")) {
            // frmNouveau takes the two combo boxes and the prompter; ask sets its caption and
            // prompt, here those of adding a breed.
            auto nouveau = std::make_unique<frmNouveau>(&types, &breeds, f.env.prompter);
            nouveau->ask(QStringLiteral("Ajout d'une race"),
                         QStringLiteral("Veuillez taper dans cette zone le nom d'une race  !"));
            dialog = std::move(nouveau);
        } else if (name == QLatin1String("frmListe"))
            dialog = std::make_unique<frmListe>(f.session(), NameList::varieties());
        else if (name == QLatin1String("frmCalendrier"))
            dialog = std::make_unique<frmCalendrier>(f.session());
        else if (name == QLatin1String("frmConfirmCouple"))
            dialog = std::make_unique<frmConfirmCouple>(f.session());
        else if (name == QLatin1String("frmGestionEclosions"))
            dialog = std::make_unique<frmGestionEclosions>(f.session());
        else if (name == QLatin1String("frmSelectionCouple"))
            dialog = std::make_unique<frmSelectionCouple>(f.session());
        else if (name == QLatin1String("frmDetailAccouplement"))
            dialog = std::make_unique<frmDetailAccouplement>(f.session());
        else
            dialog = std::make_unique<frmAide>();
        // show() instead of exec() keeps the dialog non-modal, so the test goes on running while
        // it is open.
        dialog->show();
        screen = dialog.get();
    }
};

// The first stop as the screen reads: the top row's leftmost control.
QWidget *topLeft(QWidget *screen, const QList<QWidget *> &stops)
{
    // Rows are compared with an 8-pixel margin. A stop is on a higher row only if its top is more
    // than 8 pixels above the best one; tops within 8 pixels count as one row, and then the
    // leftmost wins. For example, a stop at (200,100) loses to one at (50,105).
    QWidget *best = nullptr;
    QRect bestRect;
    for (QWidget *w : stops) {
        const QRect r(w->mapTo(screen, QPoint(0, 0)), w->size());
        if (!best || r.top() < bestRect.top() - 8 || (qAbs(r.top() - bestRect.top()) <= 8 && r.left() < bestRect.left())) {
            best = w;
            bestRect = r;
        }
    }
    return best;
}

// A step of the Tab chain that goes against the reading order: back up to an earlier row
// without moving on to a column further right, or back left within a row.
QString backwardStep(QWidget *screen, QWidget *from, QWidget *to)
{
    // Vertical extents that overlap by more than the tolerance make one row. With from at
    // (300,100) and to at (10,100), both 80x20, the rows match and b.right() 89 <= 308, so the
    // step goes left and is reported. Moving to (10,140) is a new row below and passes.
    constexpr int tolerance = 8;
    const QRect a(from->mapTo(screen, QPoint(0, 0)), from->size());
    const QRect b(to->mapTo(screen, QPoint(0, 0)), to->size());
    const bool sameRow = b.top() < a.bottom() - tolerance && a.top() < b.bottom() - tolerance;
    const bool up = !sameRow && b.bottom() < a.top() + tolerance;
    // Going up is allowed only when the target starts at or past the right edge of the source, as
    // when Tab moves to the top of the next column.
    const bool newColumn = b.left() >= a.right() - tolerance;
    const bool left = sameRow && b.right() <= a.left() + tolerance;
    if ((up && !newColumn) || left)
        return QStringLiteral("%1 (%2,%3) -> %4 (%5,%6)")
            .arg(from->objectName())
            .arg(a.left())
            .arg(a.top())
            .arg(to->objectName())
            .arg(b.left())
            .arg(b.top());
    return QString();
}

// The letter a caption gives to Alt, lower case; empty when it has none ("&&" is a plain &).
QString mnemonic(const QString &caption)
{
    // The loop stops one short of the end, so a trailing "&" is ignored, and "&&" is skipped as a
    // pair. For example, "A && &Quitter" gives "q". Only the first mnemonic counts.
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i;
            continue;
        }
        return caption.mid(i + 1, 1).toLower();
    }
    return QString();
}

// Where a user types: the first box (a line, a list of choices, a number) Tab reaches, else the
// first option; nullptr when the screen has neither.
QWidget *firstBox(QWidget *screen)
{
    // Two passes, so a line, combo or spin box anywhere beats a check box or radio button that
    // comes earlier in child order.
    const QList<QWidget *> stops = tabStops(screen);
    for (QWidget *w : stops)
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            return w;
    for (QWidget *w : stops)
        if (qobject_cast<QCheckBox *>(w) || qobject_cast<QRadioButton *>(w))
            return w;
    return nullptr;
}

// Records the name of every button of the screen that is pressed.
QStringList *watchButtons(QWidget *screen)
{
    // The caller owns the list. Each click appends the button's name, so a repeated press appears
    // twice in the comma-joined result.
    auto *pressed = new QStringList;
    for (QAbstractButton *button : screen->findChildren<QAbstractButton *>())
        QObject::connect(button, &QAbstractButton::clicked, screen,
                         [pressed, name = button->objectName()] { *pressed << name; });
    return pressed;
}

// Declines every dialog a pressed button opens, so that the test goes on.
struct ModalDecliner
{
    // Every 20 ms the timer rejects the active modal dialog. It fires inside the nested loop of a
    // dialog's exec(), so a key click whose button opens one still returns. It runs only while an
    // event loop turns and stops with the decliner.
    QTimer timer;
    ModalDecliner()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        timer.start(20);
    }
};

// A non-editable combo box, or any other widget, takes the key itself.
QWidget *keyTarget(QWidget *w)
{
    // A key typed in an editable list of choices goes to its line.
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
        return combo->lineEdit();
    return w;
}
} // namespace

class tst_Keyboard : public QObject
{
    Q_OBJECT

private slots:
    // Two rows per screen, tagged "<screen> Tab" and "<screen> Shift+Tab".
    void everyScreenTabsThroughEveryControl_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("backwards");
        for (const QString &name : everyScreen()) {
            QTest::newRow(qPrintable(name + QStringLiteral(" Tab"))) << name << false;
            QTest::newRow(qPrintable(name + QStringLiteral(" Shift+Tab"))) << name << true;
        }
    }

    void everyScreenTabsThroughEveryControl()
    {
        QFETCH(QString, name);
        QFETCH(bool, backwards);
        Opened opened(name);
        QWidget *screen = opened.screen;
        QVERIFY(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));

        const QList<QWidget *> stops = tabStops(screen);
        QVERIFY2(!stops.isEmpty(), "no control takes the keyboard");
        QWidget *first = stops.constFirst();
        // Focus is set with the reason Tab would give, and QTRY_COMPARE lets the event loop
        // deliver it before the walk starts.
        first->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focused(screen), first);

        // A screen with 10 stops allows 60 presses; a walk that has not come back by then is
        // reported as a trap, with its last eight steps.
        const Walk tour = walk(screen, first, backwards, 4 * int(stops.size()) + 20);
        QVERIFY2(tour.cameBack,
                 qPrintable(QStringLiteral("focus never came back to %1, a trap; last steps: %2")
                                .arg(describe(first), tour.trail.mid(tour.trail.size() - 8).join(", "))));
        QStringList missed;
        // Each stop must have been reached, except a radio button whose group was reached through
        // another member.
        for (QWidget *w : stops)
            if (!reachedOrGroupReached(w, tour.reached))
                missed << describe(w);
        QVERIFY2(missed.isEmpty(), qPrintable(QStringLiteral("never reached: ") + missed.join(", ")));
    }

    void tabFollowsTheReadingOrder_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : everyScreen())
            QTest::newRow(qPrintable(name)) << name;
    }

    void tabFollowsTheReadingOrder()
    {
        QFETCH(QString, name);
        Opened opened(name);
        QWidget *screen = opened.screen;
        QVERIFY(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));
        const QList<QWidget *> stops = tabStops(screen);
        QVERIFY2(!stops.isEmpty(), "no control takes the keyboard");
        // Unlike the Tab test, this one starts at the top-left stop, so the chain is judged from
        // where a reader starts.
        QWidget *first = topLeft(screen, stops);
        first->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(focused(screen), first);

        const Walk tour = walk(screen, first, false, 4 * int(stops.size()) + 20);
        QVERIFY(tour.cameBack);
        QStringList backwards;
        // Compares each pair of consecutive stops in the order they were first reached; the wrap
        // from the last stop back to the first is not among them.
        for (qsizetype i = 1; i < tour.reached.size(); ++i) {
            const QString step = backwardStep(screen, tour.reached[i - 1], tour.reached[i]);
            if (!step.isEmpty())
                backwards << step;
        }
        QVERIFY2(backwards.isEmpty(), qPrintable(QStringLiteral("out of reading order: ") + backwards.join(", ")));
    }

    void mnemonicsAreUniqueOnEachScreen_data()
    {
        tabFollowsTheReadingOrder_data();
    }

    void mnemonicsAreUniqueOnEachScreen()
    {
        QFETCH(QString, name);
        Opened opened(name);
        QVERIFY(opened.screen);
        // The first caption to claim a letter owns it; each later caption with the same letter
        // adds a clash "owner / caption".
        QHash<QString, QString> owners; // letter -> caption
        QStringList clashes;
        const auto take = [&](const QString &caption) {
            const QString letter = mnemonic(caption);
            if (letter.isEmpty())
                return;
            if (owners.contains(letter))
                clashes << QStringLiteral("%1 / %2").arg(owners[letter], caption);
            else
                owners.insert(letter, caption);
        };
        for (QAbstractButton *button : opened.screen->findChildren<QAbstractButton *>())
            if (button->isVisibleTo(opened.screen))
                take(button->text());
        // A label counts only when it has a buddy, since only then does its Alt letter move focus.
        for (QLabel *label : opened.screen->findChildren<QLabel *>())
            if (label->buddy() && label->isVisibleTo(opened.screen))
                take(label->text());
        QVERIFY2(clashes.isEmpty(), qPrintable(QStringLiteral("one letter for two controls: ") + clashes.join(", ")));
    }

    void enterPressesTheMainButton_data()
    {
        QTest::addColumn<QString>("name");
        // Holds the comma-joined names of the buttons clicked, with indexed names such as
        // "monMenu(0)".
        QTest::addColumn<QString>("main"); // empty: Enter in a box presses nothing
        const QList<std::pair<const char *, const char *>> rows = {
            {"GestionSoins", ""},
            {"frmCahierElevage", ""},
            {"frmComplementaire", "monMenu(0)"},
            {"frmEclosion", "monMenu(0)"},
            {"frmGestionPoint", "monMenu(0)"},
            {"frmGraphique", "cmdEnregistrer"},
            {"frmHitParade", "monMenu(0)"},
            {"frmModifFiche", ""},
            {"frmNouveauCouple", "monMenu(4)"},
            {"frmNouvelleEclosion", "monMenu(0)"},
            {"frmNouvelleFiche", "monMenu(1)"},
            {"frmNouvellePonte", "monMenu(1)"},
            {"frmResultatExpo", "monMenu(1)"},
            {"frmSoinAjout", "monMenu(1)"},
            {"frmSoinIndividuel", ""}, // its boxes are checked one by one before starting
            {"frmSoinsCollectif", "monMenu(0)"},
            {"frmStatParCouple", ""},
            {"frmTablePreferences", "monMenu(0)"},
            {"frmChoixElevage", "cmdEntrer"},
            {"frmNouveau", ""}, // Enter in its box validates without going through the button
            {"frmListe", "monMenu(0)"},
            {"frmCalendrier", "cmdValider"},
            {"frmConfirmCouple", "cmdValider"},
            {"frmSelectionCouple", "cmdRechercher"},
            {"frmDetailAccouplement", ""},
        };
        for (const auto &[name, main] : rows)
            QTest::newRow(name) << name << main;
    }

    void enterPressesTheMainButton()
    {
        QFETCH(QString, name);
        QFETCH(QString, main);
        Opened opened(name);
        QPointer<QWidget> screen = opened.screen;
        QVERIFY(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));
        // Enter is typed in the first box; screens with none are skipped.
        QWidget *box = firstBox(screen);
        if (!box)
            QSKIP("no box to type in on this screen");
        box->setFocus(Qt::TabFocusReason);
        // An editable combo box gives its focus to its inner line edit, hence the ancestor check.
        QTRY_VERIFY(box->hasFocus() || box->isAncestorOf(QApplication::focusWidget()));
        std::unique_ptr<QStringList> pressed(watchButtons(screen));
        // Built before the key, so any dialog the main button opens is rejected and keyClick
        // returns.
        ModalDecliner decliner;
        QTest::keyClick(keyTarget(box), Qt::Key_Return);
        // Exactly that button, pressed once, and nothing else.
        QCOMPARE(pressed->join(','), main);
    }

    // Tab selects the whole text of an editable list of choices; its inline completion must not
    // take Enter for itself then.
    void enterInAFilledListOfChoicesReachedByTab()
    {
        Opened opened(QStringLiteral("frmGraphique"));
        QVERIFY(QTest::qWaitForWindowActive(opened.screen->window()));
        auto *combo = ScreenDriver::child<QComboBox>(opened.screen, "cmbGraph(0)");
        combo->setEditText(QStringLiteral("Type-Forme"));
        combo->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(combo->lineEdit()->hasFocus());
        // Checks the case the test is about, the whole text selected after Tab, before Enter is
        // pressed.
        QCOMPARE(combo->lineEdit()->selectedText(), QStringLiteral("Type-Forme"));
        std::unique_ptr<QStringList> pressed(watchButtons(opened.screen));
        ModalDecliner decliner;
        QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        QCOMPARE(pressed->join(','), QStringLiteral("cmdEnregistrer"));
    }

    // A text of several lines takes Enter as a new line, not as the main button.
    void enterInATextOfSeveralLinesStartsALine_data()
    {
        QTest::addColumn<QString>("name");
        for (const char *name : {"frmSoinAjout", "frmNouvelleFiche", "frmModifFiche"})
            QTest::newRow(name) << name;
    }

    void enterInATextOfSeveralLinesStartsALine()
    {
        QFETCH(QString, name);
        Opened opened(name);
        QVERIFY(QTest::qWaitForWindowActive(opened.screen->window()));
        QPlainTextEdit *text = nullptr;
        // The last visible, enabled, editable text in child order is used.
        for (QPlainTextEdit *candidate : opened.screen->findChildren<QPlainTextEdit *>())
            if (candidate->isVisible() && candidate->isEnabled() && !candidate->isReadOnly())
                text = candidate;
        QVERIFY2(text, "no text of several lines");
        text->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(text->hasFocus());
        std::unique_ptr<QStringList> pressed(watchButtons(opened.screen));
        QTest::keyClicks(text, QStringLiteral("a"));
        QTest::keyClick(text, Qt::Key_Return);
        QTest::keyClicks(text, QStringLiteral("b"));
        // Checks only the end, since the text may already hold content; "a", Return, "b" must give
        // a line break.
        QVERIFY(text->toPlainText().endsWith(QStringLiteral("a\nb")));
        QCOMPARE(pressed->join(','), QString());
    }

    void escapeClosesChildScreensThroughTheirButton_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("closer");
        // The button that Escape must press on each child screen.
        const QList<std::pair<const char *, const char *>> rows = {
            {"GestionSoins", "cmdQuitter"},       {"frmCahierElevage", "CmdFermer"},
            {"frmComplementaire", "monMenu(3)"},  {"frmEclosion", "monMenu(1)"},
            {"frmGestionPoint", "monMenu(3)"},    {"frmGraphique", "cmdQuitter"},
            {"frmHitParade", "monMenu(3)"},       {"frmModifFiche", "monMenu(6)"},
            {"frmNouveauCouple", "monMenu(3)"},   {"frmNouvelleEclosion", "monMenu(1)"},
            {"frmNouvelleFiche", "monMenu(3)"},   {"frmNouvellePonte", "monMenu(3)"},
            {"frmResultatExpo", "monMenu(3)"},    {"frmSoinAjout", "monMenu(2)"},
            {"frmSoinIndividuel", "monMenu(3)"},  {"frmSoinsCollectif", "monMenu(3)"},
            {"frmStatParCouple", "cmdQuitter"},   {"frmTablePreferences", "monMenu(3)"},
        };
        for (const auto &[name, closer] : rows)
            QTest::newRow(name) << name << closer;
    }

    void escapeClosesChildScreensThroughTheirButton()
    {
        QFETCH(QString, name);
        QFETCH(QString, closer);
        Opened opened(name);
        QPointer<QWidget> screen = opened.screen;
        QVERIFY(screen);
        QVERIFY(QTest::qWaitForWindowActive(screen->window()));
        const QList<QWidget *> stops = tabStops(screen);
        // Starts in the first box, or at the first stop when the screen has no box.
        QWidget *start = firstBox(screen) ? firstBox(screen) : stops.constFirst();
        start->setFocus(Qt::TabFocusReason);
        std::unique_ptr<QStringList> pressed(watchButtons(screen));
        ModalDecliner decliner;
        QTest::keyClick(keyTarget(start), Qt::Key_Escape);
        QCOMPARE(pressed->join(','), closer);
        // The QPointer also covers a screen deleted on closing, not just hidden.
        QTRY_VERIFY(!screen || !screen->isVisible());
        // No subwindow may be left, so the screen's MDI frame must close too.
        QTRY_VERIFY(opened.hub.mdiArea()->subWindowList().isEmpty());
    }

    // The toolbar takes no focus: Ctrl+1 to Ctrl+8 press its buttons, left to right.
    void toolbarButtonsHaveKeys()
    {
        TestEnvironment env;
        env.prompter.answers.enqueue(false); // the record screen offers a first record
        frmMain main(env.prompter, env.clock, env.settings);
        main.numeroEntrer = 1;
        main.show();
        QVERIFY(QTest::qWaitForWindowActive(&main));
        auto *toolbar = main.findChild<QToolBar *>(QStringLiteral("Toolbar1"));
        QVERIFY(toolbar);
        QStringList buttons;
        for (QAction *action : toolbar->actions())
            if (!action->isSeparator())
                buttons << action->objectName();
        // The eight actions in this order map Ctrl+1 to Ctrl+8 by index.
        QCOMPARE(buttons, QStringList({"Ajout", "Modif", "Soins", "Cases", "Stats", "Impressions", "Preference",
                                       "Genealogique"}));
        ModalDecliner decliner; // "Prophylaxie" opens the care menu
        for (int n = 0; n < buttons.size(); ++n) {
            // A previous shortcut may have opened a window that took activation, so the main
            // window is made active again before each key.
            main.activateWindow(); // back from the dialog a button opened
            QVERIFY(QTest::qWaitForWindowActive(&main));
            auto *action = main.findChild<QAction *>(buttons[n]);
            QSignalSpy pressed(action, &QAction::triggered);
            // Digit key codes are consecutive: n = 0 sends Ctrl+1 for "Ajout" and n = 7 sends
            // Ctrl+8 for "Genealogique".
            QTest::keyClick(&main, Qt::Key(Qt::Key_1 + n), Qt::ControlModifier);
            QVERIFY2(pressed.count() == 1, qPrintable(buttons[n]));
            // Each tooltip must begin with the action's text followed by " (".
            QVERIFY(action->toolTip().startsWith(action->text() + QStringLiteral(" (")));
        }
    }

    void escapeClosesDialogs_data()
    {
        QTest::addColumn<QString>("screen");
        // frmChoixElevage is left out; Escape must keep it open, as tested below.
        for (const char *name : {"frmNouveau", "frmListe", "frmCalendrier", "frmConfirmCouple", "frmAide",
                                 "frmGestionEclosions", "frmSelectionCouple", "frmDetailAccouplement"})
            QTest::newRow(name) << name;
    }

    void escapeClosesDialogs()
    {
        QFETCH(QString, screen);
        Opened opened(screen);
        auto *dialog = qobject_cast<QDialog *>(opened.screen);
        QVERIFY(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // The key goes to the focused widget, or to the dialog when nothing has focus.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : dialog;
        QTest::keyClick(target, Qt::Key_Escape);
        QTRY_VERIFY(!dialog->isVisible());
        // The dialog must have been rejected, not accepted.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    void escapeLeavesTheBreedingSelectionOpen()
    {
        // Leaving it would end the program: only "X" does that.
        BreedingFixture f;
        frmChoixElevage selection(f.session());
        // Escape must neither hide the selection nor emit endProgramRequested.
        QSignalSpy ending(&selection, &frmChoixElevage::endProgramRequested);
        selection.show();
        QVERIFY(QTest::qWaitForWindowActive(&selection));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &selection, Qt::Key_Escape);
        // Checked right after the key, without waiting on the event loop.
        QVERIFY(selection.isVisible());
        QCOMPARE(ending.count(), 0);
    }
};

NIDAREL_TEST_MAIN(tst_Keyboard)
#include "tst_keyboard.moc"
