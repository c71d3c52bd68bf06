/*
 * Tests SearchCriteria's conversion to SQL text and back. text() must give a fixed select head
 * and, when any criterion is set, one WHERE followed by a fragment per set field in a fixed order,
 * joined by " AND   ", with quotes in values doubled and each flag in its own spelling. parse()
 * must rebuild equal criteria from any such text, whatever the values hold, and refuse any text
 * text() could not have produced. checkNumbers words a refusal for a birth day, month or year that
 * is not a whole number.
 */
#include "core/statistics/SearchCriteria.h"

#include "support/TestMain.h"

#include <QtTest>

using Flag = SearchCriteria::Flag;

namespace {

// The exact text of empty criteria: the head starts with a blank and the FROM part ends with one.
const QString kHead = QStringLiteral(
    " SELECT Identites.refFiche,Identites.numeroBague,Identites.sexe,Identites.variete,Identites.photographie,"
    "Identites.anneeNaissance,Identites.moisNaissance,Identites.jourNaissance,Identites.souche,Identites.vivant,"
    "Identites.vente,Identites.consomation,Identites.refPharmacie,Identites.MemoIdentites, "
    "Liaisons.refFicheLiaison,Liaisons.Car1,Liaisons.Car2,Liaisons.Car3,Liaisons.Car4,Liaisons.Car5,Liaisons.Car6,"
    "Liaisons.Car7,Liaisons.Car8,Liaisons.Car9,Liaisons.Car10,Liaisons.Car11,Liaisons.Car12,Liaisons.Car13"
    " From Identites LEFT JOIN Liaisons ON Identites.refFiche = Liaisons.refFicheLiaison ");

// Every criterion set, with an apostrophe in each text so quote doubling is exercised everywhere.
SearchCriteria everything()
{
    SearchCriteria c;
    c.day = "7";
    c.month = "05";
    c.year = "2023";
    c.variete = "Bleu d'Anvers";
    c.souche = "Souche 'A'";
    c.sexe = "Femelle";
    c.vivant = Flag::No;
    c.vente = Flag::Yes;
    c.consomation = Flag::No;
    for (int i = 0; i < 13; ++i)
        c.values[i] = QStringLiteral("v%1'").arg(i + 1);
    return c;
}

} // namespace

class tst_SearchCriteria : public QObject
{
    Q_OBJECT

private slots:
    void selectPartIsFixed()
    {
        // The select part alone: 508 characters, a leading blank, none after.
        const QString select = kHead.left(kHead.indexOf(" From "));
        // 508 characters up to " From ", starting with the blank and ending with no blank before
        // it.
        QCOMPARE(select.size(), 508);
        // Empty criteria give the head alone, with no WHERE.
        QCOMPARE(SearchCriteria().text(), kHead);
    }

    void textOfCriteria_data()
    {
        QTest::addColumn<SearchCriteria>("criteria");
        QTest::addColumn<QString>("tail");

        SearchCriteria c;
        c.day = "3";
        // Numbers are written unquoted; every fragment here but the eaten flag's ends with a
        // blank.
        QTest::newRow("day") << c << " WHERE ((Identites.jourNaissance)=3) ";
        c = {};
        c.month = "12";
        c.year = "2024";
        QTest::newRow("month and year")
            << c << " WHERE ((Identites.moisNaissance)=12)  AND   ((Identites.anneeNaissance)=2024) ";
        c = {};
        c.variete = "Rouge";
        c.sexe = "Male";
        c.vivant = Flag::Yes;
        QTest::newRow("variety, male, alive")
            << c
            << " WHERE ((Identites.variete)= 'Rouge')  AND   ((Identites.sexe)= 'Male' )  AND   ((Identites.vivant)=  "
               "true  ) ";
        c = {};
        c.souche = "L'Aigle";
        // An apostrophe in a value is doubled in the text.
        QTest::newRow("apostrophe doubled") << c << " WHERE ((Identites.souche)= 'L''Aigle') ";
        c = {};
        c.sexe = "?";
        c.vivant = Flag::No;
        c.vente = Flag::No;
        c.consomation = Flag::Yes;
        QTest::newRow("flags")
            << c
            << " WHERE ((Identites.sexe)= '?' )  AND   ((Identites.vivant)=  false )  AND   ((Identites.vente)=False)  "
               "AND   ((Identites.consomation)=True)";
        c = {};
        c.vente = Flag::Yes;
        c.consomation = Flag::No;
        QTest::newRow("sold, not eaten") << c
                                         << " WHERE ((Identites.vente)=True)  AND   ((Identites.consomation)=False)";
        c = {};
        c.values[12] = "Grand";
        QTest::newRow("one characteristic") << c << " WHERE ((Liaisons.Car13)= 'Grand') ";
        c = {};
        c.consomation = Flag::Yes;
        c.values[0] = "Oui";
        // The missing blank after the eaten flag leaves only one blank before AND.
        QTest::newRow("after the eaten flag, no blank")
            << c << " WHERE ((Identites.consomation)=True) AND   ((Liaisons.Car1)= 'Oui') ";
        c = {};
        c.variete = "ANDalou";
        c.values[1] = "x";
        // AND inside a quoted value must not be taken for a separator.
        QTest::newRow("AND inside a value")
            << c << " WHERE ((Identites.variete)= 'ANDalou')  AND   ((Liaisons.Car2)= 'x') ";
    }

