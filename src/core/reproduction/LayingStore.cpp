/*
 * Reads and writes layings (Pontes) and their hatching outcomes through the Sql helpers. Every
 * laying read joins the laying to its mating (DetailAccouplements) and aviary (Volieres).
 * readLaying then maps the columns in kLayingColumns order and derives the expected hatching day
 * from the laying day and the caller's delay. Queries asked by expected day go the other way:
 * HatchingDate::laidFor turns the day back into a laying date, which is compared as ISO text.
 * Writes are first checked by LayingRules, and each write that changes rows ends with announce().
 */
#include "core/reproduction/LayingStore.h"

#include "core/common/BreedingEvents.h"
#include "core/common/EditConflict.h"
#include "core/common/Sql.h"
#include "core/reproduction/HatchingDate.h"

namespace {
// Every date parameter passes through here, so datePonte is always written and compared as ISO
// YYYY-MM-DD text.
QString iso(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

// Columns read by readLaying, in this order.
const QString kLayingColumns = QStringLiteral(
    "Pontes.refPonte, Pontes.refDetailAccouplement, Volieres.nomVoliere, DetailAccouplements.numeroCase, "
    "Pontes.datePonte, Pontes.nombreOeuf, Pontes.vivant, Pontes.mort, Pontes.oeufClair, Pontes.ConfirmationEclosion");
// The join ends with a space, so a following "WHERE" can be glued on directly. Inner joins drop
// any laying whose mating or aviary row is missing.
const QString kLayingJoin = QStringLiteral(
    " FROM (Volieres INNER JOIN DetailAccouplements ON Volieres.refVoliere = DetailAccouplements.refVoliere) "
    "INNER JOIN Pontes ON DetailAccouplements.refLiaisonCouple = Pontes.refDetailAccouplement ");

// The counts and validation, from nombreOeuf, vivant, mort, oeufClair, ConfirmationEclosion
// read from column `first` on.
void readOutcome(const Sql::Row &row, int first, LayingStore::Laying &l)
{
    // The counts are read through optionalNumber into std::optional fields. This lets counts that
    // addLaying never writes (vivant, mort, oeufClair) reach Laying as unset rather than as a
    // number.
    l.eggs = row.optionalNumber(first);
    l.alive = row.optionalNumber(first + 1);
    l.dead = row.optionalNumber(first + 2);
    l.clear = row.optionalNumber(first + 3);
    l.validated = row.value(first + 4).toBool();
}

LayingStore::Laying readLaying(const Sql::Row &row, int delay)
{
    LayingStore::Laying l;
    l.refPonte = row.key(0);
    l.refMating = row.key(1);
    l.aviary = row.text(2);
    l.box = row.number(3);
    // Only the first ten characters are parsed, so any text after the date part of the stored
    // value is ignored.
    l.laid = QDate::fromString(row.text(4).left(10), Qt::ISODate);
    l.expected = HatchingDate::expected(l.laid, delay);
    readOutcome(row, 5, l);
    return l;
}

QString count(const std::optional<int> &n)
{
    // An unset count shows as an empty string in the conflict fields, which keeps it distinct from
    // a stored 0.
    return n ? QString::number(*n) : QString();
}

// What the hatchings screen writes, as the breeder reads it.
QList<EditConflicts::Field> outcomeFields(const LayingStore::Laying &l)
{
    // Field order and labels are what EditConflicts::check receives when comparing the screen's
    // copy with the stored outcome.
    return {{QStringLiteral("Nombre d'oeufs"), count(l.eggs)},
            {QStringLiteral("Vivants"), count(l.alive)},
            {QStringLiteral("Morts"), count(l.dead)},
            {QStringLiteral("Oeufs clairs"), count(l.clear)},
            {QStringLiteral("Éclosion validée"), l.validated ? QStringLiteral("oui") : QStringLiteral("non")}};
}

// Parent columns from offset: ring, variety, day, month, year, strain.
LayingStore::Parent readParent(const Sql::Row &row, int at)
{
    LayingStore::Parent p;
    // Follows the column order ring, variety, day, month, year, strain. This is not the order of
    // the Parent fields.
    p.ring = row.text(at);
    p.variety = row.text(at + 1);
    p.day = row.optionalNumber(at + 2);
    p.month = row.optionalNumber(at + 3);
    p.year = row.optionalNumber(at + 4);
    p.strain = row.text(at + 5);
    return p;
}

const QString kParentColumns = QStringLiteral(
    "TableMale.numeroBague, TableMale.variete, TableMale.jourNaissance, TableMale.moisNaissance, "
    "TableMale.anneeNaissance, TableMale.souche, TableFemelle.numeroBague, TableFemelle.variete, "
    "TableFemelle.jourNaissance, TableFemelle.moisNaissance, TableFemelle.anneeNaissance, TableFemelle.souche");
// The join assumes DetailAccouplements is already in the FROM clause. It ends with a space so that
// "WHERE" can follow.
const QString kParentJoin =
    QStringLiteral(" INNER JOIN Couples ON Couples.refCouple = DetailAccouplements.refCouple "
                   "INNER JOIN Identites AS TableMale ON TableMale.refFiche = Couples.refMale "
                   "INNER JOIN Identites AS TableFemelle ON TableFemelle.refFiche = Couples.refFemelle ");
} // namespace

QList<qint64> LayingStore::matingsInBox(const QString &year, qint64 refVoliere, int box, const QString &maleRing,
                                        const QString &femaleRing) const
{
    // Year is bound as text against Annee. Ordering by key keeps the list stable when several
    // matings share the box and the rings.
    return Sql::rows<qint64>(
        Sql::run(m_db,
                 QStringLiteral("SELECT DetailAccouplements.refLiaisonCouple FROM DetailAccouplements") + kParentJoin +
                     QStringLiteral("WHERE DetailAccouplements.Annee = ? AND DetailAccouplements.refVoliere = ? "
                                    "AND DetailAccouplements.numeroCase = ? AND TableMale.numeroBague = ? "
                                    "AND TableFemelle.numeroBague = ? ORDER BY DetailAccouplements.refLiaisonCouple"),
                 {year, refVoliere, box, maleRing, femaleRing}),
        [](const Sql::Row &row) { return row.key(0); });
}

std::optional<std::pair<LayingStore::Parent, LayingStore::Parent>> LayingStore::parentsOf(qint64 refMating) const
{
    const auto rows = Sql::rows<std::pair<Parent, Parent>>(
        Sql::run(m_db,
                 QStringLiteral("SELECT ") + kParentColumns + QStringLiteral(" FROM DetailAccouplements") +
                     kParentJoin + QStringLiteral("WHERE DetailAccouplements.refLiaisonCouple = ?"),
                 {refMating}),
        [](const Sql::Row &row) { return std::make_pair(readParent(row, 0), readParent(row, 6)); });
    // The inner joins yield no row when the mating, its couple, or either identity is missing, and
    // all of these give nullopt. When there are several rows, the first is used.
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

qint64 LayingStore::addLaying(qint64 refMating, const QDate &laid, int eggs)
{
    // orThrow raises before the INSERT, so a refused laying writes nothing and announces nothing.
    LayingRules::checkLaying(refMating, laid, eggs, m_terms.labels.laying.trimmed(), m_terms.currentYear).orThrow();
    // ConfirmationEclosion starts at 0. The columns vivant, mort and oeufClair are not written, so
    // the outcome is read back as unset.
    const qint64 ref = Sql::insert(m_db,
                                   QStringLiteral("INSERT INTO Pontes (refDetailAccouplement, datePonte, nombreOeuf, "
                                                  "ConfirmationEclosion) VALUES (?, ?, ?, 0)"),
                                   {refMating, iso(laid), eggs}, QStringLiteral("refPonte"));
    announce();
    return ref;
}

QList<LayingStore::Laying> LayingStore::expectedInMonth(const QString &aviary, int year, int month, bool validated,
                                                        int delay) const
{
    // The window holds the laying dates whose expected hatching falls in that month for this
    // delay. The comparison is then a plain BETWEEN on the ISO text.
    const auto [first, last] = HatchingDate::layingWindow(year, month, delay);
    return Sql::rows<Laying>(
        Sql::run(m_db,
                 QStringLiteral("SELECT ") + kLayingColumns + kLayingJoin +
                     QStringLiteral("WHERE Volieres.nomVoliere = ? AND Pontes.ConfirmationEclosion = ? "
                                    "AND Pontes.datePonte BETWEEN ? AND ? ORDER BY Pontes.datePonte, Pontes.refPonte"),
                 {aviary, validated ? 1 : 0, iso(first), iso(last)}),
        [delay](const Sql::Row &row) { return readLaying(row, delay); });
}

QList<LayingStore::Detail> LayingStore::expectedOn(const QString &aviary, int box, const QDate &expected,
                                                   bool validated, int delay) const
{
    return Sql::rows<Detail>(
        Sql::run(m_db,
                 QStringLiteral("SELECT ") + kLayingColumns + QStringLiteral(", ") + kParentColumns + kLayingJoin +
                     kParentJoin +
                     QStringLiteral("WHERE Volieres.nomVoliere = ? AND DetailAccouplements.numeroCase = ? "
                                    "AND Pontes.ConfirmationEclosion = ? AND Pontes.datePonte = ? "
                                    "ORDER BY Pontes.refPonte"),
                 {aviary, box, validated ? 1 : 0, iso(HatchingDate::laidFor(expected, delay))}),
        [delay](const Sql::Row &row) {
            Detail d;
            d.laying = readLaying(row, delay);
            // Parents follow the ten laying columns: the male at 10 to 15 and the female at 16 to
            // 21.
            d.male = readParent(row, 10);
            d.female = readParent(row, 16);
            return d;
        });
}

QList<LayingStore::Laying> LayingStore::pending(int delay, Span span, const QDate &day) const
{
    QString statement = QStringLiteral("SELECT ") + kLayingColumns + kLayingJoin +
                        QStringLiteral("WHERE Pontes.ConfirmationEclosion = 0");
    QVariantList values;
    // For Span::All no filter is added, values stays empty, and day is ignored.
    if (span == Span::FromDay) {
        statement += QStringLiteral(" AND Pontes.datePonte >= ?");
        values << iso(HatchingDate::laidFor(day, delay));
    } else if (span == Span::OnDay) {
        statement += QStringLiteral(" AND Pontes.datePonte = ?");
        values << iso(HatchingDate::laidFor(day, delay));
    }
    statement += QStringLiteral(" ORDER BY Pontes.datePonte, Pontes.refPonte");
    return Sql::rows<Laying>(Sql::run(m_db, statement, values),
                             [delay](const Sql::Row &row) { return readLaying(row, delay); });
}

// SELECT 1 with LIMIT 1 returns at most one row. When nothing matches, the scalar is an invalid
// QVariant, which gives false. There is no aviary filter, but the join keeps only layings whose
// mating exists.
bool LayingStore::hatchingDueOn(const QDate &day, int delay) const
{
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT 1 FROM Pontes INNER JOIN DetailAccouplements "
                                      "ON DetailAccouplements.refLiaisonCouple = Pontes.refDetailAccouplement "
                                      "WHERE Pontes.ConfirmationEclosion = 0 AND Pontes.datePonte = ? LIMIT 1"),
                       {iso(HatchingDate::laidFor(day, delay))})
        .isValid();
}

