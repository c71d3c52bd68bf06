/*
 * Reads and writes animal records in Identites, their characteristic values in Liaisons and their
 * parentage links in EnfantsParents, through the Sql helpers. Saves that apply rules run them
 * inside the transaction, so the ring-number and birth-date checks see the same data the write
 * changes. A check that throws there stops the save before anything is written. Each write calls
 * announce only after it has finished, so listeners of the BreedingEvents object hear of completed
 * changes. fromRow and kColumns must keep the same column order.
 */
#include "core/records/RecordStore.h"

#include "core/care/CareStore.h"
#include "core/common/BreedingEvents.h"
#include "core/common/EditConflict.h"
#include "core/common/NidarelError.h"
#include "core/common/Sql.h"
#include "core/records/BirthDateRule.h"
#include "core/records/RingNumber.h"

#include <algorithm>

namespace {

// This order gives the indexes fromRow reads (0 = refFiche … 13 = MemoIdentites). sheetData
// prefixes each column with "i." by splitting on ", ", so the separators must stay exactly ", ".
const QString kColumns = QStringLiteral(
    "refFiche, numeroBague, sexe, variete, souche, photographie, jourNaissance, moisNaissance, anneeNaissance, "
    "vivant, vente, consomation, refPharmacie, MemoIdentites");

QList<Record> readAll(QSqlQuery q)
{
    return Sql::rows<Record>(std::move(q), RecordStore::fromRow);
}

QString yesNo(const std::optional<bool> &flag)
{
    // An unknown flag shows as empty text rather than "non".
    return flag ? (*flag ? QStringLiteral("oui") : QStringLiteral("non")) : QString();
}

QString number(const std::optional<int> &n)
{
    return n ? QString::number(*n) : QString();
}

// What the edit screen writes, as the breeder reads it.
QList<EditConflicts::Field> editedFields(const Record &r)
{
    // The birth date shows missing parts as empty, e.g. a year alone gives "//" followed by the
    // year.
    return {{QStringLiteral("Numéro de bague"), r.numeroBague},
            {QStringLiteral("Sexe"), r.sexe},
            {QStringLiteral("Variété"), r.variete},
            {QStringLiteral("Souche"), r.souche},
            {QStringLiteral("Photo"), r.photographie},
            {QStringLiteral("Naissance (jour/mois/année)"),
             QStringLiteral("%1/%2/%3").arg(number(r.jourNaissance), number(r.moisNaissance), number(r.anneeNaissance))},
            {QStringLiteral("Vivant"), yesNo(r.vivant)},
            {QStringLiteral("Vendu"), yesNo(r.vente)},
            {QStringLiteral("Consommé"), yesNo(r.consomation)},
            {QStringLiteral("Commentaire"), r.memo}};
}

} // namespace

Record RecordStore::fromRow(const Sql::Row &row)
{
    Record r;
    // Indexes follow kColumns.
    r.refFiche = row.key(0);
    r.numeroBague = row.text(1);
    r.sexe = row.text(2);
    r.variete = row.text(3);
    r.souche = row.text(4);
    r.photographie = row.text(5);
    r.jourNaissance = row.optionalNumber(6);
    r.moisNaissance = row.optionalNumber(7);
    r.anneeNaissance = row.optionalNumber(8);
    r.vivant = row.optionalFlag(9);
    r.vente = row.optionalFlag(10);
    r.consomation = row.optionalFlag(11);
    r.refPharmacie = row.value(12);
    r.memo = row.text(13);
    return r;
}

using Sql::orNull;

void RecordStore::announce() const
{
    // Without an events object, changes are written without any notice.
    if (m_events)
        emit m_events->recordsChanged();
}

QList<Record> RecordStore::recordsOfYear(int year, bool byRingNumber) const
{
    // Sorting by ring number adds refFiche as a tie-breaker, so records sharing a ring keep a
    // fixed order.
    return readAll(Sql::run(
        m_db,
        QStringLiteral("SELECT %1 FROM Identites WHERE anneeNaissance = ? ORDER BY %2")
            .arg(kColumns, byRingNumber ? QStringLiteral("numeroBague, refFiche") : QStringLiteral("refFiche")),
        {year}));
}

