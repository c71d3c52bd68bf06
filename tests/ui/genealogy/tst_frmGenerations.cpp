/*
 * Drives the descendants screen against a small breeding database that init builds fresh for each
 * test and cleanup drops. Tests search a ring through chercher or the search box. They read the
 * matings and products grids cell by cell through column, and click a mating through clickRow to
 * fill the partner labels and the products. One test opens the screen as a modal dialog through
 * the navigator. It keeps the print callback that the preview hook receives and runs it on a
 * recording printer to check the printed lines.
 */
#include "ui/genealogy/frmGenerations.h"

#include "support/BreedingFixture.h"
#include "support/ModalDriver.h"
#include "support/RecordingPrinter.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"

#include "support/TestMain.h"
#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>

#include <QtTest>

using namespace ScreenDriver;

// Every control a user can reach carries a name a screen reader can say.
inline QStringList unnamedControls(const QWidget *screen)
{
    // Collects the object names of controls that take focus, are visible within the screen, and
    // have neither an accessible name nor a non-empty text property; an empty list means every
    // reachable control can be announced.
    QStringList unnamed;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        // Scroll bars, widgets that take no focus and widgets hidden within the screen are left
        // out, since a user cannot land on them.
        if (w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(const_cast<QWidget *>(screen)) ||
            w->inherits("QScrollBar"))
            continue;
        // Widgets placed on a scroll area's viewport, such as a grid's contents, are skipped
        // because they belong to the view that holds them.
        if (w->parentWidget() && w->parentWidget()->objectName() == QLatin1String("qt_scrollarea_viewport"))
            continue;
        // A widget with no text property yields an invalid value, which converts to an empty
        // string, so such a widget must carry an accessible name.
        if (w->accessibleName().isEmpty() && w->property("text").toString().isEmpty())
            unnamed << w->objectName();
    }
    return unnamed;
}

// The descendants screen: the matings of a male and of a female, the partners and products
// of the mating clicked, the message for a record never mated, and the printed descendants.
class tst_frmGenerations : public QObject
{
    Q_OBJECT

    std::unique_ptr<BreedingFixture> m_f;

    // Reads column c of the named grid as display text, one entry per model row, so a comparison
    // checks the row count and order as well as the values.
    static QStringList column(const QWidget *screen, const QString &grid, int c)
    {
        const QAbstractItemModel *model = child<QTableView>(screen, grid)->model();
        QStringList result;
        for (int r = 0; r < model->rowCount(); ++r)
            result << model->index(r, c).data().toString();
        return result;
    }
    static void clickRow(const QWidget *screen, int row)
    {
        auto *view = child<QTableView>(screen, QStringLiteral("MflxAccouplementCouples"));
        // Column 3 (the female ring) is clicked because columns 0 and 1 are hidden and give no
        // cell to click; the click goes to the viewport, which receives the mouse events for the
        // cells.
        const QRect cell = view->visualRect(view->model()->index(row, 3));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }

private slots:
    void init()
    {
        // M'1 mated with F1 in 2023 (two products) and with F2 in 2024 (none); F2 also with M2.
        m_f = std::make_unique<BreedingFixture>();
        BreedingFixture &f = *m_f;
        // record takes the ring, the year of birth and the sex, and returns the id that couples
        // and products are linked by.
        const qint64 m1 = f.record(QStringLiteral("M'1"), 2020, QStringLiteral("Male"));
        const qint64 m2 = f.record(QStringLiteral("M2"), 2020, QStringLiteral("Male"));
        const qint64 f1 = f.record(QStringLiteral("F1"), 2019, QStringLiteral("Femelle"));
        const qint64 f2 = f.record(QStringLiteral("F2"), 2021, QStringLiteral("Femelle"));
        // Only F1 gets a variety, a strain and a day and month of birth, so the female labels show
        // values while M'1's labels stay empty.
        f.value(QStringLiteral("UPDATE Identites SET variete = 'Bleu', souche = 'Dubois', jourNaissance = 4, "
                               "moisNaissance = 5 WHERE refFiche = ?"),
                {f1});
        const qint64 a = f.aviary(QStringLiteral("Volière du fond"));
        const qint64 c1 = f.couple(m1, f1);
        const qint64 c2 = f.couple(m1, f2);
        // The last three values are the box, the day and the month: the printout shows this mating
        // as 12/3/2023 in case 4, and the next one as 1/2/2024 in case 2.
        const qint64 mating = f.mating(c1, 2023, a, 4, 12, 3);
        f.mating(c2, 2024, a, 2, 1, 2);
        // A second male for F2, so that searching F2 lists two males.
        f.mating(f.couple(m2, f2), 2024, a, 5, 3, 2);
        // Both products hang on the 2023 mating of c1; the 2024 matings have none.
        f.product(f.record(QStringLiteral("P-1"), 2023, QStringLiteral("Male")), c1, mating);
        f.product(f.record(QStringLiteral("P-2"), 2023, QStringLiteral("Femelle")), c1, mating);
    }
    // Dropping the fixture after each test means the next init starts again from a fresh database.
    void cleanup() { m_f.reset(); }

