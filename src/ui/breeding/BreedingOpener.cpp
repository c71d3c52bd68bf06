/*
 * Opens, closes, compacts and restores the session's current breeding. OuvreBase checks the name
 * and opens the breeding on the session's server or as a local file, converting an Access file or
 * creating one from the template once the breeder agrees; it then starts the day's copy aside.
 * FermeBase waits for that copy before closing. enter wraps OuvreBase and puts back the previous
 * type and breed on failure; afterEntering loads the hatching parameters and offers the day's
 * reminders. Settings "Nidarel"/"Verifications" hold, per file name, the stamp of the file's last
 * good check.
 */
#include "ui/breeding/BreedingOpener.h"

#include "core/breeding/Backups.h"
#include "core/breeding/BreedingCatalog.h"
#include "core/breeding/OpeningReminders.h"
#include "core/breeding/ParamsStore.h"
#include "core/breeding/ServerBreedings.h"
#include "core/common/NidarelError.h"
#include "core/common/ProgramFolder.h"
#include "ui/breeding/AccessImport.h"
#include "ui/breeding/frmChoixOuverture.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace BreedingOpener {

namespace {
// The breeding's path without extension: for type "Pigeons" and breed "Cauchois" it ends in
// "/Pigeons__Cauchois".
QString breedingBase(const Session &session)
{
    return ProgramFolder::breedingsFolder() + QLatin1Char('/') + session.type + QStringLiteral("__") + session.breed;
}

// The stamp of each breeding file after its last good check (BreedingDatabase::open).
const QString kChecked = QStringLiteral("Verifications");

void rememberGoodFile(Session &session, const QString &path)
{
    // The stamp is read back under the same file name at the next opening and passed to
    // BreedingDatabase::open.
    session.settings.write(QStringLiteral("Nidarel"), kChecked, QFileInfo(path).fileName(),
                           BreedingDatabase::stamp(path));
}

void forgetGoodFile(Session &session, const QString &path)
{
    // Without the entry, no stamp goes to the next opening of that file name.
    session.settings.remove(QStringLiteral("Nidarel"), kChecked, QFileInfo(path).fileName());
}

// The day's copy found the open file damaged: it turns read-only at once, told as at opening.
void damageFound(Session &session, const QString &path, const QString &detail)
{
    // Acts only while the damaged file is still the open one and markDamaged returns true; a copy
    // that ends after another breeding was opened shows nothing.
    if (session.database.path() == path && session.database.markDamaged(detail))
        session.prompter.information(session.database.damageNotice());
}
} // namespace

namespace {
// A breeding kept on the session's server: made there when the breeder agrees, as a file is;
// the server keeps its own copies, so no copy of the day is made here.
bool openOnServer(Session &session)
{
    // Called only once OuvreBase has found session.server set.
    const ServerAddress &server = *session.server;
    // Server breedings have their own naming rule, checked after checkBreedingName.
    const Verdict name = ServerBreedings::checkSchemaName(session.type, session.breed);
    if (!name) {
        session.prompter.information(name.reason());
        return false;
    }
    if (!ServerBreedings::existsAt(server, session.type, session.breed, session.serverPassword)) {
        if (!session.prompter.question(QStringLiteral("La race des ") + session.breed +
                                           QStringLiteral(" n'existe pas encore dans votre élevage de ") +
                                           session.type + QStringLiteral(" souhaitez vous la creer ? "),
                                       QStringLiteral("Attention")))
            return false;
        // Once the breeder agrees, the breeding is made on the server and then opened like an
        // existing one.
        ServerBreedings::createAt(server, session.type, session.breed, session.serverPassword);
    }
    session.database.openOnServer(server, session.type, session.breed, session.serverPassword);
    // A non-empty notice is shown, and the opening still counts as done.
    if (!session.database.readOnlyNotice().isEmpty())
        session.prompter.information(session.database.readOnlyNotice());
    return true;
}
} // namespace

