/*
 * Tests the trial matings screen. prepare fills it from a male ring, a female ring or both, and
 * returns false after raising a message when there is nothing to show. With both rings the screen
 * shows the would-be product's tree, its inbreeding and the common ancestors. With one ring it
 * lists ranked partners in grdPartenaires, which can be filtered by variety and exported to CSV,
 * and a double-click on a partner accepts the dialog. init builds a small pedigree and a hub on
 * the same session, and cleanup drops the hub before the fixture it was built on.
 */
#include "core/common/Sql.h"
#include "ui/genealogy/frmAscendance.h"
#include "ui/genealogy/frmPropositions.h"

#include "support/BreedingFixture.h"
#include "support/CsvReader.h"
#include "support/ScreenDriver.h"
#include "support/TestHub.h"

#include "support/TestMain.h"
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QTableView>

#include <QtTest>

using namespace ScreenDriver;

// The trial matings screen: the would-be product of a pair, the ranked partners of one bird
// with their variety filter and the pick by double-click, and the messages when there is
// nothing to propose.
class tst_frmPropositions : public QObject
{
    Q_OBJECT

    std::unique_ptr<BreedingFixture> m_f;
    // Hub over the fixture's session, used to open the ancestry screen in its MDI area.
    std::unique_ptr<TestHub> m_hub;
    // Each row becomes its cells' display texts joined by '|', e.g. "O|Bleu|Dubois|0|0 %", so one
    // comparison checks the content, the column order and the row order.
    static QStringList gridRows(const frmPropositions &screen)
    {
        const QAbstractItemModel *model = child<QTableView>(&screen, QStringLiteral("grdPartenaires"))->model();
        QStringList rows;
        for (int r = 0; r < model->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < model->columnCount(); ++c)
                cells << model->index(r, c).data().toString();
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Where the first mark drawn by a control starts, from its left edge.
    static int inkStart(QWidget *control)
    {
        // The top-right pixel is taken as the background, so the result is only meaningful when
        // the control leaves that corner unpainted.
        const QImage image = control->grab().toImage();
        const QRgb background = image.pixel(image.width() - 1, 0);
        // The image is scanned column by column from the left: the result is the x of the first
        // column holding any pixel unlike the background, or -1 if the whole control is
        // background.
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < image.height(); ++y)
                if (image.pixel(x, y) != background)
                    return x;
        return -1;
    }

private slots:
    void init()
    {
        // B and S are full sibs (P x M); O is unrelated; T, a female of the other variety.
        m_f = std::make_unique<BreedingFixture>();
        const qint64 p = m_f->record(QStringLiteral("P"), 2018, QStringLiteral("Male"));
        const qint64 m = m_f->record(QStringLiteral("M"), 2018, QStringLiteral("Femelle"));
        const qint64 b = m_f->record(QStringLiteral("B"), 2020, QStringLiteral("Male"));
        const qint64 s = m_f->record(QStringLiteral("S"), 2020, QStringLiteral("Femelle"));
        m_f->record(QStringLiteral("O"), 2020, QStringLiteral("Femelle"));
        m_f->record(QStringLiteral("T"), 2020, QStringLiteral("Femelle"));
        m_f->parents(b, p, m);
        m_f->parents(s, p, m);
        // All records are marked living and given one variety and one strain, then T alone is
        // moved to Rouge so the variety filter has something to split.
        Sql::run(m_f->db(), QStringLiteral("UPDATE Identites SET vivant = 1, variete = 'Bleu', souche = 'Dubois'"));
        Sql::run(m_f->db(), QStringLiteral("UPDATE Identites SET variete = 'Rouge' WHERE numeroBague = 'T'"));
        m_hub = std::make_unique<TestHub>(m_f->session());
    }
    void cleanup()
    {
        // The hub works on the fixture's session, so it is released first.
        m_hub.reset();
        m_f.reset();
    }

