/*
 * Wires the session's services: screens use the reconnecting prompter, settings report write
 * failures through it, and the database's open, close and reconnect callbacks bind, unbind and
 * catch up the server events. The destructor clears these callbacks.
 */
#include "ui/kernel/Session.h"

#include "core/common/ProgramFolder.h"
#include "ui/kernel/Prompter.h"

Session::Session(Prompter &shown, Clock &clock, SettingsStore &settings, AmbientSound &sound)
    : prompter(m_reconnecting), clock(clock), settings(settings), sound(sound), m_shown(shown)
{
    // A lost setting is told once, whatever screen wrote it.
    settings.setWriteFailureHandler([this](const QString &message) { prompter.information(message); });
    database.onOpened = [this] { serverEvents.bind(database); };
    database.onClosing = [this] { serverEvents.unbind(); };
    database.onReconnected = [this] { serverEvents.catchUp(); };
}

Session::~Session()
{
    // Each callback captures this; cleared, none can run once the session is gone.
    database.onOpened = {};
    database.onClosing = {};
    database.onReconnected = {};
    settings.setWriteFailureHandler({});
}

PreferenceFiles Session::preferenceFiles() const
{
    return PreferenceFiles(ProgramFolder::preferencesFolder(), breed);
}

void Session::loadPreferences()
{
    const PreferenceFiles::LoadResult result = preferenceFiles().load();
    labels = result.labels;
    // A repair notice is shown only when loading had one to give.
    if (!result.repairNotice.isEmpty())
        prompter.information(result.repairNotice);
}
