/*
 * Builds the program's main window: an MDI area for the child screens, a numbered toolbar, the
 * Logiciel, Utilitaires, Musique and Aide menus, and a status bar with a ticking date and time. It
 * owns the sound, session and navigator those screens use. The first show or activation schedules
 * startOnce, which enters the breeding given by enterAtStart or else shows the selection. Every
 * change of breeding first closes the child screens, gives up when one refuses, then closes the
 * base before entering another. Placement is read in twips at construction and written back on an
 * accepted close.
 */
#include "ui/shell/frmMain.h"

#include "ui/common/ScreenParts.h"

#include "core/common/NidarelError.h"
#include "core/common/ProgramFolder.h"
#include "ui/breeding/AccessImport.h"
#include "ui/breeding/BreedingOpener.h"
#include "core/breeding/ServerBreedings.h"
#include "ui/breeding/frmChoixElevage.h"
#include "ui/breeding/frmCopieServeur.h"
#include "ui/breeding/frmServeur.h"
#include "ui/breeding/frmRestauration.h"
#include "ui/care/frmSoins.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/ChildMenus.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/shell/ShellNavigator.h"
#include "ui/shell/frmAideGeneral.h"
#include "ui/shell/frmMenu.h"
#include "ui/shell/frmSplash.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {
// Placement is stored in twips at 15 per pixel. A stored 1000 becomes 1000/15 ≈ 66.7, rounded to
// 67 pixels, and 67 pixels are written back as 1005.
constexpr int kTwipsPerPixel = 15;
constexpr int kStartWithoutPaintMs = 500; // a window not drawn by then is started all the same
// These are the section and group names under which restorePlacement and savePlacement read and
// write the four placement keys.
const QString kNidarel = QStringLiteral("Nidarel");
const QString kSettings = QStringLiteral("Settings");

// Toolbar pictures: the desktop's icon theme when it has the freedesktop icon, else a
// coloured tile with a symbol, drawn at start.
QIcon tile(const QColor &colour, const QString &symbol)
{
    // The 32 by 32 tile matches the toolbar's icon size. The rounded square is inset 2 pixels on
    // each side, its border is colour.darker(160), and the symbol is drawn white, bold and
    // centred.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(QPen(colour.darker(160), 1.5));
    p.drawRoundedRect(QRectF(2, 2, 28, 28), 6, 6);
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(17);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, symbol);
    return QIcon(pixmap);
}

// A menu entry with the theme's icon of that freedesktop name, when the theme has one.
QAction *withIcon(QAction *action, const char *themeName)
{
    // Returns the same action, so the call can wrap addAction and chain setObjectName. When the
    // theme lacks that name, the action gets an empty icon.
    action->setIcon(QIcon::fromTheme(QLatin1String(themeName)));
    return action;
}
} // namespace

frmMain::frmMain(Prompter &prompter, Clock &clock, SettingsStore &settings, QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    // The sound is made first because the session is given a reference to it. Being declared
    // before m_session, it is also destroyed after it.
    m_sound = std::make_unique<AmbientSound>(settings);
    m_session = std::make_unique<Session>(prompter, clock, settings, *m_sound);

    setWindowTitle(QStringLiteral(" "));
    // The client area: the child windows, and the menu panel over them. The panel is the
    // area's sibling, not a child of its viewport, so that screen readers find it.
    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("clientArea"));
    m_mdi = new QMdiArea(client);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QColor(48, 84, 120));
    auto *clientLayout = new QGridLayout(client);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(m_mdi);
    setCentralWidget(client);
    // The navigator opens screens in the MDI area. The session gets a raw pointer to it, which the
    // destructor clears.
    m_navigator = std::make_unique<ShellNavigator>(*m_session, m_mdi);
    // When the navigator asks for the panel timer to restart, the panel is made if needed and
    // starts sliding.
    m_navigator->onRestartPanelTimer = [this] { menuPanel()->startSlide(); };
    m_session->navigator = m_navigator.get();

    buildToolbar();
    buildMenus();
    buildStatusBar();
    // Must run after buildMenus, because it looks the entries up by object name.
    updateEntries();

    // The active child screen's own menus join the menu bar, before "Aide".
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        if (m_panel)
            m_panel->childWindowActivated(sub);
        // The previous screen's menus are removed first. A QPointer that went null, because its
        // action was destroyed, is skipped.
        for (const QPointer<QAction> &a : std::as_const(m_childMenuActions))
            if (a)
                menuBar()->removeAction(a);
        m_childMenuActions.clear();
        // Only a screen that implements ChildMenus adds menus. Any other widget, or no active
        // window, leaves the bar with its own menus.
        const auto *screen = sub ? dynamic_cast<const ChildMenus *>(sub->widget()) : nullptr;
        if (!screen)
            return;
        // Each of the screen's menus is inserted before the Aide menu's action, in order, and
        // remembered for removal at the next activation.
        QAction *help = menuBar()->findChild<QMenu *>(QStringLiteral("mnuAide"))->menuAction();
        for (QMenu *menu : screen->childMenus()) {
            menuBar()->insertAction(help, menu->menuAction());
            m_childMenuActions << menu->menuAction();
        }
    });

    // Load: breeding book not kept, placement restored, menu panel hidden.
    m_session->breedingBookKeptOpen = false;
    // Reads the settings through the session, so it must come after the session is made.
    restorePlacement();
    m_session->panelShown = false;
}

