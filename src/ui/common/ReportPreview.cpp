#include "ui/common/ReportPreview.h"

#include "core/printing/CsvExport.h"
#include "core/printing/ReportRenderer.h"
#include "ui/common/CsvSaving.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QPainter>
#include <QPrinter>
#include <memory>

namespace ReportPreview {

void show(Session &session, const Report &report, const QString &title)
{
    const QDate printDate = session.clock.today();
    // Only the first rendering turns the page, so that the user's own choice in the preview stays.
    auto turned = std::make_shared<bool>(false);
    session.prompter.printPreview(title, [report, printDate, turned](QPrinter *printer) {
        if (!printer)
            return;
        if (!*turned) {
            printer->setPageOrientation(report.orientation);
            *turned = true;
        }
        QPainter painter;
        if (!painter.begin(printer))
            return;
        ReportRenderer(*printer).paint(painter, report, printDate);
    },
        {}, [&prompter = session.prompter, report, title] {
            CsvSaving::save(prompter, title, CsvExport::fromReport(report));
        });
}

} // namespace ReportPreview
