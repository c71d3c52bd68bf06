/*
 * Builds the recap queries from fixed SELECT texts, adding one condition with bound values per
 * exclusion and an ORDER BY from the checked sort keys. rows() runs each query and turns every
 * result row into a Report::Row keyed by column names spelled as in the statement. The upcoming
 * hatchings come from LayingStore's pending layings instead, with the delay from ParamsStore.
 */
#include "core/printing/RecapListStore.h"

#include "core/breeding/ParamsStore.h"
#include "core/common/Sql.h"
#include "core/reproduction/LayingStore.h"

#include <QRegularExpression>
#include <QSqlRecord>

namespace {
// Used by hatchingDelay when no parameters are stored or their delay is marked empty.
constexpr int kDefaultHatchingDelay = 18;

// " ORDER BY a, b, ..., tiebreak": the checked keys in their fixed order, then the table key.
// An empty value comes first whatever the engine's own habit.
QString orderBy(const QList<std::pair<bool, QString>> &keys, const QString &tiebreak)
{
    // Example: keys {true,"A"}, {false,"B"}, {true,"C"} with tiebreak "T" give " ORDER BY A NULLS
    // FIRST, C NULLS FIRST, T"; with no key checked the order is the tiebreak alone.
    QStringList fields;
    for (const auto &[checked, field] : keys)
        if (checked)
            fields << field + QStringLiteral(" NULLS FIRST");
    fields << tiebreak;
    return QStringLiteral(" ORDER BY ") + fields.join(QStringLiteral(", "));
}
} // namespace

QList<Report::Row> RecapListStore::rows(const QString &statement, const QVariantList &values) const
{
    // A server gives column names folded to lower case: each is named as the statement spells it.
    QHash<QString, QString> spelled;
    // Every identifier-like word of the statement is collected, keywords and table names included;
    // a later spelling of the same lower-cased word replaces an earlier one.
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    for (auto match = word.globalMatch(statement); match.hasNext();) {
        const QString name = match.next().captured();
        spelled.insert(name.toLower(), name);
    }
    QSqlQuery query = Sql::run(m_db, statement, values);
    // The columns are named once; each row then only reads its values.
    QStringList names;
    const QSqlRecord columns = query.record();
    for (int c = 0; c < columns.count(); ++c)
        names << spelled.value(columns.fieldName(c).toLower(), columns.fieldName(c));
    QList<Report::Row> result;
    while (query.next()) {
        Report::Row row;
        for (int c = 0; c < names.size(); ++c)
            row.insert(names[c], query.value(c));
        result << row;
    }
    Sql::checkEnd(query);
    return result;
}

QList<Report::Row> RecapListStore::animals(int year, const AnimalSort &sort, const Exclusions &exclude) const
{
    QString statement = QStringLiteral(
        "SELECT Identites.refFiche, Identites.numeroBague, Identites.sexe, Identites.variete, Identites.photographie, "
        "Identites.anneeNaissance, Identites.souche, Identites.vivant, Identites.vente FROM Identites "
        "WHERE Identites.anneeNaissance = ?");
    QVariantList values{year};
    // Values are bound, never written into the text; "alive" is stored as 1 and "sold" as 0 for an
    // animal not sold.
    if (exclude.dead) {
        statement += QStringLiteral(" AND Identites.vivant = ?");
        values << 1;
    }
    if (exclude.sold) {
        statement += QStringLiteral(" AND Identites.vente = ?");
        values << 0;
    }
    statement += orderBy({{sort.ring, QStringLiteral("Identites.numeroBague")},
                          {sort.sex, QStringLiteral("Identites.sexe")},
                          {sort.variety, QStringLiteral("Identites.variete")},
                          {sort.birthYear, QStringLiteral("Identites.anneeNaissance")}},
                         QStringLiteral("Identites.refFiche"));
    return rows(statement, values);
}

QList<Report::Row> RecapListStore::matings(const QString &year, const MatingSort &sort, const Exclusions &exclude) const
{
    QString statement = QStringLiteral(
        "SELECT Couples.refCouple, Couples.refMale, Couples.refFemelle, IdMale.numeroBague AS bagueMale, "
        "IdMale.variete AS varieteMale, IdMale.anneeNaissance AS anneeNaissanceMale, IdMale.souche AS soucheMale, "
        "IdMale.vente AS venteMale, IdMale.vivant AS vivantMale, IdFemelle.numeroBague AS bagueFemelle, "
        "IdFemelle.variete AS varieteFemelle, IdFemelle.anneeNaissance AS anneeNaissanceFemelle, "
        "IdFemelle.souche AS soucheFemelle, IdFemelle.vente AS venteFemelle, IdFemelle.vivant AS vivantFemelle, "
        "DetailAccouplements.numeroCase, Volieres.nomVoliere, DetailAccouplements.jourAccouplement, "
        "DetailAccouplements.moisAccouplement, DetailAccouplements.Annee "
        "FROM Couples INNER JOIN Identites IdMale ON IdMale.refFiche = Couples.refMale "
        "INNER JOIN Identites IdFemelle ON IdFemelle.refFiche = Couples.refFemelle "
        "INNER JOIN DetailAccouplements ON DetailAccouplements.refCouple = Couples.refCouple "
        "INNER JOIN Volieres ON Volieres.refVoliere = DetailAccouplements.refVoliere "
        "WHERE DetailAccouplements.Annee = ?");
    // The mating year is stored as text.
    QVariantList values{year};
    if (exclude.dead) {
        // Both partners must pass, so a mating with one dead or sold partner is left out.
        statement += QStringLiteral(" AND IdMale.vivant = ? AND IdFemelle.vivant = ?");
        values << 1 << 1;
    }
    if (exclude.sold) {
        statement += QStringLiteral(" AND IdMale.vente = ? AND IdFemelle.vente = ?");
        values << 0 << 0;
    }
    // A checked date adds two keys, month then day; the year is already fixed by the WHERE clause.
    statement += orderBy({{sort.box, QStringLiteral("DetailAccouplements.numeroCase")},
                          {sort.aviary, QStringLiteral("Volieres.nomVoliere")},
                          {sort.date, QStringLiteral("DetailAccouplements.moisAccouplement")},
                          {sort.date, QStringLiteral("DetailAccouplements.jourAccouplement")}},
                         QStringLiteral("DetailAccouplements.refLiaisonCouple"));
    return rows(statement, values);
}

int RecapListStore::hatchingDelay() const
{
    const std::optional<HatchingParams> params = ParamsStore(m_db).load();
    // Example: no stored parameters, or a delay marked empty, gives 18 days.
    return params && !params->delayEmpty ? params->delay : kDefaultHatchingDelay;
}

QList<Report::Row> RecapListStore::upcomingHatchings(const QDate &today) const
{
    return upcomingHatchings(today, hatchingDelay());
}

QList<Report::Row> RecapListStore::upcomingHatchings(const QDate &today, int delay) const
{
    QList<Report::Row> upcoming;
    // A row carries only the expected hatching date, the aviary name and the box number, under the
    // names the hatchings layout reads.
    for (const LayingStore::Laying &l : LayingStore(m_db).pending(delay, LayingStore::Span::FromDay, today))
        if (l.expected.isValid()) // a laying date that is no date announces nothing
            upcoming << Report::Row{{QStringLiteral("eclosion"), l.expected},
                                    {QStringLiteral("nomVoliere"), l.aviary},
                                    {QStringLiteral("numeroCase"), l.box}};
    return upcoming;
}
