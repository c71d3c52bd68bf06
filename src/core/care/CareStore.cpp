/*
 * Reads and writes the care catalogue (Soins) and the treatments given to single animals
 * (SoinIndividuel) or to aviaries (SoinCollectif). Writes are first checked by CatalogueRules or
 * TreatmentRules, and then followed by announce, which emits careChanged when an events object was
 * given. Full treatment reads share one thirteen-column layout mapped by readTreatment, while the
 * follow-up grids use a six-column layout mapped by readGridRow. anyReminderDue runs running
 * treatments that ask to be reminded through TreatmentRecall and stops at the first one due.
 */
#include "core/care/CareStore.h"

#include "core/care/CatalogueRules.h"
#include "core/care/Periodicity.h"
#include "core/care/TreatmentRecall.h"
#include "core/care/TreatmentRules.h"
#include "core/common/BreedingEvents.h"
#include "core/common/EditConflict.h"
#include "core/common/Sql.h"

namespace {

QString iso(const QDate &date)
{
    // Dates are written as ISO text, the exact shape readDate's fast path expects.
    return date.toString(Qt::ISODate);
}

// Stored dates are "YYYY-MM-DD": read by hand, thousands of rows at a time.
QDate readDate(const QString &text)
{
    // Text not shaped YYYY-MM-DD at fixed positions, such as a month written with one digit, goes
    // to Qt's own ISO parser instead.
    if (text.size() < 10 || text.at(4) != u'-' || text.at(7) != u'-')
        return QDate::fromString(text, Qt::ISODate);
    bool y = false, m = false, d = false;
    // A non-numeric part clears its flag and yields an invalid date. Out-of-range numbers give an
    // invalid QDate too. Characters after the tenth are ignored.
    const QDate date(QStringView(text).left(4).toInt(&y), QStringView(text).mid(5, 2).toInt(&m),
                     QStringView(text).mid(8, 2).toInt(&d));
    return y && m && d ? date : QDate();
}

// A new treatment of an animal (SoinIndividuel, refFiche) or of an aviary (SoinCollectif,
// refVoliere); its key.
qint64 insertTreatment(const QSqlDatabase &db, const Treatment &t, const QString &table, const QString &targetColumn,
                       const QString &keyColumn)
{
    // Whether refSoin exists in the catalogue is looked up here and passed to checkNew, which
    // decides whether to refuse.
    const bool catalogued =
        Sql::scalar(db, QStringLiteral("SELECT 1 FROM Soins WHERE refSoin = ?"), {t.refSoin}).isValid();
    TreatmentRules::checkNew(t, catalogued).orThrow();
    // Identifiers cannot be bound, so the table and column names are spliced in with arg. They
    // come only from the string literals of the two callers in this file.
    return Sql::insert(db,
                       QStringLiteral("INSERT INTO %1 (refSoin, %2, dateAdministration, periodicite, prevenir, "
                                      "observation) VALUES (?, ?, ?, ?, ?, ?)")
                           .arg(table, targetColumn),
                       {t.refSoin, t.target, iso(t.dateAdministration), t.periodicite, t.prevenir ? 1 : 0, t.observation},
                       keyColumn);
}

CareEntry readCare(const Sql::Row &row)
{
    CareEntry entry;
    // Columns follow kCareColumns. delaiAttente may be NULL, hence optionalNumber.
    entry.refSoin = row.key(0);
    entry.nomSoin = row.text(1);
    entry.nbjourRappel = row.text(2);
    entry.prevenirTraitement = row.value(3).toBool();
    entry.detailAdministration = row.text(4);
    entry.delaiAttente = row.optionalNumber(5);
    return entry;
}

// The trailing space lets a WHERE or ORDER BY clause be appended directly.
const QString kCareColumns =
    QStringLiteral("SELECT refSoin, nomSoin, nbjourRappel, prevenirTraitement, detailAdministration, delaiAttente "
                   "FROM Soins ");

// Columns 0..12 of a treatment read with its names, its care's withdrawal period and the day
// it was finished.
Treatment readTreatment(const Sql::Row &row)
{
    Treatment t;
    t.key = row.key(0);
    t.refSoin = row.key(1);
    t.target = row.key(2);
    // Columns 3 and 12 both go through readDate. A NULL end date reads as empty text and gives an
    // invalid QDate.
    t.dateAdministration = readDate(row.text(3));
    t.periodicite = row.text(4);
    t.prevenir = row.value(5).toBool();
    t.fini = row.value(6).toBool();
    t.observation = row.text(7);
    t.nomSoin = row.text(8);
    t.targetName = row.text(9);
    t.variete = row.text(10);
    t.delaiAttente = row.optionalNumber(11);
    t.dateFin = readDate(row.text(12));
    return t;
}

// Inner joins: a treatment whose care or animal row is missing drops out of every read built on
// this prefix.
const QString kIndividual = QStringLiteral(
    "SELECT s.detailSoinIndividuel, s.refSoin, s.refFiche, s.dateAdministration, s.periodicite, s.prevenir, "
    "s.TraitementFini, s.observation, c.nomSoin, i.numeroBague, i.variete, c.delaiAttente, s.dateFin "
    "FROM SoinIndividuel s JOIN Soins c ON c.refSoin = s.refSoin JOIN Identites i ON i.refFiche = s.refFiche ");

// The follow-up grids read only what they show, in storage order: the table is scanned
// (nearly every row is running, so the TraitementFini index would only add look-ups).
Treatment readGridRow(const Sql::Row &row)
{
    // Only the key and the shown columns are filled; every other field of the Treatment keeps its
    // default.
    Treatment t;
    t.key = row.key(0);
    t.dateAdministration = readDate(row.text(1));
    t.periodicite = row.text(2);
    t.nomSoin = row.text(3);
    t.targetName = row.text(4);
    t.variete = row.text(5);
    return t;
}

// Stops at the first treatment due today. checkEnd runs only after every row was read, so an early
// true skips it.
bool anyDue(QSqlQuery query, const QDate &today)
{
    bool due = false;
    while (!due && query.next()) {
        const QDate start = readDate(query.value(0).toString());
        const Periodicity p = Periodicity::parse(query.value(1).toString());
        due = TreatmentRecall::EstAAdministrerAujourdhui(start, p.number, p.unit, today);
    }
    if (!due)
        Sql::checkEnd(query);
    return due;
}

// What the health-book screen writes of a treatment, as the breeder reads it.
QList<EditConflicts::Field> treatmentFields(const Treatment &t)
{
    // Labels and values in the form the screen shows them, handed to EditConflicts::check to
    // describe the fields.
    return {{QStringLiteral("Soin"), t.nomSoin},
            {QStringLiteral("Date d'administration"), t.dateAdministration.toString(QStringLiteral("dd/MM/yyyy"))},
            {QStringLiteral("Prévenir"), t.prevenir ? QStringLiteral("oui") : QStringLiteral("non")},
            {QStringLiteral("Périodicité"), t.periodicite},
            {QStringLiteral("Observation"), t.observation}};
}

} // namespace