void LayingStore::saveOutcome(qint64 refPonte, const LayingRules::Outcome &outcome,
                              const std::optional<Laying> &asRead)
{
    // The rule check comes before the transaction opens, so a refused outcome never touches the
    // database.
    LayingRules::checkOutcome(outcome).orThrow();
    // The conflict check and the UPDATE share one transaction. So the outcome compared is the one
    // being overwritten, and a refusal thrown inside leaves the row unchanged.
    Sql::transaction(m_db, [&] {
        if (asRead)
            EditConflicts::check(
                m_db, QStringLiteral("Pontes"), QStringLiteral("refPonte"), refPonte, *asRead,
                QStringLiteral("cette ") + m_terms.labels.laying.trimmed().toLower(),
                [&] { return outcomeOf(refPonte); }, outcomeFields);
        Sql::run(m_db,
                 QStringLiteral("UPDATE Pontes SET nombreOeuf = ?, vivant = ?, mort = ?, oeufClair = ?, "
                                "ConfirmationEclosion = ? WHERE refPonte = ?"),
                 {outcome.eggs, outcome.alive, outcome.dead, outcome.clear, outcome.validated ? 1 : 0, refPonte});
    });
    // Reached only when the transaction body did not throw, so only a saved outcome is announced.
    announce();
}

