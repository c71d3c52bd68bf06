/*
 * Turns the rows that MdbReading hands over into a breeding file. jobFor builds the paths, and run
 * creates a work file from the template. The Writer sink then puts each known table's rows into
 * that file inside one transaction, and records in the ImportReport every value it had to change.
 * Once all rows are in, the counts, dangling links, missing birth years and unreadable searches
 * are checked before the commit. The pedigree checks then run, and the work file is verified and
 * renamed to the breeding's name. Photos are copied last, after the breeding file exists, so a
 * photo failure only adds a mend and never undoes the import.
 */
#include "core/import/BreedingImport.h"

#include "core/breeding/BreedingCatalog.h"
#include "core/breeding/BreedingDatabase.h"
#include "core/common/NidarelError.h"
#include "core/common/ProgramFolder.h"
#include "core/common/ScopedConnection.h"
#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"
#include "core/genealogy/PedigreeChecks.h"
#include "core/import/AccessMapping.h"
#include "core/records/PhotoLibrary.h"
#include "core/statistics/SearchCriteria.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <optional>

namespace {

using AccessMapping::Kind;

// Paths shown in refusals and in the report use the platform's separators.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Links between tables that a breeding's screens follow, beyond those the pedigree checks
// look at (products, couples): a row pointing at a row that is not there is kept, as a
// deletion leaves it, and listed.
struct Link
{
    // Each entry reads: rows of `table`, named in mends by `key`, whose `field` must match
    // `targetKey` of some row of `target`; `what` is the French phrase naming that target in the
    // mend.
    const char *table, *key, *field, *target, *targetKey, *what;
};
// checkRows runs one LEFT JOIN per entry; e.g. a Pontes row whose refDetailAccouplement matches no
// DetailAccouplements.refLiaisonCouple is listed under "refPonte N" and stays in the table.
const Link kLinks[] = {
    {"Liaisons", "refLiaison", "refFicheLiaison", "Identites", "refFiche", "la fiche"},
    {"DetailAccouplements", "refLiaisonCouple", "refCouple", "Couples", "refCouple", "le couple"},
    {"DetailAccouplements", "refLiaisonCouple", "refVoliere", "Volieres", "refVoliere", "la volière"},
    {"Pontes", "refPonte", "refDetailAccouplement", "DetailAccouplements", "refLiaisonCouple", "l'accouplement"},
    {"SoinIndividuel", "detailSoinIndividuel", "refFiche", "Identites", "refFiche", "la fiche"},
    {"SoinIndividuel", "detailSoinIndividuel", "refSoin", "Soins", "refSoin", "le soin"},
    {"SoinCollectif", "detailSoinCollectif", "refVoliere", "Volieres", "refVoliere", "la volière"},
    {"SoinCollectif", "detailSoinCollectif", "refSoin", "Soins", "refSoin", "le soin"},
    {"ResultatExpositions", "refResultat", "refFiche", "Identites", "refFiche", "la fiche"},
};

// Writes the rows as the reading hands them over, each table through one prepared statement,
// all in one transaction on the work file.
class Writer : public MdbReading::Sink
{
public:
    // photoFolderName is the last component of the job's photo source, e.g. "Photo_Cauchois";
    // photo() compares the folder in each stored path against it. The report is held by reference,
    // so it must outlive the writer.
    Writer(const QSqlDatabase &db, ImportReport &report, QString photoFolderName)
        : m_db(db), m_report(report), m_photoFolderName(std::move(photoFolderName))
    {}

    // Called once, before any table. It refuses a file without an Identites table, naming the
    // tables the file does have or saying it has none. It lists each breeding table the file
    // lacks; the work file's table of that name is never touched by table().
    void file(const AccessFile &file) override
    {
        m_report.jetVersion = file.jetVersion;
        QStringList names;
        for (const AccessTable &table : file.tables)
            names << table.name;
        // Table names are compared ignoring case, as Jet names are.
        const auto has = [&](const QString &name) {
            return std::any_of(names.cbegin(), names.cend(),
                               [&](const QString &n) { return n.compare(name, Qt::CaseInsensitive) == 0; });
        };
        if (!has(QStringLiteral("Identites")))
            throw NidarelError(
                names.isEmpty()
                    ? QStringLiteral("Ce fichier Access ne contient aucune table : ce n'est pas un élevage.")
                    : QStringLiteral("Ce fichier Access n'est pas un élevage : la table des fiches (Identites) ne "
                                     "s'y trouve pas. Il contient : %1.")
                          .arg(names.join(QStringLiteral(", "))));
        // Missing tables are listed in the mapping's order, not the file's.
        for (const AccessMapping::Table &table : AccessMapping::all())
            if (!has(table.name))
                m_report.missingTables << table.name;
    }

