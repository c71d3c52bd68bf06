/*
 * Stands in for the program's prompter in tests: every message, question and retry offer is
 * appended to shown, and yes/no answers come off the answers queue. File and colour dialogs answer
 * from their own queues, and the file dialogs' titles, filters and folders go into parallel lists,
 * one entry per dialog, in call order. A preview only stores its PDF path, CSV action and
 * document. It then hands the test a paint function through onPreview when one is set.
 */
#include "support/ScriptedPrompter.h"

#include "core/printing/PagedDocument.h"

#include <QPrinter>
#include <QtTest>

void ScriptedPrompter::information(const QString &text, const QString &title)
{
    // Recorded with both flags false, so it counts as a plain message rather than a question.
    shown.append({text, title, false});
}

bool ScriptedPrompter::question(const QString &text, const QString &title)
{
    shown.append({text, title, true});
    return answer(text);
}

bool ScriptedPrompter::retry(const QString &text, const QString &title)
{
    // Marked as both a question and a retry, and answered from the same answers queue as
    // question().
    shown.append({text, title, true, true});
    return answer(text);
}

bool ScriptedPrompter::answer(const QString &text)
{
    // An empty queue means the code asked more than the test scripted. The count lets a test
    // assert that none happened, and No is returned so the code goes on along its refusing path.
    if (answers.isEmpty()) {
        ++unexpectedQuestions;
        qWarning("ScriptedPrompter: unexpected question: %s", qPrintable(text));
        return false;
    }
    return answers.dequeue();
}

QString ScriptedPrompter::openFileName(const QString &title, const QString &filter, const QString &folder)
{
    fileDialogTitles << title;
    fileDialogFilters << filter;
    fileDialogFolders << folder;
    // Each open or save dialog takes the next queued name, or gets an empty string once none is
    // left.
    return files.isEmpty() ? QString() : files.dequeue();
}

QString ScriptedPrompter::saveFileName(const QString &title, const QString &filter, const QString &folder)
{
    fileDialogTitles << title;
    fileDialogFilters << filter;
    fileDialogFolders << folder;
    return files.isEmpty() ? QString() : files.dequeue();
}

std::optional<QColor> ScriptedPrompter::colour(const QColor &, const QString &)
{
    // A queued nullopt stands for a cancelled pick, the same as an empty queue.
    return colours.isEmpty() ? std::nullopt : colours.dequeue();
}

void ScriptedPrompter::printPreview(const QString &title, const std::function<void(QPrinter *)> &paint,
                                    const QString &pdfPath, const std::function<void()> &saveCsv)
{
    previewPdfPath = pdfPath;
    previewCsv = saveCsv;
    // Cleared so a document from an earlier preview is not mistaken for this one's.
    previewDocument.reset();
    if (onPreview)
        onPreview(title, paint);
}

void ScriptedPrompter::printPreview(const QString &title, const std::shared_ptr<PagedDocument> &document,
                                    const QString &pdfPath, const std::function<void()> &saveCsv)
{
    previewPdfPath = pdfPath;
    previewCsv = saveCsv;
    previewDocument = document;
    if (!onPreview)
        return;
    // Held by pointer because the paint function is copied and may be called several times. Every
    // copy must see that the first call already happened, so the orientation is set once.
    auto opened = std::make_shared<bool>(false);
    onPreview(title, [document, opened](QPrinter *printer) {
        if (!printer)
            return;
        if (!*opened) {
            printer->setPageOrientation(document->orientation());
            *opened = true;
        }
        document->print(*printer);
    });
}

QStringList ScriptedPrompter::texts() const
{
    QStringList result;
    for (const Shown &s : shown)
        result << s.text;
    return result;
}
