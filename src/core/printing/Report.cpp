/*
 * Turns report pieces into printed text: formatValue writes one value by its Format, reading dates
 * whether held as QDate, QDateTime or ISO text, and Item::text joins an item's pieces from
 * captions, the row's columns and the page context. The report header texts are reached by one
 * running index across all its lines, which headerSlot maps to a line and an item.
 */
#include "core/printing/Report.h"

#include <QDateTime>
#include <QLocale>

namespace {

// A text with a time is read through QDateTime when the plain ISO date reading fails; a text
// neither reading accepts gives an invalid date.
QDate dateOf(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default:
        break;
    }
    // The stores keep dates as ISO text, sometimes with a time.
    const QString text = value.toString().trimmed();
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? date : QDateTime::fromString(text, Qt::ISODate).date();
}

} // namespace

QString Report::formatValue(const QVariant &value, Format format)
{
    // Only null or an empty string count as empty, so a false flag still prints "Non vivant".
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().isEmpty()))
        return {};
    switch (format) {
    case Format::Plain:
        return value.toString();
    case Format::AliveWord:
        return value.toBool() ? QStringLiteral("Vivant") : QStringLiteral("Non vivant");
    case Format::LongDate:
        // The French locale is fixed, so day and month names are French whatever the system's
        // language.
        return QLocale(QLocale::French, QLocale::France).toString(dateOf(value), QStringLiteral("dddd dd MMMM yyyy"));
    case Format::ShortDate:
        return dateOf(value).toString(QStringLiteral("dd/MM/yyyy"));
    }
    // Reached only for a value outside the enum.
    return {};
}

QString Report::Item::text(const Row &row, const PageContext &context) const
{
    QString result;
    for (const Piece &piece : pieces) {
        switch (piece.source) {
        case Piece::Source::Caption:
            result += piece.text;
            break;
        case Piece::Source::Column:
            // A column the row lacks reads as an invalid QVariant and so prints empty.
            result += formatValue(row.value(piece.text), piece.format);
            break;
        case Piece::Source::PageNumber:
            result += QString::number(context.page);
            break;
        case Piece::Source::PageCount:
            result += QString::number(context.pageCount);
            break;
        case Piece::Source::PrintDate:
            result += formatValue(context.printDate, piece.format);
            break;
        }
    }
    return result;
}

std::pair<qsizetype, qsizetype> Report::headerSlot(qsizetype index) const
{
    if (index < 0)
        return {-1, -1};
    for (qsizetype l = 0; l < reportHeader.lines.size(); ++l) {
        const qsizetype count = reportHeader.lines[l].items.size();
        if (index < count)
            return {l, index};
        index -= count;
    }
    return {-1, -1};
}

QString Report::headerCaption(int index) const
{
    const auto [l, i] = headerSlot(index);
    // Read with an empty row and default page context, so a column piece prints empty and a page
    // number as 1.
    return l < 0 ? QString() : reportHeader.lines[l].items[i].text(Row(), PageContext());
}

bool Report::setHeaderCaption(int index, const QString &text)
{
    const auto [l, i] = headerSlot(index);
    if (l < 0)
        return false;
    // All the item's pieces give way to one caption, so a header text that showed a column or the
    // print date becomes fixed text.
    reportHeader.lines[l].items[i].pieces = {caption(text)};
    return true;
}

Report::Piece Report::caption(const QString &text)
{
    return {Piece::Source::Caption, text, Format::Plain};
}

Report::Piece Report::column(const QString &name, Format format)
{
    return {Piece::Source::Column, name, format};
}

Report::Piece Report::pageNumber()
{
    return {Piece::Source::PageNumber, {}, Format::Plain};
}

Report::Piece Report::pageCount()
{
    return {Piece::Source::PageCount, {}, Format::Plain};
}

Report::Piece Report::printDate(Format format)
{
    return {Piece::Source::PrintDate, {}, format};
}

Report::Item Report::item(const QList<Piece> &pieces, double left, double width, Qt::Alignment alignment)
{
    Item result;
    result.pieces = pieces;
    result.left = left;
    result.width = width;
    result.alignment = alignment;
    return result;
}

Report::Line Report::line(const QList<Item> &items)
{
    return {false, items};
}

Report::Line Report::rule()
{
    return {true, {}};
}
