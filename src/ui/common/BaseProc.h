#pragma once

#include "core/common/Dialogue.h"
#include "core/reproduction/CoupleRules.h"
#include "core/reproduction/RecordDeletion.h"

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
// The deletion of a record (with its couples, when the user agrees), speaking through the
// session's prompter.
RecordDeletion recordDeletion(Session &session);
// A parent accepted by CoupleRules::checkRing whose sex is not declared yet: asks to declare it
// and does on Yes. Whether the parent stays accepted.
bool confirmParentSex(Session &session, const CoupleRules::Parent &parent);
// The core's operations speak through the session's prompter.
Dialogue dialogue(Session &session);
// Empties every label and text box of the screen whose "Tag" property is not "0".
void EffaceEcran(QWidget *screen);

// Pending edits of a record when a screen leaves it.
enum class EditState { None, Editing, Adding, Deleted };
// true: save the edits; false: drop them; nullopt: nothing to save.
std::optional<bool> ValideSaisie(Prompter &prompter, EditState state);

} // namespace BaseProc
