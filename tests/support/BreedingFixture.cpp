/*
 * Builds test data inside a breeding that the fixture's env opens at construction, and reads it
 * back. The insert helpers each add one row and return its new key, so a test chains them: records
 * first, then a couple of two records, a mating of that couple, and products, layings, treatments
 * or show results that point at those keys. season() assembles a complete small family on top of
 * these helpers. count, value and fields query the same database, while refuseWrites and
 * keysFollowRows change how the engine treats a table.
 */
#include "support/BreedingFixture.h"

#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"
#include "core/statistics/SavedSearchStore.h"
#include "core/statistics/SearchCriteria.h"
#include "ui/kernel/Session.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The key of the new row, whatever the engine: "INSERT INTO <table> ..." names the table.
qint64 insert(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    // Key column of each table, handed to Sql::insert so it can return the new row's key on either
    // engine.
    static const QHash<QString, QString> keys{
        {QStringLiteral("Identites"), QStringLiteral("refFiche")},
        {QStringLiteral("Liaisons"), QStringLiteral("refLiaison")},
        {QStringLiteral("Couples"), QStringLiteral("refCouple")},
        {QStringLiteral("DetailAccouplements"), QStringLiteral("refLiaisonCouple")},
        {QStringLiteral("EnfantsParents"), QStringLiteral("refEnfantParent")},
        {QStringLiteral("Pontes"), QStringLiteral("refPonte")},
        {QStringLiteral("ResultatExpositions"), QStringLiteral("refResultat")},
        {QStringLiteral("SoinCollectif"), QStringLiteral("detailSoinCollectif")},
        {QStringLiteral("SoinIndividuel"), QStringLiteral("detailSoinIndividuel")},
        {QStringLiteral("Soins"), QStringLiteral("refSoin")},
        {QStringLiteral("Volieres"), QStringLiteral("refVoliere")},
    };
    // The third space-separated word: "INSERT INTO Identites (..." gives "Identites", so
    // statements must use single spaces there.
    const QString table = statement.section(u' ', 2, 2);
    Q_ASSERT(keys.contains(table));
    // Q_ASSERT is active only in debug builds; elsewhere an unlisted table passes an empty key
    // column.
    return Sql::insert(db, statement, values, keys.value(table));
}
QString iso(const QDate &date)
{
    // Dates are stored as ISO text, so 1 March 2024 becomes "2024-03-01".
    return date.toString(Qt::ISODate);
}
} // namespace

BreedingFixture::BreedingFixture(const QString &type, const QString &breed)
{
    env.openBreeding(type, breed);
}

QSqlDatabase BreedingFixture::db() const
{
    return env.session.database.db();
}

qint64 BreedingFixture::record(const QString &ring, int year, const QString &sex)
{
    // An empty sex is stored as a null QString value rather than an empty string.
    const qint64 ref =
        insert(db(), QStringLiteral("INSERT INTO Identites (numeroBague, anneeNaissance, sexe) VALUES (?, ?, ?)"),
               {ring, year, sex.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : sex});
    // Each record also gets a Liaisons row that points at it.
    insert(db(), QStringLiteral("INSERT INTO Liaisons (refFicheLiaison) VALUES (?)"), {ref});
    return ref;
}

qint64 BreedingFixture::aviary(const QString &name, int boxes)
{
    return insert(db(), QStringLiteral("INSERT INTO Volieres (nomVoliere, nombreMaxCase) VALUES (?, ?)"),
                  {name, boxes});
}

qint64 BreedingFixture::couple(qint64 male, qint64 female)
{
    return insert(db(), QStringLiteral("INSERT INTO Couples (refMale, refFemelle) VALUES (?, ?)"), {male, female});
}

qint64 BreedingFixture::mating(qint64 couple, int year, qint64 aviary, int box, int day, int month)
{
    return insert(db(),
                  QStringLiteral("INSERT INTO DetailAccouplements (refCouple, jourAccouplement, moisAccouplement, "
                                 "Annee, refVoliere, numeroCase) VALUES (?, ?, ?, ?, ?, ?)"),
                  {couple, day, month, QString::number(year), aviary, box});
}

