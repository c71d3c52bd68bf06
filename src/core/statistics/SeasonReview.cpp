/*
 * Builds and runs the SQL behind each chart of the season review, one query per method, and turns
 * the rows into SeasonReview's structs. The egg queries share the mating condition from matings()
 * and sum layings through layingSums(). The treatment and show queries select by calendar year
 * and, with an aviary, keep only its birds through keepAviaryBirds(). Every condition uses ?
 * placeholders, and its values are appended in the order those placeholders appear in the final
 * query text, so any change to a query's text must keep the two in step.
 */
#include "core/statistics/SeasonReview.h"

#include "core/common/Sql.h"

#include <algorithm>
#include <map>

using namespace SeasonDefinitions;

namespace {

// The season's matings, with their values.
struct Matings
{
    QString condition;
    QVariantList values;
};

Matings matings(const SeasonReview::Filter &filter)
{
    // The year is bound as text, as is every Annee value in this file. With an aviary, its
    // condition and value follow the year, so values holds one or two entries matching the
    // placeholders of condition.
    Matings m{QStringLiteral("DetailAccouplements.Annee = ?"), {QString::number(filter.year)}};
    if (filter.aviary) {
        m.condition += QStringLiteral(" AND DetailAccouplements.refVoliere = ?");
        m.values << *filter.aviary;
    }
    return m;
}

// The layings of a mating that belong to a month (a laying without a date is in none).
const QString kDatedLayings = QStringLiteral("Pontes.refDetailAccouplement = DetailAccouplements.refLiaisonCouple "
                                             "AND Pontes.datePonte IS NOT NULL");

// "column IN (...)": the birds of the aviary's season, both birds of each of its matings and
// their products; nothing added without an aviary.
void keepAviaryBirds(const SeasonReview::Filter &filter, const QString &column, QString &condition,
                     QVariantList &values)
{
    if (!filter.aviary)
        return;
    const QString where = QStringLiteral(" WHERE DetailAccouplements.refVoliere = ? AND DetailAccouplements.Annee = ?");
    const QString couples = QStringLiteral(
        " FROM DetailAccouplements INNER JOIN Couples ON Couples.refCouple = DetailAccouplements.refCouple");
    // The birds are the males and females of the aviary's couples mated that year, plus every
    // product recorded through those matings. UNION drops duplicates, so a bird in two matings is
    // listed once.
    condition += QStringLiteral(" AND %1 IN (SELECT Couples.refMale%2%3 UNION SELECT Couples.refFemelle%2%3 "
                                "UNION SELECT EnfantsParents.refFicheEnfant FROM DetailAccouplements "
                                "INNER JOIN EnfantsParents "
                                "ON EnfantsParents.refDetailAccouplement = DetailAccouplements.refLiaisonCouple%3)")
                     .arg(column, couples, where);
    // Each of the three subqueries carries where with its aviary then year placeholders, hence
    // three pairs appended after the values the caller already holds.
    for (int i = 0; i < 3; ++i)
        values << *filter.aviary << QString::number(filter.year);
}

// Parses a stored month such as "2024-03" into {2024, 3}: the year from the first four characters,
// the month from the two after the dash.
SeasonReview::Month monthFrom(const QString &stored)
{
    return {stored.left(4).toInt(), stored.mid(5, 2).toInt()};
}

} // namespace

QList<SeasonReview::MonthEggs> SeasonReview::eggsByMonth(const Filter &filter) const
{
    // The INNER JOIN on kDatedLayings drops matings without a dated laying, so a month appears
    // only when a dated laying fell in it. That month may lie outside the season's year, since the
    // season is the mating year.
    const Matings m = matings(filter);
    const QString month = monthOf(QStringLiteral("Pontes.datePonte"));
    QList<MonthEggs> rows = Sql::rows<MonthEggs>(
        Sql::run(m_db,
                 QStringLiteral("SELECT %1, %2 FROM DetailAccouplements INNER JOIN Pontes ON %3 WHERE %4 GROUP BY %1")
                     .arg(month, layingSums(), kDatedLayings, m.condition),
                 m.values),
        [](const Sql::Row &row) { return MonthEggs{monthFrom(row.text(0)), readEggCounts(row, 1)}; });
    // Sorted on the parsed Month, since GROUP BY alone does not fix the order of the result.
    std::sort(rows.begin(), rows.end(), [](const MonthEggs &a, const MonthEggs &b) { return a.month < b.month; });
    return rows;
}

