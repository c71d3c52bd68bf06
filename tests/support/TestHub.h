#pragma once

#include "ScreenHub.h"

#include <QMdiArea>
#include <QStringList>

class Session;

// A main window stand-in for screen tests: a real MDI area, the screen catalogue, and a
// record of what the screens asked of the main window.
class TestHub : public ScreenHub
{
public:
    explicit TestHub(Session &session);
    ~TestHub() override;

    QMdiArea *mdiArea() const override { return m_mdi; }
    void restartPanelTimer() override { ++panelRestarts; }
    void refreshBreedingBook() override { ++breedingBookRefreshes; }
    QMdiSubWindow *addChild(QWidget *screen) override;
    QWidget *openScreen(const QString &name) override;
    void OuvreListe(const QString &title, std::optional<bool> showExtra) override;

    int panelRestarts = 0;
    int breedingBookRefreshes = 0;
    QStringList openedScreens;
    QStringList listEditorTitles;
    // Runs in place of the list editor (for example to add a row as a user would).
    std::function<void(const QString &)> onListEditor;

private:
    Session &m_session;
    QMdiArea *m_mdi;
};
