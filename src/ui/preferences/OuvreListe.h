#pragma once

#include "ui/kernel/ListContext.h"

#include <QString>
#include <optional>

class QWidget;
class Session;

// Opens the list editor modally on the given list and returns when it closes.
// showExtra shows or hides the number field (nullopt keeps it hidden, as designed);
// it only shows for a list that has one (prize points, aviary boxes).
void OuvreListe(Session &session, const ListContext &context, const QString &title, std::optional<bool> showExtra, QWidget *parent = nullptr);
