/*
 * Table-driven tests of two couple rules. readMating turns a mating form's typed aviary, box, day,
 * month and year into a NewMating or a French refusal reason. checkRing judges a typed ring number
 * against the records found for it, on either screen. Each _data function builds rows of inputs
 * and expected outcomes. Its paired slot fetches one row, builds the inputs, then compares the
 * Checked result's reason, its ok state and, when accepted, the fields it carries. Each accepted
 * mating is also passed back to checkMating with the same aviary and year, so the screen's reading
 * and the store's check must agree.
 */
#include "core/reproduction/CoupleRules.h"

#include "support/TestMain.h"

#include <QtTest>

using namespace CoupleRules;

// Registers Screen with Qt's meta-type system so it can be a QTest data column and be read back
// with QFETCH.
Q_DECLARE_METATYPE(CoupleRules::Screen)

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
    // known decides whether the slot attaches an Aviary of 10 boxes under the typed name; when
    // false the form carries no aviary at all.
    QTest::addColumn<bool>("known");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("day");
    QTest::addColumn<QString>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QList<int>>("written"); // day, month, box when accepted
    // annee is the year text the reading stores; it is compared only on accepted rows, so refused
    // rows leave it empty.
    QTest::addColumn<QString>("annee");

    const QString noDate = QStringLiteral(" n'est pas une date valide.");
    // The aviary is checked first: an empty name is refused even though a box and a year are
    // given.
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
    // A name typed but not matched to a listed aviary gets its own message, with the name quoted,
    // distinct from the empty-name case.
    QTest::newRow("typed aviary not in the list")
        << "Sud" << false << "3"
        << ""
        << ""
        << "2024"
        << "La volière Sud n'existe pas, veuillez la choisir dans la liste." << QList<int>{} << "";
    // The slot gives every known aviary 10 boxes, so 11 and 0 both fall outside 1 to 10, and that
    // range is written into the message.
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
    // A box that does not read as a whole number gets the same out-of-range message, with the text
    // quoted as typed.
    QTest::newRow("box with letters") << "L'été" << true << "3a"
                                      << ""
                                      << ""
                                      << "2024"
                                      << "La case 3a n'existe pas dans la volière L'été (cases de 1 à 10)."
                                      << QList<int>{} << "";
    // The date is echoed as day/month/year from the raw fields; 2024 is a leap year, so 29
    // February passes below while 31 February does not.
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
    // A day without a month is refused, and the empty month shows as nothing between the two
    // slashes.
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
    // An empty day with a month of one blank counts as no date at all: the mating is accepted with
    // day and month written as 0.
    QTest::newRow("no day, no month") << "Nord" << true << "10"
                                      << ""
                                      << " "
                                      << "2023"
                                      << "" << QList<int>{0, 0, 10} << "2023";
    // A year the year lists (1995 to 2025 in 2024) cannot show is no mating year.
    const QString badYear = QStringLiteral(" n'est pas valable : choisissez-la dans la liste ou tapez-la avec quatre "
                                           "chiffres, de 1995 à 2025.");
    // The year must be exactly four digits: words, trailing letters and two digits are all
    // refused, with the typed text quoted between guillemets.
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
    // With the current year 2024, 1994 and 2026 each lie one step outside an end of the range.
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
    // Surrounding blanks are trimmed, so " 1995 " is stored as "1995"; this row and the next show
    // both ends of the range are inclusive.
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

    // The form's aviary starts as nullopt; only known rows get the Aviary with key 70000, the key
    // every accepted reading must carry as refVoliere.
    MatingForm form{aviaryName, std::nullopt, box, day, month, year};
    if (known)
        form.aviary = CoupleStore::Aviary{70000, aviaryName, 10};
    const Checked<CoupleStore::NewMating> reading = CoupleRules::readMating(form, 2024);
    QCOMPARE(reading.reason(), reason);
    // ok() must be true exactly when the reason is empty, so no row can be both refused and
    // accepted.
    QCOMPARE(reading.ok(), reason.isEmpty());
    if (reading) {
        // The fields are gathered in day, month, box order to match the row's written column.
        QCOMPARE((QList<int>{reading->jourAccouplement, reading->moisAccouplement, reading->numeroCase}), written);
        QCOMPARE(reading->annee, annee);
        QCOMPARE(reading->refVoliere, 70000);
        // What the screen reads, the store takes.
        QVERIFY(CoupleRules::checkMating(reading.value(), form.aviary, 2024));
    }
}

