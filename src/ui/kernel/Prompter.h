#pragma once

#include <QColor>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class PagedDocument;
class QPrinter;
class QWidget;

// The only way screens show a message or ask the user something. Production shows Qt's
// dialogs; tests answer from a script.
class Prompter
{
public:
    static inline const QString AppTitle = QStringLiteral("Nidarel");

    virtual ~Prompter() = default;

    // A message with an OK button.
    virtual void information(const QString &text, const QString &title = AppTitle) = 0;
    // Yes/No question: true for Yes.
    virtual bool question(const QString &text, const QString &title = AppTitle) = 0;
    // A failure that may pass on a second try, offered with "Réessayer" and "Annuler": true for "Réessayer".
    virtual bool retry(const QString &text, const QString &title = AppTitle) = 0;
    // File to open; empty when cancelled.
    virtual QString openFileName(const QString &title, const QString &filter, const QString &folder = {}) = 0;
    // File to save; empty when cancelled.
    virtual QString saveFileName(const QString &title, const QString &filter, const QString &folder = {}) = 0;
    // Colour; nullopt when cancelled.
    virtual std::optional<QColor> colour(const QColor &initial, const QString &title = {}) = 0;
    // Print preview of a document; paint is called for each rendering. pdfPath: the file
    // proposed when the document is kept as a PDF (the title in the working folder when empty).
    // saveCsv, when given, is offered as "Exporter (CSV)" beside printing.
    virtual void printPreview(const QString &title, const std::function<void(QPrinter *)> &paint,
                              const QString &pdfPath = {}, const std::function<void()> &saveCsv = {}) = 0;
    // Print preview of a document drawn a page at a time: the preview opens on the document's
    // orientation and draws each page as it comes into view; printing and the PDF take every
    // page, on the page the user has chosen.
    virtual void printPreview(const QString &title, const std::shared_ptr<PagedDocument> &document,
                              const QString &pdfPath = {}, const std::function<void()> &saveCsv = {}) = 0;
};
