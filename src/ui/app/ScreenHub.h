#pragma once

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>
#include <optional>

// The main window as the screens see it: it keeps one instance of each child screen,
// brings the menu panel back, and redraws the breeding book when asked.
class ScreenHub
{
public:
    virtual ~ScreenHub() = default;

    virtual QMdiArea *mdiArea() const = 0;
    // Restarts the menu panel's slide timer (a screen opened from the panel closes).
    virtual void restartPanelTimer() = 0;
    // Redraws every box of the breeding book when it is open.
    virtual void refreshBreedingBook() = 0;

    // The open instance of a child screen, or nullptr.
    template <class Screen> Screen *find() const
    {
        for (QMdiSubWindow *sub : mdiArea()->subWindowList())
            if (auto *screen = qobject_cast<Screen *>(sub->widget()))
                return screen;
        return nullptr;
    }

    // Shows the single instance of a child screen, creating it with make() when none is open.
    template <class Screen, class Make> Screen *open(Make &&make)
    {
        if (Screen *screen = find<Screen>()) {
            mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(screen->parentWidget()));
            return screen;
        }
        Screen *screen = make();
        addChild(screen);
        return screen;
    }

    // Puts a screen into the main window as a child window that goes away when it closes.
    virtual QMdiSubWindow *addChild(QWidget *screen) = 0;

    // Shows the child screen of that name (its class name, for example "frmNouvelleFiche"),
    // creating it when none is open; nullptr when the program has no such screen.
    virtual QWidget *openScreen(const QString &name) = 0;
    // Opens the list editor modally on session.listContext; showExtra shows or hides the
    // number field (nullopt leaves it as designed).
    virtual void OuvreListe(const QString &title, std::optional<bool> showExtra) = 0;
};
