#include "reproduction/CoupleRules.h"

#include "support/TestMain.h"

#include <QtTest>

using namespace CoupleRules;

class tst_CoupleRules : public QObject
{
    Q_OBJECT
private slots:
    void readMating_data();
    void readMating();
    void checkRing_data();
    void checkRing();
};

void tst_CoupleRules::readMating_data()
{
    QTest::addColumn<QString>("aviaryName");
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QList<int>>("written"); // day, month, box when accepted
    QTest::addColumn<QString>("annee");

    const QString noDate = QStringLiteral(" n'est pas une date valide.");
    QTest::newRow("no aviary") << "" << false << "3"
                               << ""
                               << ""
                               << "2024"
                               << "Vous devez choisir une volière !" << QList<int>{} << "";
    QTest::newRow("no box") << "Nord" << true << ""
                            << ""
                            << ""
                            << "2024"
                            << "Vous devez saisir un numero de case !" << QList<int>{} << "";
    QTest::newRow("typed aviary not in the list")
        << "Sud" << false << "3"
        << ""
        << ""
        << "2024"
        << "La volière Sud n'existe pas, veuillez la choisir dans la liste." << QList<int>{} << "";
    QTest::newRow("box beyond the aviary")
        << "L'été" << true << "11"
        << ""
        << ""
        << "2024"
        << "La case 11 n'existe pas dans la volière L'été (cases de 1 à 10)." << QList<int>{} << "";
    QTest::newRow("box 0") << "L'été" << true << "0"
                           << ""
                           << ""
                           << "2024"
                           << "La case 0 n'existe pas dans la volière L'été (cases de 1 à 10)." << QList<int>{} << "";
    QTest::newRow("box with letters") << "L'été" << true << "3a"
                                      << ""
                                      << ""
                                      << "2024"
                                      << "La case 3a n'existe pas dans la volière L'été (cases de 1 à 10)."
                                      << QList<int>{} << "";
    QTest::newRow("31 February") << "Nord" << true << "3"
                                 << "31"
                                 << "2"
                                 << "2024"
                                 << "La date d'accouplement 31/2/2024" + noDate << QList<int>{} << "";
    QTest::newRow("29 February of a leap year") << "Nord" << true << "3"
                                                << "29"
                                                << "2"
                                                << "2024"
                                                << "" << QList<int>{29, 2, 3} << "2024";
    QTest::newRow("day without month") << "Nord" << true << "3"
                                       << "12"
                                       << ""
                                       << "2024"
                                       << "La date d'accouplement 12//2024" + noDate << QList<int>{} << "";
    QTest::newRow("letters in the day") << "Nord" << true << "3"
                                        << "1x"
                                        << "4"
                                        << "2024"
                                        << "La date d'accouplement 1x/4/2024" + noDate << QList<int>{} << "";
    QTest::newRow("no day, no month") << "Nord" << true << "10"
                                      << ""
                                      << " "
                                      << "2023"
                                      << "" << QList<int>{0, 0, 10} << "2023";
    // A year the year lists (1995 to 2025 in 2024) cannot show is no mating year.
    const QString badYear = QStringLiteral(" n'est pas valable : choisissez-la dans la liste ou tapez-la avec quatre "
                                           "chiffres, de 1995 à 2025.");
    QTest::newRow("year in words") << "Nord" << true << "1"
                                   << ""
                                   << ""
                                   << "deux"
                                   << "L'année d'accouplement « deux »" + badYear << QList<int>{} << "";
    QTest::newRow("year with trailing letters") << "Nord" << true << "1"
                                                << ""
                                                << ""
                                                << "2004abc"
                                                << "L'année d'accouplement « 2004abc »" + badYear << QList<int>{}
                                                << "";
    QTest::newRow("two digits") << "Nord" << true << "1"
                                << "12"
                                << "3"
                                << "24"
                                << "L'année d'accouplement « 24 »" + badYear << QList<int>{} << "";
    QTest::newRow("before the lists") << "Nord" << true << "1"
                                      << ""
                                      << ""
                                      << "1994"
                                      << "L'année d'accouplement « 1994 »" + badYear << QList<int>{} << "";
    QTest::newRow("after the lists") << "Nord" << true << "1"
                                     << ""
                                     << ""
                                     << "2026"
                                     << "L'année d'accouplement « 2026 »" + badYear << QList<int>{} << "";
    QTest::newRow("first year of the lists, blanks around") << "Nord" << true << "1"
                                                            << ""
                                                            << ""
                                                            << " 1995 "
                                                            << "" << QList<int>{0, 0, 1} << "1995";
    QTest::newRow("last year of the lists") << "Nord" << true << "1"
                                            << ""
                                            << ""
                                            << "2025"
                                            << "" << QList<int>{0, 0, 1} << "2025";
}

