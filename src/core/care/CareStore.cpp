#include "care/CareStore.h"

#include "common/BreedingEvents.h"
#include "common/Sql.h"

void CareStore::followAliveStatus(qint64 refFiche, bool alive)
{
    Sql::run(m_db, QStringLiteral("UPDATE SoinIndividuel SET TraitementFini = ?, prevenir = ? WHERE refFiche = ?"),
             {alive ? 0 : 1, alive ? 1 : 0, refFiche});
    if (m_events)
        emit m_events->careChanged();
}