qint64 BreedingFixture::product(qint64 record, qint64 couple, qint64 mating)
{
    return insert(db(),
                  QStringLiteral(
                      "INSERT INTO EnfantsParents (refFicheEnfant, refCouple, refDetailAccouplement) VALUES (?, ?, ?)"),
                  {record, couple, mating});
}

void BreedingFixture::parents(qint64 record, qint64 male, qint64 female)
{
    // MIN over an empty table is NULL, which reads as 0, so an aviary "A" is created only when
    // none exists yet.
    qint64 firstAviary = value(QStringLiteral("SELECT MIN(refVoliere) FROM Volieres")).toLongLong();
    if (firstAviary == 0)
        firstAviary = aviary(QStringLiteral("A"));
    const qint64 pair = couple(male, female);
    // The parents are linked through a new couple and a 2023 mating in box 1 of that aviary.
    product(record, pair, mating(pair, 2023, firstAviary, 1));
}

qint64 BreedingFixture::laying(qint64 mating, const QDate &date, int eggs, bool validated)
{
    return insert(db(),
                  QStringLiteral("INSERT INTO Pontes (refDetailAccouplement, datePonte, nombreOeuf, "
                                 "ConfirmationEclosion) VALUES (?, ?, ?, ?)"),
                  {mating, iso(date), eggs, validated ? 1 : 0});
}

void BreedingFixture::hatchingDelay(int days)
{
    // No WHERE clause: every Params row takes the delay.
    Sql::run(db(), QStringLiteral("UPDATE Params SET DelaiEclosion = ?"), {days});
}

qint64 BreedingFixture::care(const QString &name, const QString &periodicity, bool remind)
{
    return insert(db(),
                  QStringLiteral("INSERT INTO Soins (nomSoin, nbjourRappel, prevenirTraitement) VALUES (?, ?, ?)"),
                  {name, periodicity, remind ? 1 : 0});
}

qint64 BreedingFixture::treatment(qint64 care, qint64 record, const QDate &start, const QString &periodicity,
                                  bool remind)
{
    return insert(db(),
                  QStringLiteral("INSERT INTO SoinIndividuel (refSoin, refFiche, dateAdministration, periodicite, "
                                 "prevenir) VALUES (?, ?, ?, ?, ?)"),
                  {care, record, iso(start), periodicity, remind ? 1 : 0});
}

qint64 BreedingFixture::collectiveTreatment(qint64 care, qint64 aviary, const QDate &start, const QString &periodicity,
                                            bool remind)
{
    return insert(db(),
                  QStringLiteral("INSERT INTO SoinCollectif (refSoin, refVoliere, dateAdministration, periodicite, "
                                 "prevenir) VALUES (?, ?, ?, ?, ?)"),
                  {care, aviary, iso(start), periodicity, remind ? 1 : 0});
}

qint64 BreedingFixture::showResult(qint64 record, const QString &show, const QString &prize, double points,
                                   const QDate &date)
{
    return insert(db(),
                  QStringLiteral("INSERT INTO ResultatExpositions (refFiche, refExpo, resultatExpo, pointObtenu, "
                                 "dateExpo) VALUES (?, ?, ?, ?, ?)"),
                  {record, show, prize, points, iso(date)});
}

