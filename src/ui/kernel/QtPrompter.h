/*
 * Declares the Qt-backed Prompter: each override shows a modal Qt dialog and returns the user's
 * answer; the two printPreview overloads differ in whether pages come from a paint callback or
 * from a PagedDocument drawn a page at a time.
 */
#pragma once

#include "ui/kernel/Prompter.h"

#include <functional>

// Prompter backed by Qt's own message boxes and dialogs, in French.
class QtPrompter : public Prompter
{
public:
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
};
