#pragma once

#include "makemdb/JetWriter.h"

#include <QStringList>

// The tables and fields of a breeding as its Access file holds them, with their Jet types,
// filled from a breeding file (.sqlite) read with plain SQL. Columns the SQLite file keeps
// beyond them (its own keys of Liaisons, Caracteristiques, Params and the name lists,
// Soins.delaiAttente, SoinIndividuel.dateFin) are left out.
namespace BreedingTables {

// What the damaged and odd inputs of the import tests need.
struct Options
{
    QStringList omittedTables;
    QStringList extraTables;  // each with a key, a text and a number column and two rows
    QStringList extraColumns; // "Table.Column": a text column filled on every row
};

// Throws JetWriter::Failure when the file is not a readable breeding.
QList<JetWriter::Table> read(const QString &breedingPath, const Options &options);

} // namespace BreedingTables