    void textOfCriteria()
    {
        QFETCH(SearchCriteria, criteria);
        QFETCH(QString, tail);
        // The text must match exactly, and parsing it must give back equal criteria.
        QCOMPARE(criteria.text(), kHead + tail);
        // And back again.
        const std::optional<SearchCriteria> parsed = SearchCriteria::parse(kHead + tail);
        QVERIFY(parsed.has_value());
        QCOMPARE(*parsed, criteria);
    }

    void everyCriterionRoundTrips()
    {
        // Each of the 22 fragments alone, then all of them, then none.
        QList<SearchCriteria> cases;
        const SearchCriteria all = everything();
        // Fields 0 to 8 are the nine scalar criteria; 9 to 21 are values[0] to values[12].
        for (int field = 0; field < 22; ++field) {
            SearchCriteria c;
            switch (field) {
            case 0:
                c.day = all.day;
                break;
            case 1:
                c.month = all.month;
                break;
            case 2:
                c.year = all.year;
                break;
            case 3:
                c.variete = all.variete;
                break;
            case 4:
                c.souche = all.souche;
                break;
            case 5:
                c.sexe = all.sexe;
                break;
            case 6:
                c.vivant = all.vivant;
                break;
            case 7:
                c.vente = all.vente;
                break;
            case 8:
                c.consomation = all.consomation;
                break;
            default:
                c.values[field - 9] = all.values[field - 9];
                break;
            }
            cases << c;
        }
        // Then all criteria together, then none.
        cases << all << SearchCriteria();
        for (const SearchCriteria &c : cases) {
            const QString text = c.text();
            // WHERE appears once exactly when some criterion is set.
            QCOMPARE(text.count("WHERE"), c == SearchCriteria() ? 0 : 1);
            const std::optional<SearchCriteria> back = SearchCriteria::parse(text);
            QVERIFY2(back.has_value(), qPrintable(text));
            QCOMPARE(*back, c);
            // Text from the parsed criteria is identical to the original text.
            QCOMPARE(back->text(), text);
        }
        // 22 fragments are joined by 21 separators.
        QCOMPARE(all.text().count(" AND   "), 21);
    }

    void valuesOfAnyKindRoundTrip_data()
    {
        QTest::addColumn<QString>("value");
        QTest::newRow("quotes") << "'";
        QTest::newRow("doubled quotes") << "''a''";
        // A value shaped like the end of one fragment and the start of another must stay one
        // value.
        QTest::newRow("fragment look-alike") << "x') AND   ((Identites.souche)= 'y";
        QTest::newRow("sql") << "'; DROP TABLE Identites; --";
        QTest::newRow("percent, underscore, double quote") << "50% _\"x\"";
        QTest::newRow("emoji") << "🐦 Pigeon";
        // 10,000 characters of one letter.
        QTest::newRow("long") << QString(10000, 'a');
        QTest::newRow("line breaks and blanks") << "  a\nb  ";
    }

    void valuesOfAnyKindRoundTrip()
    {
        QFETCH(QString, value);
        SearchCriteria c;
        c.variete = value;
        c.souche = value;
        // values[6] is Car7; the same value is used in three places.
        c.values[6] = value;
        const std::optional<SearchCriteria> back = SearchCriteria::parse(c.text());
        QVERIFY(back.has_value());
        QCOMPARE(*back, c);
    }