frmMain::~frmMain()
{
    // Child screens go before the session they use.
    m_mdi->closeAllSubWindows();
    // The panel and MDI area are deleted by hand here. As children of the central widget they
    // would otherwise go only in the QObject base destructor, after m_navigator and m_session are
    // already destroyed.
    delete m_panel;
    m_panel = nullptr;
    delete m_mdi;
    m_mdi = nullptr;
    // Cleared because m_navigator, declared after m_session, is destroyed before it.
    m_session->navigator = nullptr;
}

void frmMain::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_toolbar->setIconSize(QSize(32, 32));

    struct Button
    {
        const char16_t *caption;
        const char *key;
        const char *themeName; // freedesktop icon naming
        QColor colour;
        const char16_t *symbol;
    };
    // An entry with a null caption stands for a separator. Every other entry gives caption, key,
    // theme icon name, and the tile colour and symbol used when the theme lacks that icon.
    const Button buttons[] = {
        {u"Creation", "Ajout", "document-new", QColor(60, 140, 70), u"+"},
        {u"Fiches Individuelles", "Modif", "x-office-address-book", QColor(50, 100, 170), u"F"},
        {u"Prophylaxie", "Soins", "appointment-new", QColor(190, 60, 60), u"\u271A"},
        {u"Cahier d'élevage", "Cases", "x-office-document", QColor(150, 100, 40), u"C"},
        {nullptr, nullptr, nullptr, {}, nullptr},
        {u"Statistiques", "Stats", "x-office-spreadsheet", QColor(120, 70, 160), u"%"},
        {nullptr, nullptr, nullptr, {}, nullptr},
        {u"Impressions", "Impressions", "document-print", QColor(80, 80, 80), u"P"},
        {nullptr, nullptr, nullptr, {}, nullptr},
        {u"Préférences", "Preference", "preferences-system", QColor(200, 140, 30), u"\u2699"},
        {nullptr, nullptr, nullptr, {}, nullptr},
        {u"Arbre Généalogique", "Genealogique", "system-users", QColor(40, 130, 130), u"A"},
    };
    // Without a mouse, Ctrl+1 to Ctrl+8 press the buttons from left to right.
    int number = 0;
    // number rises only for buttons, not for separators. Creation gets Ctrl+1, Statistiques Ctrl+5
    // and Arbre Généalogique Ctrl+8.
    for (const Button &b : buttons) {
        if (!b.caption) {
            m_toolbar->addSeparator();
            continue;
        }
        const QString key = QLatin1String(b.key);
        // The theme's icon is used when found; otherwise the tile drawn from the entry's colour
        // and symbol is used.
        const QIcon icon = QIcon::fromTheme(QLatin1String(b.themeName), tile(b.colour, QString::fromUtf16(b.symbol)));
        QAction *action = m_toolbar->addAction(icon, QString::fromUtf16(b.caption));
        action->setObjectName(key);
        // The key serves as object name and data, and the lambda keeps its own copy to pass to
        // toolbarClicked.
        action->setData(key);
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + number++)));
        // The tooltip joins the caption with the platform's text for the shortcut, e.g.
        // "Statistiques (Ctrl+5)".
        action->setToolTip(QStringLiteral("%1 (%2)").arg(action->text(),
                                                        action->shortcut().toString(QKeySequence::NativeText)));
        connect(action, &QAction::triggered, this, [this, key] { toolbarClicked(key); });
    }
}

