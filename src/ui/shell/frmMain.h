#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

struct ServerAddress;

class AmbientSound;
class QAction;
class Clock;
class frmMenu;
class ShellNavigator;
class Prompter;
class QLabel;
class QMdiArea;
class QToolBar;
class Session;
class SettingsStore;

// The program's frame: child screens, toolbar, utilities menus, status bar.
class frmMain : public QMainWindow
{
    Q_OBJECT
public:
    frmMain(Prompter &prompter, Clock &clock, SettingsStore &settings, QWidget *parent = nullptr);
    ~frmMain() override;

    Session &session() { return *m_session; }
    int numeroEntrer = 0;

    QMdiArea *mdiArea() const { return m_mdi; }
    ShellNavigator &navigator() { return *m_navigator; }

    // "Elevage de <type> pour la race  <breed>"
    void updateCaption();
    // Shows the breeding selection modally; true when a breeding was entered.
    bool showSelection();
    // At the first activation, enter this breeding instead of showing the selection (which
    // still comes when the breeding cannot be entered).
    void enterAtStart(const QString &type, const QString &breed);
    // Toolbar button by key ("Ajout", "Modif", ...).
    void toolbarClicked(const QString &key);
    // The sliding menu panel, made on its first use.
    frmMenu *menuPanel();

    void changeBreeding();
    void resetPreferences();
    void compactBreeding();
    // "Restaurer une sauvegarde" of the open breeding.
    void restoreBackup();
    // "Importer un élevage Access (.mdb)…": converts an Access file into a breeding, then
    // offers to open it.
    void importAccess();
    // "Copier cet élevage sur le serveur…" / "…depuis le serveur…": the open breeding copied
    // whole to a server or to a file of this computer, then offered to be opened.
    void copyToServer();
    void copyFromServer();
    void showAbout();
    void showGeneralHelp();

    // Window placement in twips, from and to the settings.
    void restorePlacement();
    void savePlacement();

    // True once "X" of the selection asked the program to end.
    bool endRequested() const { return m_endRequested; }

signals:
    // "X" of the selection: the program ends at once, without the quit question.
    void programEnding();

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildToolbar();
    void buildMenus();
    void buildStatusBar();
    void endProgram();
    // The utilities that work on the breeding's file go while it is on a server.
    void updateEntries();
    // Closes the open breeding and enters type/breed on that server (or among the files); the
    // selection comes when it cannot be entered. True when entered.
    bool enterBreeding(const QString &type, const QString &breed, const std::optional<ServerAddress> &server,
                       const QString &password);
    // Closes every child screen; false when one refused to close.
    bool closeChildScreens();

    std::unique_ptr<AmbientSound> m_sound;
    QLabel *m_server = nullptr; // where the open breeding is, when on a server
    std::unique_ptr<Session> m_session;
    QMdiArea *m_mdi = nullptr;
    std::unique_ptr<ShellNavigator> m_navigator;
    QToolBar *m_toolbar = nullptr;
    frmMenu *m_panel = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_time = nullptr;
    bool m_endRequested = false;
    QString m_startType;
    QString m_startBreed;
    bool m_startScheduled = false; // the breeding's entry or its selection, once the window is drawn
    bool m_started = false;
    void startOnce();
    QList<QPointer<QAction>> m_childMenuActions; // menus of the active child screen
};
