#include "kernel/Session.h"

#include "common/ProgramFolder.h"

PreferenceFiles Session::preferenceFiles() const
{
    return PreferenceFiles(ProgramFolder::preferencesFolder(), breed);
}
