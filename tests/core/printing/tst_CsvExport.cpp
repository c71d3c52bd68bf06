/*
 * Checks the CSV export by reading each result back with readCsv and comparing field by field,
 * whether it starts from a plain table, a model's columns or a bound report. A field holding a
 * separator, a quote or a line break is quoted. Dates come out as dd/MM/yyyy and numbers use a
 * decimal comma. Saving writes the bytes to a file and raises NidarelError when the target folder
 * does not exist.
 */
#include "core/care/TreatmentFollowUpModel.h"
#include "core/common/NidarelError.h"
#include "core/common/TextTableModel.h"
#include "core/printing/CsvExport.h"
#include "core/printing/ReportLayouts.h"
#include "support/CsvReader.h"

#include "support/TestMain.h"
#include <QTemporaryDir>

#include <QtTest>

class tst_CsvExport : public QObject
{
    Q_OBJECT
private slots:
    void valuesComeBackAsTyped()
    {
        // Each cell shows one formatting rule: a separator, a quote, a line break, a date, a
        // decimal, an integer, a negative fraction, and two kinds of empty value.
        const QByteArray csv = CsvExport::table(
            {"Variété", "Surnom", "Note", "Né le", "Points", "Rang", "Écart", "Vide"},
            {{"Bleu; écaillé", "Dit \"le grand\"", "ligne 1\nligne 2", QDate(2024, 3, 9), 2.5, 12, -0.125, QVariant()},
             {"Rouge", "", "", QDate(), 1234567.75, 0, 3.0, QString()}});
        // The raw bytes are checked before parsing because readCsv would hide the leading bytes
        // and the quoting; the captions are UTF-8 joined by semicolons.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF" "Vari\xC3\xA9t\xC3\xA9;Surnom;"));
        // A semicolon inside a field forces quotes around the whole field, and a quote inside the
        // field is doubled.
        QVERIFY(csv.contains("\"Bleu; \xC3\xA9" "caill\xC3\xA9\""));
        QVERIFY(csv.contains("\"Dit \"\"le grand\"\"\""));
        const QList<QStringList> rows = readCsv(csv);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0), (QStringList{"Variété", "Surnom", "Note", "Né le", "Points", "Rang", "Écart", "Vide"}));
        QCOMPARE(rows.at(1), (QStringList{"Bleu; écaillé", "Dit \"le grand\"", "ligne 1\nligne 2", "09/03/2024", "2,5",
                                          "12", "-0,125", ""}));
        // An invalid QDate and an empty QString both come back empty; 1234567.75 gets no thousands
        // grouping, and 3.0 is written as 3.
        QCOMPARE(rows.at(2), (QStringList{"Rouge", "", "", "", "1234567,75", "0", "3", ""}));
    }

    void modelColumnsShownUnderTheirCaptions()
    {
        TextTableModel model({"Clé", "N° Bague", "Points"});
        model.setRows({{1, "FR-1", 4.5}, {2, "FR;2", 10}});
        // Columns follow the list given, here 2 then 1, so Points comes before N° Bague and the
        // key column 0 is left out; FR;2 comes through whole because it is quoted.
        QCOMPARE(readCsv(CsvExport::fromModel(model, {2, 1})),
                 (QList<QStringList>{{"Points", "N° Bague"}, {"4,5", "FR-1"}, {"10", "FR;2"}}));

        // Captions given replace the model's.
        QCOMPARE(readCsv(CsvExport::fromModel(model, {1}, {"Bague"})),
                 (QList<QStringList>{{"Bague"}, {"FR-1"}, {"FR;2"}}));
    }

    // The follow-up of the day keeps a blank row per treatment not due: none of them is written,
    // and the administrations shown as long dates are written as dates.
    void followUpOfTheDayGivesItsDatesAndNoBlankRows()
    {
        const QDate today(2024, 3, 15);
        Treatment due, notDue;
        due.targetName = "FR-1";
        due.variete = "Bleu";
        due.nomSoin = "Vermifuge";
        due.dateAdministration = QDate(2024, 3, 1);
        due.periodicite = "J7";
        notDue = due;
        notDue.targetName = "FR-2";
        notDue.dateAdministration = QDate(2024, 3, 2);
        TreatmentFollowUpModel individual(TreatmentFollowUpModel::Kind::Individual);
        individual.setTreatments({notDue, due}, true, today);
        // A rowCount of 2 means FR-2's row is still in the model, so the export, not the model,
        // leaves it out.
        QCOMPARE(individual.rowCount(), 2);
        QCOMPARE(readCsv(CsvExport::fromModel(individual)),
                 (QList<QStringList>{{"Numero de bague", "Variété", "Traitement en cour", "Périodicité du rappel",
                                      "Date de la prochaine administration"},
                                     {"FR-1", "Bleu", "Vermifuge", "Tout les 7 Jours ", "22/03/2024"}}));

        due.targetName = "Nord";
        TreatmentFollowUpModel collective(TreatmentFollowUpModel::Kind::Collective);
        // This is the Collective kind with the flag false; its columns 1, 4 and 5 give the target
        // name and then two dates, both written dd/MM/yyyy.
        collective.setTreatments({due}, false, today);
        QCOMPARE(readCsv(CsvExport::fromModel(collective, {1, 4, 5})).at(1),
                 (QStringList{"Nord", "22/03/2024", "15/03/2024"}));
    }

    void reportsGiveOneColumnPerPrintedValue()
    {
        Report animals = ReportLayouts::PrtResumeIdentites();
        animals.bind({{{"numeroBague", "FR-1"},
                       {"sexe", "Male"},
                       {"variete", "Bleu"},
                       {"souche", "Dupont; fils"},
                       {"anneeNaissance", 2023},
                       {"vivant", true}}});
        // The column order comes from the report layout, not from the bound keys: Souche comes
        // last, and a true vivant prints as Vivant.
        QCOMPARE(readCsv(CsvExport::fromReport(animals)),
                 (QList<QStringList>{{"Numero de Bague", "Sexe", "Variété", "Naissance", "Vivant", "Souche"},
                                     {"FR-1", "Male", "Bleu", "2023", "Vivant", "Dupont; fils"}}));

        Report matings = ReportLayouts::prtResumeCouple();
        matings.bind({{{"nomVoliere", "Nord"},
                       {"numeroCase", 3},
                       {"jourAccouplement", 5},
                       {"moisAccouplement", 3},
                       {"Annee", "2024"},
                       {"bagueMale", "M-1"},
                       {"vivantMale", true},
                       {"bagueFemelle", "F-1"},
                       {"vivantFemelle", false}}});
        const QList<QStringList> rows = readCsv(CsvExport::fromReport(matings));
        QCOMPARE(rows.size(), 2);
        // The couple report repeats a caption, so the second N° Bague M/F column gets a 2 suffix,
        // and index 8 holds the female's ring.
        QCOMPARE(rows.at(0).mid(0, 4), (QStringList{"Volière", "Numero de Case", "Date de l'accouplement", "N° Bague M/F"}));
        QCOMPARE(rows.at(0).at(8), "N° Bague M/F 2");
        // The date printed 5/3/2024 from its day, month and year is written as a date.
        QCOMPARE(rows.at(1).mid(0, 4), (QStringList{"Nord", "3", "05/03/2024", "M-1"}));
        QCOMPARE(rows.at(1).at(8), "F-1");
        // vivantFemelle false prints as Non vivant in column 12.
        QCOMPARE(rows.at(1).at(12), "Non vivant");

        // A long printed date is written dd/MM/yyyy.
        Report hatchings = ReportLayouts::PrtEclosions();
        hatchings.bind({{{"eclosion", QDate(2024, 3, 19)}, {"nomVoliere", "Sud"}, {"numeroCase", 4}}});
        QCOMPARE(readCsv(CsvExport::fromReport(hatchings)),
                 (QList<QStringList>{{"Date des Eclosions", "Volières", "Numéro de Cases"}, {"19/03/2024", "Sud", "4"}}));
    }

    // A cell a spreadsheet would run as a formula is written after an apostrophe, in every export
    // (they all write through table()); a ring or a number made of digits after a sign stays as typed.
    void formulaCellsAreWrittenAsText_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("written"); // the field as a spreadsheet reads it back
        QTest::newRow("sum") << QVariant("=1+2") << "'=1+2";
        QTest::newRow("link") << QVariant("=HYPERLINK(\"http://x.fr\";\"clic\")")
                              << "'=HYPERLINK(\"http://x.fr\";\"clic\")";
        QTest::newRow("command") << QVariant("=cmd|' /C calc'!A0") << "'=cmd|' /C calc'!A0";
        QTest::newRow("plus") << QVariant("+1+2") << "'+1+2";
        QTest::newRow("minus then command") << QVariant("-2+3+cmd|' /C calc'!A0") << "'-2+3+cmd|' /C calc'!A0";
        QTest::newRow("minus then letters") << QVariant("-A1") << "'-A1";
        QTest::newRow("at") << QVariant("@SOMME(A1:A9)") << "'@SOMME(A1:A9)";
        QTest::newRow("tab") << QVariant("\t=1+2") << "'\t=1+2";
        QTest::newRow("carriage return") << QVariant("\r=1+2") << "'\r=1+2";
        // The test expects the apostrophe even when blanks, a tab or a carriage return come before
        // the =.
        QTest::newRow("blanks first") << QVariant("  =1+2") << "'  =1+2";
        // A sign followed only by digits, dashes or spaces is kept as typed, while -A1 above is
        // prefixed because a letter follows the sign.
        QTest::newRow("ring of digits and dashes") << QVariant("-26-001") << "-26-001";
        QTest::newRow("telephone") << QVariant("+33 6 12 34 56") << "+33 6 12 34 56";
        QTest::newRow("a dash alone") << QVariant("-") << "-";
        // Numeric values are formatted as numbers rather than checked as text, so -3 and -0.125
        // keep their sign with no apostrophe.
        QTest::newRow("negative whole number") << QVariant(-3) << "-3";
        QTest::newRow("negative decimal") << QVariant(-0.125) << "-0,125";
        QTest::newRow("ring with letters") << QVariant("FR-26-001") << "FR-26-001";
        QTest::newRow("equals inside") << QVariant("a=b") << "a=b";
    }
    void formulaCellsAreWrittenAsText()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, written);
        // A one-column table with the caption Bague, so row 1 holds the field under test.
        QCOMPARE(readCsv(CsvExport::table({"Bague"}, {{value}})), (QList<QStringList>{{"Bague"}, {written}}));
        // Captions too: a renamed label is typed by the breeder.
        if (value.typeId() == QMetaType::QString)
            QCOMPARE(readCsv(CsvExport::table({value.toString()}, {})).value(0), QStringList{written});
        // Through a grid's model, as the "Exporter (CSV)" menu writes it.
        TextTableModel model({"N° Bague"});
        model.setRows({{value}});
        QCOMPARE(readCsv(CsvExport::fromModel(model)).value(1), QStringList{written});
    }

    void savingWhereNothingCanBeWrittenIsAnError()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + "/liste.csv";
        // A round trip through a real file shows that save writes the bytes unchanged, é included.
        CsvExport::save(path, CsvExport::table({"A"}, {{"é"}}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(readCsv(file.readAll()), (QList<QStringList>{{"A"}, {"é"}}));
        try {
            // The subfolder does not exist, so save must throw NidarelError; QFAIL is reached only
            // if nothing was thrown.
            CsvExport::save(dir.path() + "/absent/liste.csv", "x");
            QFAIL("a missing folder must fail");
        } catch (const NidarelError &e) {
            QVERIFY(e.description().startsWith("Impossible d'enregistrer le fichier"));
        }
    }
};

NIDAREL_TEST_GUILESS_MAIN(tst_CsvExport)
#include "tst_CsvExport.moc"