std::optional<LayingStore::Laying> LayingStore::outcomeOf(qint64 refPonte) const
{
    // Only the five outcome columns are read. The other Laying fields keep their defaults, apart
    // from refPonte, which is set below.
    const QList<Laying> found = Sql::rows<Laying>(
        Sql::run(m_db,
                 QStringLiteral("SELECT nombreOeuf, vivant, mort, oeufClair, ConfirmationEclosion FROM Pontes "
                                "WHERE refPonte = ?"),
                 {refPonte}),
        [refPonte](const Sql::Row &row) {
            Laying l;
            l.refPonte = refPonte;
            readOutcome(row, 0, l);
            return l;
        });
    return found.isEmpty() ? std::nullopt : std::optional<Laying>(found.first());
}

bool LayingStore::deleteLaying(qint64 refPonte)
{
    const int removed =
        Sql::run(m_db, QStringLiteral("DELETE FROM Pontes WHERE refPonte = ?"), {refPonte}).numRowsAffected();
    // No signal is sent when the key matched no row.
    if (removed > 0)
        announce();
    return removed > 0;
}

QList<qint64> LayingStore::validateHatching(qint64 refVoliere, int box, const QDate &expected, int delay)
{
    const QList<qint64> found = Sql::rows<qint64>(
        Sql::run(
            m_db,
            QStringLiteral("SELECT Pontes.refPonte FROM DetailAccouplements "
                           "INNER JOIN Pontes ON DetailAccouplements.refLiaisonCouple = Pontes.refDetailAccouplement "
                           "WHERE Pontes.datePonte = ? AND Pontes.ConfirmationEclosion = 0 "
                           "AND DetailAccouplements.numeroCase = ? AND DetailAccouplements.refVoliere = ? "
                           "ORDER BY Pontes.refPonte"),
            {iso(HatchingDate::laidFor(expected, delay)), box, refVoliere}),
        [](const Sql::Row &row) { return row.key(0); });
    // The update happens only when exactly one laying matches. For 0 or 2 or more, nothing
    // changes, and the caller gets the keys back to tell those cases apart.
    if (found.size() == 1) {
        Sql::run(m_db, QStringLiteral("UPDATE Pontes SET ConfirmationEclosion = 1 WHERE refPonte = ?"),
                 {found.first()});
        announce();
    }
    return found;
}

int LayingStore::validateAll()
{
    const int changed =
        Sql::run(m_db,
                 QStringLiteral("UPDATE Pontes SET ConfirmationEclosion = 1 WHERE ConfirmationEclosion = 0 "
                                "AND refDetailAccouplement IN (SELECT refLiaisonCouple FROM DetailAccouplements)"))
            .numRowsAffected();
    if (changed > 0)
        announce();
    return changed;
}

int LayingStore::unvalidateYear(int year)
{
    const int changed =
        Sql::run(m_db,
                 QStringLiteral("UPDATE Pontes SET ConfirmationEclosion = 0 WHERE ConfirmationEclosion = 1 "
                                "AND datePonte BETWEEN ? AND ? "
                                "AND refDetailAccouplement IN (SELECT refLiaisonCouple FROM DetailAccouplements)"),
                 {iso(QDate(year, 1, 1)), iso(QDate(year, 12, 31))})
            .numRowsAffected();
    if (changed > 0)
        announce();
    return changed;
}

void LayingStore::announce() const
{
    // m_events defaults to nullptr, in which case writes happen without any signal.
    if (m_events)
        emit m_events->layingsChanged();
}
