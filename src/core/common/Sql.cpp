#include "common/Sql.h"

#include "common/NidarelError.h"

#include <QSqlError>
#include <QStringList>

namespace {
[[noreturn]] void fail(const QSqlError &error)
{
    QString text = error.databaseText().isEmpty() ? error.text() : error.databaseText();
    throw NidarelError(QStringLiteral("Erreur de la base de données : %1").arg(text));
}
} // namespace

namespace Sql {

QSqlQuery run(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    if (!db.isOpen())
        throw NidarelError(QStringLiteral("Aucune base d'élevage n'est ouverte."));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        fail(query.lastError());
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        fail(query.lastError());
    return query;
}

QVariant scalar(const QSqlDatabase &db, const QString &statement, const QVariantList &values)
{
    QSqlQuery query = run(db, statement, values);
    if (query.next())
        return query.value(0);
    checkEnd(query);
    return QVariant();
}

void begin(const QSqlDatabase &db)
{
    QSqlDatabase copy = db;
    if (!copy.transaction())
        fail(copy.lastError());
}

void commit(const QSqlDatabase &db)
{
    QSqlDatabase copy = db;
    if (!copy.commit())
        fail(copy.lastError());
}

void rollback(const QSqlDatabase &db)
{
    QSqlDatabase copy = db;
    copy.rollback();
}

std::optional<int> Row::optionalNumber(int column) const
{
    const QVariant v = m_query.value(column);
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

std::optional<bool> Row::optionalFlag(int column) const
{
    const QVariant v = m_query.value(column);
    return v.isNull() ? std::nullopt : std::optional<bool>(v.toBool());
}

void checkEnd(const QSqlQuery &query)
{
    if (query.lastError().isValid())
        fail(query.lastError());
}

QVariant orNull(const std::optional<int> &value)
{
    return value ? QVariant(*value) : QVariant(QMetaType::fromType<int>());
}

QVariant orNull(const std::optional<bool> &value)
{
    return value ? QVariant(*value ? 1 : 0) : QVariant(QMetaType::fromType<int>());
}

} // namespace Sql

QString Sql::placeholders(qsizetype count)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QLatin1Char(','));
}