void frmMain::buildMenus()
{
    QMenu *software = menuBar()->addMenu(QStringLiteral("Logiciel"));
    software->setObjectName(QStringLiteral("mnuLogiciel"));
    // Quitter goes through close(), so closeEvent's question and the placement save apply.
    QAction *quit = withIcon(software->addAction(QStringLiteral("Quitter"), this, &QWidget::close), "application-exit");
    quit->setObjectName(QStringLiteral("mnuQuitter"));
    software->addSeparator();
    // The open child windows are listed under the entries.
    connect(software, &QMenu::aboutToShow, this, [this, software, quit] {
        // The menu is rebuilt on each opening. Every entry but Quitter and the separators is
        // removed and freed with deleteLater, then one checkable entry per open child window is
        // added, checked for the active one.
        const QList<QAction *> actions = software->actions();
        for (QAction *a : actions)
            if (a != quit && !a->isSeparator())
                software->removeAction(a), a->deleteLater();
        for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
            QAction *a = software->addAction(sub->windowTitle());
            a->setCheckable(true);
            a->setChecked(sub == m_mdi->activeSubWindow());
            // The lambda captures the sub-window pointer, and choosing the entry activates that
            // window.
            connect(a, &QAction::triggered, this, [this, sub] { m_mdi->setActiveSubWindow(sub); });
        }
    });

    QMenu *tools = menuBar()->addMenu(QStringLiteral("Utilitaires"));
    tools->setObjectName(QStringLiteral("mnuUtilitaires"));
    tools->addAction(QStringLiteral("Optimiser vos enregistrement"), this, &frmMain::compactBreeding)
        ->setObjectName(QStringLiteral("mnuOptimiser"));
    withIcon(tools->addAction(QStringLiteral("Reinitialiser les preferences "), this, &frmMain::resetPreferences),
             "edit-clear")
        ->setObjectName(QStringLiteral("mnuReinitialiser"));
    withIcon(tools->addAction(QStringLiteral("Changer d'élevage"), this, &frmMain::changeBreeding), "document-open")
        ->setObjectName(QStringLiteral("mnuChangerElevage"));
    // Ours, after the given entries.
    tools->addSeparator();
    withIcon(tools->addAction(QStringLiteral("Importer un élevage Access (.mdb)…"), this, &frmMain::importAccess),
             "document-import")
        ->setObjectName(QStringLiteral("mnuImporterAccess"));
    withIcon(tools->addAction(QStringLiteral("Restaurer une sauvegarde"), this, &frmMain::restoreBackup),
             "document-revert")
        ->setObjectName(QStringLiteral("mnuRestaurerSauvegarde"));
    tools->addAction(QStringLiteral("Copier cet élevage sur le serveur…"), this, &frmMain::copyToServer)
        ->setObjectName(QStringLiteral("mnuCopierVersServeur"));
    tools->addAction(QStringLiteral("Copier cet élevage depuis le serveur…"), this, &frmMain::copyFromServer)
        ->setObjectName(QStringLiteral("mnuCopierDepuisServeur"));
    tools->addAction(QStringLiteral("Vérifier la généalogie"), this, [this] { m_navigator->checkPedigrees(); })
        ->setObjectName(QStringLiteral("mnuVerifierGenealogie"));

    QMenu *music = menuBar()->addMenu(QStringLiteral("Musique"));
    music->setObjectName(QStringLiteral("mnuMusique"));
    // The two music entries only write the setting on or off; no menu entry is checked or toggled.
    withIcon(music->addAction(QStringLiteral("Activer les musiques d'ambiance"), this,
                              [this] { m_session->settings.setMusicOn(true); }),
             "audio-volume-high")
        ->setObjectName(QStringLiteral("mnuActiverMusique"));
    withIcon(music->addAction(QStringLiteral("desactiver les musiques d'ambiance"), this,
                              [this] { m_session->settings.setMusicOn(false); }),
             "audio-volume-muted")
        ->setObjectName(QStringLiteral("mnuDesactiverMusique"));

    // Aide is added last, and the activation handler inserts child menus before it, so it stays at
    // the end of the bar.
    QMenu *help = menuBar()->addMenu(QStringLiteral("Aide"));
    help->setObjectName(QStringLiteral("mnuAide"));
    withIcon(help->addAction(QStringLiteral("Comment faire"), this, &frmMain::showGeneralHelp), "help-contents")
        ->setObjectName(QStringLiteral("mnuCommentFaire"));
    withIcon(help->addAction(QStringLiteral("Version du produit"), this, &frmMain::showAbout), "help-about")
        ->setObjectName(QStringLiteral("mnuVersion"));
}

