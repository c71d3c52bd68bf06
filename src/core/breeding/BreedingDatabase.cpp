/*
 * Opens, checks, upgrades and guards one breeding, kept either in a SQLite file or in a PostgreSQL
 * schema, through a named connection that the object owns. It also creates, copies, compacts and
 * checks breeding files. open and openOnServer both close any earlier breeding, check for the five
 * tables, run upgrade, decide whether writes are refused (damage, a protected file, a server user
 * who may only read) and finish through opened. Damage met later and a lost connection become
 * notices through markDamaged and markLost. close undoes all of this, calling onClosing first. The
 * file helpers write under a work name and rename into place only after a full check.
 */
#include "core/breeding/BreedingDatabase.h"

#include "core/breeding/ServerBreedings.h"

#include "core/common/NidarelError.h"
#include "core/common/ScopedConnection.h"
#include "core/common/Sql.h"
#include "core/common/SqlDialect.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <filesystem>
#include <optional>
#include <system_error>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

void checkIsBreeding(const QSqlDatabase &db, const QString &path)
{
    // Each listed table counts 1 when it is one of the five names, in any case. A file of another
    // program holding only "Params" counts 1 and is refused.
    int tables = 0;
    try {
        for (const QString &table : SqlDialect::of(db).tables(db))
            tables += QStringList{QStringLiteral("Identites"), QStringLiteral("Liaisons"), QStringLiteral("Couples"),
                                  QStringLiteral("DetailAccouplements"), QStringLiteral("Params")}
                          .contains(table, Qt::CaseInsensitive);
    } catch (const NidarelError &) {
        throw NidarelError(QStringLiteral("Le fichier %1 n'est pas une base d'élevage lisible : il est endommagé ou "
                                          "n'a pas été écrit par Nidarel. ")
                               .arg(native(path)) +
                           Sql::damagedFileAdvice());
    }
    if (tables != 5)
        throw NidarelError(QStringLiteral("Le fichier %1 n'est pas une base d'élevage Nidarel : il est vide, "
                                          "endommagé ou vient d'un autre programme. ")
                               .arg(native(path)) +
                           Sql::damagedFileAdvice());
}

// What a failure says in the engine's words, for the detail line: the French sentence around
// them is the notice's own.
QString detailOf(const NidarelError &error)
{
    return error.detail().isEmpty() ? error.description() : error.detail();
}

// Empty when the engine's full check passes; otherwise its findings on one line. Raises
// NidarelError when the check itself cannot read the file.
QString integrityProblems(const QSqlDatabase &db)
{
    // The findings are joined, their whitespace collapsed, and cut to 300 characters so that they
    // fit the detail line of the notice.
    return SqlDialect::of(db).problems(db, SqlDialect::Check::Full).join(QStringLiteral("; ")).simplified().left(300);
}

// Empty when the file reads as sound; otherwise what is wrong with it (for the detail line).
// The engine's full check, not the quick one: an index that lost rows passes the quick check, and
// the lists read through it then lack records without any error.
QString damageOf(const QSqlDatabase &db, bool fullCheck)
{
    // A read error is returned as the damage text rather than thrown, so an unreadable file opens
    // read-only with a notice instead of failing.
    try {
        const SqlDialect &dialect = SqlDialect::of(db);
        const QStringList present = dialect.tables(db);
        QStringList missing;
        for (const BreedingDatabase::SchemaTable &table : BreedingDatabase::schemaTables())
            if (!present.contains(table.name))
                missing << table.name;
        // Missing tables are reported before the integrity check and without running it.
        if (!missing.isEmpty())
            return QStringLiteral("tables absentes : %1").arg(missing.join(QStringLiteral(", ")));
        // With fullCheck false, only the table list is checked.
        return fullCheck ? integrityProblems(db) : QString();
    } catch (const NidarelError &error) {
        return detailOf(error);
    }
}

QString damageNoticeFor(const QString &path, const QString &detail)
{
    return QStringLiteral("Le fichier %1 est endommagé : une partie de vos données ne peut pas être lue. Il est "
                          "ouvert en lecture seule, pour que vous puissiez consulter et imprimer ce qui reste "
                          "lisible ; rien n'y sera enregistré. ")
               .arg(native(path)) +
           Sql::damagedFileAdvice() + QStringLiteral("\nDétail : ") + detail;
}

