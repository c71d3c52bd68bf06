/*
 * Checks the help window in two ways. For each topic listed in the data table, the topic's page
 * must exist in the resources (or be optional and skipped), load with the expected title and show
 * in frmAide as a long, formatted text. The second test clicks the help picture on the modal
 * breeding selection dialog. The help window must then open as a modal child of that dialog, show
 * the dialog's topic, close through its "Fermer" button and give modality back to the dialog.
 */
#include "support/TestEnvironment.h"
#include "ui/breeding/frmChoixElevage.h"
#include "ui/common/frmAide.h"

#include "support/TestMain.h"
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>

#include <QtTest>

class tst_help : public QObject
{
    Q_OBJECT
private slots:
    void topicLoadsWithItsTitle_data();
    void topicLoadsWithItsTitle();
    void helpFromAModalDialogComesBackToIt();
};

// Each row's tag is also the topic name and the base name of its resource page; "title" is the
// title loadTopic must return for it.
void tst_help::topicLoadsWithItsTitle_data()
{
    QTest::addColumn<QString>("title");
    // Pages that may be missing from this build are skipped; the others must be there.
    QTest::addColumn<bool>("required");
    QTest::newRow("frmChoixElevage") << QStringLiteral("Choisir un élevage") << true;
    QTest::newRow("frmHitParade") << QStringLiteral("Le hit parade pour trouver les meilleurs") << true;
    QTest::newRow("frmModifFiche") << QStringLiteral("Fiche(s) Individuelle(s)") << false;
    QTest::newRow("frmNouveauCouple") << QStringLiteral("Accouplement(s)") << true;
    QTest::newRow("frmNouvelleFiche") << QStringLiteral("Nouvelle(s) fiche(s)") << false;
    QTest::newRow("frmNouvellePonte") << QStringLiteral("Nouvelle(s) ponte(s)") << true;
    QTest::newRow("frmListe") << QStringLiteral("AIDE") << false;
    QTest::newRow("frmResultatExpo") << QStringLiteral("Resultat(s) d'exposition(s)") << true;
    QTest::newRow("frmSoins") << QStringLiteral("Prophylaxie") << true;
    QTest::newRow("frmCahierElevage") << QStringLiteral("Le cahier d'élevage") << true;
    QTest::newRow("frmAscendance") << QStringLiteral("ASCENDANCE ") << true;
    QTest::newRow("frmNouvelleEclosion") << QStringLiteral("Nouvelle(s) Eclosion(s)") << true;
    QTest::newRow("frmSoinIndividuel") << QStringLiteral("Administrer un traitement individuel") << true;
    QTest::newRow("frmSoinsCollectif") << QStringLiteral("Traitement collectif") << true;
    QTest::newRow("GestionSoins") << QStringLiteral("Suivi des traitements") << true;
    QTest::newRow("frmSoinAjout") << QStringLiteral("Gestion des soins") << true;
    QTest::newRow("frmStatParCouple") << QStringLiteral("Complémentarité") << true;
    QTest::newRow("frmComplementaire") << QStringLiteral("Statistiques de production") << true;
    QTest::newRow("frmImportation") << QStringLiteral("Importer un élevage Access") << true;
    QTest::newRow("frmRapportImportation") << QStringLiteral("Rapport d'importation") << true;
}

void tst_help::topicLoadsWithItsTitle()
{
    QFETCH(QString, title);
    QFETCH(bool, required);
    // The data tag doubles as the topic, so row "frmSoins" looks for ":/help/frmSoins.html".
    const QString topic = QString::fromLatin1(QTest::currentDataTag());
    // A missing page fails the row when it is required and skips it otherwise, so optional pages
    // never fail a build that leaves them out.
    if (!QFile::exists(QStringLiteral(":/help/%1.html").arg(topic))) {
        QVERIFY2(!required, qPrintable(topic + QStringLiteral(" has no help page")));
        QSKIP("no page for this topic in this build");
    }

    // loadTopic yields a title and the page's HTML together; the title is compared before anything
    // is shown.
    const auto [loadedTitle, html] = frmAide::loadTopic(topic);
    QCOMPARE(loadedTitle, title);

    // Shown as the breeder sees it: the title above, a formatted text below.
    frmAide window;
    window.setTopic(loadedTitle, html);
    QCOMPARE(window.findChild<QLabel *>(QStringLiteral("lblAide"))->text(), title);
    const QString text = window.findChild<QTextBrowser *>(QStringLiteral("RichTextBox1"))->toPlainText();
    // More than 300 characters of plain text shows that a body was loaded and not just a title; on
    // failure the text itself is printed.
    QVERIFY2(text.size() > 300, qPrintable(text));
    // The raw HTML of every page must use all four of headings, bold, italics and ordered lists.
    for (const char *mark : {"<h3>", "<b>", "<i>", "<ol>"})
        QVERIFY2(html.contains(QLatin1String(mark)), mark);
}

void tst_help::helpFromAModalDialogComesBackToIt()
{
    TestEnvironment env;
    frmChoixElevage selection(env.session);
    QPointer<QWidget> helpShown;
    QWidget *helpParent = nullptr;
    QString helpTitle;
    bool helpWasOnTop = false;
    QWidget *modalAfterClosing = nullptr;

    // A zero-delay timer runs only once exec() has started its event loop, so the selection dialog
    // is already modal when the picture is clicked.
    QTimer::singleShot(0, &selection, [&] {
        QWidget *picture = selection.findChild<QWidget *>(QStringLiteral("ImgAide"));
        QVERIFY(picture);
        // Queued before the click: the click opens help in a nested loop, and this timer fires
        // inside that loop while help is the active modal widget.
        QTimer::singleShot(0, &selection, [&] {
            QWidget *top = QApplication::activeModalWidget();
            // Any other modal window is closed so the nested loop ends; helpWasOnTop then stays
            // false and the test fails on it.
            if (!top || top->objectName() != QLatin1String("frmAide")) {
                if (top && top != &selection)
                    top->close(); // not the help window: do not leave the test waiting
                return;
            }
            helpShown = top;
            helpParent = top->parentWidget();
            // Everything is read before "Fermer" is clicked, because the window is gone
            // afterwards.
            helpWasOnTop = top->isVisible() && top->isModal();
            helpTitle = top->findChild<QLabel *>(QStringLiteral("lblAide"))->text();
            QTest::mouseClick(top->findChild<QPushButton *>(QStringLiteral("cmdQuitter")), Qt::LeftButton);
        });
        QTest::mouseClick(picture, Qt::LeftButton); // returns once the help window is closed
        // Runs after the help window's loop has ended, so the dialog that is modal at this point
        // is the one help went back to.
        modalAfterClosing = QApplication::activeModalWidget();
        // Ends selection.exec() so the test can check what was recorded.
        selection.reject();
    });
    selection.exec();

    QVERIFY(helpWasOnTop);
    QCOMPARE(helpParent, &selection);
    QCOMPARE(helpTitle, QStringLiteral("Choisir un élevage"));
    // The QPointer is null only if the help widget was destroyed, not merely hidden.
    QVERIFY(helpShown.isNull()); // "Fermer" closed it
    QCOMPARE(modalAfterClosing, &selection);
}

NIDAREL_TEST_MAIN(tst_help)
#include "tst_help.moc"
