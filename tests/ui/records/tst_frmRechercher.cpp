#include "records/frmRechercher.h"
#include "support/TestEnvironment.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

// The lookup dialog hands the typed ring number to the record screen, or nothing.
class tst_frmRechercher : public QObject
{
    Q_OBJECT
private slots:
    void captionsUseTheRingLabel()
    {
        TestEnvironment env;
        env.session.labels.ringNumber = QStringLiteral("Matricule  ");
        frmRechercher dialog(env.session, {});
        QCOMPARE(dialog.cdrFiche->title(), QStringLiteral("Veuillez saisir ici un numéro de Matricule"));
        QCOMPARE(dialog.lblTitre->text(), QStringLiteral("Recherche d'une fiche"));
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("monMenu(0)"))->text(), QStringLiteral("VALIDER"));
        QCOMPARE(dialog.findChild<QPushButton *>(QStringLiteral("monMenu(1)"))->text(), QStringLiteral("ANNULER"));
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    }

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
        QTest::keyClicks(dialog.txtReference, QStringLiteral("FR'12 A"));
        if (enter)
            QTest::keyClick(dialog.txtReference, Qt::Key_Return);
        else
            QTest::mouseClick(dialog.monMenu0, Qt::LeftButton);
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
        QTest::keyClicks(dialog.txtReference, QStringLiteral("ABC"));
        QTest::mouseClick(dialog.txtReference, Qt::LeftButton);
        QCOMPARE(dialog.txtReference->text(), QString());
        QTest::keyClicks(dialog.txtReference, QStringLiteral("XYZ"));
        QTest::mouseClick(dialog.monMenu1, Qt::LeftButton);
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
        QTest::mouseClick(dialog.monMenu0, Qt::LeftButton);
        QCOMPARE(asked, QStringList{QString()});
    }
};

QTEST_MAIN(tst_frmRechercher)
#include "tst_frmRechercher.moc"