    // Starts one Access table. A table the mapping does not know leaves m_table null, so rows()
    // skips its rows and tableEnd() lists it. A known table met a second time is refused, since
    // its DELETE would wipe the rows the first one wrote.
    void table(const AccessTable &table) override
    {
        m_prepared.reset();
        m_table = AccessMapping::find(table.name);
        m_rows = 0;
        if (!m_table)
            return;
        if (m_seen.contains(m_table->name))
            throw NidarelError(QStringLiteral("Ce fichier Access contient deux fois la table %1.").arg(m_table->name));
        m_seen.insert(m_table->name);
        // Sources pair each mapped field with its column in this file, in mapping order, so the
        // values of a row line up with the INSERT's column list. A non-key field the file lacks is
        // left out of the INSERT and takes the column's default.
        m_sources.clear();
        QStringList names;
        for (const AccessMapping::Field &field : m_table->fields) {
            const int column = table.column(field.name);
            // A key the file does not hold (the name lists have none) is the row's number.
            if (column < 0 && field.kind != Kind::Key)
                continue;
            m_sources.append({&field, column});
            names << field.name;
        }
        // Columns the mapping does not know are reported as "Table.column" and not written.
        for (const AccessColumn &column : table.columns)
            if (m_table->field(column.name) < 0)
                m_report.unknownColumns << table.name + u'.' + column.name;
        // m_keyed holds only when the mapping's key came through as the first source, which is
        // where the mapping puts a table's key.
        m_keyed = !m_sources.isEmpty() && m_sources.first().field->kind == Kind::Key;
        // Keys already stored in this table, for the duplicate test in rows(); cleared for each
        // table.
        m_keys.clear();
        // The template's own rows (the hatching parameters) give way to the file's.
        Sql::run(m_db, QStringLiteral("DELETE FROM %1").arg(m_table->name));
        // With no mapped column at all, each row still becomes one row of defaults, so the written
        // count still matches the rows read.
        if (!names.isEmpty())
            m_prepared.emplace(m_db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                         .arg(m_table->name, names.join(u','), Sql::placeholders(names.size())));
        else
            m_prepared.emplace(m_db, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_table->name));
    }

    // A table's rows may arrive in several batches. m_rows keeps counting across them, giving both
    // the key of a table whose file has none and the "ligne N" label.
    void rows(const AccessTable &table, const QList<AccessRow> &rows) override
    {
        if (!m_table)
            return;
        QVariantList values;
        QList<AccessMapping::Converted> converted;
        for (const AccessRow &row : rows) {
            ++m_rows;
            values.clear();
            converted.clear();
            for (const Source &source : std::as_const(m_sources)) {
                // A key column the file does not have takes the running row number, e.g. the third
                // row read gets key 3.
                AccessMapping::Converted value =
                    source.column < 0 ? AccessMapping::Converted{m_rows, QString()}
                                      : AccessMapping::convert(*source.field, row.value(source.column),
                                                               table.columns[source.column].type);
                // photo() may rewrite both the value and its problem before they are kept, so its
                // note becomes a mend like any other.
                if (source.field->name == QLatin1String("photographie"))
                    photo(value);
                values << value.value;
                converted << value;
            }
            bool newKey = false;
            // A key is given up when its conversion failed, it is Null, zero or negative, or an
            // earlier row of this table already holds it. E.g. a second row with key 5 is inserted
            // with a Null key so the database picks one, and the mend names both keys.
            if (m_keyed) {
                const QVariant key = values.first();
                newKey = !converted.first().problem.isEmpty() || !key.isValid() || key.toLongLong() <= 0 ||
                         m_keys.contains(key.toLongLong());
                if (newKey)
                    values.first() = QVariant();
            }
            QSqlQuery &query = m_prepared->run(values);
            // written is the key the row is stored under: the file's when kept, otherwise the one
            // the database assigned, read through the dialect of this connection.
            const qint64 written = m_keyed && !newKey ? values.first().toLongLong()
                                                      : SqlDialect::of(m_db).insertedKey(query);
            // Assigned keys are recorded too, so a later row whose file key equals one of them is
            // also moved rather than colliding.
            if (m_keyed)
                m_keys.insert(written);
            // Mends of a keyed table point at the row by its stored key, e.g. "refFiche 12"; those
            // of other tables by their position, e.g. "ligne 7".
            const QString where = m_keyed ? QStringLiteral("%1 %2").arg(m_table->fields.first().name).arg(written)
                                          : QStringLiteral("ligne %1").arg(m_rows);
            // The key's own conversion problem is folded into this single key mend, which is why
            // index 0 is skipped below when the key was replaced.
            if (newKey)
                mend(where, m_table->fields.first().name, keyProblem(row.value(m_sources.first().column), written));
            for (qsizetype i = 0; i < converted.size(); ++i)
                if (!converted[i].problem.isEmpty() && !(i == 0 && newKey))
                    mend(where, m_sources[i].field->name, converted[i].problem);
        }
    }