    void productOfAPair()
    {
        frmPropositions screen(m_f->session());
        // true means both rings were found and the product view is filled.
        QVERIFY(screen.prepare(QStringLiteral("B"), QStringLiteral("S")));
        QCOMPARE(text(&screen, QStringLiteral("lblOiseaux")),
                 QStringLiteral("Produit envisagé de B (mâle) et S (femelle)"));
        // Full sibs give 25 %: each shared grandparent adds (1/2)^3 = 12,5 % through a path of
        // three parents (B, itself, S), and P plus M make 25 %.
        QCOMPARE(text(&screen, QStringLiteral("lblConsanguinite")), QStringLiteral("Consanguinité : 25 %"));
        QCOMPARE(text(&screen, QStringLiteral("lblAncetresCommuns")),
                 QStringLiteral("Ancêtres communs : P (12,5 %), M (12,5 %)"));
        QStringList rings;
        for (int k = 0; k < 7; ++k)
            rings << text(&screen, QStringLiteral("LblBague(%1)").arg(k));
        // The slots run product, father, mother, then the father's two parents and the mother's
        // two parents; the unborn product shows "_".
        QCOMPARE(rings, (QStringList{"_", "B", "S", "P", "M", "P", "M"}));
        // The accessible name adds the role to the ring, so a screen reader says whose slot it is.
        QCOMPARE(child(&screen, QStringLiteral("LblBague(1)"))->accessibleName(), QStringLiteral("Père : B"));
        // In pair mode the partners frame stays hidden.
        QVERIFY(child(&screen, QStringLiteral("cdrPartenaires"))->isHidden());
        QVERIFY(m_f->env.prompter.shown.isEmpty());
    }

