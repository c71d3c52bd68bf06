/*
 * Tests `TreatmentRules::checkStart`, which turns the treatment screens' chosen care, typed date,
 * periodicity and options into a `Checked<Treatment>`, or a French reason and the box to focus.
 * The catalogue lookup of the care's name is simulated by an optional `CareEntry`. The rows fix
 * which refusal wins when several apply; for example, an incomplete date is reported before a
 * missing care. Each accepted treatment is passed to `checkNew` to show the store accepts it too.
 */
#include "core/care/TreatmentRules.h"

#include "support/TestMain.h"

#include <QtTest>

// Registers the `Box` enum so it can travel through `QTest` data columns.
Q_DECLARE_METATYPE(TreatmentRules::Box)

class tst_TreatmentRules : public QObject
{
    Q_OBJECT
private slots:
    // "Commencer le traitement" of the individual and collective treatment screens; the
    // catalogue holds care 7 under the name "Vermifuge" unless a row says otherwise.
    void checkStart_data()
    {
        QTest::addColumn<qint64>("care");      // the care chosen
        QTest::addColumn<qint64>("catalogued"); // the key the catalogue gives the name; 0 when gone
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("periodicity");
        QTest::addColumn<QString>("reason"); // empty when accepted
        QTest::addColumn<TreatmentRules::Box>("box");

        using Box = TreatmentRules::Box;
        // The leading and trailing spaces are part of the expected text.
        const QString incomplete = " Vous devez séléctionner une date de traitement complète ";
        QTest::newRow("accepted") << qint64(7) << qint64(7) << "2"
                                  << "3"
                                  << "2024"
                                  << "21" << "" << Box::None;
        // A month of a single space counts as missing.
        QTest::newRow("no month") << qint64(7) << qint64(7) << "2"
                                  << " "
                                  << "2024"
                                  << "21" << incomplete << Box::None;
        // Both the day and the care are missing, and only the date message is given.
        QTest::newRow("no care, no date: the date first")
            << qint64(0) << qint64(0) << ""
            << "3"
            << "2024"
            << "" << incomplete << Box::None;
        QTest::newRow("no care") << qint64(0) << qint64(0) << "2"
                                 << "3"
                                 << "2024"
                                 << "21"
                                 << "vous avez oublié de séléctionner un soin !" << Box::None;
        // A periodicity of spaces counts as not chosen.
        QTest::newRow("no periodicity") << qint64(7) << qint64(7) << "2"
                                        << "3"
                                        << "2024"
                                        << "  "
                                        << "Vous devez choisir la périodicités des rappels !" << Box::None;
        // The unit is set to months in `checkStart()`, so 999 exceeds the 120-month limit and
        // focus goes to the periodicity box.
        QTest::newRow("periodicity too long")
            << qint64(7) << qint64(7) << "2"
            << "3"
            << "2024"
            << "999"
            << "La périodicité des rappels ne peut dépasser 120 mois." << Box::Periodicity;
        // The date is well formed but not a real date, and the message repeats the numbers as
        // typed.
        QTest::newRow("31 April") << qint64(7) << qint64(7) << "31"
                                  << "4"
                                  << "2024"
                                  << "21"
                                  << "La date du 31/4/2024 n'existe pas. Le traitement n'a pas été enregistré !"
                                  << Box::None;
        QTest::newRow("letters in the day") << qint64(7) << qint64(7) << "1a"
                                            << "4"
                                            << "2024"
                                            << "21"
                                            << "La date doit être saisie en chiffres : jour, mois et année (par "
                                               "exemple 15/3/2024). Le traitement n'a pas été enregistré !"
                                            << Box::None;
        // The catalogue no longer finds the name, so focus goes to the care box.
        QTest::newRow("care gone from the catalogue")
            << qint64(7) << qint64(0) << "2"
            << "3"
            << "2024"
            << "21"
            << "Le soin à du être supprimé !, vous devez donc le creer" << Box::Care;
        // The catalogue gives the name to key 8 while care 7 was chosen, which counts the same as
        // a care that is gone.
        QTest::newRow("name given to another care since")
            << qint64(7) << qint64(8) << "2"
            << "3"
            << "2024"
            << "21"
            << "Le soin à du être supprimé !, vous devez donc le creer" << Box::Care;
    }
    void checkStart()
    {
        QFETCH(qint64, care);
        QFETCH(qint64, catalogued);
        QFETCH(QString, day);
        QFETCH(QString, month);
        QFETCH(QString, year);
        QFETCH(QString, periodicity);
        QFETCH(QString, reason);
        QFETCH(TreatmentRules::Box, box);
        TreatmentRules::Start start;
        start.care = care;
        // Leaving `catalogued` unset stands for a lookup that found nothing.
        if (catalogued != 0) {
            CareEntry entry;
            entry.refSoin = catalogued;
            entry.nomSoin = QStringLiteral("Vermifuge");
            start.catalogued = entry;
        }
        start.day = day;
        start.month = month;
        start.year = year;
        start.periodicity = periodicity;
        // The unit is months for every row, so "21" becomes the code "M21".
        start.unit = u'M';
        start.remind = false;
        start.observation = QStringLiteral("à jeun");
        const Checked<Treatment> checked = TreatmentRules::checkStart(start, 2024);
        QCOMPARE(checked.reason(), reason);
        QCOMPARE(checked.placeAs<TreatmentRules::Box>(), box);
        // A refused start holds no treatment, so only the reason and the box are compared.
        if (!checked)
            return;
        QCOMPARE(checked->refSoin, 7);
        // Day "2", month "3" and year "2024" give 2 March 2024.
        QCOMPARE(checked->dateAdministration, QDate(2024, 3, 2));
        QCOMPARE(checked->periodicite, QStringLiteral("M21"));
        QCOMPARE(checked->prevenir, false);
        QCOMPARE(checked->observation, QStringLiteral("à jeun"));
        // The name comes from the catalogue entry, not from the chosen key.
        QCOMPARE(checked->nomSoin, QStringLiteral("Vermifuge"));
        // What the screens accept, the store accepts.
        QVERIFY(TreatmentRules::checkNew(checked.value(), true));
    }
};

NIDAREL_TEST_APPLESS_MAIN(tst_TreatmentRules)
#include "tst_TreatmentRules.moc"