void frmMain::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("sbStatusBar"));
    // État takes the stretch, so the server, date and time labels sit at the right end in that
    // order.
    auto *state = new QLabel(QStringLiteral("État"), bar);
    state->setObjectName(QStringLiteral("sbEtat"));
    m_date = new QLabel(bar);
    m_date->setObjectName(QStringLiteral("sbDate"));
    m_time = new QLabel(bar);
    m_time->setObjectName(QStringLiteral("sbHeure"));
    m_server = new QLabel(bar);
    m_server->setObjectName(QStringLiteral("sbServeur"));
    // Stays hidden until updateCaption finds the breeding on a server.
    ScreenParts::readAsValue(m_server, QStringLiteral("Serveur"));
    m_server->setVisible(false);
    bar->addWidget(state, 1);
    bar->addPermanentWidget(m_server);
    bar->addPermanentWidget(m_date);
    bar->addPermanentWidget(m_time);
    // Date and time come from the session's clock and are formatted in French: the short date
    // format and 24-hour HH:mm.
    auto refresh = [this] {
        const QLocale french(QLocale::French, QLocale::France);
        const QDateTime now = m_session->clock.now();
        m_date->setText(french.toString(now.date(), QLocale::ShortFormat));
        m_time->setText(french.toString(now.time(), QStringLiteral("HH:mm")));
    };
    // Filled once now so the labels are not empty for the first second, then refreshed every 1000
    // ms, so a new minute shows within a second.
    refresh();
    auto *timer = new QTimer(this);
    connect(timer, &QTimer::timeout, this, refresh);
    timer->start(1000);
}

bool frmMain::event(QEvent *e)
{
    // Without a window manager no activation comes: being shown counts as the first one.
    if (e->type() == QEvent::WindowActivate || (e->type() == QEvent::Show && numeroEntrer == 0)) {
        // Only the first show or activation starts the program. A later activation just refreshes
        // the caption, and only once a breeding type is set.
        if (numeroEntrer == 0) {
            numeroEntrer = 1;
            // The breeding is entered, or chosen, once the window is drawn: the selection then
            // opens over a finished window. A window never drawn (started minimised) still
            // starts, a moment later.
            m_startScheduled = true;
            // Both this 500 ms timer and the first paint below call startOnce. Whichever comes
            // first starts the program, and m_started turns the other into a no-op.
            QTimer::singleShot(kStartWithoutPaintMs, this, &frmMain::startOnce);
        } else if (!m_session->type.isEmpty()) {
            updateCaption();
        }
    }
    // The paint is recognised before the base handler runs, but startOnce is queued with zero
    // delay after it, so the selection opens once this paint is done.
    const bool firstPaint = e->type() == QEvent::Paint && m_startScheduled;
    const bool handled = QMainWindow::event(e);
    if (firstPaint) {
        m_startScheduled = false;
        QTimer::singleShot(0, this, &frmMain::startOnce);
    }
    return handled;
}

void frmMain::startOnce()
{
    // Returns at once after the first run or once the program is ending, e.g. when the 500 ms
    // timer fires after the paint already started it.
    if (m_started || m_endRequested)
        return;
    m_started = true;
    m_startScheduled = false;
    // With no breeding given by enterAtStart, or one that cannot be entered, the selection is
    // shown instead.
    if (!m_startType.isEmpty() && BreedingOpener::enter(*m_session, m_startType, m_startBreed)) {
        updateCaption();
        BreedingOpener::afterEntering(*m_session);
        return;
    }
    showSelection();
}