BreedingFixture::Season BreedingFixture::season()
{
    Season s{};
    // Sets variety and strain, and fixes the birth day and month at 4 and 5; it runs after
    // record() because it updates the existing row.
    const auto identity = [this](qint64 ref, const QString &variety, const QString &strain) {
        Sql::run(db(),
                 QStringLiteral("UPDATE Identites SET variete = ?, souche = ?, jourNaissance = 4, moisNaissance = 5 "
                                "WHERE refFiche = ?"),
                 {variety, strain, ref});
    };
    s.aviary = aviary(QStringLiteral("Volière d'été"));
    // The 2020 sire and dam are the grandparents; their single 2022 mating produces both FR-1 and
    // FR-2.
    const qint64 sire = record(QStringLiteral("FR-10"), 2020, QStringLiteral("Male"));
    const qint64 dam = record(QStringLiteral("FR-11"), 2020, QStringLiteral("Femelle"));
    identity(sire, QStringLiteral("Rouge"), QStringLiteral("Lignée A"));
    identity(dam, QStringLiteral("Bleu"), QStringLiteral("Lignée B"));
    s.male = record(QStringLiteral("FR-1"), 2022, QStringLiteral("Male"));
    s.female = record(QStringLiteral("FR-2"), 2022, QStringLiteral("Femelle"));
    identity(s.male, QStringLiteral("Rouge"), QStringLiteral("Lignée A"));
    identity(s.female, QStringLiteral("Bleu"), QStringLiteral("Lignée B"));
    const qint64 grandParents = couple(sire, dam);
    const qint64 earlier = mating(grandParents, 2022, s.aviary, 1);
    product(s.male, grandParents, earlier);
    product(s.female, grandParents, earlier);
    s.couple = couple(s.male, s.female);
    // The 2024 mating is in box 3 on day 10 of month 2, and its laying is on 1 March.
    s.mating = mating(s.couple, 2024, s.aviary, 3, 10, 2);
    s.laying = laying(s.mating, QDate(2024, 3, 1));
    s.product = record(QStringLiteral("FR-3"), 2024, QStringLiteral("Male"));
    identity(s.product, QStringLiteral("Rouge"), QStringLiteral("Lignée A"));
    product(s.product, s.couple, s.mating);
    s.care = care(QStringLiteral("Vermifuge"));
    // The same care is given both to the male alone and to the whole aviary on the same day.
    treatment(s.care, s.male, QDate(2024, 3, 1));
    collectiveTreatment(s.care, s.aviary, QDate(2024, 3, 1));
    showResult(s.male, QStringLiteral("Rouen"), QStringLiteral("1er prix"), 95, QDate(2024, 1, 20));
    SearchCriteria males;
    males.sexe = QStringLiteral("Male");
    // The saved search holds the text of criteria whose only set field is the male sex.
    env.session.savedSearches().add(QStringLiteral("Les mâles"), QString(), males.text());
    return s;
}

int BreedingFixture::count(const QString &table) const
{
    // Table names come from the tests themselves, never from data.
    return Sql::scalar(db(), QStringLiteral("SELECT count(*) FROM %1").arg(table)).toInt();
}

QVariant BreedingFixture::value(const QString &statement, const QVariantList &values) const
{
    return Sql::scalar(db(), statement, values);
}

QString BreedingFixture::fields(const QString &statement, const QVariantList &values, QChar separator) const
{
    QSqlQuery query = Sql::run(db(), statement, values);
    // Only the first row counts; no row gives an empty string.
    if (!query.next())
        return QString();
    QStringList out;
    for (int i = 0; i < query.record().count(); ++i) {
        const QVariant v = query.value(i);
        // Doubles always get one decimal, so 95 reads as "95.0"; other columns use toString.
        out << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 1) : v.toString());
    }
    return out.join(separator);
}

void BreedingFixture::refuseWrites(const QString &table, const QString &kind)
{
    // The server branch makes the plpgsql function with CREATE OR REPLACE, so later calls reuse
    // it; in both branches kind is the event that the BEFORE trigger fires on, such as INSERT, and
    // any such write fails with "refusé".
    if (env.session.database.isOnServer()) {
        Sql::run(db(), QStringLiteral("CREATE OR REPLACE FUNCTION refuse_write() RETURNS trigger AS "
                                      "$$ BEGIN RAISE EXCEPTION 'refusé'; END $$ LANGUAGE plpgsql"));
        Sql::run(db(), QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 FOR EACH ROW EXECUTE FUNCTION refuse_write()")
                           .arg(kind, table));
    } else {
        Sql::run(db(), QStringLiteral("CREATE TRIGGER refuse BEFORE %1 ON %2 BEGIN SELECT RAISE(ABORT, 'refusé'); END")
                           .arg(kind, table));
    }
}

void BreedingFixture::keysFollowRows(const QString &table, const QString &keyColumn)
{
    // The engine's own dialect does the work for this database.
    SqlDialect::of(db()).keysFollowRows(db(), table, keyColumn);
}
