#pragma once

#include "core/common/Checked.h"

#include <QList>
#include <QString>
#include <optional>
#include <utility>

class QSqlDatabase;

// A screen saves what the breeder changed on a row it read earlier. When another workstation
// saved that row in between, the save is refused with this: its text says so and shows what is
// stored now, and stored() gives the row as it is now. The screen keeps what the breeder typed
// and takes stored() as what it read: saving again then puts the breeder's version in place, by
// choice. Nothing is lost either way.
template <class T>
class EditConflict : public RuleRefusal
{
public:
    EditConflict(const QString &reason, T stored) : RuleRefusal(reason), m_stored(std::move(stored)) {}
    const T &stored() const { return m_stored; }

private:
    T m_stored;
};

namespace EditConflicts {

// One field a screen shows: its caption and its text.
using Field = std::pair<QString, QString>;

// The conflict's text for `what` ("cette fiche", "ce traitement"…): the fields whose stored text
// is no longer the one read, each with the text stored now.
QString text(const QString &what, const QList<Field> &read, const QList<Field> &now);
// The refusal when the row was deleted on another workstation meanwhile.
QString deleted(const QString &what);

// Holds the row until the end of the transaction it runs in, so that nobody changes it between
// the comparison and the write; false when the row no longer exists.
bool holdRow(const QSqlDatabase &db, const QString &table, const QString &keyColumn, qint64 key);

// Inside a transaction: holds the row, reads it as it is now and refuses the save when it is gone
// or when one of its fields (every field the save writes) is no longer what the screen read.
template <class T, class Read, class Fields>
void check(const QSqlDatabase &db, const QString &table, const QString &keyColumn, qint64 key, const T &asRead,
           const QString &what, Read &&read, Fields &&fields)
{
    if (!holdRow(db, table, keyColumn, key))
        throw RuleRefusal(deleted(what));
    const std::optional<T> now = read();
    if (!now)
        throw RuleRefusal(deleted(what));
    const QList<Field> before = fields(asRead);
    const QList<Field> after = fields(*now);
    if (before != after)
        throw EditConflict<T>(text(what, before, after), *now);
}

} // namespace EditConflicts
