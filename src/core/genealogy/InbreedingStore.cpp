/*
 * Works out coefficients of inbreeding and turns them into text. ancestry() reads the parent links
 * of a set of birds. ofRecord, ofRing and ofProduct hand that map to Kinship. withRings then looks
 * up the ring numbers of the common ancestors in one query. candidates lists the living birds of
 * the partner's sex that are neither sold nor consumed, with their point totals, and ranks them by
 * the coefficient their product with the fixed bird would have. MatingCandidates turns that list
 * into table rows filtered by variety.
 */
#include "core/genealogy/InbreedingStore.h"

#include "core/common/Sql.h"
#include "core/genealogy/AncestryReading.h"
#include "core/preferences/NameListStore.h"
#include "core/records/PointTotal.h"
#include "core/records/Record.h"

#include <QLocale>
#include <algorithm>

QString Inbreeding::percent(double fraction)
{
    // Two decimals at most, no trailing zeros: 6,25 %, 12,5 %, 25 %.
    QString number = QLocale(QLocale::French, QLocale::France).toString(fraction * 100, 'f', 2);
    // Trailing zeros stop at the comma, which then goes too: 100,00 becomes 100, not 1.
    if (number.contains(QLatin1Char(','))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char(',')))
            number.chop(1);
    }
    return number + QStringLiteral(" %");
}

QString Inbreeding::text() const
{
    return QStringLiteral("Consanguinité : ") + percent(coefficient);
}

QString Inbreeding::commonAncestorsText() const
{
    if (commonAncestors.isEmpty())
        return QStringLiteral("Aucun ancêtre commun connu");
    QStringList parts;
    for (const CommonAncestor &a : commonAncestors)
        parts << QStringLiteral("%1 (%2)").arg(a.ring, percent(a.contribution));
    return QStringLiteral("Ancêtres communs : ") + parts.join(QStringLiteral(", "));
}

ParentMap InbreedingStore::ancestry(const QList<qint64> &birds, int generations) const
{
    return AncestryReading(m_db, birds, generations).parents(generations);
}

Inbreeding InbreedingStore::withRings(double coefficient, const QList<Kinship::Share> &shares) const
{
    Inbreeding result;
    result.coefficient = coefficient;
    // No shares means no common ancestor and no query; commonAncestorsText then reports none
    // known.
    if (shares.isEmpty())
        return result;
    QVariantList keys;
    for (const Kinship::Share &s : shares)
        keys << s.refFiche;
    QHash<qint64, QString> rings;
    QSqlQuery query = Sql::run(m_db,
                               QStringLiteral("SELECT refFiche, numeroBague FROM Identites WHERE refFiche IN (") +
                                   Sql::placeholders(keys.size()) + QStringLiteral(")"),
                               keys);
    while (query.next())
        rings.insert(query.value(0).toLongLong(), query.value(1).toString());
    Sql::checkEnd(query);
    // The order of shares is kept, and a key missing from Identites gets an empty ring.
    for (const Kinship::Share &s : shares)
        result.commonAncestors << Inbreeding::CommonAncestor{s.refFiche, rings.value(s.refFiche), s.contribution};
    return result;
}

Inbreeding InbreedingStore::ofRecord(qint64 refFiche, int generations) const
{
    return ofRecord(refFiche, ancestry({refFiche}, generations), generations);
}

Inbreeding InbreedingStore::ofRecord(qint64 refFiche, const ParentMap &ancestry, int generations) const
{
    Kinship kinship(ancestry, generations, {refFiche});
    return withRings(kinship.ofBird(refFiche), kinship.sharesOfBird(refFiche));
}

std::optional<Inbreeding> InbreedingStore::ofRing(const QString &ring, int generations) const
{
    const QList<qint64> keys =
        Sql::rows<qint64>(Sql::run(m_db, QStringLiteral("SELECT refFiche FROM Identites WHERE numeroBague = ?"), {ring}),
                          [](const Sql::Row &r) { return r.key(0); });
    // Zero or several records with the ring give no coefficient.
    if (keys.size() != 1)
        return std::nullopt;
    return ofRecord(keys.first(), generations);
}

