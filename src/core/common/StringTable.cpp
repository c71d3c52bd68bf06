/*
 * Maps caption numbers to fixed French texts through a table built on the first call to texte.
 */
#include "core/common/StringTable.h"

#include <QHash>

namespace StringTable {

QString texte(int number)
{
    // A function-local static, so the hash is built once and its initialization is thread-safe.
    static const QHash<int, QString> table = {
        {1082, QStringLiteral("Creation")},
        {1084, QStringLiteral("Statistiques")},
        {1088, QStringLiteral("Préférences")},
        {1091, QStringLiteral("Nouvelle Fiche")},
        {1092, QStringLiteral("Nouveau Couple")},
        {1098, QStringLiteral("Table des Préférences")},
        {1102, QStringLiteral("Hit Parade")},
        {1103, QStringLiteral("Analyse de production")},
        {1112, QStringLiteral("Gestion des points")},
        {1163, QStringLiteral("Eclosions")},
        {1164, QStringLiteral("Resultat d'exposition")},
        {1165, QStringLiteral("Personnaliser les graphiques")},
        {1168, QStringLiteral("Délai d'éclosion")},
        {1245, QStringLiteral("Ponte")},
        {1247, QStringLiteral("Complémentarité")},
        {1248, QStringLiteral("Bilan de la saison")},
    };
    return table.value(number);
}

} // namespace StringTable
