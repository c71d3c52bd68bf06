/*
 * Checks that each store (records, couples, layings, care) turns down a write its rule forbids. It
 * must throw a RuleRefusal worded as the screen words it, leave the table's rows unchanged and
 * emit no BreedingEvents signal. refused_data gives each case as a Write lambda, the table it
 * would touch and the expected reason. init builds a new fixture before every row and stores the
 * keys of its rows in Keys, which each lambda receives with the session. acceptedAtTheEdges then
 * saves the boundary values the rules still allow and counts the rows that result. Small helpers
 * build the Record, NewMating, Treatment and CareEntry values the cases pass.
 */
#include "core/common/BreedingEvents.h"
#include "core/common/Checked.h"
#include "core/common/Sql.h"
#include "support/BreedingFixture.h"

#include "support/TestMain.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <functional>

namespace {
// The rows a case writes through.
struct Keys
{
    // Filled in by init from the fixture's rows. Cases that need a missing row pass 0, or 70000,
    // instead of one of these keys.
    qint64 male = 0, female = 0, undeclared = 0, aviary = 0, couple = 0, mating = 0, laying = 0, care = 0,
           otherCare = 0, treatment = 0;
};
using Write = std::function<void(Session &, const Keys &)>;

// Month and day are optional, and nullopt means unknown; every other Record field keeps its
// default.
Record record(const QString &ring, std::optional<int> year, std::optional<int> month = {}, std::optional<int> day = {})
{
    Record r;
    r.numeroBague = ring;
    r.anneeNaissance = year;
    r.moisNaissance = month;
    r.jourNaissance = day;
    return r;
}

// The year is text, so cases can give it exactly as a screen would receive it, such as "1994".
// Couple 0 is used when createCouple is making a new couple.
CoupleStore::NewMating mating(qint64 couple, int day, int month, const QString &year, qint64 aviary, int box)
{
    return CoupleStore::NewMating{couple, day, month, year, aviary, box};
}

// Key 0 is used by the start cases, and an existing key by updateIndividual. The target is a
// record for individual care and an aviary for collective care.
Treatment treatment(qint64 key, qint64 care, qint64 target, const QDate &start, const QString &periodicity)
{
    Treatment t;
    t.key = key;
    t.refSoin = care;
    t.target = target;
    t.dateAdministration = start;
    t.periodicite = periodicity;
    return t;
}

// An empty withdrawal means no waiting period.
CareEntry careEntry(qint64 key, const QString &name, const QString &periodicity, std::optional<int> withdrawal = {})
{
    CareEntry entry;
    entry.refSoin = key;
    entry.nomSoin = name;
    entry.nbjourRappel = periodicity;
    entry.delaiAttente = withdrawal;
    return entry;
}
} // namespace

// Declared so that Write can be the type of a QTest data column.
Q_DECLARE_METATYPE(Write)

