#pragma once

class QString;
class Session;

// Opening, closing and compacting the breeding file of the current type and breed,
// and loading what goes with it. Failures are told to the user through the prompter.
namespace BreedingOpener {

// Opens (offering to create it from the template) the file of session.type and
// session.breed. False when declined or failed (the reason was shown).
bool OuvreBase(Session &session);
void FermeBase(Session &session);
// Entering a breeding, from the selection or the command line: makes type and breed the
// current ones (remembered for the next selection), opens the file and loads the breed's
// preferences, then plays the welcome sound. False when it could not (the reason was shown).
bool enter(Session &session, const QString &type, const QString &breed);
// What follows entering once the selection is gone: the hatching settings (a problem is shown).
void afterEntering(Session &session);
// Menu "Optimiser vos enregistrement": close, compact, say how it went, reopen.
void compactCurrent(Session &session);

// Menu "Restaurer une sauvegarde", once the copy is chosen and confirmed: close, put the copy
// in place of the breeding file (the replaced file kept as one more copy), say how it went,
// reopen.
void restoreBackup(Session &session, const QString &backupPath);

// Checks that the open breeding has a hatching delay and loads its reminder switches.
void loadHatchingParams(Session &session);
// After an opening: offers the treatments due today and the hatchings expected today.
// A failing search raises NidarelError, as the opening's other steps do.
void RechercheNow(Session &session);

} // namespace BreedingOpener
