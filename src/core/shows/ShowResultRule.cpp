/*
 * Decides whether a show result may be saved and gives the French reason when it may not. The
 * private checks (names, dateAndRecord, inRange) are chained in a fixed order by the public entry
 * points. The first refusal is returned as it stands, so the user sees one reason at a time.
 * points turns the typed box into an optional number. ShowResultStore runs check and choices
 * again, so the same rules hold whichever screen saved the result.
 */
#include "core/shows/ShowResultRule.h"

#include "core/preferences/NameListStore.h"

#include <QRegularExpression>

namespace ShowResultRule {

namespace {

QString pointsReason()
{
    return QStringLiteral("Les points réalisés doivent être un nombre compris entre 0 et %1, par exemple 3 ou 2.5 !")
        .arg(NameListStore::MaxPoints);
}

// The date and the record, asked after the names on the entry screen.
Verdict dateAndRecord(const QDate &date, bool recordExists)
{
    if (!date.isValid())
        return Verdict::refused(
            QStringLiteral(" La date d'exposition n'est pas valide, pour eviter ceci cliquez sur 'calendrier' !"));
    if (!recordExists)
        return Verdict::refused(QStringLiteral("Le traitement n'a pas été enregistré !"));
    return Accepted{};
}

Verdict names(const QString &prix, const QString &exposition, const QString &championat, Screen screen)
{
    // Only the exhibition and meeting-type messages depend on the screen; the prize message is the
    // same on both.
    const bool entry = screen == Screen::Entry;
    if (prix.isEmpty())
        return Verdict::refused(QStringLiteral("vous avez oublié de séléctionner le prix obtenu !"));
    if (exposition.isEmpty())
        return Verdict::refused(entry ? QStringLiteral("Vous devez choisir un lieu d'exposition !")
                                      : QStringLiteral("Vous devez choisir un nom d'exposition !"));
    if (championat.isEmpty())
        return Verdict::refused(entry ? QStringLiteral("Vous devez choisir un type de rencontre !")
                                      : QStringLiteral("Vous devez choisir un type de rencontre ( Championat) !"));
    return Accepted{};
}

Verdict inRange(const std::optional<double> &points)
{
    // Written the negative way round: not a number is refused too.
    if (points && !(*points >= 0 && *points <= NameListStore::MaxPoints))
        return Verdict::refused(pointsReason());
    return Accepted{};
}

} // namespace

Checked<std::optional<double>> points(const QString &typed)
{
    static const QRegularExpression decimal(QStringLiteral("^\\+?[0-9]+([.,][0-9]+)?$"));
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return std::optional<double>();
    QString normalised = text;
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = normalised.toDouble(&ok);
    if (decimal.match(text).hasMatch() && ok && value <= NameListStore::MaxPoints)
        return std::optional<double>(value);
    return Checked<std::optional<double>>::refused(pointsReason());
}

Verdict choices(const QString &prix, const QString &exposition, const QString &championat,
                const std::optional<double> &points, Screen screen)
{
    const Verdict named = names(prix, exposition, championat, screen);
    // The points are checked only when all three names are given.
    return named ? inRange(points) : named;
}

Checked<std::optional<double>> checkChange(const QString &prix, const QString &exposition,
                                           const QString &championat, const QString &typedPoints)
{
    const Verdict named = names(prix, exposition, championat, Screen::Change);
    if (!named)
        return Checked<std::optional<double>>::refusedAs(named);
    return points(typedPoints);
}

Verdict check(const ShowResult &result, bool recordExists)
{
    Verdict verdict = names(result.prix, result.exposition, result.championat, Screen::Entry);
    if (verdict)
        verdict = dateAndRecord(result.date, recordExists && result.refFiche > 0);
    return verdict ? inRange(result.points) : verdict;
}

Checked<ShowResult> check(const Typed &typed, const std::function<qint64()> &findRecord)
{
    using Refusal = Checked<ShowResult>;
    if (typed.day.isEmpty() || typed.month.isEmpty() || typed.year.isEmpty())
        return Refusal::refused(QStringLiteral(" Vous devez séléctionner une date d'exposition complète "));
    const Verdict named = names(typed.prix, typed.exposition, typed.championat, Screen::Entry);
    if (!named)
        return Refusal::refusedAs(named);
    // findRecord runs only after the date boxes and names pass, so its messages are not shown for
    // an incomplete form. The date's validity is checked only after it runs.
    const qint64 record = findRecord();
    const Verdict found = dateAndRecord(typed.date, record > 0);
    if (!found)
        return Refusal::refusedAs(found);
    const Checked<std::optional<double>> read = points(typed.points);
    if (!read)
        return Refusal::refusedAs(read);

    // refResultat stays 0 here; ShowResultStore::add returns the key given on insertion.
    ShowResult result;
    result.refFiche = record;
    result.championat = typed.championat;
    result.exposition = typed.exposition;
    result.prix = typed.prix;
    result.points = read.value();
    result.date = typed.date;
    result.commentaires = typed.commentaires;
    return result;
}

} // namespace ShowResultRule