void CareStore::announce() const
{
    if (m_events)
        emit m_events->careChanged();
}

void CareStore::followAliveStatus(qint64 refFiche, bool alive, const QDate &today)
{
    // Coming back to life reopens every treatment of the animal, finished ones included, and turns
    // its reminder on. Dying finishes them all: one already finished with a date keeps that date,
    // and the rest get today.
    if (alive)
        Sql::run(m_db,
                 QStringLiteral("UPDATE SoinIndividuel SET TraitementFini = 0, prevenir = 1, dateFin = NULL "
                                "WHERE refFiche = ?"),
                 {refFiche});
    else
        Sql::run(m_db,
                 QStringLiteral("UPDATE SoinIndividuel SET TraitementFini = 1, prevenir = 0, "
                                "dateFin = CASE WHEN TraitementFini <> 0 AND dateFin IS NOT NULL THEN dateFin "
                                "ELSE ? END WHERE refFiche = ?"),
                 {iso(today), refFiche});
    announce();
}

QList<CareEntry> CareStore::catalogue() const
{
    return Sql::rows<CareEntry>(Sql::run(m_db, kCareColumns + QStringLiteral("ORDER BY refSoin")), readCare);
}

bool CareStore::catalogueEmpty() const
{
    // Any single row is enough to answer, hence LIMIT 1 with no ordering.
    return !Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM Soins LIMIT 1")).isValid();
}

std::optional<CareEntry> CareStore::careNamed(const QString &name) const
{
    const QList<CareEntry> found = Sql::rows<CareEntry>(
        Sql::run(m_db, kCareColumns + QStringLiteral("WHERE nomSoin = ? ORDER BY refSoin LIMIT 1"), {name}), readCare);
    return found.isEmpty() ? std::nullopt : std::optional<CareEntry>(found.first());
}

// True when another refSoin holds the name, unless this entry's own row already holds it. For
// example, renaming entry 5 to a name only entry 5 has is never a clash.
bool CareStore::nameTaken(const CareEntry &entry) const
{
    // An entry keeps the name it has, even one an older file gave twice.
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT 1 FROM Soins WHERE nomSoin = ? AND refSoin <> ? AND NOT EXISTS "
                                      "(SELECT 1 FROM Soins WHERE refSoin = ? AND nomSoin = ?) LIMIT 1"),
                       {entry.nomSoin, entry.refSoin, entry.refSoin, entry.nomSoin})
        .isValid();
}