void frmMain::updateCaption()
{
    // The title takes the session's type and breed. With a server, its description is appended and
    // also shown in the status bar label, which is hidden otherwise.
    QString title = QStringLiteral("Elevage de ") + m_session->type + QStringLiteral(" pour la race  ") + m_session->breed;
    // A breeding on a server says so, and where: other workstations may be working on it too.
    const std::optional<ServerAddress> server = m_session->database.server();
    if (server)
        title += QStringLiteral(" — sur le serveur ") + server->described();
    setWindowTitle(title);
    m_server->setText(server ? QStringLiteral("Serveur : ") + server->described() : QString());
    m_server->setVisible(server.has_value());
    // The menus are refreshed here because the caption is updated after each entry into a
    // breeding.
    updateEntries();
}

void frmMain::updateEntries()
{
    const bool open = m_session->database.isOpen();
    const bool onServer = m_session->database.isOnServer();
    const auto entry = [this](const char *name) { return findChild<QAction *>(QLatin1String(name)); };
    // Optimising and restoring backups work on a local file, so they are hidden, not just
    // disabled, while the breeding is on a server.
    for (const char *fileOnly : {"mnuOptimiser", "mnuRestaurerSauvegarde"})
        entry(fileOnly)->setVisible(!onServer);
    // Copying to a server needs an open local breeding, and copying from one needs the open
    // breeding to be on a server.
    entry("mnuCopierVersServeur")->setEnabled(open && !onServer);
    entry("mnuCopierDepuisServeur")->setEnabled(onServer);
}

void frmMain::enterAtStart(const QString &type, const QString &breed)
{
    // Only stored here; startOnce reads them at the first start, so a call after that has no
    // effect.
    m_startType = type;
    m_startBreed = breed;
}

bool frmMain::showSelection()
{
    // The selection runs modally on the stack. Its request to end the program goes through
    // endProgram.
    frmChoixElevage selection(*m_session, this);
    connect(&selection, &frmChoixElevage::endProgramRequested, this, &frmMain::endProgram);
    const bool entered = selection.exec() == QDialog::Accepted;
    // The caption and entries are refreshed only when a breeding was entered.
    if (entered)
        updateCaption();
    return entered;
}

void frmMain::endProgram()
{
    // Set before close(), so closeEvent accepts without the quit question and a pending startOnce
    // does nothing.
    m_endRequested = true;
    emit programEnding(); // the entry point ends the event loop on it
    close();
}

void frmMain::toolbarClicked(const QString &key)
{
    // Each button opens its screen; a screen not in this build leaves the button inert.
    // Errors are ignored: a screen that fails to open simply does not appear.
    try {
        // Creation, Statistiques and Préférences fill the menu panel and set its category. The
        // others open a screen or a menu through the navigator.
        if (key == QLatin1String("Ajout")) {
            menuPanel()->ChangeMenu(1082, 1091, 1092, 1245, 1163, 1164);
            menuPanel()->setCategory(2);
        } else if (key == QLatin1String("Modif")) {
            m_navigator->openScreen(QStringLiteral("frmModifFiche"));
        } else if (key == QLatin1String("Soins")) {
            // The care menu, modal; after it the panel offers nothing.
            frmSoins menu(*m_session, this);
            // Blocks until the care menu closes; only then is the panel's category set.
            menu.exec();
            menuPanel()->setCategory(5);
        } else if (key == QLatin1String("Cases")) {
            m_navigator->openScreen(QStringLiteral("frmCahierElevage"));
        } else if (key == QLatin1String("Stats")) {
            menuPanel()->ChangeMenu(1084, 1102, 1103, 1247, 1248);
            menuPanel()->setCategory(4);
        } else if (key == QLatin1String("Preference")) {
            menuPanel()->ChangeMenu(1088, 1098, 1112, 1165, 1168);
            menuPanel()->setCategory(8);
        } else if (key == QLatin1String("Genealogique")) {
            m_navigator->openAncestry(QString());
        } else if (key == QLatin1String("Impressions")) {
            // A key that matches no branch does nothing.
            m_navigator->openPrintMenu();
        }
    } catch (const std::exception &) {
    }
}