QList<RecordKey> RecordStore::keysOfYear(int year, bool byRingNumber) const
{
    // The year-and-ring index gives the order; vivant, which no index holds, makes the table's own
    // pages be read too, so that a damaged one among them is met here and not behind the list.
    return Sql::rows<RecordKey>(
        Sql::run(m_db,
                 QStringLiteral("SELECT refFiche, numeroBague, vivant FROM Identites WHERE anneeNaissance = ? "
                                "ORDER BY %1")
                     .arg(byRingNumber ? QStringLiteral("numeroBague, refFiche") : QStringLiteral("refFiche")),
                 {year}),
        [](const Sql::Row &row) {
            return RecordKey{row.key(0), row.text(1)};
        });
}

QList<RecordKey> RecordStore::readableKeysOfYear(int year, bool byRingNumber) const
{
    // The birth-year index holds the keys: the table's own pages are not read for them.
    const QList<qint64> refs = Sql::rows<qint64>(
        Sql::run(m_db, QStringLiteral("SELECT refFiche FROM Identites WHERE anneeNaissance = ? ORDER BY refFiche"),
                 {year}),
        [](const Sql::Row &row) { return row.key(0); });
    // One prepared query is reused for every key. Unlike keysOfYear, a NidarelError on one key
    // only drops that key, so a damaged page shortens the list instead of failing it.
    Sql::Prepared ring(m_db, QStringLiteral("SELECT numeroBague FROM Identites WHERE refFiche = ?"));
    QList<RecordKey> keys;
    for (const qint64 ref : refs) {
        try {
            QSqlQuery &found = ring.run({ref});
            if (found.next())
                keys.append({ref, found.value(0).toString()});
            // checkEnd runs inside the try, so a NidarelError it raises also only drops this key.
            Sql::checkEnd(found);
        } catch (const NidarelError &) {
            // On a damaged page: left out.
        }
    }
    // The ring sort is done in memory with QString's code-unit comparison. stable_sort keeps
    // refFiche order among equal rings, like the SQL tie-breaker in keysOfYear.
    if (byRingNumber)
        std::stable_sort(keys.begin(), keys.end(),
                         [](const RecordKey &a, const RecordKey &b) { return a.numeroBague < b.numeroBague; });
    return keys;
}

std::optional<Record> RecordStore::record(qint64 refFiche) const
{
    const QList<Record> found = readAll(
        Sql::run(m_db, QStringLiteral("SELECT %1 FROM Identites WHERE refFiche = ?").arg(kColumns), {refFiche}));
    // An unknown key gives nullopt; otherwise the first row read is returned.
    return found.isEmpty() ? std::nullopt : std::optional<Record>(found.first());
}

QList<Record> RecordStore::recordsWithRing(const QString &ringNumber) const
{
    // The ring is normalized here too, so callers may pass typed text. Rows come lowest refFiche
    // first, which is the holder existingRecord returns.
    return readAll(
        Sql::run(m_db, QStringLiteral("SELECT %1 FROM Identites WHERE numeroBague = ? ORDER BY refFiche").arg(kColumns),
                 {RingNumber::normalized(ringNumber)}));
}

qint64 RecordStore::onlyRecord(const QString &ringNumber, const std::function<void(const QString &)> &tell) const
{
    const QList<Record> found = recordsWithRing(ringNumber);
    if (found.size() == 1)
        return found.first().refFiche;
    // Several matches are reported only when a callback is given. No match is silent, and both
    // cases give 0.
    if (found.size() > 1 && tell)
        tell(QStringLiteral("Plus d'un enregistrement"));
    return 0;
}

bool RecordStore::isEmpty() const
{
    // An invalid scalar means the query found no row.
    return !Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM Identites LIMIT 1")).isValid();
}

