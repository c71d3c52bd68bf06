#pragma once

#include <QString>

// The program's numbered captions (1000 to 1247), looked up by number.
namespace StringTable {
// The text of that number; empty for a number the table does not hold (0 included).
QString texte(int number);
} // namespace StringTable
