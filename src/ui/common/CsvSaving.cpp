/*
 * Adds an "Exporter (CSV)" context-menu action to widgets and saves files through the prompter.
 * The view variant goes through the generic install: its content function builds the CSV from the
 * model when the action fires, then save asks for the file and writes it.
 */
#include "ui/common/CsvSaving.h"

#include "core/common/NidarelError.h"
#include "core/printing/CsvExport.h"
#include "ui/kernel/Prompter.h"

#include <QAbstractItemView>
#include <QAction>
#include <QHeaderView>
#include <QTableView>
#include <algorithm>

namespace CsvSaving {

namespace {
const QString kCaption = QStringLiteral("Exporter (CSV)");
}

bool save(Prompter &prompter, const QString &name, const QByteArray &content)
{
    QString file = prompter.saveFileName(kCaption, QStringLiteral("Fichier CSV (*.csv)"),
                                         name.trimmed() + QStringLiteral(".csv"));
    if (file.isEmpty())
        return false;
    // The suffix is added when the user omitted it, so "couples" becomes "couples.csv". A name
    // like "A.CSV" is kept as it is.
    if (!file.endsWith(QStringLiteral(".csv"), Qt::CaseInsensitive))
        file += QStringLiteral(".csv");
    try {
        CsvExport::save(file, content);
        return true;
    } catch (const NidarelError &error) {
        prompter.information(error.description());
        return false;
    }
}

void install(Prompter &prompter, QWidget *widget, const QString &name, const std::function<QByteArray()> &content)
{
    auto *action = new QAction(kCaption, widget);
    action->setObjectName(widget->objectName() + QStringLiteral("_exporterCsv"));
    widget->addAction(action);
    // ActionsContextMenu makes the widget's actions list its context menu.
    widget->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The prompter is captured by reference, so it must outlive the widget. The name and content
    // are copied into the lambda.
    QObject::connect(action, &QAction::triggered, widget, [&prompter, name, content] {
        save(prompter, name, content());
    });
}

void install(Prompter &prompter, QAbstractItemView *view, const QString &name)
{
    install(prompter, view, name, [view] {
        // A view with no model exports an empty table.
        if (!view->model())
            return CsvExport::table({}, {});
        QList<int> columns;
        const auto *table = qobject_cast<QTableView *>(view);
        // A view that is not a table exports every column. A table leaves out its hidden columns.
        for (int c = 0; c < view->model()->columnCount(); ++c)
            if (!table || !table->isColumnHidden(c))
                columns << c;
        // In the order the user sees them, should the columns have been moved.
        if (table)
            std::sort(columns.begin(), columns.end(), [table](int a, int b) {
                // For example, columns 0, 1 and 2 shown at visual positions 2, 0 and 1 are written
                // in the order 1, 2, 0.
                return table->horizontalHeader()->visualIndex(a) < table->horizontalHeader()->visualIndex(b);
            });
        // A plain list has no header: its one column goes under the list's name.
        return CsvExport::fromModel(*view->model(), columns,
                                    table ? QStringList() : QStringList{view->accessibleName()});
    });
}

} // namespace CsvSaving
