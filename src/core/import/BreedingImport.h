#pragma once

#include "core/common/Checked.h"
#include "core/import/ImportReport.h"
#include "core/import/MdbReading.h"

#include <QObject>
#include <QString>

// Converts a breeding kept as an Access (Jet 3 or Jet 4) file into a breeding file. The rows
// keep their keys, so every link holds; each value is written in the form the stores read, and
// what cannot be taken as it was is listed in the report, never dropped in silence.
//
// Nothing half-done: the rows go into a work file "<base>..importation.sqlite" (a breeding name
// cannot hold "..", so the selection never lists it), which takes the breeding's name only once
// complete and checked (SQLite's integrity check, each table holding the rows read). A failure,
// a cancel or a crash leaves no breeding file; a work file a crash left is removed by the next
// import. The Access file is only read, by the reader process of MdbReading.
class BreedingImport : public QObject
{
    Q_OBJECT
public:
    struct Job
    {
        QString accessFile;   // the .mdb
        QString breedingFile; // the .sqlite to write; must not exist yet
        QString templatePath; // the template breeding files start from
        QString photoSource;  // the "Photo_<breed>" folder beside the .mdb or one folder above (may not exist)
        QString photoTarget;  // the breed's photo folder of the program
    };
    // The import of an Access file into the program's folder as the breeding type / breed:
    // refused (in French) when those names cannot make a breeding's file name.
    static Checked<Job> jobFor(const QString &accessFile, const QString &type, const QString &breed);
    // The type and breed an Access file's name proposes ("Pigeons__Cauchois.mdb"), or nullopt.
    struct Name
    {
        QString type;
        QString breed;
    };
    static std::optional<Name> proposedName(const QString &accessFile);

    static QString workFile(const QString &breedingFile);

    explicit BreedingImport(QObject *parent = nullptr);

    // The reading of the Access file (its reader program and stall limit can be set).
    MdbReading &reading() { return m_reading; }

    // Runs the whole import; answers its report, or why there is no breeding (in French).
    // Runs an event loop meanwhile (see MdbReading::read): progress is signalled and cancel()
    // works from a slot.
    Checked<ImportReport> run(const Job &job);
    void cancel() { m_reading.cancel(); }

signals:
    // The table being read, the rows read so far out of all the file declares.
    void progressed(const QString &table, qint64 rowsRead, qint64 declaredRows);

private:
    MdbReading m_reading;
};