QString damageRefusalFor(const QString &path)
{
    return QStringLiteral("Le fichier %1 est endommagé : il est ouvert en lecture seule et rien n'y est enregistré. ")
               .arg(native(path)) +
           Sql::damagedFileAdvice();
}

// SQLite writes a journal beside the file: the folder must take new files too.
bool writable(const QString &path)
{
    const QFileInfo file(path);
    // A writable file in a read-only folder counts as protected.
    return file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

const QString kProtectionAdvice = QStringLiteral("Retirez cette protection (clé USB ou carte verrouillée, droits du "
                                                 "fichier ou de son dossier), puis rouvrez l'élevage.");

// The values are bound in order to the statement's "?" placeholders.
struct UpgradeStatement
{
    QString statement;
    QVariantList values;
};

// Step n takes a file from schema version n - 1 to n; the last is the version of schema.sql.
QList<QList<UpgradeStatement>> upgradeSteps()
{
    // Each entry's index is its schema version: a version 6 file runs entries 7 and 8. Entries 0
    // and 1 are empty. The date bound in entry 4 is taken each time this list is built.
    return {
        {},
        {},
        {{QStringLiteral("CREATE INDEX IF NOT EXISTS idxIdentitesVariete ON Identites (variete)")},
         {QStringLiteral("CREATE INDEX IF NOT EXISTS idxIdentitesSouche ON Identites (souche)")}},
        {{QStringLiteral("ALTER TABLE Soins ADD COLUMN delaiAttente INTEGER")}},
        // The day a treatment was finished was not kept before: the upgrade's day is the latest
        // it can have been, so a withdrawal period never ends too early.
        {{QStringLiteral("ALTER TABLE SoinIndividuel ADD COLUMN dateFin TEXT")},
         {QStringLiteral("UPDATE SoinIndividuel SET dateFin = ? WHERE TraitementFini <> 0"),
          {QDate::currentDate().toString(Qt::ISODate)}}},
        // A show result may have no points: SQLite cannot lift a NOT NULL, so the table is
        // copied into one without it, keeping its keys and the last key given. Only files of
        // versions before 5 are upgraded, and those are all SQLite files: the step may name
        // sqlite_sequence.
        {{QStringLiteral("CREATE TABLE ResultatExpositionsV5 (refResultat INTEGER PRIMARY KEY AUTOINCREMENT, "
                         "refFiche INTEGER, refChampionatDe TEXT, refExpo TEXT, resultatExpo TEXT, pointObtenu REAL, "
                         "dateExpo TEXT, commentaires TEXT)")},
         {QStringLiteral("INSERT INTO ResultatExpositionsV5 (refResultat, refFiche, refChampionatDe, refExpo, "
                         "resultatExpo, pointObtenu, dateExpo, commentaires) SELECT refResultat, refFiche, "
                         "refChampionatDe, refExpo, resultatExpo, pointObtenu, dateExpo, commentaires "
                         "FROM ResultatExpositions")},
         {QStringLiteral("DELETE FROM sqlite_sequence WHERE name = 'ResultatExpositionsV5'")},
         {QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT 'ResultatExpositionsV5', seq "
                         "FROM sqlite_sequence WHERE name = 'ResultatExpositions'")},
         {QStringLiteral("DROP TABLE ResultatExpositions")},
         {QStringLiteral("ALTER TABLE ResultatExpositionsV5 RENAME TO ResultatExpositions")},
         {QStringLiteral("CREATE INDEX idxResultatsFiche ON ResultatExpositions (refFiche)")}},
        // A year's records in ring order, as the record screen opens on them.
        {{QStringLiteral("CREATE INDEX IF NOT EXISTS idxIdentitesAnneeBague ON Identites (anneeNaissance, "
                         "numeroBague, refFiche)")}},
        // A variety or strain searched within a year, and the living birds of one sex.
        {{QStringLiteral("CREATE INDEX IF NOT EXISTS idxIdentitesVarieteAnnee ON Identites (variete, anneeNaissance)")},
         {QStringLiteral("CREATE INDEX IF NOT EXISTS idxIdentitesSoucheAnnee ON Identites (souche, anneeNaissance)")},
         {QStringLiteral("CREATE INDEX IF NOT EXISTS idxIdentitesVivantSexe ON Identites (vivant, sexe)")}},
        // A season's matings in every aviary, and the treatments and show results of a season.
        {{QStringLiteral("CREATE INDEX IF NOT EXISTS idxAccouplementsAnnee ON DetailAccouplements (Annee, refCouple)")},
         {QStringLiteral("CREATE INDEX IF NOT EXISTS idxSoinIndividuelDate ON SoinIndividuel (dateAdministration)")},
         {QStringLiteral("CREATE INDEX IF NOT EXISTS idxSoinCollectifDate ON SoinCollectif (dateAdministration)")},
         {QStringLiteral("CREATE INDEX IF NOT EXISTS idxResultatsDate ON ResultatExpositions (dateExpo)")}},
    };
}

