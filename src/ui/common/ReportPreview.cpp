#include "ui/common/ReportPreview.h"

#include "core/printing/CsvExport.h"
#include "core/printing/ReportDocument.h"
#include "ui/common/CsvSaving.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <memory>

namespace ReportPreview {

void show(Session &session, const Report &report, const QString &title)
{
    // The preview draws the pages it shows as they come into view: a long list opens on its
    // first page at once.
    session.prompter.printPreview(title, std::make_shared<ReportDocument>(report, session.clock.today()), {},
                                  [&prompter = session.prompter, report, title] {
                                      CsvSaving::save(prompter, title, CsvExport::fromReport(report));
                                  });
}

} // namespace ReportPreview
