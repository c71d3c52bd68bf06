#pragma once

#include <QPointer>
#include <QWidget>
#include <array>

class QLabel;
class QPushButton;
class QTimer;
class Session;
class ShellNavigator;

// The sliding menu panel: lies over the main window's client area and slides in from the
// right to offer the screens of one category ("Creation", "Statistiques", "Préférences").
// Its left position is kept in twips (15 per pixel); every position is a multiple of 200.
class frmMenu : public QWidget
{
    Q_OBJECT
public:
    static constexpr int OutOfSight = 15400; // twips
    static constexpr int InView = 10800;
    static constexpr int Top = 1550;
    static constexpr int Step = 200;
    static constexpr int TwipsPerPixel = 15;

    frmMenu(Session &session, ShellNavigator &navigator, QWidget *parent);

    QTimer *Timer1;

    // Fills the panel with string-table numbers (0 = no entry) and slides it in when out of sight.
    void ChangeMenu(int title, int e1 = 0, int e2 = 0, int e3 = 0, int e4 = 0, int e5 = 0, int e6 = 0, int e7 = 0,
                    int e8 = 0);
    // Opens the screen of the current category among seven (categories 2 to 8; empty = none)
    // and slides the panel out.
    void ChoixDansMenu(const std::array<QString, 7> &screens);
    // Category number, kept as the "Tag" text of the title.
    void setCategory(int category);
    int category() const;

    // Starts the slide; no further effect while it runs.
    void startSlide();
    // One slide step (the timer's tick).
    void Timer1_Timer();
    void MenuD_Click(int n);
    void CmdFermer_Click();

    // Left position in twips.
    int left() const { return m_left; }

    // A child window came forward: from then on it covers the panel where they overlap, as
    // child windows cover one another, until the panel is brought forward again.
    void childWindowActivated(QWidget *window);
    // In front of the child windows: a toolbar category, or a click on the panel.
    void bringToFront();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setLeft(int twips);
    // Shows the panel only where no window that came forward since covers it.
    void updateCover();

    QLabel *LblTitre;
    QPushButton *CmdFermer;
    Session &m_session;
    ShellNavigator &m_navigator;
    std::array<QLabel *, 8> m_labels{};
    std::array<QPushButton *, 8> m_buttons{};
    int m_left = OutOfSight;
    QList<QPointer<QWidget>> m_covering; // child windows above the panel
    QPointer<QWidget> m_lastActivated;
};
