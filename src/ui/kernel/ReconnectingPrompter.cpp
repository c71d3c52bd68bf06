/*
 * Forwards every call to the shown prompter, except information carrying the database's lost
 * notice while the database is lost. That case loops: a retry offer, then a reconnect attempt;
 * success ends with a notice naming the server, failure shows the error's description in the next
 * offer. Annuler ends the loop with no further message.
 */
#include "ui/kernel/ReconnectingPrompter.h"

#include "core/breeding/BreedingDatabase.h"
#include "core/common/NidarelError.h"

void ReconnectingPrompter::information(const QString &text, const QString &title)
{
    // Both must hold: other messages, or the notice once the database is no longer lost, pass
    // through unchanged.
    if (!m_database.isLost() || !text.contains(m_database.lostNotice())) {
        m_shown.information(text, title);
        return;
    }
    QString message = text;
    // Runs until the user picks Annuler or the reconnect succeeds.
    while (m_shown.retry(message, title)) {
        try {
            m_database.reconnect();
            m_shown.information(QStringLiteral("La connexion au serveur %1 est rétablie : enregistrez de nouveau ce "
                                               "qui ne l'a pas été.")
                                    .arg(m_database.server()->described()),
                                title);
            return;
        } catch (const NidarelError &error) {
            // The next offer shows why this attempt failed; only NidarelError is caught here.
            message = error.description();
        }
    }
}

bool ReconnectingPrompter::question(const QString &text, const QString &title)
{
    return m_shown.question(text, title);
}

bool ReconnectingPrompter::retry(const QString &text, const QString &title)
{
    return m_shown.retry(text, title);
}

QString ReconnectingPrompter::openFileName(const QString &title, const QString &filter, const QString &folder)
{
    return m_shown.openFileName(title, filter, folder);
}

QString ReconnectingPrompter::saveFileName(const QString &title, const QString &filter, const QString &folder)
{
    return m_shown.saveFileName(title, filter, folder);
}

std::optional<QColor> ReconnectingPrompter::colour(const QColor &initial, const QString &title)
{
    return m_shown.colour(initial, title);
}

void ReconnectingPrompter::printPreview(const QString &title, const std::function<void(QPrinter *)> &paint,
                                        const QString &pdfPath, const std::function<void()> &saveCsv)
{
    m_shown.printPreview(title, paint, pdfPath, saveCsv);
}

void ReconnectingPrompter::printPreview(const QString &title, const std::shared_ptr<PagedDocument> &document,
                                        const QString &pdfPath, const std::function<void()> &saveCsv)
{
    m_shown.printPreview(title, document, pdfPath, saveCsv);
}
