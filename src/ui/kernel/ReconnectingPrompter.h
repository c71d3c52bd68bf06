#pragma once

#include "ui/kernel/Prompter.h"

class BreedingDatabase;

// The session's prompter: passes everything to the program's own, and turns the message of a
// lost server connection, whichever screen shows it, into an offer to connect again. The screen
// keeps what the breeder typed; once connected again, the breeder saves it anew.
class ReconnectingPrompter final : public Prompter
{
public:
    ReconnectingPrompter(Prompter &shown, BreedingDatabase &database) : m_shown(shown), m_database(database) {}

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

private:
    Prompter &m_shown;
    BreedingDatabase &m_database;
};
