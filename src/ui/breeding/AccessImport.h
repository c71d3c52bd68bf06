#pragma once

#include "core/import/BreedingImport.h"
#include "core/import/ImportReport.h"

#include <QString>
#include <optional>

class QWidget;
class Session;

// A breeding kept as an Access file, converted as the breeder goes through it: the progress
// window, then the refusal or the report, and the pedigree checks offered once it is open.
namespace AccessImport {

// Converts with the progress window in front, then shows the report. nullopt when the import
// was refused (the reason was shown) or cancelled; either way no breeding file was left.
std::optional<ImportReport> convert(Session &session, const BreedingImport::Job &job, QWidget *parent);

// The breeding of session.type and session.breed has no file but this Access file: offers to
// convert it (the Access file stays as it is) and does. nullopt when declined, refused or
// cancelled.
std::optional<ImportReport> offerConversion(Session &session, const QString &accessFile);

// Menu "Importer un élevage Access (.mdb)…": a .mdb picked with the file dialog, named with a
// type and a breed, converted into the breedings' folder. nullopt when given up or failed.
struct Converted
{
    QString type;
    QString breed;
    ImportReport report;
};
std::optional<Converted> chooseAndConvert(Session &session, QWidget *parent);

// Once the converted breeding is open: when its pedigree checks found problems, offers to
// show them.
void offerPedigreeChecks(Session &session, const ImportReport &report);

} // namespace AccessImport
