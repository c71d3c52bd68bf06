#pragma once

#include <QDate>
#include <QString>
#include <optional>

// One show result of a record (a row of ResultatExpositions). The exhibition, meeting type
// and prize are kept as names.
struct ShowResult
{
    qint64 refResultat = 0;
    qint64 refFiche = 0;
    QString championat; // refChampionatDe
    QString exposition; // refExpo
    QString prix;       // resultatExpo
    std::optional<double> points; // pointObtenu; none when the breeder gave none
    QDate date;         // dateExpo
    QString commentaires;

    bool operator==(const ShowResult &) const = default;
};
