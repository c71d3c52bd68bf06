/*
 * Builds the definitions of the printed lists from small helpers: bold column headings, fields
 * bound to a column by name with an optional format, a title block with two settable captions, and
 * one shared page footer. Each item's left and width are fractions of the printable width, so the
 * items of a line sit side by side, for example 0 to 0.22 and then 0.22 to 0.35. The detail
 * section repeats for each bound row, while the page header and page footer repeat on each page.
 */
#include "core/printing/ReportLayouts.h"

namespace {

using Format = Report::Format;

// A column title: a fixed caption in bold, placed at left and spanning width, both as fractions of
// the line width.
Report::Item heading(const QString &text, double left, double width)
{
    Report::Item item = Report::item({Report::caption(text)}, left, width);
    item.bold = true;
    return item;
}

// The value of the named column in each row, shown plain unless another format is given.
Report::Item field(const QString &column, double left, double width, Format format = Format::Plain)
{
    return Report::item({Report::column(column, format)}, left, width);
}

// Title centred on the first line, then the breed at the right and the year at the left, in
// that order so that the settable captions come as title, breed, year.
Report::Section titleBreedYear(const QString &title)
{
    // The title spans the whole width, 0 to 1, and is centred on it.
    Report::Item titleItem = Report::item({Report::caption(title)}, 0, 1, Qt::AlignHCenter);
    titleItem.pointSize = 16;
    titleItem.bold = true;
    Report::Item breed = Report::item({Report::caption(QString())}, 0.5, 0.5, Qt::AlignRight);
    breed.pointSize = 12;
    Report::Item year = Report::item({Report::caption(QString())}, 0, 0.5, Qt::AlignLeft);
    year.pointSize = 12;
    // The empty third line leaves a blank of the usual text height under the header.
    return {{Report::line({titleItem}), Report::line({breed, year}), Report::line({})}};
}

} // namespace

