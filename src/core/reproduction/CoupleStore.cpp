/*
 * Reads and writes couples, their matings and the aviaries through the Sql helpers, and announces
 * couplesChanged to BreedingEvents after writes. A mating is written only after refuseUnlessValid
 * has read its aviary again and applied CoupleRules::checkMating with the terms' current year,
 * inside the same transaction as the insert. createCouple also runs CoupleRules::checkNewCouple on
 * both records and on the couples already formed by that pair before inserting anything. The
 * deletes touch one table each and leave the rows that point to the deleted keys.
 */
#include "core/reproduction/CoupleStore.h"

#include "core/common/BreedingEvents.h"
#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"
#include "core/common/Text.h"
#include "core/records/RecordStore.h"
#include "core/reproduction/CoupleRules.h"

namespace {
qint64 firstKey(const Sql::Row &row)
{
    // Column 0 read as a key; shared by every read that returns only a list of keys.
    return row.key(0);
}

// Columns refVoliere, nomVoliere, nombreMaxCase.
CoupleStore::Aviary readAviary(const Sql::Row &row)
{
    // The columns must come in the Aviary field order: key, name, number of boxes.
    return CoupleStore::Aviary{row.key(0), row.text(1), row.number(2)};
}
} // namespace

QList<qint64> CoupleStore::couplesOf(qint64 male, qint64 female) const
{
    // The pair is matched in order only, so (female, male) finds nothing.
    return Sql::rows<qint64>(
        Sql::run(
            m_db,
            QStringLiteral("SELECT refCouple FROM Couples WHERE refMale = ? AND refFemelle = ? ORDER BY refCouple"),
            {male, female}),
        firstKey);
}

QList<qint64> CoupleStore::couplesOfRecord(qint64 refFiche) const
{
    return Sql::rows<qint64>(
        Sql::run(m_db,
                 QStringLiteral("SELECT refCouple FROM Couples WHERE refMale = ? OR refFemelle = ? ORDER BY refCouple"),
                 {refFiche, refFiche}),
        firstKey);
}

// Every delete runs in one transaction, and couplesChanged is sent once afterwards, even for an
// empty list.
void CoupleStore::deleteCouples(const QList<qint64> &refCouples)
{
    Sql::transaction(m_db, [&] {
        for (const qint64 ref : refCouples)
            Sql::run(m_db, QStringLiteral("DELETE FROM Couples WHERE refCouple = ?"), {ref});
    });
    // m_events defaults to null, so a store built without events stays silent.
    if (m_events)
        emit m_events->couplesChanged();
}

// Same statement and column order as CoupleMatingStore::matings, read through Sql::rows instead of
// a manual loop.
QList<CoupleStore::Mating> CoupleStore::matings(qint64 refCouple, const std::optional<QString> &year) const
{
    QString statement = QStringLiteral(
        "SELECT DetailAccouplements.refLiaisonCouple, DetailAccouplements.refCouple, "
        "DetailAccouplements.jourAccouplement, DetailAccouplements.moisAccouplement, DetailAccouplements.Annee, "
        "Volieres.nomVoliere, DetailAccouplements.numeroCase "
        "FROM Volieres INNER JOIN DetailAccouplements ON Volieres.refVoliere = DetailAccouplements.refVoliere "
        "WHERE DetailAccouplements.refCouple = ?");
    QVariantList values{refCouple};
    if (year) {
        statement += QStringLiteral(" AND DetailAccouplements.Annee = ?");
        values << *year;
    }
    statement += QStringLiteral(" ORDER BY DetailAccouplements.refLiaisonCouple");

    return Sql::rows<Mating>(Sql::run(m_db, statement, values), [](const Sql::Row &row) {
        Mating m;
        m.refLiaisonCouple = row.key(0);
        m.refCouple = row.key(1);
        m.jourAccouplement = row.number(2);
        m.moisAccouplement = row.number(3);
        m.annee = row.text(4);
        m.nomVoliere = row.text(5);
        m.numeroCase = row.number(6);
        return m;
    });
}