Inbreeding InbreedingStore::ofProduct(qint64 father, qint64 mother, int generations) const
{
    // The parents are the product's first generation.
    Kinship kinship(ancestry({father, mother}, generations - 1), generations, {father, mother});
    // With generations 5, the parents' ancestry is read 4 back, which reaches the product's fifth
    // generation.
    return withRings(kinship.ofProduct(father, mother), kinship.sharesOfProduct(father, mother));
}

QList<MatingCandidate> InbreedingStore::candidates(qint64 bird, const QString &partnerSex, int generations) const
{
    QStringList cars;
    // Car1 to Car13 come from the bird's Liaisons row. Without such a row they are null and are
    // read as empty strings.
    for (int n = 1; n <= 13; ++n)
        cars << QStringLiteral("l.Car%1").arg(n);
    QSqlQuery query =
        Sql::run(m_db,
                 QStringLiteral("SELECT i.refFiche, i.numeroBague, i.variete, i.souche, ") + cars.join(u',') +
                     QStringLiteral(" FROM Identites i LEFT JOIN Liaisons l ON l.refFicheLiaison = i.refFiche "
                                    "WHERE i.sexe = ? AND i.vivant = 1 AND COALESCE(i.vente, 0) = 0 "
                                    "AND COALESCE(i.consomation, 0) = 0 AND i.refFiche <> ?"),
                 {partnerSex, bird});
    const CharacteristicCatalog catalog = NameListStore(m_db).catalog();
    QList<MatingCandidate> result;
    // The fixed bird comes first, then each candidate in result order, so coefficients[i] belongs
    // to result[i] once birds.mid(1) drops the fixed bird.
    QList<qint64> birds{bird};
    while (query.next()) {
        MatingCandidate c;
        c.refFiche = query.value(0).toLongLong();
        c.ring = query.value(1).toString();
        c.variety = query.value(2).toString();
        c.strain = query.value(3).toString();
        CharacteristicValues values;
        for (int n = 0; n < 13; ++n)
            values.values[size_t(n)] = query.value(4 + n).toString();
        c.points = PointTotal::ofValues(values, catalog);
        result << c;
        birds << c.refFiche;
    }
    Sql::checkEnd(query);

    // One ancestry for all: the fixed bird's side is worked out once and kept between candidates.
    Kinship kinship(ancestry(birds, generations - 1), generations, birds);
    const QList<double> coefficients = kinship.ofProducts(bird, birds.mid(1));
    for (qsizetype i = 0; i < result.size(); ++i)
        result[i].coefficient = coefficients[i];
    // Lowest coefficient first. Ties go to more points, then to the ring number in text order.
    std::sort(result.begin(), result.end(), [](const MatingCandidate &l, const MatingCandidate &r) {
        if (l.coefficient != r.coefficient)
            return l.coefficient < r.coefficient;
        if (l.points != r.points)
            return l.points > r.points;
        return l.ring < r.ring;
    });
    return result;
}

namespace MatingCandidates {

QStringList headers(const QString &ringLabel, const QString &strainLabel)
{
    return {QStringLiteral("N° ") + ringLabel, QStringLiteral("Variété"), strainLabel, QStringLiteral("Points"),
            QStringLiteral("Consanguinité du produit")};
}

QList<QVariantList> rows(const QList<MatingCandidate> &candidates, const QString &variety)
{
    QList<QVariantList> result;
    for (const MatingCandidate &c : candidates)
        if (variety.isEmpty() || c.variety == variety)
            result << QVariantList{c.ring, c.variety, c.strain, c.points, Inbreeding::percent(c.coefficient)};
    return result;
}

QStringList varieties(const QList<MatingCandidate> &candidates)
{
    QStringList names;
    // Distinct, non-empty varieties, sorted without regard to case; the order of first appearance
    // is not kept.
    for (const MatingCandidate &c : candidates)
        if (!c.variety.isEmpty() && !names.contains(c.variety))
            names << c.variety;
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace MatingCandidates