Checked<QString> RecordStore::checkRing(const QString &typed, qint64 self, RecordRules::Screen screen) const
{
    const QString ring = RingNumber::normalized(typed);
    // An empty ring skips the query; RecordRules refuses it anyway.
    const QList<Record> holders = ring.isEmpty() ? QList<Record>() : recordsWithRing(ring);
    // kept is read from the database rather than taken from the caller, so the comparison uses the
    // number stored at save time.
    const QString kept =
        self == 0 ? QString()
                  : Sql::scalar(m_db, QStringLiteral("SELECT numeroBague FROM Identites WHERE refFiche = ?"), {self})
                        .toString();
    // The breeder's ring label is trimmed before it goes into the messages.
    return RecordRules::ringNumber(typed, holders, self, kept, m_terms.labels.ringNumber.trimmed(), screen);
}

Checked<Record> RecordStore::existingRecord(const QString &typed) const
{
    const QString ring = RingNumber::normalized(typed);
    return RecordRules::existingRecord(typed, ring.isEmpty() ? QList<Record>() : recordsWithRing(ring),
                                       m_terms.labels.ringNumber.trimmed());
}

void RecordStore::refuseBirthDate(const std::optional<int> &day, const std::optional<int> &month,
                                  const std::optional<int> &year, RecordRules::Screen screen) const
{
    // A missing year is passed to the rule as 0.
    BirthDateRule::check(BirthDateRule::BirthDate{day, month, year.value_or(0)}, m_terms.currentYear, screen).orThrow();
}

qint64 RecordStore::insert(const Record &r)
{
    qint64 ref = 0;
    Sql::transaction(m_db, [&] {
        // Checked inside the transaction: another workstation may be saving the same ring.
        checkRing(r.numeroBague, 0, RecordRules::Screen::NewRecord).orThrow();
        refuseBirthDate(r.jourNaissance, r.moisNaissance, r.anneeNaissance, RecordRules::Screen::NewRecord);
        // vivant, vente, consomation and refPharmacie are not set here. An empty sex is stored as
        // a NULL string rather than as empty text.
        ref = Sql::insert(
            m_db,
            QStringLiteral("INSERT INTO Identites (numeroBague, sexe, variete, souche, photographie, "
                           "jourNaissance, moisNaissance, anneeNaissance, MemoIdentites) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {RingNumber::normalized(r.numeroBague),
             r.sexe.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : r.sexe, r.variete, r.souche, r.photographie,
             orNull(r.jourNaissance), orNull(r.moisNaissance), orNull(r.anneeNaissance), r.memo},
            QStringLiteral("refFiche"));
        // Each new record gets a Liaisons row at once, so values() reports hasRow for it.
        Sql::run(m_db, QStringLiteral("INSERT INTO Liaisons (refFicheLiaison) VALUES (?)"), {ref});
    });
    announce();
    return ref;
}

void RecordStore::update(const Record &r, const Record &asRead)
{
    Sql::transaction(m_db, [&] {
        // asRead is the record as it was read before editing. The conflict check gets it, a way to
        // reread the row and the field wording, and runs before the ring and date checks.
        EditConflicts::check(
            m_db, QStringLiteral("Identites"), QStringLiteral("refFiche"), r.refFiche, asRead,
            QStringLiteral("cette fiche"), [&] { return record(r.refFiche); }, editedFields);
        checkRing(r.numeroBague, r.refFiche, RecordRules::Screen::RecordEdit).orThrow();
        refuseBirthDate(r.jourNaissance, r.moisNaissance, r.anneeNaissance, RecordRules::Screen::RecordEdit);
        // COALESCE keeps the stored flag when its parameter is NULL, so an unset optional flag
        // leaves vivant, vente or consomation as they are. Every other listed column is
        // overwritten.
        Sql::run(m_db,
                 QStringLiteral("UPDATE Identites SET numeroBague = ?, sexe = ?, variete = ?, souche = ?, "
                                "photographie = ?, jourNaissance = ?, moisNaissance = ?, anneeNaissance = ?, "
                                "vivant = COALESCE(?, vivant), vente = COALESCE(?, vente), "
                                "consomation = COALESCE(?, consomation), MemoIdentites = ? WHERE refFiche = ?"),
                 {RingNumber::normalized(r.numeroBague),
                  r.sexe.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : r.sexe, r.variete, r.souche,
                  r.photographie, orNull(r.jourNaissance), orNull(r.moisNaissance), orNull(r.anneeNaissance),
                  orNull(r.vivant), orNull(r.vente), orNull(r.consomation), r.memo, r.refFiche});
    });
    announce();
}

