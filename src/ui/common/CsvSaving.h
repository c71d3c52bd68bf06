#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class Prompter;
class QAbstractItemView;
class QWidget;

// "Exporter (CSV)": asks where to save through the prompter and writes the file the core
// made (printing/CsvExport).
namespace CsvSaving {

// Asks for the file (suggested: name + ".csv") and writes content; a failure is told.
// False when cancelled or failed.
bool save(Prompter &prompter, const QString &name, const QByteArray &content);
// Puts "Exporter (CSV)" in the view's context menu: the view's model, the columns shown,
// under their captions (a plain list under the view's accessible name).
void install(Prompter &prompter, QAbstractItemView *view, const QString &name);
// The same entry on any widget, saving what content gives at the time.
void install(Prompter &prompter, QWidget *widget, const QString &name, const std::function<QByteArray()> &content);

} // namespace CsvSaving
