#include "records/RecordSheet.h"

namespace {
QString withoutTrailingBlanks(QString text)
{
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == QChar(0)))
        text.chop(1);
    return text;
}
} // namespace

RecordSheet RecordSheet::build(const RecordSheetData &data, const QString &breed, const UserLabels &labels,
                               const QStringList &characteristicNames)
{
    RecordSheet sheet;
    const Record &r = data.record;
    sheet.title = QStringLiteral("NIDAREL 1.0 ") + QStringLiteral("   ") + breed;
    sheet.identity = {
        {QStringLiteral("N° ") + withoutTrailingBlanks(labels.ringNumber), r.numeroBague},
        {QStringLiteral("Sexe"), r.sexe},
        {QStringLiteral("Année de Naissance"), r.anneeNaissance ? QString::number(*r.anneeNaissance) : QString()},
        {QStringLiteral("Variété"), r.variete},
        {withoutTrailingBlanks(labels.strain), r.souche},
    };
    for (int i = 0; i < 13; ++i)
        sheet.characteristics.append(
            {withoutTrailingBlanks(characteristicNames.value(i)), data.values.values[static_cast<size_t>(i)]});
    sheet.father = {QStringLiteral("Père :"), data.father};
    sheet.mother = {QStringLiteral("Mère :"), data.mother};
    sheet.commentCaption = QStringLiteral("Commentaires");
    sheet.comment = r.memo;
    return sheet;
}
