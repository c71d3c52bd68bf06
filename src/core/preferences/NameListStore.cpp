#include "NameListStore.h"

#include "Sql.h"

QStringList NameListStore::names(const NameList &list) const
{
    QString statement = QStringLiteral("SELECT %1 FROM %2").arg(list.nameField, list.table);
    QVariantList values;
    if (list.characteristic > 0) {
        statement += QStringLiteral(" WHERE indexLabel = ?");
        values << list.characteristic;
    }
    statement += QStringLiteral(" ORDER BY rowid");
    QSqlQuery query = Sql::run(m_db, statement, values);
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    return names;
}
