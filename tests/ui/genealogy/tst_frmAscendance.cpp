/*
 * Drives the pedigree screen frmAscendance inside a TestHub's MDI area, over a BreedingFixture
 * seeded with four generations above C'1, one more above A8, and a record E1 with two parent
 * links. The tree's 15 ring positions are numbered as a binary heap: 0 is the subject and the
 * parents of position k sit at 2k+1 and 2k+2. So 7 to 14 are great-grandparents, and hand j
 * belongs to position j+7. init and cleanup run around every case, so each starts from a fresh
 * database and a freshly opened screen. The helpers read labels and the history list by object
 * name.
 */
#include "core/common/Sql.h"
#include "ui/genealogy/frmAscendance.h"

#include "support/BreedingFixture.h"
#include "support/PdfReading.h"
#include "support/RecordingPrinter.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"

#include "support/TestMain.h"
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <QtTest>

using namespace ScreenDriver;

// The pedigree screen driven as a user does: searching, walking up through an ancestor, the
// hand and the history, the messages of a missing record, and printing in print colours.
class tst_frmAscendance : public QObject
{
    Q_OBJECT

    std::unique_ptr<BreedingFixture> m_f;
    // Reset before m_f in cleanup, so the screen goes before the fixture whose session it was
    // built on.
    std::unique_ptr<TestHub> m_hub;
    // Owned by the hub's MDI area, not by the test; set to null once a case closes the screen.
    frmAscendance *m_screen = nullptr;
    // Every mating created by parents is placed in this one aviary.
    qint64 m_aviary = 0;

    void parents(qint64 child, qint64 male, qint64 female)
    {
        // Each call creates a new couple and mating, so two calls for one child give it two parent
        // links, as E1 gets.
        const qint64 couple = m_f->couple(male, female);
        m_f->product(child, couple, m_f->mating(couple, 2023, m_aviary, 1));
    }