void tst_CoupleRules::checkRing_data()
{
    QTest::addColumn<Screen>("screen");
    QTest::addColumn<bool>("male");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("sexe"); // of the record found; "none" when none is found
    QTest::addColumn<bool>("breedingEmpty");
    QTest::addColumn<QString>("reason");   // empty when accepted
    QTest::addColumn<QString>("question"); // the offer to declare the sex, when asked
    QTest::addColumn<bool>("acceptedIfDeclined");

    const QString none = QStringLiteral("none");
    // The offer takes the ring as %1 and the sex to declare as %2.
    const QString undeclared =
        "le sexe de la fiche %1 n'a pas encore été déclaré Voulez vous la Déclarer Maintenant en tant que '%2' ?";
    // Rows built in this loop expect the same outcome on both screens; each row name is prefixed
    // with couple or record.
    for (const Screen screen : {Screen::NewCouple, Screen::NewRecord}) {
        const char *name = screen == Screen::NewCouple ? "couple" : "record";
        // An empty breeding is refused before the ring is looked at, so this row types a ring and
        // still expects the empty-breeding message.
        QTest::addRow("%s: empty breeding", name)
            << screen << true << "FR-1" << none << true
            << "Il n'existe dans cette race aucune fiche existante ,donc pour l'instant vous ne pouvez pas creer de "
               "couples"
            << "" << false;
        // With no ring typed, the message names the sex asked for, male here and female in the
        // next row.
        QTest::addRow("%s: male forgotten", name)
            << screen << true << "" << none << false << "Vous avez oublié de saisir un numero de Patte Male!"
            << "" << false;
        QTest::addRow("%s: female forgotten", name)
            << screen << false << "" << none << false << "Vous avez oublié de saisir un numero de Patte femelle !"
            << "" << false;
        // A ring found on a record of the other sex is refused, with that record's sex quoted.
        QTest::addRow("%s: male ring of a female", name)
            << screen << true << "F'1"
            << "Femelle" << false << "Le numéro de Patte F'1 appartient à une fiche 'Femelle'"
            << "" << false;
        QTest::addRow("%s: female ring of a male", name)
            << screen << false << "M1"
            << "Male" << false << "Le numéro de Patte M1 appartient a une fiche 'Male'"
            << "" << false;
        // A record whose sex is empty is accepted with a question offering to declare it as the
        // sex sought; declining the offer does not keep it accepted.
        QTest::addRow("%s: female undeclared (empty)", name)
            << screen << false << "X2"
            << "" << false << "" << undeclared.arg("X2", "Femelle") << false;
        // A record of the right sex is accepted with no question asked.
        QTest::addRow("%s: male", name) << screen << true << "M1"
                                        << "Male" << false << ""
                                        << "" << false;
        QTest::addRow("%s: female", name) << screen << false << "F1"
                                          << "Femelle" << false << ""
                                          << "" << false;
    }
    // The couple screen names the ring number by the breeder's label, the new-record screen by
    // its own word; a male left undeclared may still be mated, but not be a new record's father.
    QTest::newRow("couple: male not found")
        << Screen::NewCouple << true << "FR-1" << none << false << "le Numero de Patte FR-1 :Male, n'existe pas"
        << "" << false;
    // On the couple screen the not-found message uses the label passed in, Patte, followed by the
    // sex sought.
    QTest::newRow("couple: female not found")
        << Screen::NewCouple << false << "FR-2" << none << false << "le Numero de Patte FR-2 :Femelle, n'existe pas"
        << "" << false;
    // The same case on the new-record screen writes bague in place of the passed label.
    QTest::newRow("record: male not found")
        << Screen::NewRecord << true << "FR-1" << none << false << "le Numero de bague FR-1 :Male, n'existe pas"
        << "" << false;
    // A sex of "?" is treated as undeclared like the empty one; this is the only row where
    // declining the offer still leaves the parent accepted.
    QTest::newRow("couple: male undeclared") << Screen::NewCouple << true << "X1"
                                             << "?" << false << "" << undeclared.arg("X1", "Male") << true;
    QTest::newRow("record: male undeclared") << Screen::NewRecord << true << "X1"
                                             << "?" << false << "" << undeclared.arg("X1", "Male") << false;
}

void tst_CoupleRules::checkRing()
{
    QFETCH(Screen, screen);
    QFETCH(bool, male);
    QFETCH(QString, typed);
    QFETCH(QString, sexe);
    QFETCH(bool, breedingEmpty);
    QFETCH(QString, reason);
    QFETCH(QString, question);
    QFETCH(bool, acceptedIfDeclined);

    // found holds at most one Record, keyed 70001, with the typed ring and the row's sex; "none"
    // leaves it empty so nothing is found.
    QList<Record> found;
    if (sexe != QLatin1String("none")) {
        Record r;
        r.refFiche = 70001;
        r.numeroBague = typed;
        r.sexe = sexe;
        found << r;
    }
    const Checked<Parent> parent =
        CoupleRules::checkRing(male, typed, found, breedingEmpty, QStringLiteral("Patte"), screen);
    QCOMPARE(parent.reason(), reason);
    // Refused rows stop after the reason; accepted rows go on to check the record chosen and the
    // offer.
    if (!parent)
        return;
    QCOMPARE(parent->record.refFiche, 70001);
    QCOMPARE(parent->question, question);
    // declareAs is empty when no question is asked, and otherwise the sex sought, Male or Femelle.
    QCOMPARE(parent->declareAs, question.isEmpty() ? QString() : male ? QString("Male") : QString("Femelle"));
    QCOMPARE(parent->acceptedIfDeclined, acceptedIfDeclined);
}

NIDAREL_TEST_GUILESS_MAIN(tst_CoupleRules)
#include "tst_CoupleRules.moc"
