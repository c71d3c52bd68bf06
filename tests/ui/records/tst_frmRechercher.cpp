/*
 * Drives the ring-number lookup dialog through its captions, its two ways of confirming, a click
 * that clears the box, cancelling, and a search with nothing typed. Each slot builds a fresh
 * TestEnvironment and a dialog bound to its session. The callback given to the constructor appends
 * every ring number the dialog hands on to a list. The assertions can then check how many lookups
 * were asked for, what derniereReference kept, the dialog's result and whether it closed.
 */
#include "support/TestEnvironment.h"
#include "ui/records/frmRechercher.h"

#include "support/ScreenDriver.h"
#include "support/TestMain.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <QtTest>

using ScreenDriver::child;

// The lookup dialog hands the typed ring number to the record screen, or nothing.
class tst_frmRechercher : public QObject
{
    Q_OBJECT
private slots:
    void captionsUseTheRingLabel()
    {
        TestEnvironment env;
        // The label ends in two blanks, yet the expected group-box title ends on the bare word, so
        // the dialog trims the label before building the caption.
        env.session.labels.ringNumber = QStringLiteral("Matricule  ");
        // An empty callback is enough here: this slot only reads captions and never confirms.
        frmRechercher dialog(env.session, {});
        QCOMPARE(child<QGroupBox>(&dialog, "cdrFiche")->title(),
                 QStringLiteral("Veuillez saisir ici un numéro de Matricule"));
        QCOMPARE(child<QLabel>(&dialog, "lblTitre")->text(), QStringLiteral("Recherche d'une fiche"));
        // The two buttons carry indexed object names: index 0 confirms and index 1 cancels, as the
        // later slots use them.
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("monMenu(0)"))->text(), QStringLiteral("VALIDER"));
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("monMenu(1)"))->text(), QStringLiteral("ANNULER"));
        // With no close button in the title bar, the dialog is left through its own buttons.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    }

    // Runs validate twice, once confirming with the VALIDER button and once with Return in the
    // text box; both must give the same outcome.
    void validate_data()
    {
        QTest::addColumn<bool>("enter");
        QTest::newRow("VALIDER") << false;
        QTest::newRow("Enter") << true;
    }
    void validate()
    {
        QFETCH(bool, enter);
        TestEnvironment env;
        QStringList asked;
        frmRechercher dialog(env.session, [&](const QString &ring) { asked << ring; });
        dialog.show();
        // The typed ring holds an apostrophe and a blank, and both must reach the callback and
        // derniereReference unchanged.
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtReference"), QStringLiteral("FR'12 A"));
        if (enter)
            QTest::keyClick(child<QLineEdit>(&dialog, "txtReference"), Qt::Key_Return);
        else
            QTest::mouseClick(child<QPushButton>(&dialog, "monMenu(0)"), Qt::LeftButton);
        // Exactly one lookup was asked for, whichever way the dialog was confirmed.
        QCOMPARE(asked, QStringList{QStringLiteral("FR'12 A")});
        QCOMPARE(dialog.derniereReference(), QStringLiteral("FR'12 A"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(!dialog.isVisible());
    }

    void clickEmptiesTheBoxAndCancelForgets()
    {
        TestEnvironment env;
        QStringList asked;
        frmRechercher dialog(env.session, [&](const QString &ring) { asked << ring; });
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtReference"), QStringLiteral("ABC"));
        // A left click into the box wipes what was typed, so ABC never reaches a lookup.
        QTest::mouseClick(child<QLineEdit>(&dialog, "txtReference"), Qt::LeftButton);
        QCOMPARE(child<QLineEdit>(&dialog, "txtReference")->text(), QString());
        QTest::keyClicks(child<QLineEdit>(&dialog, "txtReference"), QStringLiteral("XYZ"));
        // Cancelling after typing XYZ asks for nothing and leaves derniereReference empty, even
        // though the box still holds text.
        QTest::mouseClick(child<QPushButton>(&dialog, "monMenu(1)"), Qt::LeftButton);
        QVERIFY(asked.isEmpty());
        QCOMPARE(dialog.derniereReference(), QString());
        QVERIFY(!dialog.isVisible());
    }

    void emptyBoxSearchesTheEmptyRingNumber()
    {
        TestEnvironment env;
        QStringList asked;
        frmRechercher dialog(env.session, [&](const QString &ring) { asked << ring; });
        dialog.show();
        QTest::mouseClick(child<QPushButton>(&dialog, "monMenu(0)"), Qt::LeftButton);
        // Confirming an empty box still calls back once, with an empty string, instead of skipping
        // the lookup.
        QCOMPARE(asked, QStringList{QString()});
    }
};

NIDAREL_TEST_MAIN(tst_frmRechercher)
#include "tst_frmRechercher.moc"
