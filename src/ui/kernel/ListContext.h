#pragma once

#include "core/preferences/NameList.h"

#include <QString>

// What the list editor is opened on: the list and its two captions. Each caller builds its
// own and hands it over with the opening: nothing of it outlives the editor.
struct ListContext
{
    NameList list;
    QString currentCaption = QStringLiteral("Liste en cours :");
    QString addCaption = QStringLiteral("Ajout de :");
};