qint64 CareStore::addCare(const CareEntry &entry)
{
    // Validation, including the name clash, throws before anything is written.
    CatalogueRules::check(entry, nameTaken(entry)).orThrow();
    // An absent withdrawal period is stored as NULL. The new refSoin is returned as the key.
    const qint64 key =
        Sql::insert(m_db,
                    QStringLiteral("INSERT INTO Soins (nomSoin, nbjourRappel, prevenirTraitement, "
                                   "detailAdministration, delaiAttente) VALUES (?, ?, ?, ?, ?)"),
                    {entry.nomSoin, entry.nbjourRappel, entry.prevenirTraitement ? 1 : 0, entry.detailAdministration,
                     Sql::orNull(entry.delaiAttente)},
                    QStringLiteral("refSoin"));
    announce();
    return key;
}

void CareStore::updateCare(const CareEntry &entry)
{
    CatalogueRules::check(entry, nameTaken(entry)).orThrow();
    Sql::run(m_db,
             QStringLiteral("UPDATE Soins SET nomSoin = ?, nbjourRappel = ?, prevenirTraitement = ?, "
                            "detailAdministration = ?, delaiAttente = ? WHERE refSoin = ?"),
             {entry.nomSoin, entry.nbjourRappel, entry.prevenirTraitement ? 1 : 0, entry.detailAdministration,
              Sql::orNull(entry.delaiAttente), entry.refSoin});
    announce();
}

void CareStore::removeCare(qint64 refSoin)
{
    Sql::run(m_db, QStringLiteral("DELETE FROM Soins WHERE refSoin = ?"), {refSoin});
    announce();
}

qint64 CareStore::startIndividual(const Treatment &t)
{
    // The key column name tells Sql::insert which generated key to return.
    const qint64 key = insertTreatment(m_db, t, QStringLiteral("SoinIndividuel"), QStringLiteral("refFiche"),
                                       QStringLiteral("detailSoinIndividuel"));
    announce();
    return key;
}

// Matches the same care, animal and start day, with the day compared as its ISO text, as stored.
bool CareStore::individualExists(qint64 refSoin, qint64 refFiche, const QDate &start) const
{
    return Sql::scalar(m_db,
                       QStringLiteral("SELECT 1 FROM SoinIndividuel WHERE refSoin = ? AND refFiche = ? "
                                      "AND dateAdministration = ? LIMIT 1"),
                       {refSoin, refFiche, iso(start)})
        .isValid();
}

QList<Treatment> CareStore::treatmentsOfRing(const QString &ring, bool finished) const
{
    // Newest first by start day; treatments started the same day are ordered by the newest key.
    return Sql::rows<Treatment>(
        Sql::run(m_db,
                 kIndividual + QStringLiteral("WHERE i.numeroBague = ? AND s.TraitementFini = ? "
                                              "ORDER BY s.dateAdministration DESC, s.detailSoinIndividuel DESC"),
                 {ring, finished ? 1 : 0}),
        readTreatment);
}

std::optional<Treatment> CareStore::individual(qint64 key) const
{
    const QList<Treatment> found = Sql::rows<Treatment>(
        Sql::run(m_db, kIndividual + QStringLiteral("WHERE s.detailSoinIndividuel = ?"), {key}), readTreatment);
    return found.isEmpty() ? std::nullopt : std::optional<Treatment>(found.first());
}

QList<Treatment> CareStore::treatmentsOf(qint64 refFiche) const
{
    return Sql::rows<Treatment>(
        Sql::run(m_db, kIndividual + QStringLiteral("WHERE s.refFiche = ? ORDER BY s.detailSoinIndividuel"), {refFiche}),
        readTreatment);
}

void CareStore::updateIndividual(const Treatment &t, const std::optional<Treatment> &asRead)
{
    // Checked before the transaction opens, so a refused treatment starts nothing.
    TreatmentRules::check(t).orThrow();
    // The conflict re-read and the update run in one transaction. Without asRead, the row is
    // written with no conflict check.
    Sql::transaction(m_db, [&] {
        if (asRead)
            EditConflicts::check(
                m_db, QStringLiteral("SoinIndividuel"), QStringLiteral("detailSoinIndividuel"), t.key, *asRead,
                QStringLiteral("ce traitement"), [&] { return individual(t.key); }, treatmentFields);
        // TraitementFini and dateFin are left as they are; only finishIndividual and
        // followAliveStatus change them in this file.
        Sql::run(m_db,
                 QStringLiteral("UPDATE SoinIndividuel SET refSoin = ?, dateAdministration = ?, prevenir = ?, "
                                "periodicite = ?, observation = ? WHERE detailSoinIndividuel = ?"),
                 {t.refSoin, iso(t.dateAdministration), t.prevenir ? 1 : 0, t.periodicite, t.observation, t.key});
    });
    announce();
}

