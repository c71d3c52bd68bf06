/*
 * Tests the catalogue editor's rules. `read` turns the editor's typed boxes into a
 * `Checked<CareEntry>`; when it refuses, the test expects a French reason and the box to focus.
 * `check` validates an entry as the store receives it, including a name another entry already
 * holds. Every entry that `read` accepts is passed back through `check` with the name free, so
 * both paths must agree on what is valid.
 */
#include "core/care/CatalogueRules.h"

#include "support/TestMain.h"

#include <QtTest>

// Registers the `Box` enum so `QTest::addColumn` and `QFETCH` can carry it in a data column.
Q_DECLARE_METATYPE(CatalogueRules::Box)

class tst_CatalogueRules : public QObject
{
    Q_OBJECT
private slots:
    // "ENREGISTRER " of the catalogue editor.
    void read_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("periodicity");
        QTest::addColumn<QString>("withdrawal");
        QTest::addColumn<QString>("reason"); // empty when accepted
        QTest::addColumn<CatalogueRules::Box>("box");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("days"); // the withdrawal period; -1 for none

        using Box = CatalogueRules::Box;
        // Periodicity "21" with the day unit set in `read()` becomes the code "J21", and the
        // withdrawal "5" becomes 5 days.
        QTest::newRow("every box") << "Vermifuge"
                                   << "21"
                                   << "5"
                                   << "" << Box::None << "J21" << 5;
        // The expected name keeps its surrounding spaces. An empty periodicity becomes the code
        // "0", and an empty withdrawal gives no period.
        QTest::newRow("no periodicity, no period") << " Vaccin "
                                                   << ""
                                                   << "" << "" << Box::None << "0" << -1;
        // A name made only of spaces counts as blank, and focus goes to the name box. The code and
        // days columns are never compared, because refused rows return early.
        QTest::newRow("blank name") << "   "
                                    << "21"
                                    << "5"
                                    << "Vous devez saisir au moins le nom du soin " << Box::Name << "" << 0;
        // The trailing letter makes the periodicity refused, and focus goes to the periodicity
        // box.
        QTest::newRow("periodicity in letters")
            << "Vermifuge"
            << "1a"
            << "5"
            << "La périodicité des rappels doit être un nombre entier (par exemple 15). Rien n'a été enregistré."
            << Box::Periodicity << "" << 0;
        // 3651 is one past the 3650-day limit that the message states.
        QTest::newRow("withdrawal too long")
            << "Vermifuge"
            << "21"
            << "3651"
            << "Le délai d'attente s'écrit en jours, de 0 à 3650 (laissez la case vide s'il n'y en a pas). Rien "
               "n'a été enregistré."
            << Box::Withdrawal << "" << 0;
    }
    void read()
    {
        QFETCH(QString, name);
        QFETCH(QString, periodicity);
        QFETCH(QString, withdrawal);
        QFETCH(QString, reason);
        QFETCH(CatalogueRules::Box, box);
        QFETCH(QString, code);
        QFETCH(int, days);
        // The unit is fixed to days for every row, which is why accepted codes start with J or are
        // plain "0".
        const Checked<CareEntry> entry =
            CatalogueRules::read({name, periodicity, u'J', withdrawal, false, QStringLiteral("Dans l'eau")});
        QCOMPARE(entry.reason(), reason);
        QCOMPARE(entry.placeAs<CatalogueRules::Box>(), box);
        // A refused entry holds no value, so only the reason and the box are checked.
        if (!entry)
            return;
        QCOMPARE(entry->nomSoin, name);
        QCOMPARE(entry->nbjourRappel, code);
        // The -1 in the days column stands for an empty period, compared as `std::nullopt`.
        QCOMPARE(entry->delaiAttente, days < 0 ? std::nullopt : std::optional<int>(days));
        QCOMPARE(entry->prevenirTraitement, false);
        QCOMPARE(entry->detailAdministration, QStringLiteral("Dans l'eau"));
        // What the editor accepts, the store accepts under a name of its own.
        QVERIFY(CatalogueRules::check(entry.value(), false));
    }

    // The entry as the store gets it.
    void check_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("days"); // -1 for none
        QTest::addColumn<bool>("nameTaken");
        QTest::addColumn<QString>("reason");

        // Both upper limits at once: 120 months and a 3650-day period are accepted.
        QTest::newRow("accepted") << "Vermifuge"
                                  << "M120" << 3650 << false << "";
        QTest::newRow("no name") << ""
                                 << "J21" << -1 << false << "Vous devez saisir au moins le nom du soin ";
        // The editor refuses 3651 before it could make this code, so only `check` can reject it,
        // with its own wording.
        QTest::newRow("a code no box gives") << "Vermifuge"
                                             << "J3651" << -1 << false
                                             << "La périodicité des rappels ne peut dépasser 3650 jours.";
        // Unlike `read`, the store's message has no "Rien n'a été enregistré." tail.
        QTest::newRow("a negative period")
            << "Vermifuge"
            << "J21" << -5 << false
            << "Le délai d'attente s'écrit en jours, de 0 à 3650 (laissez la case vide s'il n'y en a pas).";
        QTest::newRow("a name another entry holds") << "Vermifuge"
                                                    << "J21" << -1 << true
                                                    << "Le soin Vermifuge existe déjà dans la liste des soins.";
    }
    void check()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(int, days);
        QFETCH(bool, nameTaken);
        QFETCH(QString, reason);
        CareEntry entry;
        entry.nomSoin = name;
        entry.nbjourRappel = code;
        // A -1 leaves `delaiAttente` unset rather than storing a value.
        if (days != -1)
            entry.delaiAttente = days;
        QCOMPARE(CatalogueRules::check(entry, nameTaken).reason(), reason);
    }
};

NIDAREL_TEST_APPLESS_MAIN(tst_CatalogueRules)
#include "tst_CatalogueRules.moc"
