#pragma once

#include <QSqlDatabase>

class BreedingEvents;

// Care catalogue and treatments (Soins, SoinIndividuel, SoinCollectif). Every write is
// announced as careChanged.
class CareStore
{
public:
    explicit CareStore(QSqlDatabase db, BreedingEvents *events = nullptr) : m_db(std::move(db)), m_events(events) {}

    // A record's individual treatments follow its alive status: a dead animal's treatments
    // are finished and no longer announced; alive again, they resume with their reminder.
    void followAliveStatus(qint64 refFiche, bool alive);

private:
    QSqlDatabase m_db;
    BreedingEvents *m_events;
};