frmMenu *frmMain::menuPanel()
{
    // Made on first use as a child of the central widget, so it sits over the MDI area. Later
    // calls return the same panel.
    if (!m_panel)
        m_panel = new frmMenu(*m_session, *m_navigator, centralWidget());
    return m_panel;
}

bool frmMain::closeChildScreens()
{
    // A screen left open would write what it read from this breeding into the next one.
    // A screen holding an edit it cannot save yet stays, and the change waits for it.
    m_mdi->closeAllSubWindows();
    // True only when no sub-window remains; a screen that ignored its close stays listed.
    return m_mdi->subWindowList().isEmpty();
}

void frmMain::changeBreeding()
{
    // The breeding book kept in the background closes with the other screens.
    m_session->breedingBookKeptOpen = false;
    // Stops before the base is closed when a screen kept its edit, so the current breeding stays
    // open.
    if (!closeChildScreens())
        return;
    BreedingOpener::FermeBase(*m_session);
    showSelection();
}

void frmMain::resetPreferences()
{
    // Nothing is removed unless the user answers yes.
    if (!m_session->prompter.question(
            QStringLiteral("Cette action va reinitialiser les préferences de tout les elevages creés dans le "
                           "logiciels , êtes-vous sûr de vouloir continuer ?"),
            QStringLiteral("Attention")))
        return;
    try {
        QDir folder(ProgramFolder::preferencesFolder());
        // Lists every file in the preferences folder, hidden ones included. An empty folder is
        // reported as an error and nothing is reloaded.
        const QStringList files = folder.entryList(QDir::Files | QDir::Hidden);
        if (files.isEmpty())
            throw NidarelError(
                QStringLiteral("Fichier introuvable : le dossier Préférences ne contient aucun fichier."));
        // Stops at the first file that cannot be deleted, leaving it and those after it, and the
        // preferences are then not reloaded.
        for (const QString &file : files)
            if (!folder.remove(file))
                throw NidarelError(QStringLiteral("Impossible de supprimer le fichier %1.")
                                       .arg(QDir::toNativeSeparators(folder.filePath(file))));
        // Reloaded from the emptied folder before the breeding is closed and the selection shown.
        m_session->loadPreferences();
        m_session->prompter.information(QStringLiteral("Préferences reinitialisées !"));
        // If a screen refuses to close, the preferences stay reset but the breeding stays open.
        if (!closeChildScreens())
            return;
        BreedingOpener::FermeBase(*m_session);
        showSelection();
    } catch (const NidarelError &error) {
        m_session->prompter.information(error.description());
    }
}

void frmMain::compactBreeding()
{
    if (m_session->database.isOnServer())
        return; // the server compacts its own tables
    BreedingOpener::compactCurrent(*m_session);
}

void frmMain::restoreBackup()
{
    if (m_session->database.isOnServer())
        return; // the server keeps its own copies
    if (!m_session->database.isOpen()) {
        m_session->prompter.information(QStringLiteral("Ouvrez d'abord l'élevage dont vous voulez restaurer une "
                                                       "sauvegarde."));
        return;
    }
    m_session->dailyBackup.wait(); // a copy being made is listed too
    frmRestauration dialog(*m_session, this);
    // Returns when the dialog is cancelled, or accepted with nothing chosen.
    if (dialog.exec() != QDialog::Accepted || !dialog.chosen())
        return;
    // The screens open on the breeding read it from the file about to be replaced.
    m_session->breedingBookKeptOpen = false;
    if (!closeChildScreens())
        return;
    // Reached only after every screen has closed, and passes the chosen backup's path.
    BreedingOpener::restoreBackup(*m_session, dialog.chosen()->path);
}

