/*
 * Builds a sample breeding database from a seed. It copies the template database to the target
 * path, then fills it inside one transaction: reference lists, aviaries, founding birds and,
 * season by season, couples, matings, layings, chicks, treatments and show results, ending with
 * five saved searches. Every random choice comes from one Random engine, so the same seed and
 * settings give the same sequence of draws. Insert runs each prepared statement and returns the
 * new row id, which later rows use as a reference. The Bird values kept in birds decide which
 * records can pair in later seasons. Any exception rolls the transaction back and is rethrown;
 * Counts tells how many rows of each kind were written.
 */
#include "makebreeding/BreedingGenerator.h"

#include "core/breeding/BreedingDatabase.h"
#include "core/common/NidarelError.h"
#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"
#include "core/statistics/SavedSearchStore.h"
#include "core/statistics/SearchCriteria.h"

#include <QDate>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <random>
#include <vector>

namespace BreedingGenerator {

namespace {

// Draws from one seeded engine; std::mt19937_64 gives the same sequence everywhere, and the
// reductions below do not depend on the standard library's distributions.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_engine(seed) {}
    // Reduces a 64-bit draw modulo n, giving 0 to n-1. For n of zero or less it returns 0 without
    // drawing, so the engine does not advance.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(m_engine() % static_cast<std::uint64_t>(n)); }
    // Both ends are included: between(20, 40) is 20 plus below(21).
    int between(int low, int high) { return low + below(high - low + 1); }
    // chance(12) is true when a draw from 0 to 99 falls below 12, that is 12 times in 100.
    bool chance(int percent) { return below(100) < percent; }
    // The list must not be empty; the loops below check for emptiness before they pick.
    template <class List> const auto &pick(const List &list) { return list[below(static_cast<int>(list.size()))]; }

private:
    std::mt19937_64 m_engine;
};

// One prepared INSERT, run again and again with new values.
class Insert
{
public:
    // A statement the database refuses throws NidarelError with the database's message at
    // construction, before any row is written through it.
    Insert(const QSqlDatabase &db, const QString &statement) : m_query(db)
    {
        if (!m_query.prepare(statement))
            throw NidarelError(QStringLiteral("Préparation impossible : %1").arg(Sql::describe(m_query.lastError(), SqlDialect::files())));
    }
    // Values are bound by position in list order, so the list must match the placeholders one for
    // one. A failed exec throws; otherwise the new row's id is returned for use as a reference.
    qint64 operator()(const QVariantList &values)
    {
        for (qsizetype i = 0; i < values.size(); ++i)
            m_query.bindValue(static_cast<int>(i), values[i]);
        if (!m_query.exec())
            throw NidarelError(QStringLiteral("Écriture impossible : %1").arg(Sql::describe(m_query.lastError(), SqlDialect::files())));
        return m_query.lastInsertId().toLongLong();
    }

private:
    QSqlQuery m_query;
};

const QStringList kVarieties{
    QStringLiteral("Bleu barré"),     QStringLiteral("Bleu écaillé"), QStringLiteral("Rouge cendré"),
    QStringLiteral("Noir"),           QStringLiteral("Blanc"),        QStringLiteral("Jaune"),
    QStringLiteral("Argenté"),        QStringLiteral("Meunier"),      QStringLiteral("Pie d'or"),
    QStringLiteral("Gris d'ardoise"), QStringLiteral("Brun"),         QStringLiteral("Rouge")};
const QStringList kStrains{QStringLiteral("Lignée d'Hélène"), QStringLiteral("Souche Lefèvre"),
                           QStringLiteral("Souche Dubois"),   QStringLiteral("Lignée de l'Aube"),
                           QStringLiteral("Souche Morel"),    QStringLiteral("Souche Faure"),
                           QStringLiteral("Lignée Béranger"), QStringLiteral("Souche O'Neill")};
const QStringList kAviaries{
    QStringLiteral("Volière de l'Est"),   QStringLiteral("Grande volière"),     QStringLiteral("Volière nord"),
    QStringLiteral("Grenier d'été"),      QStringLiteral("Volière des jeunes"), QStringLiteral("Volière sud"),
    QStringLiteral("Pigeonnier d'Élise"), QStringLiteral("Volière du verger"),  QStringLiteral("Colombier"),
    QStringLiteral("Volière d'élevage"),  QStringLiteral("Petite volière"),     QStringLiteral("Volière de l'étang")};
// Five grades, best first. A grade's position sets the points written into Caracteristiques.
const QStringList kValues{QStringLiteral("Excellent"), QStringLiteral("Très bon"), QStringLiteral("Bon"),
                          QStringLiteral("Assez bon"), QStringLiteral("Médiocre")};
const QStringList kShows{QStringLiteral("Exposition d'Évreux"),  QStringLiteral("Régionale de Rouen"),
                         QStringLiteral("Nationale de Paris"),   QStringLiteral("Concours d'Yvetot"),
                         QStringLiteral("Exposition de Fécamp"), QStringLiteral("Salon de l'Aviculture"),
                         QStringLiteral("Exposition du Havre"),  QStringLiteral("Concours de Dieppe"),
                         QStringLiteral("Régionale d'Amiens"),   QStringLiteral("Exposition de Caen"),
                         QStringLiteral("Concours de Lisieux"),  QStringLiteral("Exposition d'Alençon"),
                         QStringLiteral("Fête du pigeon"),       QStringLiteral("Européenne de Metz"),
                         QStringLiteral("Exposition de Bernay")};
const QStringList kChampionships{QStringLiteral("Championnat de France"), QStringLiteral("Championnat régional"),
                                 QStringLiteral("Départemental"), QStringLiteral("Concours local"),
                                 QStringLiteral("Championnat d'Europe")};
struct Prize
{
    const char *name;
    double points;
};
const Prize kPrizes[] = {{"1er prix", 96},  {"2e prix", 95},       {"3e prix", 94},  {"Excellent", 95},
                         {"Très bien", 93}, {"Bien", 91},          {"Champion", 97}, {"Grand prix d'honneur", 97},
                         {"Mention", 90},   {"Prix d'élevage", 94}};
// periodicity is copied as text into Soins and into every individual and collective treatment.
// remind becomes prevenirTraitement there and prevenir in the treatments.
struct Care
{
    const char *name;
    const char *periodicity;
    int remind;
    const char *detail;
};
const Care kCares[] = {
    {"Vermifuge", "M3", 1, "Un comprimé par pigeon, à jeun."},
    {"Vaccin paramyxovirose", "M12", 1, "Injection sous-cutanée à la base du cou."},
    {"Cure d'ail", "J21", 0, "Deux gousses écrasées par litre d'eau."},
    {"Vitamines A-D-E", "J14", 1, "Dans l'eau de boisson, trois jours."},
    {"Anti-trichomonose", "M1", 1, "Cure de cinq jours avant la saison."},
    {"Bain à l'eau salée", "J7", 0, "Une poignée de gros sel par bassine."},
    {"Électrolytes", "0", 0, "Après les concours et les grosses chaleurs."},
    {"Anti-coccidien", "M2", 1, "Dans l'eau, cinq jours."},
    {"Levure de bière", "J10", 0, "Une cuillère sur le grain."},
    {"Traitement des poux", "M6", 1, "Poudre sous les ailes."},
    {"Vaccin variole", "M12", 1, "Par plumes arrachées sur la cuisse."},
    {"Tisane de thym", "J30", 0, "En prévention respiratoire."},
};
// The two empty strings make an empty observation come out 2 times in 6, against 1 in 6 for each
// other entry.
const QStringList kObservations{QString(),
                                QString(),
                                QStringLiteral("RAS"),
                                QStringLiteral("Bien supporté"),
                                QStringLiteral("À surveiller"),
                                QStringLiteral("Plumes ébouriffées l'après-midi")};
const QStringList kMemos{QStringLiteral("Bon reproducteur, très régulier."), QStringLiteral("Œil un peu pâle."),
                         QStringLiteral("Acheté à l'exposition d'Évreux."), QStringLiteral("Excellent port de tête."),
                         QStringLiteral("Fils du champion de l'année.")};

// What later seasons need of a record: its id, its sex, its birth year, its last living year, and
// the indexes that pass variety and strain on to its chicks.
struct Bird
{
    qint64 ref;
    bool male;
    int born;
    int dies; // the last season it lives
    int variety;
    int strain;
};

QString isoDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

} // namespace