int latestVersion()
{
    // The list holds 9 entries, 0 to 8, so the latest version is 8; appending a step raises it by
    // one.
    return int(upgradeSteps().size()) - 1;
}

int versionOf(const QSqlDatabase &db)
{
    return SqlDialect::of(db).schemaVersion(db);
}

// Brings a file written by an older version up to the schema of schema.sql, one version
// step at a time, each in one transaction.
void upgrade(const QSqlDatabase &db, const std::function<void()> &beforeUpgrade)
{
    // beforeUpgrade is called once, only when at least one step will run, and before the first
    // step. A file at a newer version than latestVersion runs no step and gets no call.
    const QList<QList<UpgradeStatement>> steps = upgradeSteps();
    int version = versionOf(db);
    if (version < latestVersion() && beforeUpgrade)
        beforeUpgrade();
    for (int next = version + 1; next < steps.size(); ++next) {
        // Each step commits its statements together with the new version number, so a crash
        // mid-way leaves the file at the last finished version, and the next opening resumes from
        // there.
        Sql::transaction(db, [&] {
            for (const UpgradeStatement &step : steps[next])
                Sql::run(db, step.statement, step.values);
            SqlDialect::of(db).setSchemaVersion(db, next);
        });
        version = next;
    }
}

} // namespace

// Each object gets its own connection name, so several breedings never share one connection.
BreedingDatabase::BreedingDatabase() : m_connection(ScopedConnection::uniqueName("breeding")) {}

BreedingDatabase::~BreedingDatabase()
{
    close();
}

QString BreedingDatabase::stamp(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QString();
    // For a 4096-byte file the stamp is "4096:" followed by its modification time in milliseconds.
    // A path that is not a file gives an empty stamp, which never matches.
    return QStringLiteral("%1:%2").arg(info.size()).arg(info.lastModified().toMSecsSinceEpoch());
}

void BreedingDatabase::open(const QString &path, const QString &knownGoodStamp,
                            const std::function<void()> &beforeUpgrade)
{
    // Any earlier breeding is closed first, so a failure below leaves nothing open.
    close();
    const QFileInfo info(path);
    if (info.isDir())
        throw NidarelError(QStringLiteral("%1 est un dossier et non un fichier d'élevage : renommez ou déplacez ce "
                                          "dossier, puis recommencez.")
                               .arg(native(path)));
    if (!info.isFile())
        throw NidarelError(QStringLiteral("Le fichier %1 est introuvable.").arg(native(path)));
    {
        const SqlDialect &dialect = SqlDialect::files();
        QSqlDatabase db = QSqlDatabase::addDatabase(dialect.driver(), m_connection);
        db.setDatabaseName(path);
        // The local handle is reset before removeDatabase so that the connection is no longer held
        // when it is removed.
        if (!db.open()) {
            const QString message = Sql::describe(db.lastError(), dialect);
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            throw NidarelError(QStringLiteral("Impossible d'ouvrir %1. %2").arg(native(path), message));
        }
        try {
            checkIsBreeding(db, path);
            // The full check is skipped only when the caller's stamp equals the current one; an
            // empty known stamp always runs it.
            const bool unchanged = !knownGoodStamp.isEmpty() && knownGoodStamp == stamp(path);
            const QString damage = damageOf(db, !unchanged);
            if (damage.isEmpty()) {
                // Only a file found sound is upgraded. A damaged file is opened read-only as it
                // stands, with no upgrade.
                upgrade(db, beforeUpgrade);
                if (!writable(path)) {
                    m_readOnlyNotice = QStringLiteral("Le fichier %1 est protégé en écriture : il est ouvert en "
                                                      "lecture seule, pour que vous puissiez consulter et imprimer "
                                                      "vos données ; rien n'y sera enregistré. ")
                                           .arg(native(path)) +
                                       kProtectionAdvice;
                    Sql::refuseWrites(db, QStringLiteral("Le fichier %1 est protégé en écriture : rien n'a été "
                                                         "enregistré. ")
                                                  .arg(native(path)) +
                                              kProtectionAdvice);
                }
            } else {
                m_damageNotice = damageNoticeFor(path, damage);
                Sql::refuseWrites(db, damageRefusalFor(path));
            }
        } catch (...) {
            abandon(db);
            throw;
        }
        // A read that meets damage later turns the file read-only at once, and tells it as the opening would.
        Sql::watchDamage(db,
                         [this](const QString &detail) { return markDamaged(detail) ? m_damageNotice : QString(); });
    }
    // The path is set only once everything has succeeded, so a failed open leaves it empty.
    m_path = path;
    opened();
}

