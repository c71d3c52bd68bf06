#pragma once

#include "shell/ShellNavigator.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

class Session;

// The shell's own navigator over a bare MDI area, for screen tests: it opens the real
// screens, and records the hand-offs the screens ask for.
class TestHub : public ShellNavigator
{
public:
    explicit TestHub(Session &session);
    ~TestHub() override;

    // Recorded hand-offs, as "openAncestry FR-1".
    QStringList calls;
    QList<NewRecordRequest> newRecords;
    int panelRestarts = 0;
    // Change events the session announced, by signal name ("layingsChanged", ...).
    QStringList announced;
    QStringList listEditorTitles;
    // Runs in place of the list editor (for example to add a row as a user would); without
    // it the real editor opens when openRealListEditor is set, nothing otherwise.
    std::function<void(const QString &)> onListEditor;
    bool openRealListEditor = false;
    // When set, the real show results screen and saved-search list open (else only recorded).
    bool openRealShowResults = false;
    bool openRealSavedSearches = false;
    // When set, new-record hand-offs are recorded but open nothing.
    bool recordOnly = false;

    void showRecord(const QString &ring) override;
    void newRecord(const NewRecordRequest &request) override;
    void openAncestry(const QString &ring) override;
    void openDescendants(const QString &ring) override;
    void openHealthRecord(const QString &ring) override;
    void openShowResults(const QString &ring) override;
    std::optional<QList<Record>> loadSavedSearch(int caller) override;
    void openListEditor(const QString &title, std::optional<bool> showExtra) override;
    void restartPanelTimer() override { ++panelRestarts; }

private:
    std::unique_ptr<QMdiArea> m_area;
};
