#pragma once

class Session;

// Opening, closing and compacting the breeding file of the current type and breed,
// and loading what goes with it. Failures are told to the user through the prompter.
namespace BreedingOpener {

// Opens (offering to create it from the template) the file of session.type and
// session.breed. False when declined or failed (the reason was shown).
bool OuvreBase(Session &session);
void FermeBase(Session &session);
// Menu "Optimiser vos enregistrement": close, compact, say how it went, reopen.
void compactCurrent(Session &session);

// Reads the breed's preference files (creating missing ones) into the user labels.
void ChargePreferences(Session &session);
// Loads the hatching delay and reminder switches of the open breeding.
void loadHatchingParams(Session &session);
// After an opening: offers the treatments due today and the hatchings expected today.
// A failing search raises NidarelError, as the opening's other steps do.
void RechercheNow(Session &session);

} // namespace BreedingOpener