void BreedingDatabase::abandon(QSqlDatabase &db)
{
    // Both notices are cleared, and any refusal set on the connection is lifted before the
    // connection is removed.
    m_damageNotice.clear();
    m_readOnlyNotice.clear();
    Sql::allowWrites(db);
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connection);
}

void BreedingDatabase::openOnServer(const ServerAddress &address, const QString &type, const QString &breed,
                                    const QString &password)
{
    close();
    const QString schema = ServerBreedings::schemaOf(type, breed);
    // The server connection is made under this object's connection name, so db() reaches it like a
    // file's.
    QSqlDatabase db = ServerBreedings::connect(m_connection, address, password);
    try {
        if (!ServerBreedings::exists(db, type, breed))
            throw NidarelError(QStringLiteral("L'élevage %1 n'existe pas sur le serveur %2.").arg(schema, address.described()));
        enterServerBreeding(db, address, schema);
    } catch (...) {
        abandon(db);
        throw;
    }
    // The server and schema are recorded only after entering succeeded; reconnect needs both.
    m_server = address;
    m_serverBreeding = schema;
    // A statement that finds the connection gone marks the breeding lost and says so, naming the server.
    Sql::watchLoss(db, [this](const QString &) {
        markLost();
        return m_lostNotice;
    });
    opened();
}

void BreedingDatabase::enterServerBreeding(const QSqlDatabase &db, const ServerAddress &address, const QString &schema)
{
    // This serves both the first opening and reconnect. Server breedings are upgraded with no
    // beforeUpgrade, so no file copy is made first.
    ServerBreedings::use(db, schema);
    checkIsBreeding(db, schema);
    upgrade(db, {});
    // The server decides who may write: a user who may only read works as on a protected file.
    m_readOnlyNotice.clear();
    Sql::allowWrites(db);
    // Only the right to insert into identites is asked. The name is in lower case because
    // PostgreSQL folds unquoted names.
    if (!Sql::scalar(db, QStringLiteral("SELECT has_table_privilege('identites', 'INSERT')")).toBool()) {
        m_readOnlyNotice = QStringLiteral("Sur le serveur %1, vous n'avez que le droit de lire l'élevage %2 : il est "
                                          "ouvert en lecture seule, rien n'y sera enregistré. Demandez le droit "
                                          "d'écrire à la personne qui gère le serveur.")
                               .arg(address.described(), schema);
        Sql::refuseWrites(db, QStringLiteral("Sur le serveur %1, vous n'avez que le droit de lire cet élevage : "
                                             "rien n'a été enregistré.")
                                  .arg(address.described()));
    }
}

void BreedingDatabase::markLost()
{
    // A file breeding has no server, so its lost notice stays empty.
    if (m_server)
        m_lostNotice = QStringLiteral("La connexion au serveur %1 est perdue : rien n'a été enregistré. Ce que vous avez "
                                      "saisi reste à l'écran ; une fois la connexion rétablie, enregistrez-le de "
                                      "nouveau.")
                           .arg(m_server->described());
}

void BreedingDatabase::reconnect()
{
    // Only a server breeding whose connection is still registered can reconnect.
    if (!m_server || !QSqlDatabase::contains(m_connection))
        throw NidarelError(QStringLiteral("Aucun élevage sur un serveur n'est ouvert."));
    // onClosing is called as if the breeding were closing, so whatever holds state on it lets go
    // before the connection changes.
    if (onClosing)
        onClosing();
    // The same connection object opened again: whatever holds it (stores, models) works on at once.
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    db.close();
    try {
        ServerBreedings::reopen(db, *m_server);
        enterServerBreeding(db, *m_server, m_serverBreeding);
    } catch (const NidarelError &error) {
        db.close();
        markLost();
        throw NidarelError(QStringLiteral("La connexion au serveur %1 n'a pas pu être rétablie. Réessayez dans un "
                                          "moment, ou fermez l'élevage (menu Utilitaires, « Changer d'élevage »).")
                               .arg(m_server->described()),
                           error.description());
    }
    // On success the lost notice is cleared, onOpened runs again, then onReconnected.
    m_lostNotice.clear();
    opened();
    if (onReconnected)
        onReconnected();
}