void frmMain::importAccess()
{
    // An empty result means nothing was converted, and nothing more happens.
    const std::optional<AccessImport::Converted> converted = AccessImport::chooseAndConvert(*m_session, this);
    if (!converted)
        return;
    if (!m_session->prompter.question(QStringLiteral("Voulez-vous ouvrir maintenant l'élevage converti, %1 pour la "
                                                     "race %2 ?")
                                          .arg(converted->type, converted->breed),
                                      QStringLiteral("Élevage Access")))
        return;
    // The converted breeding is entered with the session's current server and password. Pedigree
    // checks are offered only when entering succeeds.
    if (enterBreeding(converted->type, converted->breed, m_session->server, m_session->serverPassword))
        AccessImport::offerPedigreeChecks(*m_session, converted->report);
}

void frmMain::copyToServer()
{
    Session &session = *m_session;
    // Only an open breeding held in a local file can be copied to a server.
    if (!session.database.isOpen() || session.database.isOnServer())
        return;
    frmServeur connection(session, this);
    connection.offerFiles(false);
    if (connection.exec() != QDialog::Accepted)
        return;
    // Address and password come from the accepted dialog, not from the session.
    const ServerAddress server = connection.address();
    const QString password = connection.password();
    // Stays Refuse unless the user agrees to replace an existing copy. A failing existence check
    // is shown and stops before anything is copied.
    BreedingCopy::Existing existing = BreedingCopy::Existing::Refuse;
    try {
        if (ServerBreedings::existsAt(server, session.type, session.breed, password)) {
            if (!session.prompter.question(QStringLiteral("L'élevage de %1 pour la race %2 existe déjà sur le serveur "
                                                          "%3. Voulez-vous le remplacer par celui de cet ordinateur ?")
                                               .arg(session.type, session.breed, server.described()),
                                           QStringLiteral("Attention")))
                return;
            existing = BreedingCopy::Existing::Replace;
        }
    } catch (const NidarelError &error) {
        session.prompter.information(error.description());
        return;
    }
    // Waits for the session's daily backup before the file is read.
    session.dailyBackup.wait();
    frmCopieServeur progress(QStringLiteral("Copie de l'élevage sur le serveur ") + server.described() + u'…', this);
    const QString file = session.database.path();
    // The lambda captures by reference, so file, server, password and existing must outlive run,
    // which these locals do.
    const Verdict copied = progress.run([&](BreedingCopy &copy) {
        return copy.toServerAt(file, server, password, session.type, session.breed, existing);
    });
    // A failed Verdict tests false, and its reason is shown.
    if (!copied) {
        session.prompter.information(copied.reason());
        return;
    }
    session.prompter.information(QStringLiteral("L'élevage a été copié sur le serveur %1 : %2, chaque table "
                                                "vérifiée.")
                                     .arg(server.described(), progress.copied()));
    if (!session.prompter.question(QStringLiteral("Voulez-vous ouvrir maintenant l'élevage copié sur le serveur ?"),
                                   QStringLiteral("Copie de l'élevage")))
        return;
    // The copy is opened with the address and password given in the dialog.
    enterBreeding(session.type, session.breed, server, password);
}

void frmMain::copyFromServer()
{
    Session &session = *m_session;
    // Only a breeding open on a server can be copied to this computer.
    const std::optional<ServerAddress> server = session.database.server();
    if (!server)
        return;
    // The target is the breedings folder plus the file name made from type and breed. An existing
    // file is replaced only after a yes.
    const QString file =
        ProgramFolder::breedingsFolder() + u'/' + BreedingDatabase::fileName(session.type, session.breed);
    BreedingCopy::Existing existing = BreedingCopy::Existing::Refuse;
    if (QFile::exists(file)) {
        if (!session.prompter.question(QStringLiteral("L'élevage de %1 pour la race %2 existe déjà sur cet ordinateur "
                                                      "(%3). Voulez-vous le remplacer par celui du serveur ?")
                                           .arg(session.type, session.breed, QDir::toNativeSeparators(file)),
                                       QStringLiteral("Attention")))
            return;
        existing = BreedingCopy::Existing::Replace;
    }
    frmCopieServeur progress(QStringLiteral("Copie de l'élevage du serveur ") + server->described() +
                                 QStringLiteral(" sur cet ordinateur…"),
                             this);
    // The password is the one the session entered the server breeding with.
    const QString password = session.serverPassword;
    const Verdict copied = progress.run([&](BreedingCopy &copy) {
        return copy.fromServerAt(*server, password, session.type, session.breed, file, existing);
    });
    if (!copied) {
        session.prompter.information(copied.reason());
        return;
    }
    session.prompter.information(QStringLiteral("L'élevage a été copié sur cet ordinateur (%1) : %2, chaque table "
                                                "vérifiée.")
                                     .arg(QDir::toNativeSeparators(file), progress.copied()));
    if (!session.prompter.question(QStringLiteral("Voulez-vous ouvrir maintenant l'élevage copié sur cet ordinateur ?"),
                                   QStringLiteral("Copie de l'élevage")))
        return;
    // Opened from the local file, with no server and an empty password.
    enterBreeding(session.type, session.breed, std::nullopt, QString());
}