    // Ends a table. An unknown one is listed with the rows read. For a known one, every row the
    // reader counted must have passed through rows(), or the whole import stops.
    void tableEnd(const AccessTable &table) override
    {
        if (!m_table)
            return m_report.unknownTables.append(QStringLiteral("%1 (%2 lignes)").arg(table.name).arg(table.rowsRead));
        if (table.rowsRead != m_rows)
            throw NidarelError(QStringLiteral("La lecture de la table %1 est incomplète : %2 lignes reçues sur %3.")
                                   .arg(table.name)
                                   .arg(m_rows)
                                   .arg(table.rowsRead));
        // Counts are kept by mapping name, so counts() can give them in the mapping's order
        // whatever order the file had.
        m_counts.insert(m_table->name, {m_table->name, table.rowsRead, m_rows});
        m_prepared.reset();
        m_table = nullptr;
    }

    // Every table the file held, in the order of a breeding's tables.
    QList<ImportReport::TableCount> counts() const
    {
        QList<ImportReport::TableCount> counts;
        for (const AccessMapping::Table &table : AccessMapping::all())
            if (m_counts.contains(table.name))
                counts << m_counts.value(table.name);
        return counts;
    }

private:
    struct Source
    {
        const AccessMapping::Field *field;
        int column;
    };

    // Shows the key as the Access file held it, before conversion, so the breeder can find it
    // there; a Null key reads "clé vide".
    static QString keyProblem(const QVariant &key, qint64 written)
    {
        return (key.isNull() ? QStringLiteral("clé vide")
                             : QStringLiteral("clé « %1 » invalide ou déjà prise").arg(key.toString())) +
               QStringLiteral(" ; ligne gardée sous la clé %1, un lien vers l'ancienne clé ne la trouve pas").arg(written);
    }

    void mend(const QString &where, const QString &field, const QString &what)
    {
        // A mend always belongs to the table being written, so this is only called while m_table
        // is set.
        m_report.mends.append({m_table->name, where, field, what});
    }

    // A photo is kept as its file name in the breed's photo folder. A path into the Photo_<breed>
    // folder beside the Access file comes down to that name; a path elsewhere is kept as it is
    // (no photo shows for it) and said.
    void photo(AccessMapping::Converted &value)
    {
        // Only a value holding a separator and converted without problem is looked at; a bare file
        // name is kept with no note.
        const QString path = value.value.toString();
        const qsizetype split = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
        if (split < 0 || !value.problem.isEmpty())
            return;
        // Both separators are split on, as a stored path may use either; only the last folder is
        // compared, ignoring case. E.g. "C:\Elevage\Photo_Cauchois\p1.jpg" with folder
        // "Photo_Cauchois" becomes "p1.jpg" with a note. A path whose last folder differs, or
        // whose name PhotoLibrary refuses, is kept whole with a note.
        QStringList parts = path.left(split).split(QRegularExpression(QStringLiteral("[/\\\\]")));
        const QString name = path.mid(split + 1);
        if (parts.last().compare(m_photoFolderName, Qt::CaseInsensitive) == 0 && PhotoLibrary::isSafeName(name)) {
            value.value = name;
            value.problem = QStringLiteral("chemin « %1 » ramené au nom de la photo « %2 »").arg(path, name);
        } else {
            value.problem = QStringLiteral("la photo « %1 » n'est pas dans le dossier %2 : gardé tel quel, la fiche ne "
                                           "la montrera pas")
                                .arg(path, m_photoFolderName);
        }
    }

