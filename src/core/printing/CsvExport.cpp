#include "core/printing/CsvExport.h"

#include "core/common/NidarelError.h"

#include <QAbstractItemModel>
#include <QDate>
#include <QDir>
#include <QSaveFile>

#include <cmath>

namespace CsvExport {

namespace {

QString quoted(const QString &text)
{
    if (!text.contains(QLatin1Char(';')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + doubled + QLatin1Char('"');
}

// A spreadsheet runs a cell starting with "=", "+", "-" or "@" as a formula, some after blanks,
// a tab or a carriage return: such a text is written after an apostrophe, the spreadsheets' mark
// of a text. A sign followed only by digits, blanks, dashes, commas and dots stays as typed: a
// ring like "-26-001" or a negative number calls nothing and reaches no other cell, and the
// breeder reads it as written.
QString neutralised(const QString &text)
{
    qsizetype first = 0;
    while (first < text.size() && text.at(first) == u' ')
        ++first;
    if (first == text.size())
        return text;
    const QChar lead = text.at(first);
    if (lead == u'+' || lead == u'-') {
        bool numeric = true;
        for (qsizetype i = first + 1; i < text.size() && numeric; ++i) {
            const QChar c = text.at(i);
            numeric = (c >= u'0' && c <= u'9') || c == u' ' || c == u'-' || c == u',' || c == u'.';
        }
        if (numeric)
            return text;
    } else if (lead != u'=' && lead != u'@' && lead != u'\t' && lead != u'\r') {
        return text;
    }
    return QLatin1Char('\'') + text;
}

QString decimal(double value)
{
    if (!std::isfinite(value))
        return QString();
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    if (text == QStringLiteral("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// A printed text of the detail as one CSV column. A text made of one value keeps the value
// itself (a number stays a number); a text of several pieces is written as printed.
struct ReportColumn
{
    Report::Item item;
    QString caption;
    bool single = false;
};

// The heading above a detail item: in the page header line whose items sit most like the
// detail line's (same left and width), the item at the same place.
QString headingFor(const Report &report, qsizetype detailIndex, const Report::Item &item)
{
    const auto samePlace = [](const Report::Item &a, const Report::Item &b) {
        return qFuzzyCompare(1 + a.left, 1 + b.left) && qFuzzyCompare(1 + a.width, 1 + b.width);
    };
    const Report::Line &detailLine = report.detail.lines.at(detailIndex);
    const Report::Line *best = nullptr;
    int bestMatches = 0;
    for (qsizetype i = 0; i < report.pageHeader.lines.size(); ++i) {
        const Report::Line &line = report.pageHeader.lines.at(i);
        int matches = 0;
        for (const Report::Item &heading : line.items)
            for (const Report::Item &detail : detailLine.items)
                matches += samePlace(heading, detail) ? 1 : 0;
        // On a tie, the heading line printed in the same rank as the detail line.
        if (matches > bestMatches || (matches > 0 && matches == bestMatches && i == detailIndex)) {
            best = &line;
            bestMatches = matches;
        }
    }
    if (best)
        for (const Report::Item &heading : best->items)
            if (samePlace(heading, item))
                return heading.text({}, {}).trimmed();
    return QString();
}

QList<ReportColumn> reportColumns(const Report &report)
{
    QList<ReportColumn> columns;
    QStringList captions;
    for (qsizetype lineIndex = 0; lineIndex < report.detail.lines.size(); ++lineIndex)
        for (const Report::Item &item : report.detail.lines.at(lineIndex).items) {
            QString firstName;
            int values = 0;
            for (const Report::Piece &piece : item.pieces)
                if (piece.source == Report::Piece::Source::Column && values++ == 0)
                    firstName = piece.text;
            if (values == 0)
                continue;
            QString caption = headingFor(report, lineIndex, item);
            if (caption.isEmpty())
                caption = firstName;
            // The same heading over several lines (male, then female): numbered from the second.
            const QString base = caption;
            for (int n = 2; captions.contains(caption); ++n)
                caption = base + QStringLiteral(" %1").arg(n);
            captions << caption;
            columns << ReportColumn{item, caption, values == 1 && item.pieces.size() == 1};
        }
    return columns;
}

// A value a report prints in pieces: a date put together from day, month and year is a date.
QVariant composedValue(const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("d/M/yyyy"));
    return date.isValid() ? QVariant(date) : QVariant(text);
}

} // namespace

QString field(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
    case QMetaType::Double:
    case QMetaType::Float:
        return decimal(value.toDouble());
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("Oui") : QStringLiteral("Non");
    default:
        return value.toString();
    }
}

QByteArray table(const QStringList &header, const QList<QVariantList> &rows)
{
    QString text;
    const auto addLine = [&text](const QStringList &fields) {
        QStringList line;
        for (const QString &f : fields)
            line << quoted(neutralised(f));
        text += line.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    };
    addLine(header);
    for (const QVariantList &row : rows) {
        QStringList fields;
        for (const QVariant &value : row)
            fields << field(value);
        addLine(fields);
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QByteArray fromModel(const QAbstractItemModel &model, const QList<int> &columns, const QStringList &captions)
{
    QList<int> chosen = columns;
    if (chosen.isEmpty())
        for (int c = 0; c < model.columnCount(); ++c)
            chosen << c;
    QStringList header = captions;
    if (header.isEmpty())
        for (int c : chosen)
            header << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
    QList<QVariantList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        bool blank = true;
        for (int c : chosen) {
            // A number or a date the model holds as such is written the French way; anything
            // else as it is displayed.
            const QModelIndex index = model.index(r, c);
            const QVariant held = model.data(index, Qt::EditRole);
            const int type = held.typeId();
            const bool typed = type == QMetaType::Double || type == QMetaType::Float || type == QMetaType::QDate;
            row << (typed ? held : model.data(index, Qt::DisplayRole));
            blank = blank && row.last().toString().isEmpty();
        }
        // A grid's blank filler rows are no data.
        if (!blank)
            rows << row;
    }
    return table(header, rows);
}

QByteArray fromShowResults(const QList<ShowResult> &results)
{
    QList<QVariantList> rows;
    for (const ShowResult &r : results)
        rows << QVariantList{
            r.date, r.exposition, r.championat, r.prix, r.points ? QVariant(*r.points) : QVariant(), r.commentaires};
    return table({QStringLiteral("Date de l'exposition"), QStringLiteral("Exposition"),
                  QStringLiteral("Type de rencontre"), QStringLiteral("Prix obtenu"), QStringLiteral("Points réalisés"),
                  QStringLiteral("Commentaires")},
                 rows);
}

QByteArray fromReport(const Report &report)
{
    const QList<ReportColumn> columns = reportColumns(report);
    QStringList header;
    for (const ReportColumn &column : columns)
        header << column.caption;
    QList<QVariantList> rows;
    for (const Report::Row &source : report.rows()) {
        QVariantList row;
        for (const ReportColumn &column : columns) {
            const Report::Piece &piece = column.item.pieces.constFirst();
            if (!column.single)
                row << composedValue(column.item.text(source, {}));
            else if (piece.format == Report::Format::Plain)
                row << source.value(piece.text);
            else if (piece.format == Report::Format::LongDate)
                row << Report::formatValue(source.value(piece.text), Report::Format::ShortDate);
            else
                row << Report::formatValue(source.value(piece.text), piece.format);
        }
        rows << row;
    }
    return table(header, rows);
}

void save(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        throw NidarelError(QStringLiteral("Impossible d'enregistrer le fichier %1 : vérifiez que le dossier existe et "
                                          "que vous pouvez y écrire.")
                               .arg(QDir::toNativeSeparators(path)));
}

} // namespace CsvExport
