#pragma once

#include <QDate>
#include <QList>
#include <QPageLayout>
#include <QString>
#include <QVariantMap>
#include <utility>

// A printed list as data: five sections of lines, each line holding texts placed across the
// page or a horizontal rule. Texts are fixed captions, columns of the current row, or the page
// number, page count and print date. The report holds its rows; it never reads a database.
class Report
{
public:
    // One detail row: column name to value.
    using Row = QVariantMap;

    // How a column's value is written.
    enum class Format {
        Plain,     // the value as text
        AliveWord, // a Boolean as "Vivant" / "Non vivant"
        LongDate,  // "mardi 19 mars 2024"
        ShortDate, // "19/03/2024"
    };

    // One part of a text; a text is the concatenation of its pieces.
    struct Piece
    {
        enum class Source { Caption, Column, PageNumber, PageCount, PrintDate };
        Source source = Source::Caption;
        QString text; // the caption, or the column name
        Format format = Format::Plain;
    };

    // Page-level values a text may show.
    struct PageContext
    {
        int page = 1;
        int pageCount = 1;
        QDate printDate;
    };

    // A text placed on a line. left and width are fractions of the printable width, so one
    // definition suits portrait and landscape pages.
    struct Item
    {
        QList<Piece> pieces;
        double left = 0;
        double width = 1;
        Qt::Alignment alignment = Qt::AlignLeft;
        double pointSize = 10;
        bool bold = false;

        QString text(const Row &row, const PageContext &context) const;
    };

    struct Line
    {
        bool rule = false; // a horizontal rule across the page instead of texts
        QList<Item> items;
    };

    struct Section
    {
        QList<Line> lines;
        bool isEmpty() const { return lines.isEmpty(); }
    };

    Section reportHeader; // once, at the top of the first page
    Section pageHeader;   // top of every page
    Section detail;       // once per row
    Section pageFooter;   // bottom of every page
    Section reportFooter; // after the last row
    // The page the layout is drawn for; the preview starts on it.
    QPageLayout::Orientation orientation = QPageLayout::Portrait;

    const QList<Row> &rows() const { return m_rows; }
    // Detail rows, printed in this order.
    void bind(const QList<Row> &rows) { m_rows = rows; }

    // The texts of the report header, in definition order (title, breed, year where the
    // layout has them). Setting one that does not exist changes nothing and returns false.
    QString headerCaption(int index) const;
    bool setHeaderCaption(int index, const QString &text);

    // Builders used by the layouts.
    static Piece caption(const QString &text);
    static Piece column(const QString &name, Format format = Format::Plain);
    static Piece pageNumber();
    static Piece pageCount();
    static Piece printDate(Format format = Format::ShortDate);
    static Item item(const QList<Piece> &pieces, double left, double width, Qt::Alignment alignment = Qt::AlignLeft);
    static Line line(const QList<Item> &items);
    static Line rule();

    // A value written as its format says; an empty or null value gives an empty text.
    static QString formatValue(const QVariant &value, Format format);

private:
    // Line and item of the index-th report header text; {-1, -1} when there is none.
    std::pair<qsizetype, qsizetype> headerSlot(qsizetype index) const;

    QList<Row> m_rows;
};