    QSqlDatabase m_db;
    ImportReport &m_report;
    QString m_photoFolderName;
    // Mapping of the table being read; null between tables and for tables the mapping does not
    // know.
    const AccessMapping::Table *m_table = nullptr;
    QList<Source> m_sources;
    // Holds the INSERT of the current table; empty between tables.
    std::optional<Sql::Prepared> m_prepared;
    bool m_keyed = false;
    QSet<qint64> m_keys;
    qint64 m_rows = 0;
    // Mapping names already started, to refuse a table met twice.
    QSet<QString> m_seen;
    // One entry per known table that reached tableEnd(), keyed by mapping name.
    QHash<QString, ImportReport::TableCount> m_counts;
};

// What the rows say once all are in: links to rows that are not there, birds without a birth
// year (no year list shows them), saved searches the hit parade cannot read.
void checkRows(const QSqlDatabase &db, ImportReport &report)
{
    // A link dangles when its field is not Null and the LEFT JOIN finds no target row. Each is
    // reported by the row's key and kept as it is.
    for (const Link &link : kLinks) {
        const QString table = QString::fromLatin1(link.table);
        const QString field = QString::fromLatin1(link.field);
        QSqlQuery query = Sql::run(db, QStringLiteral("SELECT t.%2, t.%3 FROM %1 t LEFT JOIN %4 o ON o.%5 = t.%3 "
                                                      "WHERE t.%3 IS NOT NULL AND o.%5 IS NULL ORDER BY t.%2")
                                           .arg(table, QLatin1String(link.key), field, QLatin1String(link.target),
                                                QLatin1String(link.targetKey)));
        while (query.next())
            report.mends.append({table, QStringLiteral("%1 %2").arg(QLatin1String(link.key)).arg(query.value(0).toLongLong()),
                                 field,
                                 QStringLiteral("lien vers %1 n° %2, qui n'existe pas ; gardé tel quel")
                                     .arg(QString::fromUtf8(link.what), query.value(1).toString())});
        Sql::checkEnd(query);
    }
    // A year of zero counts as no year, the same as Null.
    QSqlQuery unborn = Sql::run(db, QStringLiteral("SELECT refFiche, numeroBague FROM Identites "
                                                   "WHERE anneeNaissance IS NULL OR anneeNaissance = 0 ORDER BY refFiche"));
    while (unborn.next())
        report.mends.append({QStringLiteral("Identites"), QStringLiteral("refFiche %1").arg(unborn.value(0).toLongLong()),
                             QStringLiteral("anneeNaissance"),
                             QStringLiteral("la fiche « %1 » n'a pas d'année de naissance : gardée telle quelle, aucune "
                                            "liste par année ne la montre")
                                 .arg(unborn.value(1).toString())});
    Sql::checkEnd(unborn);
    QSqlQuery searches = Sql::run(db, QStringLiteral("SELECT refRequete, nomRequete, sourceRequete FROM Requetes ORDER BY refRequete"));
    // Only saved searches that SearchCriteria cannot parse are listed; every search stays in the
    // table.
    while (searches.next())
        if (!SearchCriteria::parse(searches.value(2).toString()))
            report.mends.append({QStringLiteral("Requetes"), QStringLiteral("refRequete %1").arg(searches.value(0).toLongLong()),
                                 QStringLiteral("sourceRequete"),
                                 QStringLiteral("la recherche « %1 » n'est pas lisible : gardée telle quelle, elle ne sera "
                                                "pas lancée")
                                     .arg(searches.value(1).toString())});
    Sql::checkEnd(searches);
}

// The table counts agree with what was written, and every table read has its rows.
void checkCounts(const QSqlDatabase &db, const QList<ImportReport::TableCount> &counts)
{
    // Compares three numbers per table: rows the reader delivered, rows the Writer wrote and rows
    // the work file holds. Any difference refuses the import. This runs inside the transaction,
    // before the commit, and only over tables the file held.
    for (const ImportReport::TableCount &count : counts) {
        const qint64 stored = Sql::scalar(db, QStringLiteral("SELECT COUNT(*) FROM %1").arg(count.table)).toLongLong();
        if (stored != count.read || count.written != count.read)
            throw NidarelError(QStringLiteral("La table %1 de l'élevage converti compte %2 lignes au lieu de %3.")
                                   .arg(count.table)
                                   .arg(stored)
                                   .arg(count.read));
    }
}