namespace ReportLayouts {

Report::Section pageFooter()
{
    // The two captions frame the page number and the page count, which are filled in for each page
    // from the page context, for example "Page : 2 / 5".
    const Report::Item pages = Report::item({Report::caption(QStringLiteral("Page : ")), Report::pageNumber(),
                                             Report::caption(QStringLiteral(" / ")), Report::pageCount()},
                                            0, 0.5, Qt::AlignLeft);
    // The print date fills the right half, aligned to its right edge.
    const Report::Item date = Report::item({Report::printDate()}, 0.5, 0.5, Qt::AlignRight);
    return {{Report::line({pages, date})}};
}

Report PrtResumeIdentites()
{
    Report report;
    // ReportDocument::orientation reads this value back.
    report.orientation = QPageLayout::Landscape;
    report.reportHeader = titleBreedYear(QStringLiteral("LISTE RECAPITULATIVE DE L'ELEVAGE"));
    // The two heading lines match the two detail lines: Souche sits under Variété on the same 0.35
    // to 0.65 span, just as the souche field sits under the variete field.
    report.pageHeader = {{
        Report::line({heading(QStringLiteral("Numero de Bague"), 0, 0.22), heading(QStringLiteral("Sexe"), 0.22, 0.13),
                      heading(QStringLiteral("Variété"), 0.35, 0.3), heading(QStringLiteral("Naissance"), 0.65, 0.15),
                      heading(QStringLiteral("Vivant"), 0.8, 0.2)}),
        Report::line({heading(QStringLiteral("Souche"), 0.35, 0.3)}),
        Report::rule(),
    }};
    // Each animal takes three lines: the main fields, the strain, and a rule that separates it
    // from the next animal.
    report.detail = {{
        Report::line({field(QStringLiteral("numeroBague"), 0, 0.22), field(QStringLiteral("sexe"), 0.22, 0.13),
                      field(QStringLiteral("variete"), 0.35, 0.3), field(QStringLiteral("anneeNaissance"), 0.65, 0.15),
                      field(QStringLiteral("vivant"), 0.8, 0.2, Format::AliveWord)}),
        Report::line({field(QStringLiteral("souche"), 0.35, 0.3)}),
        Report::rule(),
    }};
    // The same footer as on the other lists.
    report.pageFooter = pageFooter();
    return report;
}

Report prtResumeCouple()
{
    // One partner of the mating on one line; suffix is "Male" or "Femelle".
    auto partner = [](const QString &suffix) {
        // Column names are a prefix plus the suffix, for example "bague" and "Male" give
        // "bagueMale". The spans match the second heading line.
        return Report::line({field(QStringLiteral("bague") + suffix, 0, 0.25),
                             field(QStringLiteral("variete") + suffix, 0.25, 0.25),
                             field(QStringLiteral("anneeNaissance") + suffix, 0.5, 0.14),
                             field(QStringLiteral("souche") + suffix, 0.64, 0.23),
                             field(QStringLiteral("vivant") + suffix, 0.87, 0.13, Format::AliveWord)});
    };
    // The day, month and year columns joined by slashes in one item over the right half, under the
    // date heading.
    const Report::Item matingDate =
        Report::item({Report::column(QStringLiteral("jourAccouplement")), Report::caption(QStringLiteral("/")),
                      Report::column(QStringLiteral("moisAccouplement")), Report::caption(QStringLiteral("/")),
                      Report::column(QStringLiteral("Annee"))},
                     0.5, 0.5);

    Report report;
    report.reportHeader = titleBreedYear(QStringLiteral("LISTE RECAPITULATIVE DES ACCOUPLEMENTS"));
    report.pageHeader = {{
        Report::line({heading(QStringLiteral("Volière"), 0, 0.25),
                      heading(QStringLiteral("Numero de Case"), 0.25, 0.25),
                      heading(QStringLiteral("Date de l'accouplement"), 0.5, 0.5)}),
        Report::line({heading(QStringLiteral("N° Bague M/F"), 0, 0.25), heading(QStringLiteral("Variété"), 0.25, 0.25),
                      heading(QStringLiteral("Naissance"), 0.5, 0.14), heading(QStringLiteral("Souche"), 0.64, 0.23),
                      heading(QStringLiteral("Vivant"), 0.87, 0.13)}),
        Report::rule(),
    }};
    // Each mating takes four lines: the aviary and cage with the date, the male, the female, then
    // a rule.
    report.detail = {{
        Report::line({field(QStringLiteral("nomVoliere"), 0, 0.25), field(QStringLiteral("numeroCase"), 0.25, 0.25),
                      matingDate}),
        partner(QStringLiteral("Male")),
        partner(QStringLiteral("Femelle")),
        Report::rule(),
    }};
    report.pageFooter = pageFooter();
    return report;
}

Report PrtEclosions()
{
    // This list has no breed or year captions. Its report header is only the centred title and a
    // blank line.
    Report::Item title =
        Report::item({Report::caption(QStringLiteral("Liste des prochaines éclosions"))}, 0, 1, Qt::AlignHCenter);
    title.pointSize = 16;
    title.bold = true;

    Report report;
    report.reportHeader = {{Report::line({title}), Report::line({})}};
    report.pageHeader = {{
        Report::line({heading(QStringLiteral("Date des Eclosions"), 0, 0.45),
                      heading(QStringLiteral("Volières"), 0.45, 0.3),
                      heading(QStringLiteral("Numéro de Cases"), 0.75, 0.25)}),
        Report::rule(),
    }};
    // One line per hatching with no rule between rows. The date column is printed in the long date
    // format.
    report.detail = {{
        Report::line({field(QStringLiteral("eclosion"), 0, 0.45, Format::LongDate),
                      field(QStringLiteral("nomVoliere"), 0.45, 0.3), field(QStringLiteral("numeroCase"), 0.75, 0.25)}),
    }};
    report.pageFooter = pageFooter();
    return report;
}

} // namespace ReportLayouts
