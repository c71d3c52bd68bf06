#pragma once

#include <QObject>

// Announces every write to the open breeding, by group of tables. Stores emit these after a
// write succeeds; screens that show such data (the breeding book first of all) listen and
// refresh themselves. A writer never calls another screen to refresh it.
class BreedingEvents : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // Identites, Liaisons and product links (EnfantsParents).
    void recordsChanged();
    // Couples and their matings (DetailAccouplements).
    void couplesChanged();
    // Pontes, their hatching outcomes, and the hatching delay they are read with.
    void layingsChanged();
    // Care catalogue, individual and collective treatments.
    void careChanged();
    // Show results.
    void showsChanged();
    // Name lists: strains, varieties, aviaries, prizes, shows, championships, characteristic values.
    void listsChanged();
    // Saved searches.
    void searchesChanged();
};