bool OuvreBase(Session &session)
{
    // Any NidarelError raised while checking, converting, creating or opening ends here: its
    // description is shown and false is returned.
    try {
        const Verdict name = checkBreedingName(session.type, session.breed);
        if (!name) {
            session.prompter.information(name.reason());
            return false;
        }
        if (session.server)
            return openOnServer(session);
        // The folder is made before any file in it is looked up or created.
        QDir().mkpath(ProgramFolder::breedingsFolder());
        const QString path = ProgramFolder::breedingsFolder() + QLatin1Char('/') +
                             BreedingDatabase::fileName(session.type, session.breed);
        // A breeding brought as an Access file is converted first, when the breeder agrees.
        std::optional<ImportReport> imported;
        const bool exists = QFileInfo::exists(path);
        // An Access file is looked for only when no breeding file exists, so an existing file is
        // opened as it is.
        const QString accessFile =
            exists ? QString()
                   : BreedingCatalog::accessFileOf(ProgramFolder::breedingsFolder(), session.type, session.breed);
        if (!accessFile.isEmpty()) {
            imported = AccessImport::offerConversion(session, accessFile);
            // Declined, refused or cancelled: the opening ends with false.
            if (!imported)
                return false;
        } else if (!exists) {
            if (!session.prompter.question(QStringLiteral("La race des ") + session.breed +
                                               QStringLiteral(" n'existe pas encore dans votre élevage de ") +
                                               session.type + QStringLiteral(" souhaitez vous la creer ? "),
                                           QStringLiteral("Attention")))
                return false;
            // The template is ensured at its path first, then the new breeding is made from it at
            // path.
            BreedingDatabase::ensureTemplate(ProgramFolder::templatePath());
            BreedingDatabase::createFromTemplate(ProgramFolder::templatePath(), path);
        }
        const QString backups = Backups::folder(session.type, session.breed);
        const int keep = Backups::keepCount(session.settings);
        // What copies cut short by a kill left behind; none is under way now.
        if (!session.dailyBackup.running())
            Backups::removeLeftovers(backups);
        // Damage met after the opening: the file is no longer known as good.
        session.database.onDamageFound = [&session, path] { forgetGoodFile(session, path); };
        // Leftovers are removed, and the damage callback (capturing the session by reference) is
        // set, before this call. The last good stamp of this file name goes with the path, and the
        // callback given here runs Backups::make from path into the backups folder, keeping keep
        // copies.
        session.database.open(path, session.settings.read(QStringLiteral("Nidarel"), kChecked, QFileInfo(path).fileName()),
                              [&] { Backups::make(path, backups, session.clock.now(), keep); });
        // A damaged file still counts as opened (true) so the breeder can read it; its stamp is
        // dropped, and neither the day's copy nor the pedigree offer follows.
        if (session.database.isDamaged()) {
            forgetGoodFile(session, path);
            session.prompter.information(session.database.damageNotice());
            return true;
        }
        if (!session.database.readOnlyNotice().isEmpty())
            session.prompter.information(session.database.readOnlyNotice());
        // Written right after a sound opening. The day's copy then starts only when none is
        // running, and any damage it finds goes to damageFound.
        rememberGoodFile(session, path);
        // The day's copy, made aside: a failure is told, the breeding stays open.
        if (!session.dailyBackup.running())
            session.dailyBackup.start(
                path, backups, session.clock.now(), keep,
                [&session](const QString &problem) {
                    session.prompter.information(QStringLiteral("La sauvegarde du jour n'a pas pu être faite : ") +
                                                 problem);
                },
                [&session, path](const QString &detail) { damageFound(session, path, detail); });
        // Only after a conversion made by this opening.
        if (imported)
            AccessImport::offerPedigreeChecks(session, *imported);
        return true;
    } catch (const NidarelError &error) {
        session.prompter.information(error.description());
        return false;
    }
}

void FermeBase(Session &session)
{
    // The day's copy has to finish before the file is closed.
    session.dailyBackup.wait();
    // A file found sound at its opening and only written by the program since is not checked
    // again at the next opening.
    const QString path = session.database.path();
    // Read before close, since it depends on isOpen.
    const bool sound = session.database.isOpen() && !session.database.isDamaged();
    session.database.close();
    if (sound)
        rememberGoodFile(session, path);
}

bool enter(Session &session, const QString &type, const QString &breed)
{
    const QString previousType = session.type;
    const QString previousBreed = session.breed;
    // Trimmed, so " Pigeons " and "Pigeons" name the same breeding.
    session.type = type.trimmed();
    session.breed = breed.trimmed();
    // On failure the previous type and breed are put back, and no last choice is written.
    if (!OuvreBase(session)) {
        session.type = previousType;
        session.breed = previousBreed;
        return false;
    }
    // Remembered as the last choice only once its file exists.
    session.settings.write(QStringLiteral("Nidarel"), QStringLiteral("courrant"), QStringLiteral("nomE"), session.type);
    session.settings.write(QStringLiteral("Nidarel"), QStringLiteral("courrant"), QStringLiteral("nomR"), session.breed);
    // A preference failure returns false, though the breeding stays open and is already saved as
    // the last choice.
    try {
        session.loadPreferences();
    } catch (const NidarelError &error) {
        session.prompter.information(error.description());
        return false;
    }
    // Played only on full success.
    session.sound.play(QStringLiteral("Pig0.wav"));
    return true;
}

