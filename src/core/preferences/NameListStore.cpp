/*
 * Reads and edits the breeder's name lists in the breeding database, each described by a NameList
 * that gives the table and its key, name and optional extra column. The characteristic lists share
 * one table and are told apart by an indexLabel filter that is added to every select, update and
 * delete. Entries come back as key, name and extra number. Each change emits listsChanged through
 * the optional events object. readExtra() and extraText() turn the extra number from and into the
 * text a breeder types.
 */
#include "core/preferences/NameListStore.h"

#include "core/common/BreedingEvents.h"
#include "core/common/Sql.h"

#include <QRegularExpression>
#include <cmath>

namespace {

// Columns of an entry, with the list's filter appended to statement and values.
QString selectEntries(const NameList &list)
{
    // A list without an extra field selects the constant 0, so entryOf() can read three columns
    // from any list.
    return QStringLiteral("SELECT %1, %2, %3 FROM %4")
        .arg(list.keyField, list.nameField, list.hasExtra() ? list.extraField : QStringLiteral("0"), list.table);
}

void addFilter(const NameList &list, QString &statement, QVariantList &values, bool hasWhere)
{
    if (list.characteristic > 0) {
        // hasWhere picks AND or WHERE; the filter's value is appended after those already bound,
        // in placeholder order.
        statement += hasWhere ? QStringLiteral(" AND indexLabel = ?") : QStringLiteral(" WHERE indexLabel = ?");
        values << list.characteristic;
    }
}

NameListEntry entryOf(const QSqlQuery &query)
{
    // Columns in selectEntries() order: key, name, extra.
    return {query.value(0).toLongLong(), query.value(1).toString(), query.value(2).toDouble()};
}

} // namespace

QStringList NameListStore::names(const NameList &list) const
{
    QStringList names;
    for (const NameListEntry &e : entries(list))
        names << e.name;
    return names;
}

QList<NameListEntry> NameListStore::entries(const NameList &list) const
{
    QString statement = selectEntries(list);
    QVariantList values;
    addFilter(list, statement, values, false);
    statement += QStringLiteral(" ORDER BY %1").arg(list.keyField);
    QSqlQuery query = Sql::run(m_db, statement, values);
    QList<NameListEntry> result;
    while (query.next())
        result << entryOf(query);
    Sql::checkEnd(query);
    return result;
}

std::optional<NameListEntry> NameListStore::entry(const NameList &list, qint64 key) const
{
    QString statement = selectEntries(list) + QStringLiteral(" WHERE %1 = ?").arg(list.keyField);
    QVariantList values{key};
    // The key is bound first, matching its placeholder before the filter's.
    addFilter(list, statement, values, true);
    QSqlQuery query = Sql::run(m_db, statement, values);
    // No row: checkEnd() still runs before nullopt is returned.
    if (!query.next()) {
        Sql::checkEnd(query);
        return std::nullopt;
    }
    return entryOf(query);
}

QVariant NameListStore::extraValue(const NameList &list, double extra) const
{
    // Boxes are stored whole: 12.5 becomes 13, since llround rounds halves away from zero.
    if (list.extraIsWhole())
        return static_cast<qint64>(std::llround(extra));
    return extra;
}

qint64 NameListStore::add(const NameList &list, const QString &name, std::optional<double> extra)
{
    QStringList columns{list.nameField};
    QVariantList values{name};
    // An absent extra, or a list with none, leaves the column out of the statement.
    if (extra && list.hasExtra()) {
        columns << list.extraField;
        values << extraValue(list, *extra);
    }
    if (list.characteristic > 0) {
        columns << QStringLiteral("indexLabel");
        values << list.characteristic;
    }
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    const qint64 key =
        Sql::insert(m_db,
                    QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(list.table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                    values, list.keyField);
    announce();
    return key;
}

void NameListStore::update(const NameList &list, qint64 key, const QString &name, std::optional<double> extra)
{
    QString statement = QStringLiteral("UPDATE %1 SET %2 = ?").arg(list.table, list.nameField);
    QVariantList values{name};
    if (extra && list.hasExtra()) {
        statement += QStringLiteral(", %1 = ?").arg(list.extraField);
        values << extraValue(list, *extra);
    }
    statement += QStringLiteral(" WHERE %1 = ?").arg(list.keyField);
    values << key;
    // For a characteristic list the filter limits the change to that characteristic, so a key from
    // another one matches nothing.
    addFilter(list, statement, values, true);
    Sql::run(m_db, statement, values);
    announce();
}

void NameListStore::remove(const NameList &list, qint64 key)
{
    QString statement = QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(list.table, list.keyField);
    QVariantList values{key};
    addFilter(list, statement, values, true);
    Sql::run(m_db, statement, values);
    announce();
}

NameListStore::ExtraReading NameListStore::readExtra(const NameList &list, const QString &text)
{
    const QString typed = text.trimmed();
    // Nothing typed reads as 1.
    if (typed.isEmpty())
        return {1.0, {}};
    if (list.extraIsWhole()) {
        static const QRegularExpression whole(QStringLiteral("^\\+?[0-9]+$"));
        bool ok = false;
        const qint64 boxes = typed.toLongLong(&ok);
        // The pattern allows only digits with an optional +, so "+12" reads as 12, while "0" and
        // anything above MaxBoxes are refused.
        if (whole.match(typed).hasMatch() && ok && boxes >= 1 && boxes <= MaxBoxes)
            return {static_cast<double>(boxes), {}};
        return {std::nullopt,
                QStringLiteral(
                    "Le nombre de cases doit être un nombre entier compris entre 1 et %1 (« %2 » ne convient pas) !")
                    .arg(MaxBoxes)
                    .arg(typed)};
    }
    static const QRegularExpression decimal(QStringLiteral("^\\+?[0-9]+([.,][0-9]+)?$"));
    QString normalised = typed;
    // A decimal comma is accepted: "2,5" reads as 2.5.
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double points = normalised.toDouble(&ok);
    // The pattern has no minus sign, so negatives are refused by it and only the upper bound needs
    // checking.
    if (decimal.match(typed).hasMatch() && ok && std::isfinite(points) && points <= MaxPoints)
        return {points, {}};
    return {std::nullopt,
            QStringLiteral("L'équivalence en points doit être un nombre positif ou nul, au plus %1, par exemple 3 ou "
                           "2.5 (« %2 » ne convient pas) !")
                .arg(MaxPoints)
                .arg(typed)};
}

QString NameListStore::extraText(double value)
{
    // 15 significant digits print 2.5 as "2.5" and 0.1 as "0.1", without trailing zeros.
    return QString::number(value, 'g', 15);
}

CharacteristicCatalog NameListStore::catalog() const
{
    // Every characteristic of every index, ordered by key, with its point value.
    return CharacteristicCatalog(Sql::rows<CharacteristicCatalog::Entry>(
        Sql::run(m_db, QStringLiteral("SELECT refCaracteristique, indexLabel, nomCaracteristique, valeurDuPoint "
                                      "FROM Caracteristiques ORDER BY refCaracteristique")),
        [](const Sql::Row &row) {
            return CharacteristicCatalog::Entry{row.key(0), row.number(1), row.text(2), row.value(3).toDouble()};
        }));
}

void NameListStore::setPoints(qint64 ref, double points)
{
    Sql::run(m_db, QStringLiteral("UPDATE Caracteristiques SET valeurDuPoint = ? WHERE refCaracteristique = ?"),
             {points, ref});
    announce();
}

void NameListStore::announce() const
{
    // Without an events object the change is made silently.
    if (m_events)
        emit m_events->listsChanged();
}