bool frmMain::enterBreeding(const QString &type, const QString &breed, const std::optional<ServerAddress> &server,
                            const QString &password)
{
    // As for a change of breeding: the screens open on the breeding left close first.
    m_session->breedingBookKeptOpen = false;
    // Returns false with the current breeding still open when a screen kept its edit.
    if (!closeChildScreens())
        return false;
    BreedingOpener::FermeBase(*m_session);
    // Server and password are set before enter is called. nullopt stands for a local file.
    m_session->server = server;
    m_session->serverPassword = password;
    if (!BreedingOpener::enter(*m_session, type, breed)) {
        // The base is already closed on failure, so the selection is shown to choose another.
        showSelection();
        return false;
    }
    updateCaption();
    BreedingOpener::afterEntering(*m_session);
    return true;
}

void frmMain::showAbout()
{
    frmSplash about(this);
    // The splash screen, given a close button, serves as the about box and is shown modally.
    about.showCloseButton();
    about.setModal(true);
    about.exec();
}

void frmMain::showGeneralHelp()
{
    frmAideGeneral help(this);
    help.exec();
}

void frmMain::restorePlacement()
{
    // Reads a twips setting with its fallback and divides by 15. The defaults give 1000/15 → 67
    // pixels for left and top and 6500/15 → 433 for width and height.
    const auto twips = [this](const char *key, int fallback) {
        return m_session->settings.read(kNidarel, kSettings, QLatin1String(key), QString::number(fallback)).toDouble() /
               kTwipsPerPixel;
    };
    setGeometry(qRound(twips("MainLeft", 1000)), qRound(twips("MainTop", 1000)), qRound(twips("MainWidth", 6500)),
                qRound(twips("MainHeight", 6500)));
}

void frmMain::savePlacement()
{
    // The restored placement is what the next start applies when the user un-maximises.
    const QRect r = (isMaximized() || isFullScreen()) ? normalGeometry() : geometry();
    const auto write = [this](const char *key, int pixels) {
        // Pixels are multiplied by 15, e.g. a 433-pixel width is written as 6495 twips.
        m_session->settings.write(kNidarel, kSettings, QLatin1String(key), QString::number(pixels * kTwipsPerPixel));
    };
    write("MainLeft", r.left());
    write("MainTop", r.top());
    write("MainWidth", r.width());
    write("MainHeight", r.height());
}

void frmMain::closeEvent(QCloseEvent *event)
{
    // After endProgram the close is accepted without the question, the closing of screens or the
    // placement save.
    if (m_endRequested) {
        event->accept();
        return;
    }
    // Cleared before the question, so it stays cleared even when the user answers no.
    m_session->breedingBookKeptOpen = false;
    if (!m_session->prompter.question(QStringLiteral("Êtes vous certain de vouloir quitter le logiciel ?"),
                                      QStringLiteral("Fermeture"))) {
        event->ignore();
        return;
    }
    // A screen holding an edit it cannot save yet (it said why) keeps the program open, in
    // front, until the edit is corrected.
    if (!closeChildScreens()) {
        // closeChildScreens returned false, so at least one window remains; the first is brought
        // to the front.
        if (QMdiSubWindow *holding = m_mdi->subWindowList().constFirst())
            m_mdi->setActiveSubWindow(holding);
        event->ignore();
        return;
    }
    // A minimised window's geometry is not saved, so the placement saved earlier stays.
    if (!isMinimized())
        savePlacement();
    event->accept();
}