QList<qint64> CoupleStore::matingKeys(qint64 refCouple, const QString &year) const
{
    // No join here, so a mating whose aviary row is gone is still counted, unlike in matings().
    return Sql::rows<qint64>(
        Sql::run(m_db,
                 QStringLiteral("SELECT refLiaisonCouple FROM DetailAccouplements WHERE refCouple = ? "
                                "AND Annee = ? ORDER BY refLiaisonCouple"),
                 {refCouple, year}),
        firstKey);
}

void CoupleStore::announce() const
{
    if (m_events)
        emit m_events->couplesChanged();
}

QList<CoupleStore::Aviary> CoupleStore::aviaries() const
{
    return Sql::rows<Aviary>(
        Sql::run(m_db,
                 QStringLiteral("SELECT refVoliere, nomVoliere, nombreMaxCase FROM Volieres ORDER BY refVoliere")),
        readAviary);
}

namespace {
std::optional<CoupleStore::Aviary> firstAviary(QSqlQuery query)
{
    // The query is moved into the reader; no row gives nullopt, otherwise the first row in the
    // statement's order.
    const QList<CoupleStore::Aviary> found = Sql::rows<CoupleStore::Aviary>(std::move(query), readAviary);
    if (found.isEmpty())
        return std::nullopt;
    return found.first();
}
} // namespace

std::optional<CoupleStore::Aviary> CoupleStore::aviaryNamed(const QString &name) const
{
    // When several aviaries share a name, ORDER BY with LIMIT 1 picks the one with the lowest key.
    return firstAviary(Sql::run(m_db,
                                QStringLiteral("SELECT refVoliere, nomVoliere, nombreMaxCase FROM Volieres WHERE "
                                               "nomVoliere = ? ORDER BY refVoliere LIMIT 1"),
                                {name}));
}

std::optional<CoupleStore::Aviary> CoupleStore::aviary(qint64 refVoliere) const
{
    return firstAviary(Sql::run(
        m_db, QStringLiteral("SELECT refVoliere, nomVoliere, nombreMaxCase FROM Volieres WHERE refVoliere = ?"),
        {refVoliere}));
}

void CoupleStore::refuseUnlessValid(const NewMating &mating) const
{
    // The aviary is read again at write time, so a box count changed elsewhere is seen; orThrow
    // raises the refusal and ends the lambda before any insert.
    CoupleRules::checkMating(mating, aviary(mating.refVoliere), m_terms.currentYear).orThrow();
}

namespace {
qint64 insertMating(const QSqlDatabase &db, const CoupleStore::NewMating &m)
{
    // Returns the key generated for refLiaisonCouple, the column named to Sql::insert.
    return Sql::insert(db,
                       QStringLiteral("INSERT INTO DetailAccouplements (refCouple, jourAccouplement, moisAccouplement, "
                                      "Annee, refVoliere, numeroCase) VALUES (?, ?, ?, ?, ?, ?)"),
                       {m.refCouple, m.jourAccouplement, m.moisAccouplement, m.annee, m.refVoliere, m.numeroCase},
                       QStringLiteral("refLiaisonCouple"));
}
} // namespace

// The rules are checked inside the transaction: another workstation may be saving the same
// couple, or changing the aviary, at the same time.
qint64 CoupleStore::createCouple(qint64 male, qint64 female, NewMating mating)
{
    Sql::transaction(m_db, [&] {
        // Both checks run before the first insert, so a refusal leaves no couple without its
        // mating.
        refuseUnlessValid(mating);
        const RecordStore records(m_db);
        // The couples already formed by this exact pair are passed in, along with the ring-number
        // label trimmed on the right.
        CoupleRules::checkNewCouple(records.record(male), records.record(female), couplesOf(male, female),
                                    Text::trimmedRight(m_terms.labels.ringNumber))
            .orThrow();
        // The new couple's key overwrites mating.refCouple, which is why the caller's value is
        // ignored.
        mating.refCouple = Sql::insert(m_db, QStringLiteral("INSERT INTO Couples (refMale, refFemelle) VALUES (?, ?)"),
                                       {male, female}, QStringLiteral("refCouple"));
        insertMating(m_db, mating);
    });
    // Reached only when the transaction returns; a refusal propagates past it and nothing is
    // announced.
    announce();
    return mating.refCouple;
}

