/*
 * Declares the server dialect that shared database code reaches through SqlDialect, each override
 * giving the server's SQL or behaviour for that step.
 */
#pragma once

#include "core/common/SqlDialect.h"

// PostgreSQL through Qt's QPSQL driver: breedings kept on a server, one schema per breeding.
class PostgresDialect final : public SqlDialect
{
public:
    QString driver() const override;
    QString readOnlyOptions() const override;
    Failure failure(const QSqlError &error) const override;
    bool readsRowByRow() const override;
    // Sends BEGIN and then takes a per-schema advisory lock, so writing workstations take turns
    // until they commit.
    QStringList beginStatements() const override;
    // Appends RETURNING, so insertedKey must read the new key from the query's first row.
    QString insertGivingKey(const QString &insert, const QString &keyColumn) const override;
    qint64 insertedKey(QSqlQuery &query) const override;
    QString keyListSelect() const override;
    QVariant keyListValue(const QList<qint64> &keys) const override;
    QString integerOf(const QString &column) const override;
    // The session statement is what makes the server read-only, which is why readOnlyOptions gives
    // nothing.
    QString refuseWritesStatement(bool refuse) const override;
    int schemaVersion(const QSqlDatabase &db) const override;
    void setSchemaVersion(const QSqlDatabase &db, int version) const override;
    QStringList tables(const QSqlDatabase &db) const override;
    QStringList problems(const QSqlDatabase &db, Check depth) const override;
    // Moves the identity sequence past the largest key, which is needed after keys were written
    // explicitly.
    void keysFollowRows(const QSqlDatabase &db, const QString &table, const QString &keyColumn) const override;
    QString schemaScript(const QString &fileSchema) const override;
    // Always throws, since server breedings are copied another way.
    void copyTo(const QSqlDatabase &db, const QString &target) const override;
};
