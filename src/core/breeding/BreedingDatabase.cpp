#include "breeding/BreedingDatabase.h"

#include "common/NidarelError.h"
#include "common/ScopedConnection.h"
#include "common/Sql.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

#include <filesystem>
#include <system_error>

namespace {

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

QString integrityOf(const QSqlDatabase &db)
{
    return Sql::scalar(db, QStringLiteral("PRAGMA integrity_check")).toString();
}

void checkIsBreeding(const QSqlDatabase &db, const QString &path)
{
    QVariant tables;
    try {
        tables =
            Sql::scalar(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                                           "('Identites', 'Liaisons', 'Couples', 'DetailAccouplements', 'Params')"));
    } catch (const NidarelError &) {
        throw NidarelError(QStringLiteral("Le fichier %1 n'est pas une base de données valide.").arg(native(path)));
    }
    if (tables.toInt() != 5)
        throw NidarelError(QStringLiteral("Le fichier %1 n'est pas une base d'élevage Nidarel.").arg(native(path)));
}

// Step n takes a file from schema version n - 1 to n; the last is the version of schema.sql.
const QList<QStringList> &upgradeSteps()
{
    static const QList<QStringList> steps = {
        {},
        {},
        {QStringLiteral("CREATE INDEX IF NOT EXISTS idxIdentitesVariete ON Identites (variete)"),
         QStringLiteral("CREATE INDEX IF NOT EXISTS idxIdentitesSouche ON Identites (souche)")},
        {QStringLiteral("ALTER TABLE Soins ADD COLUMN delaiAttente INTEGER")},
    };
    return steps;
}

int latestVersion()
{
    return int(upgradeSteps().size()) - 1;
}

int versionOf(const QSqlDatabase &db)
{
    return Sql::scalar(db, QStringLiteral("PRAGMA user_version")).toInt();
}

// Brings a file written by an older version up to the schema of schema.sql, one version
// step at a time, each in one transaction.
void upgrade(const QSqlDatabase &db, const std::function<void()> &beforeUpgrade)
{
    const QList<QStringList> &steps = upgradeSteps();
    int version = versionOf(db);
    if (version < latestVersion() && beforeUpgrade)
        beforeUpgrade();
    for (int next = version + 1; next < steps.size(); ++next) {
        Sql::transaction(db, [&] {
            for (const QString &statement : steps[next])
                Sql::run(db, statement);
            Sql::run(db, QStringLiteral("PRAGMA user_version = %1").arg(next));
        });
        version = next;
    }
}

} // namespace

BreedingDatabase::BreedingDatabase() : m_connection(ScopedConnection::uniqueName("breeding")) {}

BreedingDatabase::~BreedingDatabase()
{
    close();
}

void BreedingDatabase::open(const QString &path, const std::function<void()> &beforeUpgrade)
{
    close();
    if (!QFileInfo(path).isFile())
        throw NidarelError(QStringLiteral("Le fichier %1 est introuvable.").arg(native(path)));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            const QString message = db.lastError().text();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            throw NidarelError(QStringLiteral("Impossible d'ouvrir %1 : %2").arg(native(path), message));
        }
        try {
            checkIsBreeding(db, path);
            upgrade(db, beforeUpgrade);
        } catch (...) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_connection);
            throw;
        }
    }
    m_path = path;
}

void BreedingDatabase::close()
{
    if (!QSqlDatabase::contains(m_connection))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connection, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_connection);
    m_path.clear();
}

bool BreedingDatabase::isOpen() const
{
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

QSqlDatabase BreedingDatabase::db() const
{
    return QSqlDatabase::database(m_connection, false);
}

QString BreedingDatabase::fileName(const QString &type, const QString &breed)
{
    return type + QStringLiteral("__") + breed + QLatin1String(Extension);
}

void BreedingDatabase::ensureTemplate(const QString &templatePath)
{
    // A template left by an older version is written again: new breedings start up to date.
    if (QFileInfo::exists(templatePath)) {
        try {
            ScopedConnection existing(templatePath, true);
            if (versionOf(existing.db()) >= latestVersion())
                return;
        } catch (const NidarelError &) {
        }
    }
    QFile schemaFile(QStringLiteral(":/core/breeding/schema.sql"));
    if (!schemaFile.open(QIODevice::ReadOnly))
        throw NidarelError(QStringLiteral("Le schéma de la base d'élevage est introuvable dans le programme."));
    const QString schema = QString::fromUtf8(schemaFile.readAll());

    // Built aside, then moved into place, so that a half-written template never exists.
    const QString work = templatePath + QStringLiteral(".tmp");
    QFile::remove(work);
    try {
        ScopedConnection connection(work, false);
        Sql::transaction(connection.db(), [&] {
            for (const QString &statement : schema.split(QLatin1Char(';'))) {
                QString text;
                for (const QString &line : statement.split(QLatin1Char('\n')))
                    if (!line.trimmed().startsWith(QStringLiteral("--")))
                        text += line + QLatin1Char('\n');
                if (!text.trimmed().isEmpty())
                    Sql::run(connection.db(), text);
            }
        });
    } catch (...) {
        QFile::remove(work);
        throw;
    }
    std::error_code error;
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
    if (!QFile::copy(templatePath, path)) {
        QFile::remove(path);
        throw NidarelError(QStringLiteral("Impossible de créer le fichier %1 à partir du modèle.").arg(native(path)));
    }
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner | QFile::ReadOwner);
}

void BreedingDatabase::compact(const QString &pathWithoutExtension, const std::function<void()> &beforeReplace)
{
    const QString source = pathWithoutExtension + QLatin1String(Extension);
    const QString work = pathWithoutExtension + QStringLiteral("backup") + QLatin1String(Extension);
    if (!QFileInfo::exists(source))
        throw NidarelError(QStringLiteral("Le fichier %1 est introuvable.").arg(native(source)));
    if (QFileInfo::exists(work))
        throw NidarelError(QStringLiteral("Le fichier de travail %1, laissé par une optimisation interrompue, existe "
                                          "déjà : supprimez-le, puis recommencez.")
                               .arg(native(work)));

    try {
        copyChecked(source, work);
        if (beforeReplace)
            beforeReplace();
        std::error_code error;
        std::filesystem::rename(std::filesystem::path(work.toStdU16String()),
                                std::filesystem::path(source.toStdU16String()), error);
        if (error)
            throw NidarelError(QStringLiteral("Impossible de remplacer %1 : %2")
                                   .arg(native(source), QString::fromLocal8Bit(error.message())));
    } catch (...) {
        QFile::remove(work);
        throw;
    }
}

void BreedingDatabase::copyChecked(const QString &source, const QString &target)
{
    try {
        {
            ScopedConnection connection(source, true);
            Sql::run(connection.db(), QStringLiteral("VACUUM INTO ?"), {target});
        }
        checkCopy(target);
    } catch (...) {
        QFile::remove(target);
        throw;
    }
}

void BreedingDatabase::checkCopy(const QString &path)
{
    ScopedConnection check(path, true);
    QString integrity;
    try {
        integrity = integrityOf(check.db());
    } catch (const NidarelError &) {
    }
    if (integrity != QStringLiteral("ok"))
        throw NidarelError(QStringLiteral("La copie %1 est défectueuse.").arg(native(path)));
    checkIsBreeding(check.db(), path);
}