Counts generate(const Settings &settings, const QString &templatePath, const QString &path)
{
    // Fewer than one season, scale or aviary stops generation before any file is created or
    // copied.
    if (settings.seasons < 1 || settings.scale < 1 || settings.aviaries < 1)
        throw NidarelError(QStringLiteral("Il faut au moins une saison et une volière."));
    BreedingDatabase::ensureTemplate(templatePath);
    BreedingDatabase::createFromTemplate(templatePath, path);

    Random random(settings.seed);
    Counts counts;
    BreedingDatabase database;
    database.open(path);
    QSqlDatabase db = database.db();
    // Turns off disk syncing during the bulk insert; the result of this statement is not checked.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
    // Everything below is one transaction. It is committed once the saved searches are written, or
    // rolled back when anything throws.
    if (!db.transaction())
        throw NidarelError(QStringLiteral("Écriture impossible dans %1.").arg(path));
    try {
        Insert variety(db, QStringLiteral("INSERT INTO Varietes (nomVariete) VALUES (?)"));
        for (const QString &name : kVarieties)
            variety({name});
        Insert strain(db, QStringLiteral("INSERT INTO Souches (nomSouche) VALUES (?)"));
        for (const QString &name : kStrains)
            strain({name});
        Insert value(
            db, QStringLiteral(
                    "INSERT INTO Caracteristiques (indexLabel, nomCaracteristique, valeurDuPoint) VALUES (?, ?, ?)"));
        // 13 characteristics times 5 grades gives 65 rows. A grade is worth 5 down to 1, from
        // Excellent to Médiocre, and doubled on characteristics 1 to 3, so Excellent counts 10
        // there and 5 elsewhere.
        for (int i = 1; i <= 13; ++i)
            for (qsizetype v = 0; v < kValues.size(); ++v)
                value({i, kValues[v], static_cast<double>(kValues.size() - v) * (i <= 3 ? 2.0 : 1.0)});
        Insert show(db, QStringLiteral("INSERT INTO Expositions (nomExpo) VALUES (?)"));
        for (const QString &name : kShows)
            show({name});
        Insert championship(db, QStringLiteral("INSERT INTO Championats (nomChampionat) VALUES (?)"));
        for (const QString &name : kChampionships)
            championship({name});
        Insert prize(db, QStringLiteral("INSERT INTO Prix (nomPrix, equivPoints) VALUES (?, ?)"));
        for (const Prize &p : kPrizes)
            prize({QString::fromUtf8(p.name), p.points});
        Insert care(db, QStringLiteral("INSERT INTO Soins (nomSoin, nbjourRappel, prevenirTraitement, "
                                       "detailAdministration) VALUES (?, ?, ?, ?)"));
        // careRefs is filled in kCares order, so the same index c names the same care in both.
        std::vector<qint64> careRefs;
        for (const Care &c : kCares)
            careRefs.push_back(care({QString::fromUtf8(c.name), QString::fromLatin1(c.periodicity), c.remind,
                                     QString::fromUtf8(c.detail)}));

        Insert aviary(db, QStringLiteral("INSERT INTO Volieres (nomVoliere, nombreMaxCase) VALUES (?, ?)"));
        struct Aviary
        {
            qint64 ref;
            int boxes;
        };
        std::vector<Aviary> aviaries;
        // The first twelve aviaries take the listed names and later ones are numbered, the 13th
        // being Volière n°13. Each gets 20 to 40 boxes, which later bound the box number of a
        // mating.
        for (int a = 0; a < settings.aviaries; ++a) {
            const QString name = a < kAviaries.size() ? kAviaries[a] : QStringLiteral("Volière n°%1").arg(a + 1);
            const int boxes = random.between(20, 40);
            aviaries.push_back({aviary({name, boxes}), boxes});
        }

        Insert identity(db, QStringLiteral("INSERT INTO Identites (numeroBague, sexe, variete, souche, jourNaissance, "
                                           "moisNaissance, anneeNaissance, vivant, vente, consomation, MemoIdentites) "
                                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        Insert values(db, QStringLiteral("INSERT INTO Liaisons (refFicheLiaison, Car1, Car2, Car3, Car4, Car5, Car6, "
                                         "Car7, Car8, Car9, Car10, Car11, Car12, Car13) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        Insert couple(db, QStringLiteral("INSERT INTO Couples (refMale, refFemelle) VALUES (?, ?)"));
        Insert mating(db, QStringLiteral("INSERT INTO DetailAccouplements (refCouple, jourAccouplement, "
                                         "moisAccouplement, Annee, refVoliere, numeroCase) VALUES (?, ?, ?, ?, ?, ?)"));
        Insert laying(db, QStringLiteral("INSERT INTO Pontes (refDetailAccouplement, datePonte, nombreOeuf, vivant, "
                                         "mort, oeufClair, ConfirmationEclosion) VALUES (?, ?, ?, ?, ?, ?, ?)"));
        Insert parents(db, QStringLiteral("INSERT INTO EnfantsParents (refFicheEnfant, refCouple, "
                                          "refDetailAccouplement) VALUES (?, ?, ?)"));
        Insert treatment(db, QStringLiteral("INSERT INTO SoinIndividuel (refSoin, refFiche, dateAdministration, "
                                            "periodicite, prevenir, TraitementFini, observation) "
                                            "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        Insert collective(db, QStringLiteral("INSERT INTO SoinCollectif (refSoin, refVoliere, dateAdministration, "
                                             "periodicite, prevenir, TraitementFini, observation) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?)"));
        Insert result(db, QStringLiteral("INSERT INTO ResultatExpositions (refFiche, refChampionatDe, refExpo, "
                                         "resultatExpo, pointObtenu, dateExpo, commentaires) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?)"));

        // With lastYear L and three generated seasons, the seasons run from L-2 to L.
        const int firstYear = settings.lastYear - settings.generatedSeasons() + 1;
        std::vector<Bird> birds;
        int serial = 0;
        // A record with its characteristic values, as the record screen stores them.
        auto addBird = [&](bool sexed, bool male, const QDate &born, int varietyIndex, int strainIndex,
                           bool product) -> Bird {
            const int dies = born.year() + random.between(1, 9);
            const bool sold = product && random.chance(12);
            const bool eaten = product && !sold && random.chance(8);
            const bool alive = dies >= settings.lastYear && !sold && !eaten;
            // The birth year plus a running serial padded to six digits keeps rings unique; the
            // 7th bird gets FR-<year>-000007.
            const QString ring = QStringLiteral("FR-%1-%2").arg(born.year()).arg(++serial, 6, 10, QLatin1Char('0'));
            const qint64 ref =
                identity({ring, sexed ? (male ? QStringLiteral("Male") : QStringLiteral("Femelle")) : QString(),
                          kVarieties[varietyIndex], kStrains[strainIndex], born.day(), born.month(), born.year(),
                          alive ? 1 : 0, sold ? 1 : 0, eaten ? 1 : 0,
                          random.chance(10) ? random.pick(kMemos) : QVariant(QMetaType(QMetaType::QString))});
            QVariantList cars{ref};
            // Each of the 13 characteristics gets a random grade 9 times in 10 and a null value
            // otherwise.
            for (int i = 1; i <= 13; ++i)
                cars << (random.chance(90) ? QVariant(kValues[random.below(kValues.size())])
                                           : QVariant(QMetaType(QMetaType::QString)));
            values(cars);
            ++counts.records;
            const Bird bird{ref, male, born.year(), (sold || eaten) ? born.year() : dies, varietyIndex, strainIndex};
            if (sexed)
                birds.push_back(bird);
            return bird;
        };

        // Founders: 60 plus 12 per aviary, alternating male and female. They are born one or two
        // years before the first season. A founder whose last season falls before it never breeds.
        for (int f = 0; f < 60 + 12 * settings.aviaries; ++f)
            addBird(true, f % 2 == 0,
                    QDate(firstYear - 1 - random.below(2), random.between(3, 8), random.between(1, 28)),
                    random.below(kVarieties.size()), random.below(kStrains.size()), false);

        // At most 42 couples per aviary each season; the loop ends early when no male or no female
        // is available.
        const int couplesPerSeason = 42 * settings.aviaries;
        // Layings from the first of May of the last season stay unconfirmed, with no egg outcomes
        // and therefore no chicks.
        const QDate pendingFrom(settings.lastYear, 5, 1);
        struct Pair
        {
            qint64 ref;
            Bird male;
            Bird female;
        };
        std::vector<Pair> lastSeason;
        for (int year = firstYear; year <= settings.lastYear; ++year) {
            std::vector<Bird> males, females;
            // Only birds born before this year and still alive in it can pair, so this season's
            // chicks wait for the next one.
            for (const Bird &b : birds)
                if (b.born < year && b.dies >= year)
                    (b.male ? males : females).push_back(b);
            std::vector<Bird> bornThisYear;
            std::vector<Pair> thisSeason;
            for (int c = 0; c < couplesPerSeason && !males.empty() && !females.empty(); ++c) {
                Pair pair;
                // A fifth of the couples are kept from the season before, while both live.
                bool kept = false;
                // On a 20 in 100 draw, a pair from last season is reused with its couple id, as
                // long as both birds still live. Otherwise the pick is overwritten by a fresh
                // pair, which gets a new Couples row.
                if (!lastSeason.empty() && random.chance(20)) {
                    pair = random.pick(lastSeason);
                    kept = pair.male.dies >= year && pair.female.dies >= year;
                }
                if (!kept) {
                    pair.male = random.pick(males);
                    pair.female = random.pick(females);
                    pair.ref = couple({pair.male.ref, pair.female.ref});
                    ++counts.couples;
                }
                thisSeason.push_back(pair);
                const Aviary &place = random.pick(aviaries);
                // Matings fall in months 1 to 3, on days 1 to 28, so every drawn day exists in its
                // month.
                const QDate mated(year, random.between(1, 3), random.between(1, 28));
                const qint64 refMating = mating({pair.ref, mated.day(), mated.month(), QString::number(year), place.ref,
                                                 random.between(1, place.boxes)});
                ++counts.matings;
                // There are 3 to 6 layings: the first comes 8 to 14 days after mating and each
                // next one 28 to 45 days later. The loop stops as soon as a laying would fall
                // after September or in the next year.
                QDate laid = mated.addDays(random.between(8, 14));
                const int layings = random.between(3, 6);
                for (int l = 0; l < layings && laid.year() == year && laid.month() <= 9; ++l) {
                    // Two eggs 9 times in 10. In a confirmed laying, each egg is alive on draws 0
                    // to 54, dead on 55 to 74 and clear on 75 to 99, that is 55, 20 and 25 in 100.
                    const int eggs = random.chance(90) ? 2 : 1;
                    const bool validated = laid < pendingFrom;
                    int alive = 0;
                    int dead = 0;
                    int clear = 0;
                    if (validated)
                        for (int e = 0; e < eggs; ++e) {
                            const int draw = random.below(100);
                            (draw < 55 ? alive : draw < 75 ? dead : clear) += 1;
                        }
                    laying({refMating, isoDate(laid), eggs, alive, dead, clear, validated ? 1 : 0});
                    ++counts.layings;
                    // Each live egg becomes a chick dated 18 days after the laying. Before the
                    // last season every chick is sexed; in it, 8 in 10 are. A chick takes its
                    // father's strain, and his variety 8 times in 10.
                    const QDate hatched = laid.addDays(18);
                    for (int a = 0; a < alive; ++a) {
                        const bool sexed = year < settings.lastYear || random.chance(80);
                        const Bird chick =
                            addBird(sexed, random.chance(50), hatched,
                                    random.chance(80) ? pair.male.variety : random.below(kVarieties.size()),
                                    pair.male.strain, true);
                        // Links the chick to both the couple and the mating that produced it.
                        // Unsexed chicks still count as products and are still shown at the shows
                        // below.
                        parents({chick.ref, pair.ref, refMating});
                        ++counts.products;
                        bornThisYear.push_back(chick);
                    }
                    laid = laid.addDays(random.between(28, 45));
                }
            }
            // Pairs of this season, kept ones included, become the pool for reuse next season.
            lastSeason = thisSeason;

            // Treatments of the season: finished ones, except the recent ones of this year.
            std::vector<Bird> present = males;
            present.insert(present.end(), females.begin(), females.end());
            present.insert(present.end(), bornThisYear.begin(), bornThisYear.end());
            const int cares = static_cast<int>(std::size(kCares));
            for (int t = 0; t < 83 * settings.aviaries && !present.empty(); ++t) {
                const int c = random.below(cares);
                const QDate given(year, random.between(1, 12), random.between(1, 28));
                const bool running = year == settings.lastYear && random.chance(60);
                treatment({careRefs[c], random.pick(present).ref, isoDate(given),
                           QString::fromLatin1(kCares[c].periodicity), kCares[c].remind, running ? 0 : 1,
                           random.pick(kObservations)});
                ++counts.treatments;
            }
            // Collective treatments: 8 per aviary plus 4, on random aviaries, with the same rule
            // for finished ones.
            for (int t = 0; t < 8 * settings.aviaries + 4; ++t) {
                const int c = random.below(cares);
                const QDate given(year, random.between(1, 12), random.between(1, 28));
                const bool running = year == settings.lastYear && random.chance(60);
                collective({careRefs[c], random.pick(aviaries).ref, isoDate(given),
                            QString::fromLatin1(kCares[c].periodicity), kCares[c].remind, running ? 0 : 1,
                            random.pick(kObservations)});
                ++counts.collectiveTreatments;
            }
            // Shows, in autumn, for the birds of the season and the year before.
            std::vector<Bird> shown = bornThisYear;
            for (const Bird &b : birds)
                if (b.born == year - 1)
                    shown.push_back(b);
            // 42 results per aviary, drawn among this season's chicks and the sexed birds born the
            // year before. They fall in months 10 to 12, and each scores its prize's points minus
            // 0 to 2.
            for (int r = 0; r < 42 * settings.aviaries && !shown.empty(); ++r) {
                const Prize &p = kPrizes[random.below(static_cast<int>(std::size(kPrizes)))];
                const QDate when(year, random.between(10, 12), random.between(1, 28));
                result({random.pick(shown).ref, random.pick(kChampionships), random.pick(kShows),
                        QString::fromUtf8(p.name), p.points - random.below(3), isoDate(when),
                        random.chance(20) ? QStringLiteral("Très belle tête, œil à revoir") : QString()});
                ++counts.showResults;
            }
        }

        // Saved searches, written as the hit parade writes them, so that the program loads them.
        SavedSearchStore searches(db);
        SearchCriteria males;
        males.year = QString::number(settings.lastYear);
        males.sexe = QStringLiteral("Male");
        searches.add(QStringLiteral("Mâles de l'année"), QStringLiteral("Les mâles nés cette saison"), males.text());
        SearchCriteria helene;
        helene.souche = QStringLiteral("Lignée d'Hélène");
        helene.vivant = SearchCriteria::Flag::Yes;
        searches.add(QStringLiteral("Vivants d'Hélène"), QStringLiteral("Souche d'Hélène encore au colombier"),
                     helene.text());
        SearchCriteria blue;
        blue.variete = QStringLiteral("Bleu écaillé");
        searches.add(QStringLiteral("Bleus écaillés"), QString(), blue.text());
        SearchCriteria sold;
        sold.vente = SearchCriteria::Flag::Yes;
        searches.add(QStringLiteral("Vendus"), QStringLiteral("Pour la comptabilité"), sold.text());
        searches.add(QStringLiteral("Toutes les fiches"), QString(), SearchCriteria().text());
        // Committed only after the saved searches, so a failure anywhere leaves no generated row.
        db.commit();
    } catch (...) {
        // The copied template file stays at path without any generated rows, and the exception
        // goes on to the caller.
        db.rollback();
        throw;
    }
    return counts;
}

} // namespace BreedingGenerator
