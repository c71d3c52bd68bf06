#include "CharacteristicCatalog.h"

#include "Sql.h"

CharacteristicCatalog CharacteristicCatalog::load(const QSqlDatabase &db)
{
    CharacteristicCatalog catalog;
    QSqlQuery q = Sql::run(db, QStringLiteral("SELECT refCaracteristique, indexLabel, nomCaracteristique, valeurDuPoint "
                                              "FROM Caracteristiques ORDER BY refCaracteristique"));
    while (q.next())
        catalog.m_entries.append(
            {q.value(0).toLongLong(), q.value(1).toInt(), q.value(2).toString(), q.value(3).toDouble()});
    return catalog;
}

QStringList CharacteristicCatalog::names(int n) const
{
    QStringList result;
    for (const Entry &e : m_entries)
        if (e.indexLabel == n)
            result << e.name;
    return result;
}

std::optional<double> CharacteristicCatalog::pointsShown(int n, const QString &name) const
{
    std::optional<double> points;
    for (const Entry &e : m_entries)
        if (e.indexLabel == n && e.name == name)
            points = e.points;
    return points;
}

std::optional<double> CharacteristicCatalog::pointsChosen(int n, const QString &name) const
{
    for (const Entry &e : m_entries)
        if (e.indexLabel == n && e.name == name)
            return e.points;
    return std::nullopt;
}

void CharacteristicCatalog::setPoints(const QSqlDatabase &db, qint64 ref, double points)
{
    Sql::run(db, QStringLiteral("UPDATE Caracteristiques SET valeurDuPoint = ? WHERE refCaracteristique = ?"),
             {points, ref});
}
