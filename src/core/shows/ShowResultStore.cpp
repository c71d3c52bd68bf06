/*
 * Reads and writes show results in the ResultatExpositions table. add and update run the
 * ShowResultRule checks first and throw RuleRefusal with the rule's reason, so nothing is written
 * when a check fails. Each change, removals included, then calls announce. kSelect's column order
 * is the order readResult reads by index, so the two must change together.
 */
#include "core/shows/ShowResultStore.h"

#include "core/common/BreedingEvents.h"
#include "core/common/Checked.h"
#include "core/common/Sql.h"
#include "core/shows/ShowResultRule.h"

namespace {

const QString kSelect = QStringLiteral("SELECT refResultat, refFiche, refChampionatDe, refExpo, resultatExpo, "
                                       "pointObtenu, dateExpo, commentaires FROM ResultatExpositions");

void refuseUnless(const Verdict &verdict)
{
    if (!verdict)
        throw RuleRefusal(verdict.reason());
}

ShowResult readResult(const Sql::Row &row)
{
    ShowResult r;
    r.refResultat = row.key(0);
    r.refFiche = row.key(1);
    r.championat = row.text(2);
    r.exposition = row.text(3);
    r.prix = row.text(4);
    r.points = row.optionalDecimal(5);
    // Dates are stored as ISO text; a stored value that is not ISO gives an invalid QDate.
    r.date = QDate::fromString(row.text(6), Qt::ISODate);
    r.commentaires = row.text(7);
    return r;
}

} // namespace

void ShowResultStore::announce() const
{
    // With no m_events set, changes are made without emitting showsChanged.
    if (m_events)
        emit m_events->showsChanged();
}

QList<ShowResult> ShowResultStore::resultsOf(qint64 refFiche) const
{
    return Sql::rows<ShowResult>(
        Sql::run(m_db, kSelect + QStringLiteral(" WHERE refFiche = ? ORDER BY refResultat"), {refFiche}), readResult);
}

std::optional<ShowResult> ShowResultStore::result(qint64 refResultat) const
{
    const QList<ShowResult> found = Sql::rows<ShowResult>(
        Sql::run(m_db, kSelect + QStringLiteral(" WHERE refResultat = ?"), {refResultat}), readResult);
    // Only the first row found is returned; no row gives nullopt.
    return found.isEmpty() ? std::nullopt : std::optional<ShowResult>(found.first());
}

bool ShowResultStore::recordExists(qint64 refFiche) const
{
    return Sql::scalar(m_db, QStringLiteral("SELECT count(*) FROM Identites WHERE refFiche = ?"), {refFiche}).toInt() >
           0;
}

qint64 ShowResultStore::add(const ShowResult &r)
{
    // recordExists counts Identites rows, so a result can only be added for a record present
    // there.
    refuseUnless(ShowResultRule::check(r, recordExists(r.refFiche)));
    const qint64 key =
        Sql::insert(m_db,
                    QStringLiteral(
                        "INSERT INTO ResultatExpositions (refFiche, refChampionatDe, refExpo, resultatExpo, pointObtenu, "
                        "dateExpo, commentaires) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    {r.refFiche, r.championat, r.exposition, r.prix, Sql::orNull(r.points), r.date.toString(Qt::ISODate),
                     r.commentaires.isEmpty() ? QVariant() : QVariant(r.commentaires)},
                    QStringLiteral("refResultat"));
    announce();
    return key;
}

void ShowResultStore::update(qint64 refResultat, const QString &championat, const QString &exposition,
                             const QString &prix, const std::optional<double> &points,
                             const std::optional<QString> &commentaires)
{
    // Only the names and points are checked, because this UPDATE leaves the record and the date
    // untouched.
    refuseUnless(ShowResultRule::choices(prix, exposition, championat, points, ShowResultRule::Screen::Change));
    // With commentaires as nullopt the stored comments stay as they are; an empty text overwrites
    // them.
    if (commentaires)
        Sql::run(m_db,
                 QStringLiteral("UPDATE ResultatExpositions SET refChampionatDe = ?, refExpo = ?, resultatExpo = ?, "
                                "pointObtenu = ?, commentaires = ? WHERE refResultat = ?"),
                 {championat, exposition, prix, Sql::orNull(points), *commentaires, refResultat});
    else
        Sql::run(m_db,
                 QStringLiteral("UPDATE ResultatExpositions SET refChampionatDe = ?, refExpo = ?, resultatExpo = ?, "
                                "pointObtenu = ? WHERE refResultat = ?"),
                 {championat, exposition, prix, Sql::orNull(points), refResultat});
    announce();
}

void ShowResultStore::remove(qint64 refResultat)
{
    Sql::run(m_db, QStringLiteral("DELETE FROM ResultatExpositions WHERE refResultat = ?"), {refResultat});
    // announce runs even when no row had that key.
    announce();
}

QList<double> ShowResultStore::prizePoints(const QString &prize) const
{
    // One value per Prix row with that name, in refPrix order; an unknown prize gives an empty
    // list.
    return Sql::rows<double>(
        Sql::run(m_db, QStringLiteral("SELECT equivPoints FROM Prix WHERE nomPrix = ? ORDER BY refPrix"), {prize}),
        [](const Sql::Row &row) { return row.value(0).toDouble(); });
}
