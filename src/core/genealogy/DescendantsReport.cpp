/*
 * Lays out the descendants report: a centred title with the ring number, the breed at the right,
 * and column headings repeated on each page. There is one detail line whose items are bound by
 * column name. A mating row sets only the mating column and a product row only the product
 * columns, so the same line prints either a bold mating or a product. The products are read in one
 * query and grouped by mating key, then placed after their mating.
 */
#include "core/genealogy/DescendantsReport.h"

#include "core/genealogy/DescendantStore.h"
#include "core/printing/ReportLayouts.h"

#include <QHash>

namespace {
const QString kMating = QStringLiteral("accouplement");

Report::Item heading(const QString &text, double left, double width)
{
    Report::Item item = Report::item({Report::caption(text)}, left, width);
    item.bold = true;
    return item;
}

Report::Item field(const QString &column, double left, double width)
{
    return Report::item({Report::column(column)}, left, width);
}

QString matingText(const QVariantList &m)
{
    using C = DescendantStore::MatingColumn;
    // The values are picked by MatingColumn, so they depend on matings() keeping its select order.
    return QStringLiteral("%1/%2/%3  %4  case %5  :  %6  x  %7")
        .arg(m[C::Day].toString(), m[C::Month].toString(), m[C::Year].toString(), m[C::Aviary].toString(),
             m[C::Box].toString(), m[C::MaleRing].toString(), m[C::FemaleRing].toString());
}
} // namespace

namespace DescendantsReport {

Report build(const DescendantStore &store, const QString &ring, const QString &breed)
{
    Report report;
    Report::Item title =
        Report::item({Report::caption(QStringLiteral("DESCENDANCE DE ") + ring)}, 0, 1, Qt::AlignHCenter);
    title.pointSize = 16;
    title.bold = true;
    Report::Item breedItem = Report::item({Report::caption(breed)}, 0.5, 0.5, Qt::AlignRight);
    breedItem.pointSize = 12;
    report.reportHeader = {{Report::line({title}), Report::line({breedItem}), Report::line({})}};
    report.pageHeader = {{
        Report::line({heading(QStringLiteral("Accouplement : date, volière, case, mâle x femelle"), 0, 1)}),
        Report::line({heading(QStringLiteral("Produits : N° Bague"), 0.05, 0.22),
                      heading(QStringLiteral("Sexe"), 0.27, 0.11), heading(QStringLiteral("Variété"), 0.38, 0.24),
                      heading(QStringLiteral("Naissance"), 0.62, 0.14), heading(QStringLiteral("Souche"), 0.76, 0.24)}),
        Report::rule(),
    }};
    // One line per row: a mating row fills the mating text, a product row the product columns.
    Report::Item mating = field(kMating, 0, 1);
    mating.bold = true;
    // The detail fields use the same offsets and widths as the product headings, so each value
    // sits under its heading.
    report.detail = {{Report::line(
        {mating, field(QStringLiteral("numeroBague"), 0.05, 0.22), field(QStringLiteral("sexe"), 0.27, 0.11),
         field(QStringLiteral("variete"), 0.38, 0.24), field(QStringLiteral("anneeNaissance"), 0.62, 0.14),
         field(QStringLiteral("souche"), 0.76, 0.24)})}};
    report.pageFooter = ReportLayouts::pageFooter();

    // Grouping keeps the query's product order within each mating. A mating without products gets
    // an empty list from value().
    QHash<qint64, QList<QVariantList>> productsOf;
    for (const auto &[key, product] : store.productsOfMatings(ring))
        productsOf[key] << product;
    QList<Report::Row> rows;
    for (const QVariantList &m : store.matings(ring)) {
        // Only the mating column is set, so the product items of this line stay blank.
        rows << Report::Row{{kMating, matingText(m)}};
        using P = DescendantStore::ProductColumn;
        // The products are linked through ep.refDetailAccouplement, which holds the mating's
        // refLiaisonCouple.
        for (const QVariantList &p : productsOf.value(m[DescendantStore::RefLiaisonCouple].toLongLong()))
            rows << Report::Row{{QStringLiteral("numeroBague"), p[P::Ring]},
                                {QStringLiteral("sexe"), p[P::Sex]},
                                {QStringLiteral("variete"), p[P::Variety]},
                                {QStringLiteral("anneeNaissance"), p[P::BirthYear]},
                                {QStringLiteral("souche"), p[P::Strain]}};
    }
    report.bind(rows);
    return report;
}

} // namespace DescendantsReport
