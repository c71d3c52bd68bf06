/*
 * Builds the current breed's preference files in the program's preferences folder.
 */
#include "Session.h"

#include "ProgramFolder.h"

PreferenceFiles Session::preferenceFiles() const
{
    return PreferenceFiles(ProgramFolder::preferencesFolder(), breed);
}