// The photos of the records, copied from the Access file's photo folder into the breed's.
void copyPhotos(const QString &breedingFile, const BreedingImport::Job &job, ImportReport &report)
{
    // Reads the breeding file after its rename, so the names are the ones photo() settled on.
    ScopedConnection connection(breedingFile, true);
    QSqlQuery query = Sql::run(connection.db(), QStringLiteral("SELECT refFiche, photographie FROM Identites WHERE "
                                                               "photographie IS NOT NULL AND photographie <> '' "
                                                               "ORDER BY refFiche"));
    // A photo shared by several birds is handled once, under the lowest refFiche that names it.
    QSet<QString> done;
    const QDir from(job.photoSource), to(job.photoTarget);
    while (query.next()) {
        const QString name = query.value(1).toString();
        // Names PhotoLibrary refuses are skipped here without a mend.
        if (!PhotoLibrary::isSafeName(name) || done.contains(name))
            continue;
        done.insert(name);
        const QString where = QStringLiteral("refFiche %1").arg(query.value(0).toLongLong());
        const auto mend = [&](const QString &what) {
            report.mends.append({QStringLiteral("Identites"), where, QStringLiteral("photographie"), what});
        };
        const QString source = from.filePath(name), target = to.filePath(name);
        // With no source but a target of that name, the photo counts as already in place.
        if (!QFileInfo(source).isFile() && QFileInfo(target).isFile()) {
            ++report.photosInPlace; // the breeder brought the photo folder along already
            continue;
        }
        if (!QFileInfo(source).isFile()) {
            mend(QStringLiteral("la photo « %1 » est introuvable dans %2").arg(name, native(job.photoSource)));
            continue;
        }
        // An existing target is never overwritten. Identical bytes count as in place; different
        // bytes, or a file that cannot be opened, give a mend and the target is left as it is.
        if (QFileInfo::exists(target)) {
            QFile a(source), b(target);
            if (!(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly) && a.readAll() == b.readAll()))
                mend(QStringLiteral("une autre photo porte déjà le nom « %1 » dans %2 : elle est gardée, celle du "
                                    "fichier Access n'est pas copiée")
                         .arg(name, native(job.photoTarget)));
            else
                ++report.photosInPlace;
            continue;
        }
        // The target folder is created only when a copy is actually needed.
        if (!QDir().mkpath(job.photoTarget) || !QFile::copy(source, target)) {
            mend(QStringLiteral("la photo « %1 » n'a pas pu être copiée dans %2").arg(name, native(job.photoTarget)));
            continue;
        }
        // Adds owner write permission, so the copy can be written whatever permissions it came
        // with.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner);
        ++report.photosCopied;
    }
    Sql::checkEnd(query);
}

// Deletes the work file and the side files SQLite may leave beside it (rollback journal, WAL,
// shared memory); a file that is not there is simply not removed.
void removeWork(const QString &work)
{
    for (const QString &suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")})
        QFile::remove(work + suffix);
}

} // namespace

// Only a file name that the catalog recognises as an Access breeding proposes names; the breed is
// trimmed of surrounding spaces.
std::optional<BreedingImport::Name> BreedingImport::proposedName(const QString &accessFile)
{
    const std::optional<BreedingCatalog::Name> name = BreedingCatalog::nameOf(QFileInfo(accessFile).fileName());
    if (!name || !name->isAccess)
        return std::nullopt;
    return Name{name->type, name->breed.trimmed()};
}

// Checks the names first, so a refusal comes before any path is built.
Checked<BreedingImport::Job> BreedingImport::jobFor(const QString &accessFile, const QString &type, const QString &breed)
{
    const Verdict names = checkBreedingName(type, breed);
    if (!names)
        return Checked<Job>::refusedAs(names);
    // Its photos are beside it, in the folder of the breed its name gives (else the breed asked).
    const std::optional<Name> own = proposedName(accessFile);
    const QFileInfo access(accessFile);
    Job job;
    job.accessFile = access.absoluteFilePath();
    job.breedingFile = QDir(ProgramFolder::breedingsFolder()).filePath(BreedingDatabase::fileName(type, breed));
    job.templatePath = ProgramFolder::templatePath();
    // The old program kept Photo_<breed> beside its MesElevages folder, one folder above the
    // .mdb; a breeder may also have put it next to the file.
    const QString photos = QStringLiteral("Photo_") + (own ? own->breed : breed);
    QDir above = access.absoluteDir();
    above.cdUp();
    job.photoSource = access.absoluteDir().filePath(photos);
    if (!QFileInfo(job.photoSource).isDir() && QFileInfo(above.filePath(photos)).isDir())
        job.photoSource = above.filePath(photos);
    job.photoTarget = ProgramFolder::photoFolder(breed);
    return job;
}

