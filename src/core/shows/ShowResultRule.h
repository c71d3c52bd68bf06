#pragma once

#include "core/common/Checked.h"
#include "core/shows/ShowResult.h"

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

// Whether a show result may be saved: checked by the entry screen, the change screen and the
// store alike. The two screens word some refusals differently; each keeps its own words.
namespace ShowResultRule {

enum class Screen {
    Entry, // frmResultatExpo: a new result
    Change // frmOptResultatExpo: a result changed
};

// The points typed for a result: an empty box gives no points, else 0 to 100000 with "." or ","
// as decimal separator.
Checked<std::optional<double>> points(const QString &typed);

// What a result names (prize, exhibition, meeting type) and its points, in the order the
// screens ask for them.
Verdict choices(const QString &prix, const QString &exposition, const QString &championat,
                const std::optional<double> &points, Screen screen);

// The change screen's save: the three names, then the points as typed; gives the points to
// store.
Checked<std::optional<double>> checkChange(const QString &prix, const QString &exposition,
                                           const QString &championat, const QString &points);

// A new result as it is written: its names, a real date, a record that exists, its points.
Verdict check(const ShowResult &result, bool recordExists);

// The entry screen's boxes as typed.
struct Typed
{
    QString day, month, year; // the date boxes
    QDate date;               // the date they make; invalid when they make none
    QString prix, exposition, championat, points, commentaires;
};

// The entry screen's save: the boxes checked in its order. findRecord is the ring look-up,
// run once the date and the three names are there (it tells the user what it finds); it gives
// the record's key, or 0 when the ring finds no single record.
Checked<ShowResult> check(const Typed &typed, const std::function<qint64()> &findRecord);

} // namespace ShowResultRule