void RecordStore::updateIdentity(qint64 refFiche, int day, int month, const std::optional<int> &year,
                                 const QString &variete, const QString &souche, const QString &memo)
{
    // Checks the date with the new-record wording, then writes without a transaction or a ring
    // check. Sex, photo and flags are left as they are.
    refuseBirthDate(day, month, year, RecordRules::Screen::NewRecord);
    Sql::run(m_db,
             QStringLiteral("UPDATE Identites SET moisNaissance = ?, souche = ?, jourNaissance = ?, variete = ?, "
                            "anneeNaissance = ?, MemoIdentites = ? WHERE refFiche = ?"),
             {month, souche, day, variete, orNull(year), memo, refFiche});
    announce();
}

void RecordStore::setSex(qint64 refFiche, const QString &sexe)
{
    Sql::run(m_db, QStringLiteral("UPDATE Identites SET sexe = ? WHERE refFiche = ?"), {sexe, refFiche});
    announce();
}

void RecordStore::setAlive(qint64 refFiche, bool alive)
{
    // Flags are written as 1 or 0.
    Sql::run(m_db, QStringLiteral("UPDATE Identites SET vivant = ? WHERE refFiche = ?"), {alive ? 1 : 0, refFiche});
    announce();
}

void RecordStore::setAliveWithTreatments(qint64 refFiche, bool alive, const QDate &today)
{
    Sql::transaction(m_db, [&] {
        Sql::run(m_db, QStringLiteral("UPDATE Identites SET vivant = ? WHERE refFiche = ?"), {alive ? 1 : 0, refFiche});
        // Without events: both changes are announced once the transaction is kept.
        CareStore(m_db).followAliveStatus(refFiche, alive, today);
    });
    // The care notice follows the records notice, and both come only after the transaction has
    // finished.
    announce();
    if (m_events)
        emit m_events->careChanged();
}

void RecordStore::setSold(qint64 refFiche, bool sold)
{
    Sql::run(m_db, QStringLiteral("UPDATE Identites SET vente = ? WHERE refFiche = ?"), {sold ? 1 : 0, refFiche});
    announce();
}

void RecordStore::setEaten(qint64 refFiche, bool eaten)
{
    Sql::run(m_db, QStringLiteral("UPDATE Identites SET consomation = ? WHERE refFiche = ?"),
             {eaten ? 1 : 0, refFiche});
    announce();
}

void RecordStore::remove(qint64 refFiche)
{
    Sql::run(m_db, QStringLiteral("DELETE FROM Identites WHERE refFiche = ?"), {refFiche});
    announce();
}

CharacteristicValues RecordStore::values(qint64 refFiche) const
{
    CharacteristicValues result;
    // Only the lowest-refLiaison row is read, the same row setValue updates, so reads and writes
    // agree when a record has several Liaisons rows.
    QSqlQuery q = Sql::run(m_db,
                           QStringLiteral("SELECT Car1, Car2, Car3, Car4, Car5, Car6, Car7, Car8, Car9, Car10, Car11, "
                                          "Car12, Car13 FROM Liaisons WHERE refFicheLiaison = ? ORDER BY refLiaison "
                                          "LIMIT 1"),
                           {refFiche});
    if (q.next()) {
        result.hasRow = true;
        // A NULL column becomes empty text, the same as a value never set.
        for (int i = 0; i < 13; ++i)
            result.values[i] = q.value(i).toString();
    } else {
        Sql::checkEnd(q);
    }
    return result;
}

