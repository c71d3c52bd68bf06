#pragma once

#include "ui/kernel/Prompter.h"

#include <QList>
#include <QQueue>
#include <QString>
#include <QStringList>

// Records every message and answers questions and dialogs from queues.
// An unexpected question (empty queue) fails loudly rather than guessing.
class ScriptedPrompter : public Prompter
{
public:
    struct Shown
    {
        QString text;
        QString title;
        bool question = false;
        bool retry = false; // offered "Réessayer" (answered from answers, as a question)
    };

    void information(const QString &text, const QString &title = AppTitle) override;
    bool question(const QString &text, const QString &title = AppTitle) override;
    bool retry(const QString &text, const QString &title = AppTitle) override;
    QString openFileName(const QString &title, const QString &filter, const QString &folder = {}) override;
    QString saveFileName(const QString &title, const QString &filter, const QString &folder = {}) override;
    std::optional<QColor> colour(const QColor &initial, const QString &title = {}) override;
    void printPreview(const QString &title, const std::function<void(QPrinter *)> &paint,
                      const QString &pdfPath = {}, const std::function<void()> &saveCsv = {}) override;
    void printPreview(const QString &title, const std::shared_ptr<PagedDocument> &document, const QString &pdfPath = {},
                      const std::function<void()> &saveCsv = {}) override;

    QQueue<bool> answers;  // Yes = true
    QQueue<QString> files; // open / save dialogs
    QQueue<std::optional<QColor>> colours;
    // The PDF file the last preview proposed.
    QString previewPdfPath;
    // The last preview's "Exporter (CSV)" (empty when it offered none).
    std::function<void()> previewCsv;
    // Called with the preview's paint function (tests print to a PDF with it). A document's
    // preview gives a function printing it as the preview does: on the document's orientation
    // the first time (the preview opens on it), then on the page the printer has.
    std::function<void(const QString &, const std::function<void(QPrinter *)> &)> onPreview;
    // The document of the last preview of one (null for a preview of a paint function).
    std::shared_ptr<PagedDocument> previewDocument;

    QList<Shown> shown;
    QStringList fileDialogTitles;
    QStringList fileDialogFilters;
    QStringList fileDialogFolders; // the folder or file each dialog proposed
    int unexpectedQuestions = 0;

    // The texts shown, in order.
    QStringList texts() const;
    QString last() const { return shown.isEmpty() ? QString() : shown.last().text; }
    void clear() { shown.clear(); }

private:
    bool answer(const QString &text);
};
