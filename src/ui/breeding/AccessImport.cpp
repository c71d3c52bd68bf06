/*
 * Drives the conversion of an Access breeding through its windows. convert runs the progress
 * window and then the report window. offerConversion first asks the breeder about the breeding
 * chosen in the session and checks the job. chooseAndConvert starts from a file dialog and takes
 * its report from the naming window. offerPedigreeChecks follows once the converted breeding is
 * open.
 */
#include "ui/breeding/AccessImport.h"

#include "ui/breeding/frmImportation.h"
#include "ui/breeding/frmNomImportation.h"
#include "ui/breeding/frmRapportImportation.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

namespace AccessImport {

namespace {
const QString kTitle = QStringLiteral("Élevage Access");
}

std::optional<ImportReport> convert(Session &session, const BreedingImport::Job &job, QWidget *parent)
{
    // The progress window lives in its own block, so it is destroyed before the report window
    // opens.
    std::optional<ImportReport> report;
    {
        frmImportation progress(session, parent);
        report = progress.run(job);
    }
    if (!report)
        return std::nullopt;
    // The report sits beside the breeding file: for F/B.ext it is F/B - rapport d'importation.txt,
    // since completeBaseName drops only the last suffix.
    const QFileInfo breeding(job.breedingFile);
    frmRapportImportation shown(
        session, *report,
        breeding.absoluteDir().filePath(breeding.completeBaseName() + QStringLiteral(" - rapport d'importation.txt")),
        parent);
    shown.exec();
    return report;
}

std::optional<ImportReport> offerConversion(Session &session, const QString &accessFile)
{
    if (!session.prompter.question(
            QStringLiteral("La race des %1 de votre élevage de %2 est enregistrée dans un fichier Access (%3). "
                           "Voulez-vous la convertir maintenant ? Le fichier Access d'origine reste tel qu'il est.")
                .arg(session.breed, session.type, QFileInfo(accessFile).fileName()),
            kTitle))
        return std::nullopt;
    // The job is checked before any window opens; a refusal is shown with its reason and nothing
    // is converted.
    const Checked<BreedingImport::Job> job = BreedingImport::jobFor(accessFile, session.type, session.breed);
    if (!job) {
        session.prompter.information(job.reason(), kTitle);
        return std::nullopt;
    }
    return convert(session, job.value(), QApplication::activeWindow());
}

std::optional<Converted> chooseAndConvert(Session &session, QWidget *parent)
{
    const QString file =
        session.prompter.openFileName(QStringLiteral("Importer un élevage Access (.mdb)"),
                                      QStringLiteral("Fichiers Access (*.mdb *.MDB)"), QDir::homePath());
    if (file.isEmpty())
        return std::nullopt;
    frmNomImportation naming(session, file, parent);
    // Both an accepted dialog and a report from the naming window are needed.
    if (naming.exec() != QDialog::Accepted || !naming.report())
        return std::nullopt;
    return Converted{naming.type(), naming.breed(), *naming.report()};
}

void offerPedigreeChecks(Session &session, const ImportReport &report)
{
    // Nothing is asked when the checks found no problem or when no navigator is there to show
    // them.
    if (report.pedigree.isEmpty() || !session.navigator)
        return;
    if (session.prompter.question(
            QStringLiteral("La vérification de la généalogie de l'élevage converti a relevé %1 problème(s). "
                           "Voulez-vous les voir maintenant ?")
                .arg(report.pedigree.size()),
            kTitle))
        session.navigator->checkPedigrees();
}

} // namespace AccessImport