void RecordStore::setValue(qint64 refFiche, int n, const QString &value)
{
    // A number outside 1..13 is ignored, with no error and no announcement.
    if (n < 1 || n > 13)
        return;
    // The column name comes from the number, never from text.
    const QString column = QStringLiteral("Car%1").arg(n);
    Sql::transaction(m_db, [&] {
        // The lookup and the write share one transaction. With no row yet, a new one is inserted
        // holding only this value.
        const QVariant row = Sql::scalar(
            m_db,
            QStringLiteral("SELECT refLiaison FROM Liaisons WHERE refFicheLiaison = ? ORDER BY refLiaison LIMIT 1"),
            {refFiche});
        if (row.isValid())
            Sql::run(m_db, QStringLiteral("UPDATE Liaisons SET %1 = ? WHERE refLiaison = ?").arg(column), {value, row});
        else
            Sql::run(m_db, QStringLiteral("INSERT INTO Liaisons (refFicheLiaison, %1) VALUES (?, ?)").arg(column),
                     {refFiche, value});
    });
    announce();
}

std::optional<RecordSheetData> RecordStore::sheetData(qint64 refFiche) const
{
    QStringList columns;
    for (const QString &c : kColumns.split(QStringLiteral(", ")))
        columns << QStringLiteral("i.") + c;
    for (int n = 1; n <= 13; ++n)
        columns << QStringLiteral("l.Car%1").arg(n);
    // Resulting column indexes: 0–13 the identity columns, 14–26 Car1..Car13, 27 the male's ring,
    // 28 the female's ring, 29 refLiaison.
    columns << QStringLiteral("m.numeroBague") << QStringLiteral("f.numeroBague") << QStringLiteral("l.refLiaison");
    // The LEFT JOINs keep the record when it has no Liaisons row or no parents. With several of
    // either, the ORDER BY and LIMIT 1 take the lowest refLiaison, matching values(), and the
    // lowest refEnfantParent.
    QSqlQuery q = Sql::run(m_db,
                           QStringLiteral("SELECT %1 FROM Identites i "
                                          "LEFT JOIN Liaisons l ON l.refFicheLiaison = i.refFiche "
                                          "LEFT JOIN EnfantsParents e ON e.refFicheEnfant = i.refFiche "
                                          "LEFT JOIN Couples c ON c.refCouple = e.refCouple "
                                          "LEFT JOIN Identites m ON m.refFiche = c.refMale "
                                          "LEFT JOIN Identites f ON f.refFiche = c.refFemelle "
                                          "WHERE i.refFiche = ? ORDER BY l.refLiaison, e.refEnfantParent LIMIT 1")
                               .arg(columns.join(QStringLiteral(", "))),
                           {refFiche});
    if (!q.next()) {
        Sql::checkEnd(q);
        return std::nullopt;
    }
    RecordSheetData data;
    data.record = fromRow(Sql::Row(q));
    const int first = 14;
    // A NULL refLiaison at index 29 means the join found no Liaisons row.
    data.values.hasRow = !q.value(first + 15).isNull();
    for (int i = 0; i < 13; ++i)
        data.values.values[static_cast<size_t>(i)] = q.value(first + i).toString();
    // The couple's male (index 27) is the father and its female (28) the mother. Both are empty
    // for a record that is not a product.
    data.father = q.value(first + 13).toString();
    data.mother = q.value(first + 14).toString();
    return data;
}

bool RecordStore::isProduct(qint64 refFiche) const
{
    // Any EnfantsParents row naming the record as child makes it a product.
    return Sql::scalar(m_db, QStringLiteral("SELECT 1 FROM EnfantsParents WHERE refFicheEnfant = ? LIMIT 1"),
                       {refFiche})
        .isValid();
}

void RecordStore::addProduct(qint64 refFiche, qint64 refCouple, qint64 refDetailAccouplement)
{
    // Writes the link as given; ProductDeclaration::declare tests isProduct before calling this.
    Sql::run(m_db,
             QStringLiteral("INSERT INTO EnfantsParents (refFicheEnfant, refCouple, refDetailAccouplement) "
                            "VALUES (?, ?, ?)"),
             {refFiche, refCouple, refDetailAccouplement});
    announce();
}
