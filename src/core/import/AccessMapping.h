#pragma once

#include "core/import/MdbStream.h"

#include <QList>
#include <QString>
#include <QVariant>

// The tables of a breeding as an Access file brings them, and how each of their values is
// written into a breeding file: the table and field names are the same on both sides, only the
// stored forms differ (a Jet date becomes "YYYY-MM-DD", a yes/no 0 or 1).
namespace AccessMapping {

enum class Kind {
    Key,     // the table's own key, kept as it is so that every link still holds
    Integer, // a whole number
    Number,  // a number that may carry decimals
    Text,    // text and memo, of any length
    Date,    // a day, stored as "YYYY-MM-DD"
    YesNo,   // 0 or 1
};

struct Field
{
    QString name;
    Kind kind = Kind::Text;
    // A field the breeding file never leaves empty: an empty value takes this one.
    QVariant whenEmpty = {};
};

struct Table
{
    QString name;
    QList<Field> fields; // the key first, when the table has one
    bool hasKey() const { return !fields.isEmpty() && fields.first().kind == Kind::Key; }
    // The field of that name (names ignore case), or -1.
    int field(const QString &name) const;
};

// The nineteen tables, in the order they are filled.
const QList<Table> &all();
// The table of that name (names ignore case), or nullptr.
const Table *find(const QString &name);

// One value read from the Access file, as the breeding file stores it: `value` is what to
// write (an invalid QVariant for Null) and `problem`, when not empty, says in French why the
// value could not be taken as it was ("« 31/02/2004 » n'est pas une date").
struct Converted
{
    QVariant value;
    QString problem;
};
Converted convert(const Field &field, const QVariant &value, MdbStream::JetType type);

} // namespace AccessMapping
