/*
 * Lays an ImportReport out for reading. mendsOf picks the mends of one table, and text() writes
 * the whole report as French plain text: the source and version, per-table counts, missing or
 * unknown tables and columns, mends, photos and pedigree problems.
 */
#include "core/import/ImportReport.h"

#include <QLocale>

// Table names are compared exactly here, case included.
QList<ImportReport::Mend> ImportReport::mendsOf(const QString &table) const
{
    QList<Mend> found;
    for (const Mend &mend : mends)
        if (mend.table == table)
            found.append(mend);
    return found;
}

QString ImportReport::text() const
{
    // Counts are written with French grouping of digits.
    const QLocale french(QLocale::French);
    QStringList lines;
    lines << QStringLiteral("Importation d'un élevage Access");
    // Any version other than 3 is labelled Jet 4.
    lines << QStringLiteral("Fichier Access : %1 (%2)")
                 .arg(source, jetVersion == 3 ? QStringLiteral("Access 97, Jet 3")
                                              : QStringLiteral("Access 2000 à 2003, Jet 4"));
    lines << QStringLiteral("Élevage écrit : %1").arg(target);
    lines << QString();

    lines << QStringLiteral("Lignes par table (lues / écrites) :");
    // Table names are padded to the longest one, e.g. "Pontes" to 19 characters when
    // DetailAccouplements is listed, so the counts line up.
    qsizetype width = 0;
    for (const TableCount &count : tables)
        width = std::max(width, count.table.size());
    for (const TableCount &count : tables)
        lines << QStringLiteral("  %1  %2 / %3")
                     .arg(count.table.leftJustified(width), french.toString(count.read), french.toString(count.written));
    if (!missingTables.isEmpty())
        lines << QString()
              << QStringLiteral("Tables absentes du fichier, laissées vides : %1").arg(missingTables.join(QStringLiteral(", ")));
    if (!unknownTables.isEmpty())
        lines << QString()
              << QStringLiteral("Tables inconnues d'un élevage, non reprises : %1").arg(unknownTables.join(QStringLiteral(", ")));
    if (!unknownColumns.isEmpty())
        lines << QString()
              << QStringLiteral("Champs inconnus d'un élevage, non repris : %1").arg(unknownColumns.join(QStringLiteral(", ")));

    lines << QString();
    if (mends.isEmpty()) {
        lines << QStringLiteral("Toutes les valeurs ont été reprises telles quelles.");
    } else {
        lines << QStringLiteral("Valeurs qui n'ont pas pu être reprises telles quelles (%1) :").arg(french.toString(mends.size()));
        // A mend without a field leaves out the ", field" part.
        for (const Mend &mend : mends)
            lines << QStringLiteral("  %1, %2%3 : %4")
                         .arg(mend.table, mend.key,
                              mend.field.isEmpty() ? QString() : QStringLiteral(", ") + mend.field, mend.what);
    }

    lines << QString() << QStringLiteral("Photos copiées : %1").arg(french.toString(photosCopied));
    // Photos already in place are shown only when there are some.
    if (photosInPlace > 0)
        lines << QStringLiteral("Photos déjà en place : %1").arg(french.toString(photosInPlace));

    lines << QString();
    if (pedigree.isEmpty()) {
        lines << QStringLiteral("Vérification de la généalogie : aucun problème.");
    } else {
        lines << QStringLiteral("Vérification de la généalogie : %1 problème(s).").arg(french.toString(pedigree.size()));
        for (const PedigreeProblem &problem : pedigree)
            lines << QStringLiteral("  %1 (refFiche %2) : %3")
                         .arg(problem.ring.isEmpty() ? QStringLiteral("fiche absente") : problem.ring)
                         .arg(problem.refFiche)
                         .arg(problem.problem);
    }
    // The text always ends with a newline.
    return lines.join(u'\n') + u'\n';
}