void CareStore::finishIndividual(qint64 key, const QDate &day)
{
    // dateFin is overwritten even when the treatment was already finished.
    Sql::run(m_db,
             QStringLiteral("UPDATE SoinIndividuel SET TraitementFini = 1, dateFin = ? WHERE detailSoinIndividuel = ?"),
             {iso(day), key});
    announce();
}

void CareStore::removeIndividual(qint64 key)
{
    Sql::run(m_db, QStringLiteral("DELETE FROM SoinIndividuel WHERE detailSoinIndividuel = ?"), {key});
    announce();
}

qint64 CareStore::startCollective(const Treatment &t)
{
    const qint64 key = insertTreatment(m_db, t, QStringLiteral("SoinCollectif"), QStringLiteral("refVoliere"),
                                       QStringLiteral("detailSoinCollectif"));
    announce();
    return key;
}

void CareStore::removeCollective(qint64 key)
{
    Sql::run(m_db, QStringLiteral("DELETE FROM SoinCollectif WHERE detailSoinCollectif = ?"), {key});
    announce();
}

QList<Treatment> CareStore::collectiveTreatments() const
{
    // The two NULL columns keep readTreatment's thirteen-column layout: an aviary treatment reads
    // with an empty variety and an invalid end date.
    return Sql::rows<Treatment>(
        Sql::run(m_db,
                 QStringLiteral("SELECT s.detailSoinCollectif, s.refSoin, s.refVoliere, s.dateAdministration, "
                                "s.periodicite, s.prevenir, s.TraitementFini, s.observation, c.nomSoin, v.nomVoliere, "
                                "NULL, c.delaiAttente, NULL FROM SoinCollectif s "
                                "JOIN Soins c ON c.refSoin = s.refSoin JOIN Volieres v ON v.refVoliere = s.refVoliere "
                                "ORDER BY s.detailSoinCollectif")),
        readTreatment);
}

QList<Treatment> CareStore::runningIndividual() const
{
    // Only running treatments, in key order, which is the order they were created.
    return Sql::rows<Treatment>(
        Sql::run(m_db,
                 QStringLiteral("SELECT s.detailSoinIndividuel, s.dateAdministration, s.periodicite, c.nomSoin, "
                                "i.numeroBague, i.variete FROM SoinIndividuel s "
                                "JOIN Soins c ON c.refSoin = s.refSoin JOIN Identites i ON i.refFiche = s.refFiche "
                                "WHERE s.TraitementFini = 0 ORDER BY s.detailSoinIndividuel")),
        readGridRow);
}

QList<Treatment> CareStore::runningCollective() const
{
    // Aviaries have no variety, so column 5 is NULL and reads as empty text.
    return Sql::rows<Treatment>(
        Sql::run(m_db,
                 QStringLiteral("SELECT s.detailSoinCollectif, s.dateAdministration, s.periodicite, c.nomSoin, "
                                "v.nomVoliere, NULL FROM SoinCollectif s "
                                "JOIN Soins c ON c.refSoin = s.refSoin JOIN Volieres v ON v.refVoliere = s.refVoliere "
                                "WHERE s.TraitementFini = 0 ORDER BY s.detailSoinCollectif")),
        readGridRow);
}

bool CareStore::anyReminderDue(const QDate &today) const
{
    // Only what the breeder asked to be reminded of: a treatment whose own switch is off is
    // followed on screen but not announced.
    if (anyDue(Sql::run(m_db, QStringLiteral("SELECT s.dateAdministration, s.periodicite FROM SoinIndividuel s "
                                             "JOIN Soins c ON c.refSoin = s.refSoin "
                                             "JOIN Identites i ON i.refFiche = s.refFiche "
                                             "WHERE s.TraitementFini = 0 AND s.prevenir <> 0")),
               today))
        return true;
    // Reached only when no individual treatment was due. As in the grids, the joins leave out
    // treatments whose care or aviary row is missing.
    return anyDue(Sql::run(m_db, QStringLiteral("SELECT s.dateAdministration, s.periodicite FROM SoinCollectif s "
                                                "JOIN Soins c ON c.refSoin = s.refSoin "
                                                "JOIN Volieres v ON v.refVoliere = s.refVoliere "
                                                "WHERE s.TraitementFini = 0 AND s.prevenir <> 0")),
                  today);
}