// Strips the breeding extension when present, so the work file is named from the same base as the
// breeding.
QString BreedingImport::workFile(const QString &breedingFile)
{
    QString base = breedingFile;
    if (base.endsWith(QLatin1String(BreedingDatabase::Extension)))
        base.chop(qsizetype(qstrlen(BreedingDatabase::Extension)));
    return BreedingDatabase::importWorkFile(base);
}

BreedingImport::BreedingImport(QObject *parent) : QObject(parent)
{
    // Forwards the reading's progress, dropping its fourth argument.
    connect(&m_reading, &MdbReading::progressed, this,
            [this](const QString &table, qint64 rowsRead, qint64 declaredRows, qint64) {
                emit progressed(table, rowsRead, declaredRows);
            });
}

Checked<ImportReport> BreedingImport::run(const Job &job)
{
    using Refused = Checked<ImportReport>;
    // An existing breeding is refused before anything is created or removed.
    if (QFileInfo::exists(job.breedingFile))
        return Refused::refused(QStringLiteral("L'élevage %1 existe déjà : il n'est pas remplacé par l'importation.")
                                    .arg(native(job.breedingFile)));
    const QString work = workFile(job.breedingFile);
    ImportReport report;
    report.source = native(job.accessFile);
    report.target = native(job.breedingFile);
    try {
        QDir().mkpath(QFileInfo(job.breedingFile).absolutePath());
        removeWork(work); // what an import cut short by a crash left
        // The work file starts as a copy of the template with its rows; Writer::table empties each
        // table the Access file holds before filling it.
        BreedingDatabase::ensureTemplate(job.templatePath);
        BreedingDatabase::createFromTemplate(job.templatePath, work);
        {
            ScopedConnection connection(work, false);
            const QSqlDatabase db = connection.db();
            Writer writer(db, report, QFileInfo(job.photoSource).fileName());
            // One transaction for all rows. A refused reading or any exception rolls it back, and
            // a refused reading also removes the work file at once.
            Sql::begin(db);
            try {
                const Checked<AccessFile> read = m_reading.read(job.accessFile, writer);
                if (!read) {
                    Sql::rollback(db);
                    removeWork(work);
                    return Refused::refusedAs(read);
                }
                // The count and row checks run before the commit, so a failed count leaves nothing
                // committed.
                report.tables = writer.counts();
                checkCounts(db, report.tables);
                checkRows(db, report);
                Sql::commit(db);
            } catch (...) {
                Sql::rollback(db);
                throw;
            }
            // The pedigree checks run after the commit, still on the work file; their findings
            // only fill the report.
            report.pedigree = PedigreeChecks(db).run();
        }
        // The rename comes only after the check passes. The existence test keeps a breeding that
        // appeared under that name since the start from being replaced.
        BreedingDatabase::checkCopy(work);
        if (QFileInfo::exists(job.breedingFile) || !QFile::rename(work, job.breedingFile))
            throw NidarelError(QStringLiteral("L'élevage converti n'a pas pu prendre le nom %1.").arg(native(job.breedingFile)));
    } catch (const NidarelError &error) {
        // A NidarelError at any step before the rename removes the work file, so no half-built
        // breeding remains; the refusal carries its description.
        removeWork(work);
        return Refused::refused(error.description());
    }
    try {
        // Photos are copied only once the breeding exists; their failure becomes a mend, not a
        // refusal.
        copyPhotos(job.breedingFile, job, report);
    } catch (const NidarelError &error) {
        report.mends.append({QStringLiteral("Identites"), QString(), QStringLiteral("photographie"),
                             QStringLiteral("les photos n'ont pas pu être copiées : %1").arg(error.description())});
    }
    return report;
}