    // Reads ring position k, 0 to 14; an empty position shows _.
    QString ring(int k) const { return text(m_screen, QStringLiteral("LblBague(%1)").arg(k)); }
    QStringList rings() const
    {
        QStringList result;
        for (int k = 0; k < 15; ++k)
            result << ring(k);
        return result;
    }
    QStringList history() const
    {
        QStringList result;
        auto *list = child<QListWidget>(m_screen, QStringLiteral("lstHistorique"));
        for (int i = 0; i < list->count(); ++i)
            result << list->item(i)->text();
        return result;
    }
    // Hands are numbered 0 to 7, one per great-grandparent position 7 to 14.
    bool handShown(int j) const
    {
        return !child<QToolButton>(m_screen, QStringLiteral("ImageSuite(%1)").arg(j))->isHidden();
    }

private slots:
    void init()
    {
        // Four generations above C'1, and one more above A8.
        m_f = std::make_unique<BreedingFixture>();
        m_aviary = m_f->aviary(QStringLiteral("A"));
        QHash<QString, qint64> r;
        for (const char *name :
             {"C'1", "P1", "M1", "GP1", "GM1", "GP2", "GM2", "A7", "A8", "A9", "A10", "A13", "A14", "X1", "X2", "E1"})
            r[QLatin1String(name)] = m_f->record(QLatin1String(name), 2021);
        parents(r["C'1"], r["P1"], r["M1"]);
        parents(r["P1"], r["GP1"], r["GM1"]);
        parents(r["M1"], r["GP2"], r["GM2"]);
        parents(r["GP1"], r["A7"], r["A8"]);
        parents(r["GM1"], r["A9"], r["A10"]);
        parents(r["GM2"], r["A13"], r["A14"]);
        parents(r["A8"], r["X1"], r["X2"]);
        parents(r["E1"], r["X1"], r["X2"]);
        // The second couple has the sexes swapped, and this record is the one the messages test
        // searches for.
        parents(r["E1"], r["X2"], r["X1"]); // two parent links
        // P1 loses its variety and gets a strain, so its labels show the fallback Indefini and the
        // strain, where the subject shows _.
        Sql::run(m_f->db(), QStringLiteral("UPDATE Identites SET variete = NULL, souche = 'Dubois' WHERE refFiche = ?"),
                 {r["P1"]});
        m_hub = std::make_unique<TestHub>(m_f->session());
        // Opening with an empty ring leaves the tree blank. The qualified call runs
        // ShellNavigator's own version, bypassing any override in TestHub.
        m_hub->ShellNavigator::openAncestry(QString());
        m_screen = m_hub->find<frmAscendance>();
        QVERIFY(m_screen);
        // A fixed size so geometry checks, such as the hand's position, see the same layout on
        // each run.
        m_hub->mdiArea()->resize(1024, 700);
        m_hub->mdiArea()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_hub->mdiArea()));
    }
    void cleanup()
    {
        m_hub.reset();
        m_f.reset();
    }

    void closingHandsOverToTheOtherWindow()
    {
        // A second subwindow for the MDI area to activate when the screen goes.
        QMdiSubWindow *otherFrame = m_hub->addChild(new QWidget);
        QPointer<frmAscendance> screen = m_screen;
        m_hub->mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(screen->parentWidget()));
        // The other window becomes active while the screen is being destroyed.
        screen->close();
        // The QPointer turns null once the widget is deleted, which may come after close returns,
        // hence the retrying wait.
        QTRY_VERIFY(!screen);
        // Cleared so the pointer to the deleted screen is not used afterwards.
        m_screen = nullptr;
        QCOMPARE(m_hub->mdiArea()->activeSubWindow(), otherFrame);
    }

    void searchWalkBackAndHistory()
    {
        QCOMPARE(text(m_screen, QStringLiteral("txtChercher")), QStringLiteral("Chercher"));
        // Before any search every position shows _.
        QCOMPARE(rings(), QStringList(15, QStringLiteral("_")));
        QCOMPARE(text(m_screen, QStringLiteral("lblLegende(0)")), QStringLiteral("Bague"));
        QCOMPARE(text(m_screen, QStringLiteral("lblLegende(2)")), QStringLiteral("Annee Naissance"));

        // A click in the box empties it; Enter searches.
        auto *box = child<QLineEdit>(m_screen, QStringLiteral("txtChercher"));
        // The first click empties the Chercher text.
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(box->text(), QString());
        QTest::keyClicks(box, QStringLiteral("C'1"));
        QTest::keyClick(box, Qt::Key_Return);
        // Positions 11 and 12, the parents of GP2 at position 5, stay empty because GP2 has no
        // recorded parents.
        QCOMPARE(rings(), (QStringList{"C'1", "P1", "M1", "GP1", "GM1", "GP2", "GM2", "A7", "A8", "A9", "A10", "_", "_",
                                       "A13", "A14"}));
        QCOMPARE(text(m_screen, QStringLiteral("lblTitreBague")), QStringLiteral("C'1"));
        QCOMPARE(text(m_screen, QStringLiteral("lblVariete(1)")), QStringLiteral("Indefini"));
        QCOMPARE(text(m_screen, QStringLiteral("lblSouche(1)")), QStringLiteral("Dubois"));
        QCOMPARE(text(m_screen, QStringLiteral("lblSouche(0)")), QStringLiteral("_"));
        QCOMPARE(text(m_screen, QStringLiteral("lblAnneeNaissance(2)")), QStringLiteral("2021"));
        QCOMPARE(text(m_screen, QStringLiteral("lblVariete(11)")), QStringLiteral("_"));
        // Of the eight great-grandparents only A8, at position 8 with hand 1, has parents.
        for (int j = 0; j < 8; ++j)
            QCOMPARE(handShown(j), j == 1);
        QCOMPARE(history(), QStringList{"C'1"});
        QVERIFY(m_f->env.prompter.shown.isEmpty());

        // An ancestor re-centres the tree and goes into the history.
        click(m_screen, QStringLiteral("LblBague(1)"));
        // P1 moves to position 0 and its ancestors move up one generation.
        QCOMPARE(rings().mid(0, 7), (QStringList{"P1", "GP1", "GM1", "A7", "A8", "A9", "A10"}));
        QCOMPARE(text(m_screen, QStringLiteral("txtChercher")), QStringLiteral("P1"));
        QCOMPARE(history(), (QStringList{"C'1", "P1"}));

        // Back through the history: the history stays as it is.
        auto *list = child<QListWidget>(m_screen, QStringLiteral("lstHistorique"));
        // Clicks the first history entry at its on-screen rectangle; going back does not add to
        // the history.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
        QCOMPARE(ring(0), QStringLiteral("C'1"));
        QCOMPARE(text(m_screen, QStringLiteral("lblTitreBague")), QStringLiteral("C'1"));
        QCOMPARE(history(), (QStringList{"C'1", "P1"}));

        // The hand beside A8: three generations further back.
        click(m_screen, QStringLiteral("ImageSuite(1)"));
        // The hand re-centres the tree on A8 and, like a ring click, appends to the history.
        QCOMPARE(rings().mid(0, 3), (QStringList{"A8", "X1", "X2"}));
        QCOMPARE(history(), (QStringList{"C'1", "P1", "A8"}));

        // A new search starts a new history.
        type(m_screen, QStringLiteral("txtChercher"), QStringLiteral("M1"));
        // A search, unlike moving within the tree, replaces the history with the new subject.
        click(m_screen, QStringLiteral("cmdRechercher"));
        QCOMPARE(history(), QStringList{"M1"});
        QCOMPARE(ring(2), QStringLiteral("GM2"));
    }

    void messages_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("root");
        const QString none = QStringLiteral("Aucun résultat de descendance pour cette fiche ");
        QTest::newRow("unknown ring") << QStringLiteral("ZZ'9") << QStringList{none} << QStringLiteral("_");
        // A very long string and an emoji must give the same message as an unknown ring.
        QTest::newRow("10,000 characters")
            << QString(10000, QLatin1Char('x')) << QStringList{none} << QStringLiteral("_");
        QTest::newRow("emoji") << QStringLiteral("🕊️") << QStringList{none} << QStringLiteral("_");
        // A record with two parent links gives its own message, and is drawn alone with no
        // ancestors.
        QTest::newRow("two parent links")
            << QStringLiteral("E1") << QStringList{QStringLiteral(" plus que 1 en parents")} << QStringLiteral("E1");
    }
    void messages()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, messages);
        QFETCH(QString, root);
        // A successful search fills the tree first, so the case proves a failed search clears it
        // and hides every hand.
        m_screen->chercher(QStringLiteral("C'1"));
        m_screen->chercher(search);
        QCOMPARE(m_f->env.prompter.texts(), messages);
        QCOMPARE(rings(), QStringList{root} + QStringList(14, QStringLiteral("_")));
        for (int j = 0; j < 8; ++j)
            QVERIFY(!handShown(j));
    }

    void typingRightAwayReplacesTheFirstWord()
    {
        auto *box = child<QLineEdit>(m_screen, QStringLiteral("txtChercher"));
        // Tab focus selects the box's existing text, so the typed ring replaces it instead of
        // being appended.
        box->setFocus(Qt::TabFocusReason);
        // Lets the focus change be processed before the keys arrive.
        QTest::qWait(20);
        QTest::keyClicks(box, QStringLiteral("M1"));
        QTest::keyClick(box, Qt::Key_Return);
        QCOMPARE(text(m_screen, QStringLiteral("lblTitreBague")), QStringLiteral("M1"));
        QCOMPARE(ring(1), QStringLiteral("GP2"));
    }

    void clickOnAnEmptyPosition()
    {
        m_screen->chercher(QStringLiteral("C'1"));
        // Position 11 is empty in C'1's tree. Clicking it fails like an unknown ring, blanks the
        // tree and still adds _ to the history.
        click(m_screen, QStringLiteral("LblBague(11)"));
        QCOMPARE(m_f->env.prompter.texts(), QStringList{"Aucun résultat de descendance pour cette fiche "});
        QCOMPARE(rings(), QStringList(15, QStringLiteral("_")));
        QCOMPARE(history(), (QStringList{"C'1", "_"}));
    }

    // A hand stands just after the lines of its great-grandparent, not at the column's edge.
    void handBesideItsAncestor()
    {
        m_screen->chercher(QStringLiteral("C'1"));
        QVERIFY(handShown(1)); // A8, position 8, has parents
        auto *hand = child<QToolButton>(m_screen, QStringLiteral("ImageSuite(1)"));
        // The hand must stand within 12 pixels right of the widest of position 8's four lines, and
        // its centre must lie within their vertical span.
        int textRight = 0;
        int top = INT_MAX;
        int bottom = 0;
        for (const char *name : {"LblBague", "lblVariete", "lblAnneeNaissance", "lblSouche"}) {
            QWidget *line = child(m_screen, QStringLiteral("%1(8)").arg(QLatin1String(name)));
            // Mapped into the hand's parent so both positions share one coordinate system.
            const QPoint at = line->mapTo(hand->parentWidget(), QPoint());
            // Uses the size hint, the text's own extent, rather than the label's possibly
            // stretched width.
            textRight = std::max(textRight, at.x() + line->sizeHint().width());
            top = std::min(top, at.y());
            bottom = std::max(bottom, at.y() + line->height());
        }
        QVERIFY2(hand->x() >= textRight && hand->x() <= textRight + 12,
                 qPrintable(QStringLiteral("hand at %1, text up to %2").arg(hand->x()).arg(textRight)));
        QVERIFY(hand->geometry().center().y() > top && hand->geometry().center().y() < bottom);
    }

    void printsInPrintColoursThenComesBack_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::newRow("printed") << false;
        QTest::newRow("printing fails") << true;
    }
    void printsInPrintColoursThenComesBack()
    {
        QFETCH(bool, fails);
        m_screen->chercher(QStringLiteral("C'1"));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("arbre.pdf"));
        bool printColours = false;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        // The callback runs while the screen is in print colours, so it samples the palette and
        // the hidden controls there.
        m_f->env.prompter.onPreview = [&](const QString &title, const std::function<void(QPrinter *)> &paint) {
            QCOMPARE(title, QStringLiteral("Ascendance C'1"));
            printColours = m_screen->palette().color(QPalette::Window) == Qt::white &&
                           child(m_screen, QStringLiteral("cmdQuitter"))->isHidden() &&
                           child(m_screen, QStringLiteral("lstHistorique"))->isHidden();
            // Throwing stands for a printer failure; the checks after the click require the screen
            // to restore itself even then.
            if (fails)
                throw std::runtime_error("printer");
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
            paint(&printer);
            orientation = printer.pageLayout().orientation();
        };
        click(m_screen, QStringLiteral("cmdImprimmer"));
        QVERIFY(printColours);
        if (!fails) {
            // Printing the window turns the page to landscape.
            QCOMPARE(orientation, QPageLayout::Landscape);
            // The window's picture, its texts kept as texts.
            const QString text = pdfText(pdf).simplified();
            // Texts extracted from the PDF prove they were drawn as text, not as a bitmap.
            for (const char *expected : {"Ascendance C'1", "Legende", "GP2", "A14", "Consanguinité : 0 %"})
                QVERIFY2(text.contains(QString::fromUtf8(expected)), qPrintable(text));
        }
        // After either outcome the window is black again and all six controls are visible.
        QCOMPARE(m_screen->palette().color(QPalette::Window), QColor(Qt::black));
        for (const char *name :
             {"cmdQuitter", "cmdImprimmer", "cmdRechercher", "txtChercher", "lstHistorique", "ImgAide"})
            QVERIFY2(!child(m_screen, QLatin1String(name))->isHidden(), name);
    }

    // The window is printed laid out for the page, so that it fills it, and without focus marks:
    // the subject's ring, focused on screen, prints as when nothing has the focus.
    void printedWindowFillsThePageWithoutFocusMarks()
    {
        m_screen->chercher(QStringLiteral("C'1"));
        // The MDI area must be the active window for the ring button to really take the focus.
        m_hub->mdiArea()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_hub->mdiArea()));
        QTemporaryDir dir;
        RecordingPrinter printer;
        QString pdf;
        bool recorded = false;
        // The same callback serves both prints; only the second, with recorded set, also paints to
        // the RecordingPrinter.
        m_f->env.prompter.onPreview = [&](const QString &, const std::function<void(QPrinter *)> &paint) {
            QPrinter file(QPrinter::HighResolution);
            file.setOutputFormat(QPrinter::PdfFormat);
            // pdf is captured by reference, so each print writes to the file name set just before
            // its click.
            file.setOutputFileName(pdf);
            paint(&file);
            if (recorded)
                paint(&printer);
        };
        auto *ring = child<QPushButton>(m_screen, QStringLiteral("LblBague(0)"));
        ring->setFocus();
        QTRY_VERIFY(ring->hasFocus());
        pdf = dir.filePath(QStringLiteral("focused.pdf"));
        // First print with the subject's ring focused; the second follows after the focus has left
        // it.
        child<QPushButton>(m_screen, QStringLiteral("cmdImprimmer"))->click();
        m_screen->setFocus();
        QTRY_VERIFY(!ring->hasFocus());
        pdf = dir.filePath(QStringLiteral("plain.pdf"));
        recorded = true;
        child<QPushButton>(m_screen, QStringLiteral("cmdImprimmer"))->click();
        // Both pages, rendered with the same setting, must match pixel for pixel, so the focus
        // frame is not printed.
        const QImage focused = pdfPageImage(dir.filePath(QStringLiteral("focused.pdf")), 100);
        QVERIFY2(!focused.isNull(), "no page read from the PDF (pdftoppm, of poppler-utils, installed by scripts/deps)");
        QVERIFY(focused == pdfPageImage(dir.filePath(QStringLiteral("plain.pdf")), 100));

        // From the title to the coefficient under the tree, from the bird to the legend (the
        // start of its lines).
        QCOMPARE(printer.textsOffPage(), QStringList());
        // Nothing is drawn off the page, and every expected text from the title to the coefficient
        // is present.
        for (const char *expected : {"Ascendance", "C'1", "A14", "Legende", "Consanguinité : 0 %"})
            QVERIFY2(printer.texts().contains(QString::fromUtf8(expected)), expected);
        // The drawn text must span more than 80 % of the page width and 85 % of its height, so the
        // window is scaled up to fill the page.
        const QRectF drawn = printer.textArea();
        QVERIFY2(drawn.width() > 0.8 * printer.width(), qPrintable(QString::number(drawn.width() / printer.width())));
        QVERIFY2(drawn.height() > 0.85 * printer.height(),
                 qPrintable(QString::number(drawn.height() / printer.height())));
    }

    // Under the tree: the bird's coefficient and the common ancestors it comes from.
    void inbreedingUnderTheTree()
    {
        const qint64 a8 = m_f->value(QStringLiteral("SELECT refFiche FROM Identites WHERE numeroBague = 'A8'")).toLongLong();
        const qint64 x1 = m_f->value(QStringLiteral("SELECT refFiche FROM Identites WHERE numeroBague = 'X1'")).toLongLong();
        const qint64 x2 = m_f->value(QStringLiteral("SELECT refFiche FROM Identites WHERE numeroBague = 'X2'")).toLongLong();
        // SIS has the same parents as A8, so mating A8 with her makes INB the offspring of full
        // siblings.
        const qint64 sister = m_f->record(QStringLiteral("SIS"), 2021, QStringLiteral("Femelle"));
        parents(sister, x1, x2);
        // Each common ancestor is one generation above each parent and adds (1/2)^(1+1+1) = 1/8,
        // that is 12,5 %. X1 and X2 together give the 25 % checked below.
        parents(m_f->record(QStringLiteral("INB"), 2023), a8, sister);

        m_screen->chercher(QStringLiteral("INB"));
        QCOMPARE(text(m_screen, QStringLiteral("lblConsanguinite")), QStringLiteral("Consanguinité : 25 %"));
        QCOMPARE(text(m_screen, QStringLiteral("lblAncetresCommuns")),
                 QStringLiteral("Ancêtres communs : X1 (12,5 %), X2 (12,5 %)"));
        m_screen->chercher(QStringLiteral("C'1"));
        QCOMPARE(text(m_screen, QStringLiteral("lblConsanguinite")), QStringLiteral("Consanguinité : 0 %"));
        QCOMPARE(text(m_screen, QStringLiteral("lblAncetresCommuns")), QStringLiteral("Aucun ancêtre commun connu"));
        // An unknown ring leaves the coefficient empty rather than 0 %.
        m_screen->chercher(QStringLiteral("NOBODY"));
        QCOMPARE(text(m_screen, QStringLiteral("lblConsanguinite")), QString());
    }

    // Ticked, IMPRIMER draws five generations on an A4 landscape page instead of the window.
    void fiveGenerationPrint()
    {
        m_screen->chercher(QStringLiteral("C'1"));
        // Ticked, printing draws a five-generation page instead of the window.
        child<QCheckBox>(m_screen, QStringLiteral("chkCinqGenerations"))->setChecked(true);
        QTemporaryDir dir;
        QPrinter pdf(QPrinter::HighResolution);
        pdf.setOutputFormat(QPrinter::PdfFormat);
        pdf.setOutputFileName(dir.filePath(QStringLiteral("arbre.pdf")));
        // Letter is set beforehand so the test can show the print forces A4.
        pdf.setPageSize(QPageSize(QPageSize::Letter));
        RecordingPrinter printer;
        // Starts true, so the check below shows the screen never switched to print colours in this
        // mode.
        bool printColours = true;
        m_f->env.prompter.onPreview = [&](const QString &title, const std::function<void(QPrinter *)> &paint) {
            QCOMPARE(title, QStringLiteral("Ascendance C'1"));
            printColours = m_screen->palette().color(QPalette::Window) == Qt::white;
            paint(&pdf);
            paint(&printer);
        };
        click(m_screen, QStringLiteral("cmdImprimmer"));
        QVERIFY(!printColours);
        QCOMPARE(pdf.pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(pdf.pageLayout().pageSize().id(), QPageSize::A4);
        // The whole five-generation tree fits on one page.
        QCOMPARE(printer.pages(), 1);
        const QStringList texts = printer.texts();
        for (const QString &expected :
             QStringList{"ASCENDANCE SUR CINQ GÉNÉRATIONS", "C'1  —  Cauchois", "Consanguinité : 0 %", "Aucun ancêtre commun connu",
              "Imprimé le 15/03/2024", "5e génération", "GP2", "A14"})
            QVERIFY2(texts.contains(expected), qPrintable(expected));
        // A8's parents are the fifth generation (positions 17 and 18), beyond the screen's tree.
        QVERIFY(texts.contains(QStringLiteral("X1")) && texts.contains(QStringLiteral("X2")));
    }

    void everyControlIsNamed()
    {
        m_screen->chercher(QStringLiteral("C'1"));
        // Every visible focusable control, other than scroll bars and widgets in scroll-area
        // viewports, must have an accessible name or text of its own.
        for (QWidget *w : m_screen->findChildren<QWidget *>())
            if (w->focusPolicy() != Qt::NoFocus && w->isVisible() && !w->inherits("QScrollBar") &&
                w->parentWidget()->objectName() != QLatin1String("qt_scrollarea_viewport"))
                QVERIFY2(!w->accessibleName().isEmpty() || !w->property("text").toString().isEmpty(),
                         qPrintable(w->objectName()));
        // A ring button's accessible name gives its role and ring, here the mother M1 at position
        // 2.
        QCOMPARE(child(m_screen, QStringLiteral("LblBague(2)"))->accessibleName(), QStringLiteral("Mère : M1"));
    }
};

NIDAREL_TEST_MAIN(tst_frmAscendance)
#include "tst_frmAscendance.moc"
