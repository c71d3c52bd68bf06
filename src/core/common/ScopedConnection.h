#pragma once

#include <QSqlDatabase>
#include <QString>

// A connection to one breeding-engine file for a short job, removed at the end of the scope. With
// mustExist the file is opened read-only and a missing file is an error.
class ScopedConnection
{
public:
    ScopedConnection(const QString &path, bool mustExist);
    ~ScopedConnection();
    ScopedConnection(const ScopedConnection &) = delete;
    ScopedConnection &operator=(const ScopedConnection &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_name, false); }

    // A connection name no other connection uses: "nidarel-<purpose>-<uuid>".
    static QString uniqueName(const char *purpose);

private:
    QString m_name;
};