    void matingsPartnersAndProducts()
    {
        frmGenerations screen(m_f->session());
        screen.chercher(QStringLiteral("M'1"));
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // Column 3 holds the female ring, with one row per mating of M'1 and F1 first.
        QCOMPARE(column(&screen, QStringLiteral("MflxAccouplementCouples"), 3), (QStringList{"F1", "F2"}));
        QCOMPARE(column(&screen, QStringLiteral("MflxAccouplementCouples"), 7),
                 (QStringList{"Volière du fond", "Volière du fond"}));
        auto *grid = child<QTableView>(&screen, QStringLiteral("MflxAccouplementCouples"));
        // The hidden columns, the header of column 6 and its 80-pixel width are part of the
        // screen's layout.
        QVERIFY(grid->isColumnHidden(0) && grid->isColumnHidden(1));
        QCOMPARE(grid->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Annee"));
        QCOMPARE(grid->columnWidth(6), 80);
        QCOMPARE(text(&screen, QStringLiteral("lblBague(0)")), QStringLiteral("N° Bague"));

        clickRow(&screen, 0);
        QCOMPARE(text(&screen, QStringLiteral("lblBagueFemelle")), QStringLiteral("F1"));
        QCOMPARE(text(&screen, QStringLiteral("lblVarieteFemelle")), QStringLiteral("Bleu"));
        QCOMPARE(text(&screen, QStringLiteral("lblJourNaissanceFemelle")), QStringLiteral("4"));
        QCOMPARE(text(&screen, QStringLiteral("lblSoucheFemelle")), QStringLiteral("Dubois"));
        QCOMPARE(text(&screen, QStringLiteral("lblBagueMale")), QStringLiteral("M'1"));
        // M'1 was never given a variety, so the male label is empty rather than showing a value
        // left over from another record.
        QCOMPARE(text(&screen, QStringLiteral("lblVarieteMale")), QString());
        // In the products grid, column 1 holds the ring and column 2 the sex, in the order the
        // products were entered.
        QCOMPARE(column(&screen, QStringLiteral("MflxDetailProduits"), 1), (QStringList{"P-1", "P-2"}));
        QCOMPARE(column(&screen, QStringLiteral("MflxDetailProduits"), 2), (QStringList{"Male", "Femelle"}));

        // A mating without products empties the grid.
        clickRow(&screen, 1);
        QCOMPARE(text(&screen, QStringLiteral("lblBagueFemelle")), QStringLiteral("F2"));
        QCOMPARE(text(&screen, QStringLiteral("lblAnneeNaissanceFemelle")), QStringLiteral("2021"));
        QCOMPARE(column(&screen, QStringLiteral("MflxDetailProduits"), 1), QStringList());

        // The female is found through the female column; a new search empties the products.
        type(&screen, QStringLiteral("txtChercher"), QStringLiteral("f2"));
        click(&screen, QStringLiteral("cmdRechercher"));
        // The lowercase f2 still finds F2, and a search for a female fills column 2 with her
        // males.
        QCOMPARE(column(&screen, QStringLiteral("MflxAccouplementCouples"), 2), (QStringList{"M'1", "M2"}));
        QCOMPARE(column(&screen, QStringLiteral("MflxDetailProduits"), 1), QStringList());
        // No message was raised at any point in the session.
        QVERIFY(m_f->env.prompter.shown.isEmpty());
        QCOMPARE(unnamedControls(&screen), QStringList());
    }

    void notMated_data()
    {
        QTest::addColumn<QString>("ring");
        // The rows cover a record that exists but was never mated, an unknown ring, a ring with
        // quotes (which must match as plain text), a character outside the basic plane and a very
        // long ring; each must end with the same single message.
        QTest::newRow("a product") << QStringLiteral("P-1");
        QTest::newRow("no record") << QStringLiteral("ZZ");
        QTest::newRow("quote") << QStringLiteral("M'1' OR '1'='1");
        QTest::newRow("emoji") << QStringLiteral("🐣");
        QTest::newRow("10,000 characters") << QString(10000, QLatin1Char('M'));
    }
    void notMated()
    {
        QFETCH(QString, ring);
        frmGenerations screen(m_f->session());
        // A first search fills the grid, so the checks below show that a failed search also
        // empties it.
        screen.chercher(QStringLiteral("M'1"));
        screen.chercher(ring);
        // Exactly one message, with its surrounding spaces, comes from the failed search.
        QCOMPARE(m_f->env.prompter.texts(), QStringList{" Cette fiche n'a pas été accouplée "});
        QCOMPARE(column(&screen, QStringLiteral("MflxAccouplementCouples"), 2), QStringList());
        // An empty box searches nothing and says nothing.
        screen.chercher(QString());
        // The count stays at one because an empty search raises nothing.
        QCOMPARE(m_f->env.prompter.shown.size(), 1);
    }

    void opensModallyFromTheNavigatorAndPrints()
    {
        TestHub hub(m_f->session());
        std::function<void(QPrinter *)> paint;
        // Keeps the paint function instead of running it, so the printout can be checked after the
        // dialog has closed.
        m_f->env.prompter.onPreview = [&](const QString &title, const std::function<void(QPrinter *)> &p) {
            QCOMPARE(title, QStringLiteral("Descendance M'1"));
            paint = p;
        };
        bool modal = false;
        // Both hooks are set before the call because they fire during it: this one checks that the
        // dialog is this screen with M'1 already searched, then prints and quits.
        whenModal([&](QWidget *w) {
            modal = w->objectName() == QLatin1String("frmGenerations");
            QCOMPARE(column(w, QStringLiteral("MflxAccouplementCouples"), 3), (QStringList{"F1", "F2"}));
            click(w, QStringLiteral("cmdImprimmer"));
            click(w, QStringLiteral("cmdQuitter"));
        });
        // The qualified call runs ShellNavigator's implementation even if TestHub overrides it.
        hub.ShellNavigator::openDescendants(QStringLiteral("M'1"));
        QVERIFY(modal);
        QVERIFY(paint);
        RecordingPrinter printer;
        paint(&printer);
        const QStringList texts = printer.texts();
        QVERIFY(texts.contains(QStringLiteral("DESCENDANCE DE M'1")));
        QVERIFY(texts.contains(QStringLiteral("Cauchois")));
        // P-2 comes after the heading of the mating that produced it, so products print below
        // their mating.
        QVERIFY(texts.indexOf(QStringLiteral("P-2")) >
                texts.indexOf(QStringLiteral("12/3/2023  Volière du fond  case 4  :  M'1  x  F1")));
        QVERIFY(texts.contains(QStringLiteral("1/2/2024  Volière du fond  case 2  :  M'1  x  F2")));
        // The whole descendance fits on a single page.
        QVERIFY(texts.contains(QStringLiteral("Page : 1 / 1")));
    }
};

NIDAREL_TEST_MAIN(tst_frmGenerations)
#include "tst_frmGenerations.moc"