void afterEntering(Session &session)
{
    try {
        // Parameters first: the reminder search uses remindTreatment and remindHatching, and a
        // missing delay throws, so no search is made then.
        loadHatchingParams(session);
        RechercheNow(session);
    } catch (const NidarelError &error) {
        session.prompter.information(error.description());
    }
}

void compactCurrent(Session &session)
{
    // A damaged file is never rewritten: the copy would keep only what is still readable.
    if (session.database.isDamaged()) {
        session.prompter.information(session.database.writeRefusal());
        return;
    }
    // Closed first, which also waits for the day's copy.
    FermeBase(session);
    bool done = false;
    try {
        const QString base = breedingBase(session);
        // The compacted copy is checked in full before it takes the file's place: the day's
        // copy is made of it, and the file reopens without being checked a second time.
        BreedingDatabase::compact(base, [&](const QString &checkedCopy) {
            // The checked copy is kept as the day's copy in the breeding's backups folder, within
            // the usual keep count.
            Backups::keepCheckedCopy(checkedCopy, Backups::folder(session.type, session.breed), session.clock.now(),
                                     Backups::keepCount(session.settings));
        });
        rememberGoodFile(session, base + QLatin1String(BreedingDatabase::Extension));
        QCoreApplication::processEvents();
        done = true;
    } catch (const NidarelError &error) {
        session.prompter.information(error.description());
    }
    // One closing message either way; on failure the error's own description came first.
    session.prompter.information(
        done ? QStringLiteral(" Les données de votre elevage ont été optimisées avec succés ")
             : QStringLiteral(" L'optimisation ne peut se faire pour l'instant !, essayez plus tard "));
    // Reopened in both cases through the full opening, with its messages.
    OuvreBase(session);
}

void restoreBackup(Session &session, const QString &backupPath)
{
    // The target path comes from type and breed; the file is closed before it is replaced.
    const QString path = breedingBase(session) + QLatin1String(BreedingDatabase::Extension);
    FermeBase(session);
    try {
        // The replaced data are kept as one more backup, within the keep count.
        Backups::restore(backupPath, path, Backups::folder(session.type, session.breed), session.clock.now(),
                         Backups::keepCount(session.settings));
        session.prompter.information(QStringLiteral("La sauvegarde a été restaurée. Les données remplacées ont été "
                                                    "gardées comme une sauvegarde de plus."));
    } catch (const NidarelError &error) {
        session.prompter.information(error.description());
    }
    // Reopened whether or not the restore succeeded.
    OuvreBase(session);
}

void loadHatchingParams(Session &session)
{
    // No parameters: the reminder flags stay as they were, and no error is raised.
    const std::optional<HatchingParams> params = session.params().load();
    if (!params)
        return;
    // Thrown before either flag is set, so both flags keep their earlier values.
    if (params->delayEmpty)
        throw NidarelError(QStringLiteral("Le délai d'éclosion de cet élevage n'est pas renseigné : "
                                          "fixez-le avec « Délai d'éclosion » du menu Préférences."));
    session.remindTreatment = params->remindTreatment;
    session.remindHatching = params->remindHatching;
}

void RechercheNow(Session &session)
{
    // The search returns which reminders are due today: treatments, hatchings or both; any other
    // value shows nothing.
    const int found =
        OpeningReminders::RechercheNow(session.database.db(), session.clock.today(),
                                       {session.hatchingDelay(), session.remindHatching, session.remindTreatment});
    Navigator *navigator = session.navigator;
    const QString title = QStringLiteral("Attention !");
    switch (found) {
    case OpeningReminders::Treatments:
        // The question is asked even without a navigator; only opening the screen needs one.
        if (session.prompter.question(QStringLiteral("Vous avez des soins à administrer aujourd'hui, voulez-vous les "
                                                     "consulter maintenant ? "),
                                      title) &&
            navigator)
            navigator->openCareFollowUp(true);
        break;
    case OpeningReminders::Hatchings:
        if (session.prompter.question(QStringLiteral("Nous constatons des ") + session.labels.hatching +
                                          QStringLiteral(" à la date d'aujourd'hui, souhaitez-vous les consulter "
                                                         "maintenant ? "),
                                      title) &&
            navigator)
            navigator->showUpcomingHatchings(true);
        break;
    case OpeningReminders::Both: {
        // Both due: a choice window is shown without waiting, and it is deleted when it closes.
        auto *choice = new frmChoixOuverture(session, QApplication::activeWindow());
        choice->setAttribute(Qt::WA_DeleteOnClose);
        choice->show();
        break;
    }
    default:
        break;
    }
}

} // namespace BreedingOpener
