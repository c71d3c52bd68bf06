#include "Sql.h"

#include "NidarelError.h"

#include <QSqlError>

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
    return query.next() ? query.value(0) : QVariant();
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

} // namespace Sql
