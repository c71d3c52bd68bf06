#pragma once

#include "core/printing/Report.h"

#include <QString>

class Session;

// Shows a report in the print preview (print, "Enregistrer en PDF", "Exporter (CSV)"), dated by the session's
// clock and turned to the page orientation its layout is drawn for.
namespace ReportPreview {
void show(Session &session, const Report &report, const QString &title);
} // namespace ReportPreview
