#pragma once

#include <QString>

// The five words a breeder may rename, trailing blanks removed.
struct UserLabels
{
    QString ringNumber = QStringLiteral("Bague");
    QString laying = QStringLiteral("Ponte");
    QString strain = QStringLiteral("Souche");
    QString hatching = QStringLiteral("Eclosions");
    QString aviary = QStringLiteral("Volières");
};
