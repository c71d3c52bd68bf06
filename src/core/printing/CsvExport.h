#pragma once

#include "core/printing/Report.h"
#include "core/shows/ShowResult.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QAbstractItemModel;

// Lists and grids saved as CSV the way a French spreadsheet opens them without questions:
// UTF-8 with a byte order mark, ";" between fields, "," before decimals, dates as dd/MM/yyyy,
// one header row of the captions shown, CRLF line ends, and a field in double quotes (its
// quotes doubled) when it holds ";", a quote or a line break. A text a spreadsheet would run as
// a formula ("=…", "+…", "@…") is written after an apostrophe.
namespace CsvExport {

// One value as a field: a date as dd/MM/yyyy, a decimal number with ",", anything else as text.
QString field(const QVariant &value);
// The whole file: header row then the rows.
QByteArray table(const QStringList &header, const QList<QVariantList> &rows);
// The columns of a model, in that order (every column when empty), under their horizontal
// header captions (or the captions given: a plain list has none), with the values the model
// displays; rows where every one of those columns is empty are left out.
QByteArray fromModel(const QAbstractItemModel &model, const QList<int> &columns = {},
                     const QStringList &captions = {});
// A record's show results, with the captions of the show results screen.
QByteArray fromShowResults(const QList<ShowResult> &results);
// A report's detail rows: one column per value its detail lines print, captioned by the
// column heading printed above it (the value's name where there is none), written as the
// report formats it, except dates, which are written dd/MM/yyyy (a date printed from its day,
// month and year as well).
QByteArray fromReport(const Report &report);
// Writes the file; raises NidarelError with a French description when it cannot.
void save(const QString &path, const QByteArray &content);

} // namespace CsvExport
