#pragma once

#include <QDate>
#include <QString>

// One show result of a record (a row of ResultatExpositions). The exhibition, meeting type
// and prize are kept as names.
struct ShowResult
{
    qint64 refResultat = 0;
    qint64 refFiche = 0;
    QString championat; // refChampionatDe
    QString exposition; // refExpo
    QString prix;       // resultatExpo
    double points = 0;  // pointObtenu
    QDate date;         // dateExpo
    QString commentaires;

    bool operator==(const ShowResult &) const = default;
};