QList<SeasonReview::CoupleEggs> SeasonReview::couples(const Filter &filter) const
{
    // The sums by couple first, then its birds' rings: the rings are not compared row by row.
    const Matings m = matings(filter);
    // The mating condition appears twice, in the Saison and Produits subqueries, so its values are
    // passed twice. The LEFT JOIN on Pontes keeps a couple without any dated laying, with zero
    // sums. The LEFT JOINs on Identites keep a couple whose bird record is gone. The INNER JOIN on
    // Identites in Produits leaves out products whose record no longer exists, and COALESCE gives
    // 0 to a couple without any.
    return Sql::rows<CoupleEggs>(
        Sql::run(m_db,
                 QStringLiteral(
                     "SELECT Saison.refCouple, TableMale.numeroBague, TableFemelle.numeroBague, %1, "
                     "COALESCE(Produits.nombre, 0) "
                     "FROM (SELECT DetailAccouplements.refCouple AS refCouple, %2 "
                     "FROM DetailAccouplements LEFT JOIN Pontes ON %3 "
                     "WHERE %4 GROUP BY DetailAccouplements.refCouple) AS Saison "
                     "LEFT JOIN Couples ON Couples.refCouple = Saison.refCouple "
                     "LEFT JOIN Identites AS TableMale ON TableMale.refFiche = Couples.refMale "
                     "LEFT JOIN Identites AS TableFemelle ON TableFemelle.refFiche = Couples.refFemelle "
                     "LEFT JOIN (SELECT EnfantsParents.refCouple AS refCouple, COUNT(*) AS nombre "
                     "FROM DetailAccouplements INNER JOIN EnfantsParents "
                     "ON EnfantsParents.refDetailAccouplement = DetailAccouplements.refLiaisonCouple "
                     "INNER JOIN Identites ON Identites.refFiche = EnfantsParents.refFicheEnfant "
                     "WHERE %4 GROUP BY EnfantsParents.refCouple) AS Produits "
                     "ON Produits.refCouple = Saison.refCouple "
                     "ORDER BY Saison.refCouple")
                     .arg(eggColumns(QStringLiteral("Saison")), layingSums(), kDatedLayings, m.condition),
                 m.values + m.values),
        [](const Sql::Row &row) {
            CoupleEggs c;
            // Columns: 0 the couple, 1 and 2 the rings, 3 to 7 the five sums read back from Saison
            // by eggColumns(), 8 the product count.
            c.refCouple = row.key(0);
            c.maleRing = row.text(1);
            c.femaleRing = row.text(2);
            c.eggs = readEggCounts(row, 3);
            c.products = row.number(8);
            return c;
        });
}

QList<SeasonReview::SeasonEggs> SeasonReview::seasons(const Filter &filter) const
{
    QVariantList values;
    // With year 2024 and ten compared seasons, the loop binds 2015 through 2024, one value each.
    for (int year = filter.year - kComparedSeasons + 1; year <= filter.year; ++year)
        values << QString::number(year);
    // The placeholders are made before the aviary is appended, so there is one per year only.
    QString condition = QStringLiteral("DetailAccouplements.Annee IN (%1)").arg(Sql::placeholders(values.size()));
    if (filter.aviary) {
        condition += QStringLiteral(" AND DetailAccouplements.refVoliere = ?");
        values << *filter.aviary;
    }
    // The LEFT JOIN keeps a year whose matings have no dated laying, with zero counts; a year
    // without matings gives no row. The year comes back as text and is trimmed before toInt().
    QList<SeasonEggs> rows = Sql::rows<SeasonEggs>(
        Sql::run(m_db,
                 QStringLiteral("SELECT DetailAccouplements.Annee, %1 FROM DetailAccouplements LEFT JOIN Pontes ON %2 "
                                "WHERE %3 GROUP BY DetailAccouplements.Annee")
                     .arg(layingSums(), kDatedLayings, condition),
                 values),
        [](const Sql::Row &row) { return SeasonEggs{row.text(0).trimmed().toInt(), readEggCounts(row, 1)}; });
    std::sort(rows.begin(), rows.end(), [](const SeasonEggs &a, const SeasonEggs &b) { return a.year < b.year; });
    return rows;
}

