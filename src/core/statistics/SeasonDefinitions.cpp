/*
 * Building blocks for season statistics on laying records (Pontes). There are SQL fragments that
 * sum egg columns, with hatching confirmed or not, under the five names of kEggColumns, and a
 * reader that turns those five columns back into EggCounts. Ratios, year bounds and a percentage
 * text complete the set. The SQL helpers and readEggCounts depend on one shared column order.
 */
#include "core/statistics/SeasonDefinitions.h"

#include "core/common/Sql.h"

#include <QDate>
#include <QStringList>

namespace SeasonDefinitions {

namespace {
std::optional<double> ratio(int part, int whole)
{
    // A zero or negative whole gives no rate instead of a division by zero.
    if (whole <= 0)
        return std::nullopt;
    return double(part) / double(whole);
}

// A sum of a Pontes column over the layings whose validation meets `validation` ("<> 0",
// "= 0"), or over every laying when it is empty.
QString sum(const QString &column, const QString &validation = QString())
{
    // sum("oeufClair", "<> 0") gives COALESCE(SUM(CASE WHEN Pontes.ConfirmationEclosion <> 0 THEN
    // Pontes.oeufClair ELSE 0 END), 0).
    const QString value = validation.isEmpty()
                              ? QStringLiteral("Pontes.%1").arg(column)
                              : QStringLiteral("CASE WHEN Pontes.ConfirmationEclosion %1 THEN Pontes.%2 ELSE 0 END")
                                    .arg(validation, column);
    // COALESCE turns the null SUM over no rows into 0.
    return QStringLiteral("COALESCE(SUM(%1), 0)").arg(value);
}

int count(const Sql::Row &row, int column)
{
    // A sum may come back as a floating value, so it is rounded to the nearest whole count.
    return qRound(row.value(column).toDouble());
}
} // namespace

std::optional<double> EggCounts::fertility() const
{
    return ratio(fertile(), validated());
}

std::optional<double> EggCounts::hatching() const
{
    return ratio(hatched(), fertile());
}

EggCounts &EggCounts::operator+=(const EggCounts &other)
{
    laid += other.laid;
    pending += other.pending;
    clear += other.clear;
    dead += other.dead;
    alive += other.alive;
    return *this;
}

// The names of the five sums, in EggCounts' order.
const QStringList kEggColumns{QStringLiteral("oeufsPondus"), QStringLiteral("oeufsEnAttente"),
                              QStringLiteral("oeufsClairs"), QStringLiteral("morts"), QStringLiteral("vivants")};

QString layingSums()
{
    const QString validated = QStringLiteral("<> 0");
    // laid counts every egg and pending counts the eggs of unconfirmed layings; clear, dead and
    // alive count only confirmed layings.
    const QStringList sums{sum(QStringLiteral("nombreOeuf")), sum(QStringLiteral("nombreOeuf"), QStringLiteral("= 0")),
                           sum(QStringLiteral("oeufClair"), validated), sum(QStringLiteral("mort"), validated),
                           sum(QStringLiteral("vivant"), validated)};
    QStringList named;
    // Each sum is named after the kEggColumns entry at its position, so eggColumns and
    // readEggCounts find them in this order.
    for (qsizetype i = 0; i < sums.size(); ++i)
        named << sums[i] + QStringLiteral(" AS ") + kEggColumns[i];
    return named.join(QStringLiteral(", "));
}

QString eggColumns(const QString &table)
{
    QStringList columns;
    for (const QString &column : kEggColumns)
        columns << table + QLatin1Char('.') + column;
    return columns.join(QStringLiteral(", "));
}

EggCounts readEggCounts(const Sql::Row &row, int first)
{
    EggCounts c;
    c.laid = count(row, first);
    c.pending = count(row, first + 1);
    c.clear = count(row, first + 2);
    c.dead = count(row, first + 3);
    c.alive = count(row, first + 4);
    return c;
}

// Keeps the first seven characters, which for an ISO date text are its year and month.
QString monthOf(const QString &dateColumn)
{
    return QStringLiteral("SUBSTR(%1, 1, 7)").arg(dateColumn);
}

QString firstDay(int year)
{
    return QDate(year, 1, 1).toString(Qt::ISODate);
}

QString lastDay(int year)
{
    return QDate(year, 12, 31).toString(Qt::ISODate);
}

QString rateText(const std::optional<double> &rate)
{
    if (!rate)
        return QString();
    // For 0.875 this gives "87,5 %", with a decimal comma and one decimal place; no rate gives an
    // empty text.
    return QString::number(*rate * 100.0, 'f', 1).replace(QLatin1Char('.'), QLatin1Char(',')) + QStringLiteral(" %");
}

} // namespace SeasonDefinitions
