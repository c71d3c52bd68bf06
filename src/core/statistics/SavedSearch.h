#pragma once

#include <QString>

// A search kept under a name (a row of Requetes).
struct SavedSearch
{
    qint64 refRequete = 0;
    QString nomRequete;
    QString commentaire;
    QString sourceRequete;
};