// Each store refuses what its rule refuses, with the rule's reason worded as the screen that
// writes there words it, and writes nothing: a later way into the stores (an import, a
// server) cannot store what no screen could. The breed's own words and the session's day
// (15 March 2024: year lists 1995 to 2025) reach the stores from the session.
class tst_StoreRefusals : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls init before every row of every test, so each case starts from the same file.
    // The labels make messages say "Patte" and "Couvée". The aviary has 10 boxes and the laying
    // has 4 eggs, which the box and outcome reasons quote back.
    void init()
    {
        m_fx = std::make_unique<BreedingFixture>();
        Session &session = m_fx->session();
        session.labels.ringNumber = QStringLiteral("Patte");
        session.labels.laying = QStringLiteral("Couvée");
        m_keys.male = m_fx->record(QStringLiteral("M1"), 2022, QStringLiteral("Male"));
        m_keys.female = m_fx->record(QStringLiteral("F1"), 2022, QStringLiteral("Femelle"));
        // X1 is given no sex, for the cases about a record that is not declared.
        m_keys.undeclared = m_fx->record(QStringLiteral("X1"), 2022);
        m_keys.aviary = m_fx->aviary(QStringLiteral("Nord"), 10);
        m_keys.couple = m_fx->couple(m_keys.male, m_keys.female);
        m_keys.mating = m_fx->mating(m_keys.couple, 2024, m_keys.aviary, 1);
        m_keys.laying = m_fx->laying(m_keys.mating, QDate(2024, 3, 1), 4);
        m_keys.care = m_fx->care(QStringLiteral("Vermifuge"));
        m_keys.otherCare = m_fx->care(QStringLiteral("Vaccin"));
        m_keys.treatment = m_fx->treatment(m_keys.care, m_keys.male, QDate(2024, 3, 1));
    }
    // Destroys the fixture after each row, so no write carries over to the next one.
    void cleanup() { m_fx.reset(); }

    void refused_data()
    {
        QTest::addColumn<Write>("write");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("reason");

        // Shared by the insert case and the updateIdentity case, which must give the same words.
        const QString noYear = "Vous n'avez pas indiqué l'année de naissance : choisissez-la dans la liste.";
        // A ring made only of spaces counts as no ring at all.
        QTest::newRow("record: no ring number")
            << Write([](Session &s, const Keys &) { s.records().insert(record("  ", 2024)); }) << "Identites"
            << "Vous Avez oublié de saisir un numero de Patte";
        // " m1 " clashes with M1, so the check trims spaces and ignores case before comparing.
        QTest::newRow("record: ring number held, whatever the case")
            << Write([](Session &s, const Keys &) { s.records().insert(record(" m1 ", 2024)); }) << "Identites"
            << " Cette fiche éxiste déja ";
        QTest::newRow("record: no birth year")
            << Write([](Session &s, const Keys &) { s.records().insert(record("N1", std::nullopt)); }) << "Identites"
            << noYear;
        // The limit is the year after the session's day (2024), so 2026 is refused and the message
        // offers 1900 to 2025.
        QTest::newRow("record: born after next year")
            << Write([](Session &s, const Keys &) { s.records().insert(record("N1", 2026)); }) << "Identites"
            << "L'année de naissance « 2026 » n'est pas plausible : tapez une année de 1900 à 2025.";
        // Each part is valid alone, but April has only 30 days; the insert path writes the month
        // as "04".
        QTest::newRow("record: 31 April")
            << Write([](Session &s, const Keys &) { s.records().insert(record("N1", 2024, 4, 31)); }) << "Identites"
            << "Le 31/04/2024 n'existe pas : vérifiez le jour et le mois de naissance.";
        // A day above 31 is refused on its own, even with no month given.
        QTest::newRow("record: day 32")
            << Write([](Session &s, const Keys &) { s.records().insert(record("N1", 2024, std::nullopt, 32)); })
            << "Identites"
            << "Le jour de naissance « 32 » n'est pas valable : tapez un nombre de 1 à 31, ou laissez la case vide si "
               "vous ne le connaissez pas.";
        // update receives the edited record and the stored one; here F1 takes the ring M1 that the
        // male already holds.
        QTest::newRow("record edited: another's ring number")
            << Write([](Session &s, const Keys &k) {
                   Record r = *s.records().record(k.female);
                   r.numeroBague = QStringLiteral("M1");
                   s.records().update(r, *s.records().record(k.female));
               })
            << "Identites"
            << "Le numéro de Patte « M1 » appartient déjà à une autre fiche : choisissez-en un autre.";
        // 2023 is not a leap year. The edit path words this differently from insert and writes the
        // month as "2".
        QTest::newRow("record edited: 29 February 2023")
            << Write([](Session &s, const Keys &k) {
                   Record r = *s.records().record(k.female);
                   r.anneeNaissance = 2023;
                   r.moisNaissance = 2;
                   r.jourNaissance = 29;
                   s.records().update(r, *s.records().record(k.female));
               })
            << "Identites"
            << "Le 29/2/2023 n'existe pas : corrigez le jour ou le mois de naissance.";
        // As the month 13 row shows, the second number is the month and the optional one is the
        // year.
        QTest::newRow("record declared again: no birth year") << Write([](Session &s, const Keys &k) {
            s.records().updateIdentity(k.female, 0, 0, std::nullopt, "Bleu", "Lignée", "");
        }) << "Identites" << noYear;
        QTest::newRow("record declared again: month 13")
            << Write([](Session &s, const Keys &k) {
                   s.records().updateIdentity(k.female, 1, 13, 2024, "Bleu", "Lignée", "");
               })
            << "Identites"
            << "Le mois de naissance « 13 » n'est pas valable : tapez un nombre de 1 à 12, ou laissez la case vide si "
               "vous ne le connaissez pas.";

        // The parents are also in the wrong slots here, yet the aviary reason comes first, so the
        // aviary is checked before the parents.
        QTest::newRow("couple: no such aviary") << Write([](Session &s, const Keys &k) {
            s.couples().createCouple(k.female, k.male, mating(0, 0, 0, "2024", 70000, 1));
        }) << "Couples"
                                                << "Vous devez choisir une volière !";
        // The parents as the new-couple screen checks them.
        QTest::newRow("couple: no such male") << Write([](Session &s, const Keys &k) {
            // The first argument is the male slot, and 70000 matches no record.
            s.couples().createCouple(70000, k.female, mating(0, 0, 0, "2024", k.aviary, 2));
        }) << "Couples"
                                              << "Vous avez oublié de saisir un numero de Patte Male!";
        // 0 in the female slot means no female was chosen.
        QTest::newRow("couple: no female") << Write([](Session &s, const Keys &k) {
            s.couples().createCouple(k.male, 0, mating(0, 0, 0, "2024", k.aviary, 2));
        }) << "Couples"
                                           << "Vous avez oublié de saisir un numero de Patte femelle !";
        QTest::newRow("couple: a male for a female")
            << Write([](Session &s, const Keys &k) {
                   // An undeclared record is allowed in the male slot, but a declared male is
                   // refused in the female slot.
                   s.couples().createCouple(k.undeclared, k.male, mating(0, 0, 0, "2024", k.aviary, 2));
               })
            << "Couples" << "Le numéro de Patte M1 appartient a une fiche 'Male'";
        QTest::newRow("couple: one record on both sides")
            << Write([](Session &s, const Keys &k) {
                   // With F1 on both sides, the male-slot check refuses it first, and its message
                   // spells "à" with the accent.
                   s.couples().createCouple(k.female, k.female, mating(0, 0, 0, "2024", k.aviary, 2));
               })
            << "Couples" << "Le numéro de Patte F1 appartient à une fiche 'Femelle'";
        QTest::newRow("couple: a female not declared")
            << Write([](Session &s, const Keys &k) {
                   // The female slot, unlike the male slot, needs a declared sex.
                   s.couples().createCouple(k.male, k.undeclared, mating(0, 0, 0, "2024", k.aviary, 2));
               })
            << "Couples" << "le sexe de la fiche X1 n'a pas encore été déclaré";
        QTest::newRow("couple: formed already") << Write([](Session &s, const Keys &k) {
            // init has already formed this male-female couple.
            s.couples().createCouple(k.male, k.female, mating(0, 0, 0, "2024", k.aviary, 2));
        }) << "Couples"
                                                << " Ce couple existe déjà";
        QTest::newRow("mating: box beyond the aviary")
            << Write([](Session &s, const Keys &k) {
                   // Box 11 is one beyond the 10 boxes init gave the aviary "Nord".
                   s.couples().addMating(mating(k.couple, 0, 0, "2024", k.aviary, 11));
               })
            << "DetailAccouplements"
            << "La case 11 n'existe pas dans la volière Nord (cases de 1 à 10).";
        QTest::newRow("mating: year before the lists")
            << Write([](Session &s, const Keys &k) {
                   // 1994 is one year before the list starts, and the list runs 1995 to 2025 for a
                   // 2024 session.
                   s.couples().addMating(mating(k.couple, 0, 0, "1994", k.aviary, 2));
               })
            << "DetailAccouplements"
            << "L'année d'accouplement « 1994 » n'est pas valable : choisissez-la dans la liste ou tapez-la avec "
               "quatre chiffres, de 1995 à 2025.";
        QTest::newRow("mating: 31 February") << Write([](Session &s, const Keys &k) {
            // February never has 31 days, whatever the year.
            s.couples().addMating(mating(k.couple, 31, 2, "2024", k.aviary, 2));
        }) << "DetailAccouplements"
                                             << "La date d'accouplement 31/2/2024 n'est pas une date valide.";
        QTest::newRow("mating: a day without its month")
            << Write([](Session &s, const Keys &k) {
                   // A day needs its month; 0/0 means no date, as the accepted 1995 mating shows.
                   s.couples().addMating(mating(k.couple, 12, 0, "2024", k.aviary, 2));
               })
            << "DetailAccouplements"
            << "La date d'accouplement 12/0/2024 n'est pas une date valide.";

        // Shared by the egg-count case and the negative-count case.
        const QString badCount = "Les nombres d'oeufs et de poussins doivent être des nombres entiers compris entre 0 "
                                 "et 99.";
        QTest::newRow("laying: no couple")
            << Write([](Session &s, const Keys &) { s.layings().addLaying(0, QDate(2024, 3, 2), 2); }) << "Pontes"
            << " Le couple est indefini, Impossible d'enregistrer la Couvée";
        QTest::newRow("laying: no date") << Write([](Session &s, const Keys &k) {
            // A null QDate counts as no date.
            s.layings().addLaying(k.mating, QDate(), 2);
        }) << "Pontes"
                                         << "La date de Couvée n'est pas valide, et ne peut être enregistrée";
        QTest::newRow("laying: after the lists")
            << Write([](Session &s, const Keys &k) { s.layings().addLaying(k.mating, QDate(2026, 1, 2), 2); })
            << "Pontes"
            << "L'année de Couvée « 2026 » n'est pas valable : choisissez-la dans la liste ou tapez-la avec quatre "
               "chiffres, de 1995 à 2025.";
        QTest::newRow("laying: 100 eggs")
            << Write([](Session &s, const Keys &k) { s.layings().addLaying(k.mating, QDate(2024, 3, 2), 100); })
            << "Pontes" << badCount;
        QTest::newRow("outcome: a negative count") << Write([](Session &s, const Keys &k) {
            // Four eggs, but the next count is -1; any negative count gets the shared message.
            s.layings().saveOutcome(k.laying, {4, -1, 0, 0, false});
        }) << "Pontes" << badCount;
        QTest::newRow("outcome: more chicks than eggs, validated")
            << Write([](Session &s, const Keys &k) {
                   // Living, dead and clear eggs add up to 3 + 1 + 1 = 5, against 4 eggs; the
                   // validated flag makes this check apply.
                   s.layings().saveOutcome(k.laying, {4, 3, 1, 1, true});
               })
            << "Pontes"
            << "Le total des vivants, des morts et des oeufs clairs (5) dépasse le nombre d'oeufs (4) : cette éclosion "
               "ne peut pas être validée.";

        QTest::newRow("treatment: no care") << Write([](Session &s, const Keys &k) {
            // Care 0 means no care was selected.
            s.care().startIndividual(treatment(0, 0, k.male, QDate(2024, 3, 2), "J21"));
        }) << "SoinIndividuel"
                                            << "vous avez oublié de séléctionner un soin !";
        QTest::newRow("treatment: no start") << Write([](Session &s, const Keys &k) {
            // A null start date is refused.
            s.care().startIndividual(treatment(0, k.care, k.male, QDate(), "J21"));
        }) << "SoinIndividuel"
                                             << "La date de debut du traitement n'est pas correcte !";
        QTest::newRow("treatment: care gone from the catalogue") << Write([](Session &s, const Keys &k) {
            // 70000 matches no row in the Soins catalogue.
            s.care().startIndividual(treatment(0, 70000, k.male, QDate(2024, 3, 2), "J21"));
        }) << "SoinIndividuel"
                                                                 << "Le soin à du être supprimé !, vous devez donc le creer";
        QTest::newRow("treatment: a start no date box gives") << Write([](Session &s, const Keys &k) {
            // QDate accepts year 10000, but the rule refuses it with the same words as a missing
            // date.
            s.care().startIndividual(treatment(0, k.care, k.male, QDate(10000, 1, 1), "J21"));
        }) << "SoinIndividuel"
                                                              << "La date de debut du traitement n'est pas correcte !";
        QTest::newRow("collective treatment: care gone from the catalogue")
            << Write([](Session &s, const Keys &k) {
                   // The collective path checks the catalogue just as the individual one does.
                   s.care().startCollective(treatment(0, 70000, k.aviary, QDate(2024, 3, 2), "J21"));
               })
            << "SoinCollectif"
            << "Le soin à du être supprimé !, vous devez donc le creer";
        QTest::newRow("treatment changed: recalls too far apart")
            << Write([](Session &s, const Keys &k) {
                   // "J" counts days, and 3651 is one above 3650.
                   s.care().updateIndividual(treatment(k.treatment, k.care, k.male, QDate(2024, 3, 2), "J3651"));
               })
            << "SoinIndividuel"
            << "La périodicité des rappels ne peut dépasser 3650 jours.";
        QTest::newRow("treatment changed: a periodicity that is no number")
            << Write([](Session &s, const Keys &k) {
                   // The part after the unit letter must be a whole number, and "1a" is not.
                   s.care().updateIndividual(treatment(k.treatment, k.care, k.male, QDate(2024, 3, 2), "J1a"));
               })
            << "SoinIndividuel"
            << "La périodicité des rappels doit être un nombre entier (par exemple 15).";
        QTest::newRow("collective treatment: 121 months") << Write([](Session &s, const Keys &k) {
            // "M" counts months, and the limit is 120.
            s.care().startCollective(treatment(0, k.care, k.aviary, QDate(2024, 3, 2), "M121"));
        }) << "SoinCollectif"
                                                          << "La périodicité des rappels ne peut dépasser 120 mois.";
        QTest::newRow("collective treatment: no unit")
            << Write([](Session &s, const Keys &k) {
                   // A number with no unit letter is refused, while "0" alone is accepted, as
                   // acceptedAtTheEdges shows.
                   s.care().startCollective(treatment(0, k.care, k.aviary, QDate(2024, 3, 2), "21"));
               })
            << "SoinCollectif"
            << "La périodicité des rappels doit être un nombre entier (par exemple 15).";

        QTest::newRow("care: no name") << Write([](Session &s, const Keys &) {
            // A name of spaces only counts as no name.
            s.care().addCare(careEntry(0, " ", "J21"));
        }) << "Soins"
                                       << "Vous devez saisir au moins le nom du soin ";
        QTest::newRow("care: a name held") << Write([](Session &s, const Keys &) {
            // init already put "Vermifuge" in the catalogue.
            s.care().addCare(careEntry(0, "Vermifuge", "J21"));
        }) << "Soins"
                                           << "Le soin Vermifuge existe déjà dans la liste des soins.";
        QTest::newRow("care: 121 months") << Write([](Session &s, const Keys &) {
            // The catalogue applies the same 120-month limit as treatments.
            s.care().addCare(careEntry(0, "Vitamines", "M121"));
        }) << "Soins"
                                          << "La périodicité des rappels ne peut dépasser 120 mois.";
        QTest::newRow("care: a withdrawal period too long")
            << Write([](Session &s, const Keys &) { s.care().addCare(careEntry(0, "Vitamines", "J21", 3651)); })
            << "Soins"
            << "Le délai d'attente s'écrit en jours, de 0 à 3650 (laissez la case vide s'il n'y en a pas).";
        QTest::newRow("care edited: another's name") << Write([](Session &s, const Keys &k) {
            // Renaming Vaccin to a name another care holds is refused.
            s.care().updateCare(careEntry(k.otherCare, "Vermifuge", "J21"));
        }) << "Soins"
                                                     << "Le soin Vermifuge existe déjà dans la liste des soins.";
        QTest::newRow("care edited: a negative withdrawal period") << Write([](Session &s, const Keys &k) {
            // A withdrawal period below 0 is refused as well.
            s.care().updateCare(careEntry(k.otherCare, "Vaccin", "J21", -1));
        }) << "Soins"
                                                                   << "Le délai d'attente s'écrit en jours, de 0 à "
                                                                      "3650 (laissez la case vide s'il n'y en a pas).";
    }
    // Another exception type is not caught here, so it ends the row as a failure instead of
    // passing as a refusal.
    void refused()
    {
        QFETCH(Write, write);
        QFETCH(QString, table);
        QFETCH(QString, reason);
        Session &session = m_fx->session();
        // Taken before the write, so that any partial write would show up as a difference.
        const QString before = dump(table);
        // One spy for each change signal; a refused write must not announce any change.
        QSignalSpy records(&session.events, &BreedingEvents::recordsChanged);
        QSignalSpy couples(&session.events, &BreedingEvents::couplesChanged);
        QSignalSpy layings(&session.events, &BreedingEvents::layingsChanged);
        QSignalSpy care(&session.events, &BreedingEvents::careChanged);
        try {
            write(session, m_keys);
            QFAIL("the store wrote what its rule refuses");
        } catch (const RuleRefusal &refusal) {
            QCOMPARE(refusal.description(), reason);
        }
        QCOMPARE(dump(table), before);
        // Adding the four counts checks all the signals in one comparison.
        QCOMPARE(records.count() + couples.count() + layings.count() + care.count(), 0);
    }

    // What the rules accept goes through, the labels and the day of the session as well.
    void acceptedAtTheEdges()
    {
        Session &session = m_fx->session();
        // 2025 is the last year allowed, and 28 February exists in it.
        session.records().insert(record(QStringLiteral("N1"), 2025, 2, 28));
        // 1900 is the first birth year allowed.
        session.records().insert(record(QStringLiteral("N2"), 1900));
        // 2024 is a leap year, and box 10 is the aviary's last box.
        session.couples().addMating(mating(m_keys.couple, 29, 2, QStringLiteral("2024"), m_keys.aviary, 10));
        // 1995 is the first year in the lists, and 0/0 leaves the day and month unset.
        session.couples().addMating(mating(m_keys.couple, 0, 0, QStringLiteral("1995"), m_keys.aviary, 1));
        // The last day of the last year in the lists, with the top egg count.
        session.layings().addLaying(m_keys.mating, QDate(2025, 12, 31), 99);
        session.layings().saveOutcome(m_keys.laying, {0, 3, 0, 0, true}); // no egg count to compare with
        // A periodicity of "0", with no unit letter, is accepted.
        session.care().startCollective(
            treatment(0, m_keys.care, m_keys.aviary, QDate(2024, 3, 2), QStringLiteral("0")));
        // 120 months is exactly the limit.
        session.care().updateIndividual(
            treatment(m_keys.treatment, m_keys.care, m_keys.male, QDate(2024, 3, 2), QStringLiteral("M120")));
        // A number two records already share (an older file) stops neither from being saved again.
        Record twin = *session.records().record(m_fx->record(QStringLiteral("m1"), 2022, QStringLiteral("Male")));
        twin.memo = QStringLiteral("jumeau");
        session.records().update(twin, *session.records().record(twin.refFiche));
        QCOMPARE(session.records().record(twin.refFiche)->memo, QStringLiteral("jumeau"));
        // A care keeps its own name, even one an older file gave twice; a new name is free.
        const qint64 twinCare = m_fx->care(QStringLiteral("Vermifuge"));
        session.care().updateCare(careEntry(twinCare, QStringLiteral("Vermifuge"), QStringLiteral("M2"), 0));
        session.care().updateCare(careEntry(m_keys.care, QStringLiteral("Vermifuge"), QStringLiteral("0")));
        session.care().addCare(careEntry(0, QStringLiteral("Vitamines"), QStringLiteral("J3650"), 3650));
        // The third catalogue entry must show the periodicity that the twin's update just saved.
        QCOMPARE(session.care().catalogue().at(2).nbjourRappel, QStringLiteral("M2"));
        // A male left undeclared may be mated, as the new-couple screen allows.
        session.couples().createCouple(m_keys.undeclared, m_keys.female,
                                       mating(0, 0, 0, QStringLiteral("2024"), m_keys.aviary, 3));
        // Two from init plus the twin and Vitamines.
        QCOMPARE(m_fx->count(QStringLiteral("Soins")), 4);
        // createCouple added a second couple next to the one from init.
        QCOMPARE(m_fx->count(QStringLiteral("Couples")), 2);
        // M1, F1 and X1, then N1, N2 and the twin m1.
        QCOMPARE(m_fx->count(QStringLiteral("Identites")), 6);
        // One mating from init, two added above, and one made by createCouple.
        QCOMPARE(m_fx->count(QStringLiteral("DetailAccouplements")), 4);
        // The laying from init plus the 31 December one.
        QCOMPARE(m_fx->count(QStringLiteral("Pontes")), 2);
        // Only the collective treatment started above.
        QCOMPARE(m_fx->count(QStringLiteral("SoinCollectif")), 1);
    }

private:
    // Every row of the table, as text.
    QString dump(const QString &table) const
    {
        // Table names come from the test's own rows.
        QSqlQuery q = Sql::run(m_fx->db(), QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table));
        // Each row's values are joined with '|', and rows with line breaks. ORDER BY 1 keeps the
        // order the same between the two dumps.
        QStringList rows;
        while (q.next()) {
            QStringList values;
            // The column count comes from the current record, so any table given by a row works.
            for (int i = 0; i < q.record().count(); ++i)
                values << q.value(i).toString();
            rows << values.join(u'|');
        }
        return rows.join(u'\n');
    }

    // Held through a pointer so that init and cleanup can build and destroy a whole fixture for
    // each row.
    std::unique_ptr<BreedingFixture> m_fx;
    // Overwritten by each init with the new fixture's keys.
    Keys m_keys;
};

NIDAREL_TEST_MAIN(tst_StoreRefusals)
#include "tst_StoreRefusals.moc"
