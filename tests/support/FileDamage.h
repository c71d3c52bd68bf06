#pragma once

#include <QString>

// Damage done to a closed breeding file the way disks and lost writes do it, for the tests of
// what the program makes of it.
namespace FileDamage {

// Fills a page holding rows of table with garbage: a leaf in the middle of the table, so that
// reading it starts fine and fails part way.
void overwriteALeafOf(const QString &path, const QString &table);
// Runs insert (a statement adding one row to the index's table) while the index is left out, as
// a lost write of an index page would: quick_check still says "ok", integrity_check names the row
// missing from the index, and a search through the index does not find it.
void leaveARowOutOfIndex(const QString &path, const QString &index, const QString &insert);

} // namespace FileDamage