    void alteredTextsAreRefused_data()
    {
        QTest::addColumn<QString>("text");
        SearchCriteria c;
        c.variete = "Rouge";
        c.values[2] = "Bon";
        const QString good = c.text();
        QTest::newRow("empty") << QString();
        QTest::newRow("truncated") << good.left(good.size() - 3);
        QTest::newRow("truncated select") << kHead.left(300);
        QTest::newRow("extra statement") << good + "; DELETE FROM Identites";
        QTest::newRow("OR 1=1") << good + " OR 1=1";
        // The text must end exactly where text() ends it.
        QTest::newRow("trailing blank") << good + " ";
        // WHERE replaced by AND, so the fragments have no WHERE.
        QTest::newRow("AND not replaced") << QString(good).replace(" WHERE ", " AND   ");
        QTest::newRow("two WHERE") << QString(good).replace(" AND   ", " WHERE ");
        // Keywords are matched case-sensitively.
        QTest::newRow("lower-case select") << QString(good).replace("SELECT", "select");
        // A column that no criterion uses.
        QTest::newRow("other column") << QString(good).replace("Identites.variete", "Identites.memo");
        // A lone quote inside a value is refused; text() always doubles it.
        QTest::newRow("undoubled quote") << SearchCriteria().text() + " WHERE ((Identites.variete)= 'L'Aigle') ";
        QTest::newRow("empty value") << SearchCriteria().text() + " WHERE ((Identites.variete)= '') ";
        // A number fragment must hold digits alone.
        QTest::newRow("letters in day") << SearchCriteria().text() + " WHERE ((Identites.jourNaissance)=1 OR 1=1) ";
        QTest::newRow("negative month") << SearchCriteria().text() + " WHERE ((Identites.moisNaissance)=-1) ";
        // A year beyond the int range is refused.
        QTest::newRow("huge year") << SearchCriteria().text() + " WHERE ((Identites.anneeNaissance)=12345678901) ";
        QTest::newRow("other sex") << SearchCriteria().text() + " WHERE ((Identites.sexe)= 'X' ) ";
        // Fragments must come in text()'s fixed order.
        QTest::newRow("order swapped") << SearchCriteria().text() +
                                              " WHERE ((Liaisons.Car3)= 'Bon')  AND   ((Identites.variete)= 'Rouge') ";
        // Each fragment may appear at most once.
        QTest::newRow("repeated fragment")
            << SearchCriteria().text() + " WHERE ((Identites.variete)= 'a')  AND   ((Identites.variete)= 'b') ";
        // Only Car1 to Car13, written without leading zeros.
        QTest::newRow("Car14") << SearchCriteria().text() + " WHERE ((Liaisons.Car14)= 'a') ";
        QTest::newRow("Car01") << SearchCriteria().text() + " WHERE ((Liaisons.Car01)= 'a') ";
    }

    void alteredTextsAreRefused()
    {
        QFETCH(QString, text);
        QVERIFY(!SearchCriteria::parse(text).has_value());
    }

    void numbersMustBeWhole_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("message");
        QTest::newRow("fine") << "7"
                              << "12"
                              << "2024"
                              << "";
        // Empty fields are not numbers to check, so they pass.
        QTest::newRow("empty is fine") << ""
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("letters in day") << "x"
                                        << ""
                                        << ""
                                        << "Le jour de naissance doit être un nombre entier !";
        QTest::newRow("decimal month") << ""
                                       << "1.5"
                                       << ""
                                       << "Le mois de naissance doit être un nombre entier !";
        QTest::newRow("quote in year") << ""
                                       << ""
                                       << "20'24"
                                       << "L'année de naissance doit être un nombre entier !";
        // Ten digits are refused although 1234567890 fits in an int.
        QTest::newRow("too long") << ""
                                  << ""
                                  << "1234567890"
                                  << "L'année de naissance doit être un nombre entier !";
    }

    void numbersMustBeWhole()
    {
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QString, message);
        SearchCriteria c;
        c.day = day;
        c.month = month;
        c.year = year;
        // The reason is empty when every field is fine; each row has at most one bad field.
        QCOMPARE(c.checkNumbers().reason(), message);
    }
};

NIDAREL_TEST_APPLESS_MAIN(tst_SearchCriteria)
#include "tst_SearchCriteria.moc"