qint64 CoupleStore::addMating(const NewMating &mating)
{
    // The key is captured out of the lambda; mating.refCouple must already be set by the caller,
    // since it is written as given.
    qint64 key = 0;
    Sql::transaction(m_db, [&] {
        refuseUnlessValid(mating);
        key = insertMating(m_db, mating);
    });
    announce();
    return key;
}

QString CoupleStore::lastMatingYear(qint64 refCouple) const
{
    // Years are compared as numbers, so "2010" comes after "999".
    const QVariant year = Sql::scalar(m_db,
                                      QStringLiteral("SELECT Annee FROM DetailAccouplements WHERE refCouple = ? "
                                                     "ORDER BY %1 DESC, Annee DESC LIMIT 1")
                                          .arg(SqlDialect::of(m_db).integerOf(QStringLiteral("Annee"))),
                                      {refCouple});
    // When the couple has no mating, the scalar is invalid and an empty string is returned.
    return year.isValid() ? year.toString() : QString();
}

QList<CoupleStore::PlacedCouple> CoupleStore::couplesInBox(const QString &year, const QString &aviaryName,
                                                           int box) const
{
    // Every join is inner, so a mating is left out when its aviary, its couple or either partner's
    // Identites row is missing. The aviary is matched by name, not by key.
    return Sql::rows<PlacedCouple>(
        Sql::run(m_db,
                 QStringLiteral("SELECT DetailAccouplements.refLiaisonCouple, DetailAccouplements.Annee, "
                                "DetailAccouplements.refVoliere, Volieres.nomVoliere, DetailAccouplements.numeroCase, "
                                "TableMale.numeroBague, TableFemelle.numeroBague "
                                "FROM DetailAccouplements "
                                "INNER JOIN Volieres ON Volieres.refVoliere = DetailAccouplements.refVoliere "
                                "INNER JOIN Couples ON Couples.refCouple = DetailAccouplements.refCouple "
                                "INNER JOIN Identites AS TableMale ON TableMale.refFiche = Couples.refMale "
                                "INNER JOIN Identites AS TableFemelle ON TableFemelle.refFiche = Couples.refFemelle "
                                "WHERE DetailAccouplements.Annee = ? AND Volieres.nomVoliere = ? "
                                "AND DetailAccouplements.numeroCase = ? ORDER BY DetailAccouplements.refLiaisonCouple"),
                 {year, aviaryName, box}),
        [](const Sql::Row &row) {
            // Values are taken in PlacedCouple field order, key and year first, ring numbers last.
            return PlacedCouple{row.key(0),    row.text(1), row.key(2), row.text(3),
                                row.number(4), row.text(5), row.text(6)};
        });
}

int CoupleStore::matingCount(qint64 refCouple) const
{
    // Counts DetailAccouplements rows only, so matings whose aviary is gone are included.
    return Sql::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM DetailAccouplements WHERE refCouple = ?"),
                       {refCouple})
        .toInt();
}

bool CoupleStore::deleteMating(qint64 refLiaisonCouple)
{
    const int removed =
        Sql::run(m_db, QStringLiteral("DELETE FROM DetailAccouplements WHERE refLiaisonCouple = ?"), {refLiaisonCouple})
            .numRowsAffected();
    // couplesChanged is sent only when a row was really removed.
    if (removed > 0)
        announce();
    return removed > 0;
}

bool CoupleStore::deleteCouple(qint64 refCouple)
{
    // The couple's DetailAccouplements rows stay, so matingKeys and matingCount can still return
    // them.
    const int removed =
        Sql::run(m_db, QStringLiteral("DELETE FROM Couples WHERE refCouple = ?"), {refCouple}).numRowsAffected();
    if (removed > 0)
        announce();
    return removed > 0;
}