QList<SeasonReview::MonthCare> SeasonReview::careByMonth(const Filter &filter) const
{
    // Values follow the placeholders of the final text: the individual date range, then the six
    // aviary bird values when filtered, then the collective date range and its aviary.
    QString individual = QStringLiteral("SoinIndividuel.dateAdministration BETWEEN ? AND ?");
    QVariantList values{firstDay(filter.year), lastDay(filter.year)};
    keepAviaryBirds(filter, QStringLiteral("SoinIndividuel.refFiche"), individual, values);
    QString collective = QStringLiteral("SoinCollectif.dateAdministration BETWEEN ? AND ?");
    values << firstDay(filter.year) << lastDay(filter.year);
    if (filter.aviary) {
        collective += QStringLiteral(" AND SoinCollectif.refVoliere = ?");
        values << *filter.aviary;
    }
    const QString individualMonth = monthOf(QStringLiteral("SoinIndividuel.dateAdministration"));
    const QString collectiveMonth = monthOf(QStringLiteral("SoinCollectif.dateAdministration"));
    std::map<Month, MonthCare> months;
    // The leading 0 or 1 tags each row as individual or collective. UNION ALL keeps both rows even
    // when they are identical apart from that tag. The INNER JOINs on Identites and Volieres leave
    // out treatments of a bird or aviary whose record no longer exists.
    QSqlQuery read = Sql::run(
        m_db,
        QStringLiteral("SELECT 0, %1, COUNT(*) FROM SoinIndividuel "
                       "INNER JOIN Identites ON Identites.refFiche = SoinIndividuel.refFiche WHERE %2 GROUP BY %1 "
                       "UNION ALL "
                       "SELECT 1, %3, COUNT(*) FROM SoinCollectif "
                       "INNER JOIN Volieres ON Volieres.refVoliere = SoinCollectif.refVoliere WHERE %4 GROUP BY %3")
            .arg(individualMonth, individual, collectiveMonth, collective),
        values);
    struct Count
    {
        bool collective;
        Month month;
        int count;
    };
    for (const Count &c : Sql::rows<Count>(std::move(read), [](const Sql::Row &row) {
             return Count{row.number(0) != 0, monthFrom(row.text(1)), row.number(2)};
         })) {
        // Keyed by Month, the map merges the individual and collective rows of one month into a
        // single MonthCare and yields the months in order. operator[] creates a zeroed entry,
        // which is why the month is set here.
        MonthCare &m = months[c.month];
        m.month = c.month;
        (c.collective ? m.collective : m.individual) += c.count;
    }
    QList<MonthCare> rows;
    for (const auto &[month, care] : months)
        rows << care;
    return rows;
}

QList<SeasonReview::StrainPoints> SeasonReview::showPoints(const Filter &filter) const
{
    QString condition = QStringLiteral("ResultatExpositions.dateExpo BETWEEN ? AND ?");
    QVariantList values{firstDay(filter.year), lastDay(filter.year)};
    keepAviaryBirds(filter, QStringLiteral("ResultatExpositions.refFiche"), condition, values);
    const QString month = monthOf(QStringLiteral("ResultatExpositions.dateExpo"));
    // A bird without a strain is grouped under the empty string, so all such birds share one row
    // per month.
    const QString strain = QStringLiteral("COALESCE(Identites.souche, '')");
    // COALESCE gives 0 points to a group whose results all lack points, while COUNT(*) still
    // counts those results.
    QList<StrainPoints> rows = Sql::rows<StrainPoints>(
        Sql::run(m_db,
                 QStringLiteral("SELECT %1, %2, COALESCE(SUM(ResultatExpositions.pointObtenu), 0), COUNT(*) "
                                "FROM ResultatExpositions "
                                "INNER JOIN Identites ON Identites.refFiche = ResultatExpositions.refFiche "
                                "WHERE %3 GROUP BY %1, %2")
                     .arg(month, strain, condition),
                 values),
        [](const Sql::Row &row) {
            return StrainPoints{monthFrom(row.text(0)), row.text(1), row.value(2).toDouble(), row.number(3)};
        });
    // Rows sort by month, then by strain ignoring case. Case-sensitive order breaks the tie
    // between strains that differ only in case, such as "agate" and "Agate", so their order stays
    // fixed.
    std::sort(rows.begin(), rows.end(), [](const StrainPoints &a, const StrainPoints &b) {
        if (a.month != b.month)
            return a.month < b.month;
        return a.strain.compare(b.strain, Qt::CaseInsensitive) < 0 ||
               (a.strain.compare(b.strain, Qt::CaseInsensitive) == 0 && a.strain < b.strain);
    });
    return rows;
}
