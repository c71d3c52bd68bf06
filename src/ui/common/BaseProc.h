#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QWidget;
class Session;
class Prompter;

// Record helpers shared by the screens: the look-ups with their messages, list filling
// and screen clearing.
namespace BaseProc {

// Key of the record with this ring number; 0 when none, or when several (after saying so).
qint64 TrouveFiche(Session &session, const QString &ringNumber);
// Appends the 31 years (next year down to 29 years back).
void RemplitAnnees(Session &session, QComboBox *combo);
// A blank entry then the values; nothing at all when there are no values.
void RemplitListe(QComboBox *combo, const QStringList &values);
// Asks before a record's couples are deleted with it: 0 no couple, 1 deleted, 2 declined.
int SupprimeCouples(Session &session, qint64 refFiche);
// Empties every label and text box of the screen whose "Tag" property is not "0".
void EffaceEcran(QWidget *screen);

// Pending edits of a record when a screen leaves it.
enum class EditState { None, Editing, Adding, Deleted };
// true: save the edits; false: drop them; nullopt: nothing to save.
std::optional<bool> ValideSaisie(Prompter &prompter, EditState state);

} // namespace BaseProc