void BreedingDatabase::opened()
{
    if (!onOpened)
        return;
    // When onOpened throws, the breeding is closed, so the caller gets either a fully opened
    // breeding or none.
    try {
        onOpened();
    } catch (...) {
        close();
        throw;
    }
}

bool BreedingDatabase::markDamaged(const QString &detail)
{
    // Nothing is done when no breeding is open, and a second finding of damage changes nothing, so
    // the notice is raised once.
    if (!isOpen() || isDamaged())
        return false;
    m_damageNotice = damageNoticeFor(m_path, detail);
    Sql::refuseWrites(db(), damageRefusalFor(m_path));
    if (onDamageFound)
        onDamageFound();
    return true;
}

void BreedingDatabase::close()
{
    // Nothing is done when no connection was ever made, so close may be called any number of
    // times.
    if (!QSqlDatabase::contains(m_connection))
        return;
    if (onClosing)
        onClosing();
    {
        // The handle lives in its own block so that it is released before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        Sql::unwatchDamage(db);
        Sql::unwatchLoss(db);
        Sql::allowWrites(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_path.clear();
    m_server.reset();
    m_serverBreeding.clear();
    m_lostNotice.clear();
    m_damageNotice.clear();
    m_readOnlyNotice.clear();
}

bool BreedingDatabase::isOpen() const
{
    // A lost server breeding stays open until it is closed: its connection may come back.
    return QSqlDatabase::contains(m_connection) && (isLost() || QSqlDatabase::database(m_connection, false).isOpen());
}

QString BreedingDatabase::writeRefusal() const
{
    // When nothing is open there is no refusal, and the result is empty.
    return isOpen() ? Sql::writeRefusal(db()) : QString();
}

QSqlDatabase BreedingDatabase::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

QString BreedingDatabase::fileName(const QString &type, const QString &breed)
{
    // This is the inverse of BreedingCatalog::nameOf: the two names joined by "__", then the
    // extension.
    return type + QStringLiteral("__") + breed + QLatin1String(Extension);
}

void BreedingDatabase::ensureTemplate(const QString &templatePath)
{
    // A template left by an older version is written again: new breedings start up to date.
    if (QFileInfo::exists(templatePath)) {
        // A template that cannot be read falls through to being rebuilt; one at the latest version
        // or newer is kept.
        try {
            ScopedConnection existing(templatePath, true);
            if (versionOf(existing.db()) >= latestVersion())
                return;
        } catch (const NidarelError &) {
        }
    }
    // The schema is read before any file is touched, so a missing resource throws without leaving
    // a work file.
    const QString schema = schemaSource();

    // Built aside, then moved into place, so that a half-written template never exists.
    const QString work = templatePath + QStringLiteral(".tmp");
    QFile::remove(work);
    try {
        ScopedConnection connection(work, false);
        // The whole script runs in one transaction, so the work file holds either the full schema
        // or none.
        Sql::transaction(connection.db(), [&] { Sql::runScript(connection.db(), schema); });
    } catch (...) {
        QFile::remove(work);
        throw;
    }
    std::error_code error;
    // std::filesystem::rename replaces an existing template in one step.
    std::filesystem::rename(std::filesystem::path(work.toStdU16String()),
                            std::filesystem::path(templatePath.toStdU16String()), error);
    if (error) {
        QFile::remove(work);
        throw NidarelError(QStringLiteral("Impossible d'écrire le modèle %1.").arg(native(templatePath)));
    }
}

void BreedingDatabase::createFromTemplate(const QString &templatePath, const QString &path)
{
    if (!QFileInfo::exists(templatePath))
        throw NidarelError(QStringLiteral("Le fichier modèle %1 est introuvable.").arg(native(templatePath)));
    if (QFileInfo::exists(path))
        throw NidarelError(QStringLiteral("Le fichier %1 existe déjà.").arg(native(path)));
    // A partly written copy is removed when the copy fails.
    if (!QFile::copy(templatePath, path)) {
        QFile::remove(path);
        throw NidarelError(QStringLiteral("Impossible de créer le fichier %1 à partir du modèle.").arg(native(path)));
    }
    // Owner read and write are added so that the new breeding can be written, whatever permissions
    // the template carried.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::ReadOwner);
}

void BreedingDatabase::compact(const QString &pathWithoutExtension,
                               const std::function<void(const QString &checkedCopy)> &beforeReplace)
{
    const QString source = pathWithoutExtension + QLatin1String(Extension);
    const QString work = compactionWorkFile(pathWithoutExtension);
    if (!QFileInfo::exists(source))
        throw NidarelError(QStringLiteral("Le fichier %1 est introuvable.").arg(native(source)));
    // A leftover work file is refused rather than overwritten.
    if (QFileInfo::exists(work))
        throw NidarelError(QStringLiteral("Le fichier de travail %1, laissé par une optimisation interrompue, existe "
                                          "déjà : supprimez-le, puis recommencez.")
                               .arg(native(work)));

    try {
        // The order is copy and check, let the caller keep the checked copy, then rename over the
        // source. The source is unchanged until the rename.
        copyChecked(source, work);
        if (beforeReplace)
            beforeReplace(work);
        replaceWith(work, source);
    } catch (...) {
        // Any failure removes the work file; a failed rename leaves the source as it was.
        QFile::remove(work);
        throw;
    }
}

void BreedingDatabase::replaceWith(const QString &work, const QString &target)
{
    std::error_code error;
    // A single rename replaces the target; the system's message becomes part of the error.
    std::filesystem::rename(std::filesystem::path(work.toStdU16String()), std::filesystem::path(target.toStdU16String()),
                            error);
    if (error)
        throw NidarelError(QStringLiteral("Impossible de remplacer %1 : %2")
                               .arg(native(target), QString::fromLocal8Bit(error.message())));
}

QString BreedingDatabase::schemaSource()
{
    // The schema is read from the program's Qt resources.
    QFile schemaFile(QStringLiteral(":/core/breeding/schema.sql"));
    if (!schemaFile.open(QIODevice::ReadOnly))
        throw NidarelError(QStringLiteral("Le schéma de la base d'élevage est introuvable dans le programme."));
    return QString::fromUtf8(schemaFile.readAll());
}

const QList<BreedingDatabase::SchemaTable> &BreedingDatabase::schemaTables()
{
    // The schema is parsed once per run. When the resource is missing the list stays empty, and
    // every loop over it then does nothing.
    static const QList<SchemaTable> tables = [] {
        QList<SchemaTable> found;
        QString schema;
        try {
            schema = schemaSource();
        } catch (const NidarelError &) {
            return found;
        }
        // Each table's key is its first column.
        static const QRegularExpression create(QStringLiteral("CREATE TABLE (\\w+) \\(\\s*(\\w+)"));
        for (auto match = create.globalMatch(schema); match.hasNext();) {
            const QRegularExpressionMatch table = match.next();
            found.append({table.captured(1), table.captured(2)});
        }
        return found;
    }();
    return tables;
}

void BreedingDatabase::copyChecked(const QString &source, const QString &target)
{
    try {
        {
            // The source connection is closed by the end of the block, before the copy is reopened
            // for checking.
            ScopedConnection connection(source, true);
            SqlDialect::of(connection.db()).copyTo(connection.db(), target);
        }
        checkCopy(target);
    } catch (...) {
        // Any failure removes the copy, so no unchecked file is left under the target name.
        QFile::remove(target);
        throw;
    }
}

void BreedingDatabase::checkCopy(const QString &path)
{
    ScopedConnection check(path, true);
    bool sound = false;
    try {
        // A check that cannot run counts the same as one that found problems.
        sound = SqlDialect::of(check.db()).problems(check.db(), SqlDialect::Check::Full).isEmpty();
    } catch (const NidarelError &) {
    }
    if (!sound)
        throw NidarelError(QStringLiteral("La copie %1 est défectueuse.").arg(native(path)));
    // A sound database from another program is still refused, because it lacks the breeding
    // tables.
    checkIsBreeding(check.db(), path);
}

QString BreedingDatabase::damageOfFile(const QString &path)
{
    std::optional<ScopedConnection> check;
    try {
        check.emplace(path, true);
    } catch (const NidarelError &) {
        // A file that cannot be opened gives an empty result here, and so is not reported as
        // damaged.
        return QString();
    }
    try {
        return integrityProblems(check->db());
    } catch (const NidarelError &error) {
        // A check that throws gives its detail text as the damage.
        return detailOf(error);
    }
}
