/*
 * Builds the printable RecordSheet from a record's data. Fixed French captions are combined with
 * the user's labels and characteristic names, whose trailing blanks are removed, and a PDF path is
 * proposed from the ring number.
 */
#include "core/records/RecordSheet.h"

#include <QStandardPaths>

namespace {
QString withoutTrailingBlanks(QString text)
{
    // Both trailing spaces and NUL characters are removed, e.g. "Bague  " followed by NULs becomes
    // "Bague".
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == QChar(0)))
        text.chop(1);
    return text;
}
} // namespace

QString RecordSheet::pdfPathFor(const QString &ringNumber)
{
    // Characters that Linux, Windows or macOS refuse in a file name, and control characters.
    static const QString kRefused = QStringLiteral("/\\:*?\"<>|");
    QString name;
    for (const QChar c : ringNumber.trimmed())
        name += (kRefused.contains(c) || c.category() == QChar::Other_Control) ? QChar(u'_') : c;
    // Names made only of dots would mean the folder itself or its parent.
    if (name.isEmpty() || name.count(QLatin1Char('.')) == name.size())
        name = QStringLiteral("Fiche");
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') + name +
           QStringLiteral(".pdf");
}

RecordSheet RecordSheet::build(const RecordSheetData &data, const QString &breed, const UserLabels &labels,
                               const QStringList &characteristicNames)
{
    RecordSheet sheet;
    const Record &r = data.record;
    sheet.title = QStringLiteral("NIDAREL 1.0 ") + QStringLiteral("   ") + breed;
    sheet.pdfPath = pdfPathFor(r.numeroBague);
    sheet.identity = {
        {QStringLiteral("N° ") + withoutTrailingBlanks(labels.ringNumber), r.numeroBague},
        {QStringLiteral("Sexe"), r.sexe},
        {QStringLiteral("Année de Naissance"), r.anneeNaissance ? QString::number(*r.anneeNaissance) : QString()},
        {QStringLiteral("Variété"), r.variete},
        {withoutTrailingBlanks(labels.strain), r.souche},
    };
    // value(i) gives an empty caption when fewer than 13 names are passed, so the sheet always has
    // 13 characteristic lines.
    for (int i = 0; i < 13; ++i)
        sheet.characteristics.append(
            {withoutTrailingBlanks(characteristicNames.value(i)), data.values.values[static_cast<size_t>(i)]});
    sheet.father = {QStringLiteral("Père :"), data.father};
    sheet.mother = {QStringLiteral("Mère :"), data.mother};
    sheet.commentCaption = QStringLiteral("Commentaires");
    sheet.comment = r.memo;
    return sheet;
}
