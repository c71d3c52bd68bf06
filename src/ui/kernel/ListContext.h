#pragma once

#include "preferences/NameList.h"

#include <QString>

// What the list editor is opened on: the list and its two captions.
struct ListContext
{
    NameList list;
    QString listName; // shown after "Liste en cours :" and "Ajout de :"
    QString currentCaption = QStringLiteral("Liste en cours :");
    QString addCaption = QStringLiteral("Ajout de :");
};
