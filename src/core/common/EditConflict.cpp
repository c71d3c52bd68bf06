#include "core/common/EditConflict.h"

#include "core/common/Sql.h"

#include <QSqlQuery>

namespace EditConflicts {

QString text(const QString &what, const QList<Field> &read, const QList<Field> &now)
{
    QString changed;
    for (qsizetype i = 0; i < now.size(); ++i) {
        if (i < read.size() && read[i].second == now[i].second)
            continue;
        const QString value = now[i].second.isEmpty() ? QStringLiteral("(vide)") : now[i].second;
        changed += QStringLiteral("\n    %1 : %2").arg(now[i].first, value);
    }
    return QStringLiteral("Un autre poste a modifié %1 depuis son affichage sur cet écran. "
                          "Ce qui est enregistré maintenant :%2\n\n"
                          "Vos modifications sont restées à l'écran : enregistrez de nouveau pour les mettre à la "
                          "place, ou abandonnez-les pour garder celles de l'autre poste.")
        .arg(what, changed.isEmpty() ? QStringLiteral("\n    (les mêmes valeurs, enregistrées de nouveau)") : changed);
}

QString deleted(const QString &what)
{
    return QStringLiteral("Un autre poste a supprimé %1 depuis son affichage sur cet écran : vos "
                          "modifications ne peuvent pas être enregistrées.")
        .arg(what);
}

bool holdRow(const QSqlDatabase &db, const QString &table, const QString &keyColumn, qint64 key)
{
    // Writing the key onto itself takes the row's write lock on a server and the file's on
    // SQLite; table and column are the caller's names, never the breeder's input.
    return Sql::run(db, QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 = ?").arg(table, keyColumn), {key})
               .numRowsAffected() > 0;
}

} // namespace EditConflicts
