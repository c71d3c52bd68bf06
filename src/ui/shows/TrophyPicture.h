#pragma once

#include <QString>

class QLabel;

// The cup shown beside a prize: cups marked 1, 2 and 3 (113, 114, 115) and a plain cup (116),
// chosen by the first character of the prize's name.
namespace TrophyPicture {
int cupFor(const QString &prize);
// Shows a cup in the label; its number is kept in the label's "cup" property.
void show(QLabel *label, int cup);
} // namespace TrophyPicture