void tst_CoupleRules::readMating()
{
    QFETCH(QString, aviaryName);
    QFETCH(bool, known);
    QFETCH(QString, box);
    QFETCH(QString, day);
    QFETCH(QString, month);
    QFETCH(QString, year);
    QFETCH(QString, reason);
    QFETCH(QList<int>, written);
    QFETCH(QString, annee);

    MatingForm form{aviaryName, std::nullopt, box, day, month, year};
    if (known)
        form.aviary = CoupleStore::Aviary{70000, aviaryName, 10};
    const MatingReading reading = CoupleRules::readMating(form, 2024);
    QCOMPARE(reading.reason, reason);
    QCOMPARE(reading.mating.has_value(), reason.isEmpty());
    if (reading.mating) {
        QCOMPARE((QList<int>{reading.mating->jourAccouplement, reading.mating->moisAccouplement,
                             reading.mating->numeroCase}),
                 written);
        QCOMPARE(reading.mating->annee, annee);
        QCOMPARE(reading.mating->refVoliere, 70000);
    }
}

void tst_CoupleRules::checkRing_data()
{
    QTest::addColumn<bool>("male");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sexe"); // of the record found; "none" when none is found
    QTest::addColumn<bool>("breedingEmpty");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<QString>("message");

    const QString none = QStringLiteral("none");
    QTest::newRow("empty breeding") << true << "FR-1" << none << true << int(RingVerdict::NoRecord)
                                    << "Il n'existe dans cette race aucune fiche existante ,donc pour l'instant vous "
                                       "ne pouvez pas creer de couples";
    QTest::newRow("male not found") << true << "FR-1" << none << false << int(RingVerdict::NotFound)
                                    << "le Numero de Patte FR-1 :Male, n'existe pas";
    QTest::newRow("female not found") << false << "FR-2" << none << false << int(RingVerdict::NotFound)
                                      << "le Numero de Patte FR-2 :Femelle, n'existe pas";
    QTest::newRow("male forgotten") << true << "" << none << false << int(RingVerdict::NotFound)
                                    << "Vous avez oublié de saisir un numero de Patte Male!";
    QTest::newRow("female forgotten") << false << "" << none << false << int(RingVerdict::NotFound)
                                      << "Vous avez oublié de saisir un numero de Patte femelle !";
    QTest::newRow("male ring of a female") << true << "F'1"
                                           << "Femelle" << false << int(RingVerdict::OppositeSex)
                                           << "Le numéro de Patte F'1 appartient à une fiche 'Femelle'";
    QTest::newRow("female ring of a male")
        << false << "M1"
        << "Male" << false << int(RingVerdict::OppositeSex) << "Le numéro de Patte M1 appartient a une fiche 'Male'";
    QTest::newRow("male undeclared")
        << true << "X1"
        << "?" << false << int(RingVerdict::Undeclared)
        << "le sexe de la fiche X1 n'a pas encore été déclaré Voulez vous la Déclarer Maintenant en tant que 'Male' ?";
    QTest::newRow("female undeclared (empty)") << false << "X2"
                                               << "" << false << int(RingVerdict::Undeclared)
                                               << "le sexe de la fiche X2 n'a pas encore été déclaré Voulez vous la "
                                                  "Déclarer Maintenant en tant que 'Femelle' ?";
    QTest::newRow("male") << true << "M1"
                          << "Male" << false << int(RingVerdict::Accepted) << "";
    QTest::newRow("female") << false << "F1"
                            << "Femelle" << false << int(RingVerdict::Accepted) << "";
}

void tst_CoupleRules::checkRing()
{
    QFETCH(bool, male);
    QFETCH(QString, typed);
    QFETCH(QString, sexe);
    QFETCH(bool, breedingEmpty);
    QFETCH(int, verdict);
    QFETCH(QString, message);

    QList<Record> found;
    if (sexe != QLatin1String("none")) {
        Record r;
        r.numeroBague = typed;
        r.sexe = sexe;
        found << r;
    }
    const RingCheck check = CoupleRules::checkRing(male, typed, found, breedingEmpty, QStringLiteral("Patte"));
    QCOMPARE(int(check.verdict), verdict);
    QCOMPARE(check.message, message);
}

NIDAREL_TEST_GUILESS_MAIN(tst_CoupleRules)
#include "tst_CoupleRules.moc"