    // The product's tree is drawn as the ancestry's: each ring number in bold, starting where
    // its lines start (an empty "_" too) and sitting right on them.
    void productTreeDrawnAsTheAncestry()
    {
        frmPropositions screen(m_f->session());
        QVERIFY(screen.prepare(QStringLiteral("B"), QStringLiteral("S")));
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // The ancestry screen is opened with no ring and then searched for B, so its slot 0 holds
        // a real ring beside the product's "_".
        m_hub->ShellNavigator::openAncestry(QString());
        auto *ancestry = m_hub->find<frmAscendance>();
        ancestry->chercher(QStringLiteral("B"));
        m_hub->mdiArea()->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_hub->mdiArea()));
        // The same checks run on both trees for slots 0, 1 and 3, that is, the root, its father
        // and the father's father.
        for (QWidget *tree : {static_cast<QWidget *>(&screen), static_cast<QWidget *>(ancestry)}) {
            for (int k : {0, 1, 3}) {
                auto *ring = child<QPushButton>(tree, QStringLiteral("LblBague(%1)").arg(k));
                auto *variety = child<QLabel>(tree, QStringLiteral("lblVariete(%1)").arg(k));
                const QString where = tree->objectName() + QStringLiteral(" ") + ring->text();
                QVERIFY2(ring->font().bold(), qPrintable(where));
                // The first ink of the ring and the first ink of the variety label must be within
                // 1 pixel of each other, whatever padding the button draws around its text.
                QVERIFY2(qAbs(ring->x() + inkStart(ring) - variety->x() - inkStart(variety)) <= 1, qPrintable(where));
                // The variety label starts at most 1 pixel below the ring button, and the button
                // is no more than 2 pixels taller than the label.
                QVERIFY2(variety->y() - ring->geometry().bottom() <= 1 && ring->height() <= variety->height() + 2,
                         qPrintable(where));
            }
        }
        QCOMPARE(text(&screen, QStringLiteral("LblBague(0)")), QStringLiteral("_"));
    }

    void partnersOfOneBird()
    {
        frmPropositions screen(m_f->session());
        // An empty female ring asks for the females proposed for B.
        QVERIFY(screen.prepare(QStringLiteral("B"), QString()));
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QCOMPARE(text(&screen, QStringLiteral("lblOiseaux")), QStringLiteral("Femelles proposées pour le mâle B"));
        QVERIFY(child(&screen, QStringLiteral("cdrProduit"))->isHidden());
        // Unrelated first; his mother and his sister both give 25 %.
        QCOMPARE(gridRows(screen), (QStringList{"O|Bleu|Dubois|0|0 %", "T|Rouge|Dubois|0|0 %",
                                                "M|Bleu|Dubois|0|25 %", "S|Bleu|Dubois|0|25 %"}));
        // lblNombre counts the rows shown, here all four.
        QCOMPARE(text(&screen, QStringLiteral("lblNombre")), QStringLiteral("4 partenaire(s)"));
        auto *grid = child<QTableView>(&screen, QStringLiteral("grdPartenaires"));
        QCOMPARE(grid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Consanguinité du produit"));
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("N° Bague"));

        // The proposals go to a spreadsheet from the grid's menu.
        const QString csv = m_f->env.home() + QStringLiteral("/propositions.csv");
        // Queues the file name that the save dialog returns, so the export writes there without
        // asking.
        m_f->env.prompter.files.enqueue(csv);
        grid->findChild<QAction *>(QStringLiteral("grdPartenaires_exporterCsv"))->trigger();
        QFile written(csv);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QList<QStringList> exported = readCsv(written.readAll());
        // One header row plus the four partners; row 3 is M, in the same order as the grid.
        QCOMPARE(exported.size(), 5);
        QCOMPARE(exported.at(0).first(), QStringLiteral("N° Bague"));
        QCOMPARE(exported.at(3), (QStringList{"M", "Bleu", "Dubois", "0", "25 %"}));

        auto *varieties = child<QComboBox>(&screen, QStringLiteral("cmbVariete"));
        QCOMPARE(varieties->itemText(0), QStringLiteral("Toutes les variétés"));
        // choose picks the item by its text; Rouge leaves only T.
        QVERIFY(choose(varieties, QStringLiteral("Rouge")));
        QCOMPARE(gridRows(screen), QStringList{"T|Rouge|Dubois|0|0 %"});
        QVERIFY(choose(varieties, QStringLiteral("Bleu")));
        // Bleu keeps O, M and S, in that order.
        QCOMPARE(gridRows(screen).size(), 3);

        // With the Bleu filter on, row 1 is M, so the double-click picks M and closes the dialog
        // as accepted.
        doubleClickRow(grid, 1, 2);
        QCOMPARE(screen.partenaireChoisi(), std::optional<QString>(QStringLiteral("M")));
        QCOMPARE(screen.result(), int(QDialog::Accepted));
    }

    void partnersOfAFemale()
    {
        frmPropositions screen(m_f->session());
        QVERIFY(screen.prepare(QString(), QStringLiteral("S")));
        QCOMPARE(text(&screen, QStringLiteral("lblOiseaux")), QStringLiteral("Mâles proposés pour la femelle S"));
        // S's candidate males are her brother B and her father P, and both give 25 %.
        QCOMPARE(gridRows(screen), (QStringList{"B|Bleu|Dubois|0|25 %", "P|Bleu|Dubois|0|25 %"}));
    }

    void nothingToPropose_data()
    {
        QTest::addColumn<QString>("male");
        QTest::addColumn<QString>("female");
        QTest::addColumn<QString>("message");
        // A blank male ring and a whitespace-only female ring both count as no ring.
        QTest::newRow("no ring") << "" << "  "
                                 << "Saisissez d'abord le numéro de bague du mâle, de la femelle, ou des deux.";
        QTest::newRow("unknown male") << "NOBODY" << "" << "Aucune fiche ne porte le numéro NOBODY";
        // A known male does not make up for an unknown female; her ring is quoted as typed,
        // apostrophe included.
        QTest::newRow("unknown female") << "B" << "X'9" << "Aucune fiche ne porte le numéro X'9";
    }
    void nothingToPropose()
    {
        QFETCH(QString, male);
        QFETCH(QString, female);
        QFETCH(QString, message);
        frmPropositions screen(m_f->session());
        // prepare gives false with exactly one message, and no partner is chosen.
        QVERIFY(!screen.prepare(male, female));
        QCOMPARE(m_f->env.prompter.texts(), QStringList{message});
        QVERIFY(!screen.partenaireChoisi());
    }

    void everyControlIsNamed()
    {
        // The pair view and the partner list are each checked on a fresh screen.
        for (const auto &[male, female] : {std::pair{"B", "S"}, std::pair{"B", ""}}) {
            frmPropositions screen(m_f->session());
            QVERIFY(screen.prepare(QLatin1String(male), QLatin1String(female)));
            screen.show();
            // Stricter than a name check alone: every reachable control must also carry an object
            // name, which is reported on failure.
            for (QWidget *w : screen.findChildren<QWidget *>())
                if (w->focusPolicy() != Qt::NoFocus && w->isVisible() && !w->inherits("QScrollBar") &&
                    w->parentWidget()->objectName() != QLatin1String("qt_scrollarea_viewport"))
                    QVERIFY2(!w->objectName().isEmpty() && (!w->accessibleName().isEmpty() ||
                                                            !w->property("text").toString().isEmpty()),
                             qPrintable(w->objectName()));
        }
    }
};

NIDAREL_TEST_MAIN(tst_frmPropositions)
#include "tst_frmPropositions.moc"
