/*
 * Builds a panel with a title and eight arrow-and-label entries that slides sideways over its
 * parent's client area, one step per 50 ms timer tick. Its left edge is kept in twips and turned
 * into pixels on each move. ChangeMenu fills the labels from the string table and starts a slide
 * in when the session says the panel is out. An arrow opens the screen its entry has for the
 * current category, then slides the panel out. The session's panelShown flag is read on every tick
 * to pick the direction and is set when a slide ends. Child windows activated since the panel was
 * last brought forward mask it away where they overlap, until a press on the panel or a new menu
 * raises it.
 */
#include "ui/shell/frmMenu.h"

#include "core/common/StringTable.h"
#include "ui/common/BaseProc.h"
#include "ui/common/ScreenKeys.h"
#include "ui/kernel/Session.h"
#include "ui/shell/ShellNavigator.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// For each entry, the screen it opens in categories 2 to 8 (empty where the category has none).
const std::array<QString, 7> &entryScreens(int n)
{
    // Row n-1 serves entry n and column c-2 serves category c: entry 2 in category 8 opens
    // frmGestionPoint, while rows 6 to 8 are all empty, so entries 6 to 8 open nothing in any
    // category.
    static const std::array<std::array<QString, 7>, 8> table = {{
        {QStringLiteral("frmNouvelleFiche"),
         {},
         QStringLiteral("frmHitParade"),
         {},
         {},
         {},
         QStringLiteral("frmTablePreferences")},
        {QStringLiteral("frmNouveauCouple"),
         {},
         QStringLiteral("frmComplementaire"),
         {},
         {},
         {},
         QStringLiteral("frmGestionPoint")},
        {QStringLiteral("frmNouvellePonte"),
         {},
         QStringLiteral("frmStatParCouple"),
         {},
         {},
         {},
         QStringLiteral("frmGraphique")},
        {QStringLiteral("frmNouvelleEclosion"), {}, QStringLiteral("frmBilanSaison"), {}, {}, {}, QStringLiteral("frmEclosion")},
        {QStringLiteral("frmResultatExpo"), {}, {}, {}, {}, {}, {}},
        {},
        {},
        {},
    }};
    // at() throws std::out_of_range for n outside 1 to 8; the arrows only pass 1 to 8.
    return table.at(n - 1);
}
} // namespace

frmMenu::frmMenu(Session &session, ShellNavigator &navigator, QWidget *parent)
    : QWidget(parent), m_session(session), m_navigator(navigator)
{
    setObjectName(QStringLiteral("frmMenu"));
    setFixedSize(300, 430);

    LblTitre = new QLabel(this);
    LblTitre->setObjectName(QStringLiteral("LblTitre"));
    LblTitre->setAlignment(Qt::AlignCenter);
    QFont titleFont = LblTitre->font();
    titleFont.setBold(true);
    titleFont.setPointSize(titleFont.pointSize() + 5);
    LblTitre->setFont(titleFont);
    LblTitre->setStyleSheet(QStringLiteral("color: white;"));

    auto *entries = new QGridLayout;
    entries->setColumnMinimumWidth(0, 40);
    entries->setColumnStretch(1, 1);
    entries->setVerticalSpacing(8);
    QFont entryFont = font();
    entryFont.setPointSize(entryFont.pointSize() + 1);
    // Each entry's arrow and label share row i of the grid; the lambda captures n by value, so
    // each arrow reports its own 1-based number.
    for (int i = 0; i < 8; ++i) {
        const int n = i + 1;
        auto *button = new QPushButton(QStringLiteral("->"), this);
        button->setObjectName(QStringLiteral("MenuD(%1)").arg(n));
        button->setFixedSize(36, 26);
        button->setCursor(Qt::PointingHandCursor);
        button->setAutoDefault(false);
        // Hidden until ChangeMenu gives the label beside it some text.
        button->setVisible(false);
        auto *label = new QLabel(this);
        label->setObjectName(QStringLiteral("LabelMenuD(%1)").arg(n));
        label->setFont(entryFont);
        label->setStyleSheet(QStringLiteral("color: white;"));
        label->setMinimumHeight(26);
        entries->addWidget(button, i, 0);
        entries->addWidget(label, i, 1);
        m_buttons[i] = button;
        m_labels[i] = label;
        connect(button, &QPushButton::clicked, this, [this, n] { MenuD_Click(n); });
    }

    CmdFermer = new QPushButton(QStringLiteral("Fermer"), this);
    CmdFermer->setObjectName(QStringLiteral("CmdFermer"));
    CmdFermer->setAutoDefault(false);
    CmdFermer->setMinimumWidth(110);
    connect(CmdFermer, &QPushButton::clicked, this, &frmMenu::CmdFermer_Click);
    // Enter presses the arrow that has the focus; Escape closes the panel.
    ScreenKeys::install(this, nullptr, CmdFermer);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->addWidget(LblTitre);
    layout->addSpacing(10);
    layout->addLayout(entries);
    layout->addStretch();
    layout->addWidget(CmdFermer, 0, Qt::AlignHCenter);

    // At 200 twips a tick, a slide between 15400 and 10800 takes 23 ticks of 50 ms, about 1.15 s.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(50);
    connect(Timer1, &QTimer::timeout, this, &frmMenu::Timer1_Timer);

    // A press anywhere on the panel brings it forward, as on a child window.
    for (QWidget *child : findChildren<QWidget *>())
        child->installEventFilter(this);

    // Out of sight until the first slide.
    setLeft(OutOfSight);
    setVisible(false);
}

void frmMenu::setLeft(int twips)
{
    m_left = twips;
    // Integer division turns twips into pixels: 10800 gives x = 720, 15400 gives x = 1026, and Top
    // 1550 gives y = 103.
    move(m_left / TwipsPerPixel, Top / TwipsPerPixel);
    // The mask is in the panel's own coordinates, so a move while windows cover it must work out
    // again which part stays visible.
    if (!m_covering.isEmpty())
        updateCover();
}

void frmMenu::childWindowActivated(QWidget *window)
{
    // The same window again (the main window activated anew after a dialog) changes nothing.
    if (!window || window == m_lastActivated)
        return;
    m_lastActivated = window;
    // contains() keeps a window from being listed or filtered twice; the filter lets its moves,
    // resizes, shows and hides reshape the mask.
    if (!m_covering.contains(window)) {
        m_covering << window;
        window->installEventFilter(this);
    }
    updateCover();
}

void frmMenu::bringToFront()
{
    // A QPointer turns null once its window is destroyed, so only live windows have the filter
    // removed.
    for (const QPointer<QWidget> &window : std::as_const(m_covering))
        if (window)
            window->removeEventFilter(this);
    m_covering.clear();
    clearMask();
    raise();
}

void frmMenu::updateCover()
{
    QWidget *client = parentWidget();
    QRegion shown(rect());
    // Walks backwards so that removeAt on a destroyed window does not shift the entries still to
    // be visited.
    for (qsizetype i = m_covering.size() - 1; i >= 0; --i) {
        const QPointer<QWidget> &window = m_covering[i];
        if (!window) {
            m_covering.removeAt(i);
            continue;
        }
        if (!window->isVisible())
            continue;
        // The part of the window its area shows, in the panel's coordinates.
        QRect covered(client->mapFromGlobal(window->mapToGlobal(QPoint())), window->size());
        if (QWidget *area = window->parentWidget())
            covered &= QRect(client->mapFromGlobal(area->mapToGlobal(QPoint())), area->size());
        // The rectangle is in the parent's coordinates; translating by -pos() moves it into the
        // panel's, where the mask lives.
        shown -= covered.translated(-pos());
    }
    if (shown.isEmpty()) {
        // Wholly covered: under the windows' area (an empty mask would show it all).
        clearMask();
        lower();
        return;
    }
    // When nothing is covered, the mask is dropped rather than set to the whole rectangle.
    if (shown == QRegion(rect()))
        clearMask();
    else
        setMask(shown);
    raise();
}

bool frmMenu::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // Presses on the panel itself go to mousePressEvent; this branch handles presses on its
        // child widgets, which the constructor filtered.
        if (watched != this && isAncestorOf(qobject_cast<QWidget *>(watched)))
            bringToFront();
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // These events come from the covering windows that childWindowActivated filtered; any
        // change to their place, size or visibility reshapes the mask.
        if (m_covering.contains(qobject_cast<QWidget *>(watched)))
            updateCover();
        break;
    default:
        break;
    }
    // The base filter returns false, so the event still reaches its target.
    return QWidget::eventFilter(watched, event);
}

void frmMenu::mousePressEvent(QMouseEvent *event)
{
    bringToFront();
    QWidget::mousePressEvent(event);
}

void frmMenu::ChangeMenu(int title, int e1, int e2, int e3, int e4, int e5, int e6, int e7, int e8)
{
    BaseProc::EffaceEcran(this);
    // Brought forward before the slide starts, so a new category shows above every child window.
    bringToFront();
    if (!m_session.panelShown)
        startSlide();
    LblTitre->setText(StringTable::texte(title));
    const int entries[8] = {e1, e2, e3, e4, e5, e6, e7, e8};
    // Entry 1 is set whatever its number; entries 2 to 8 are set only for a positive number and
    // otherwise keep the text they hold.
    m_labels[0]->setText(StringTable::texte(e1));
    for (int i = 1; i < 8; ++i)
        if (entries[i] > 0)
            m_labels[i]->setText(StringTable::texte(entries[i]));
    for (int i = 0; i < 8; ++i) {
        // An arrow shows only beside a label with text, so an empty row stays blank.
        const bool shown = !m_labels[i]->text().isEmpty();
        if (shown)
            m_buttons[i]->setText(QStringLiteral("->"));
        // The arrow reads as the entry it opens.
        m_buttons[i]->setAccessibleName(m_labels[i]->text().trimmed());
        m_buttons[i]->setVisible(shown);
    }
}

void frmMenu::setCategory(int category)
{
    // Kept as text and read back with toInt(): an unset Tag reads as 0, which ChoixDansMenu treats
    // as no category.
    LblTitre->setProperty("Tag", QString::number(category));
}

int frmMenu::category() const
{
    return LblTitre->property("Tag").toString().toInt();
}

void frmMenu::ChoixDansMenu(const std::array<QString, 7> &screens)
{
    const int current = category();
    if (current < 2 || current > 8)
        return;
    // The index is the category minus 2: in category 4, entry 1 picks the third column and opens
    // frmHitParade.
    const QString &name = screens.at(current - 2);
    if (name.isEmpty())
        return;
    try {
        // A screen the program does not have yet leaves the entry inert and the panel in place.
        if (!m_navigator.openScreen(name))
            return;
    } catch (const std::exception &) {
        return; // a screen that fails to open simply does not appear
    }
    // Reached only once the screen opened; with the panel in view, panelShown is true and the
    // slide goes out.
    startSlide();
}

void frmMenu::MenuD_Click(int n)
{
    ChoixDansMenu(entryScreens(n));
}

void frmMenu::CmdFermer_Click()
{
    startSlide();
    // Set after the slide starts, so the next tick slides out even if a slide in was still running
    // with the flag false.
    m_session.panelShown = true;
}

void frmMenu::startSlide()
{
    // Only a category brings the panel forward: coming back when a screen closes, it stays
    // under the windows that came forward since.
    setVisible(true);
    // A running timer keeps going; each tick reads panelShown again to choose its direction.
    if (!Timer1->isActive())
        Timer1->start();
}

void frmMenu::Timer1_Timer()
{
    const int l = m_left;
    if (!m_session.panelShown) {
        // Snaps once within one step: from 15400 the 22nd tick reaches 11000 and the 23rd lands
        // exactly on 10800, stops and marks the panel shown.
        if (l <= InView + Step) {
            setLeft(InView);
            Timer1->stop();
            m_session.panelShown = true;
        } else {
            setLeft(l - Step);
        }
    } else {
        // Stops at the out-of-sight position even when the slide out began there.
        if (l >= OutOfSight - Step) {
            setLeft(OutOfSight);
            Timer1->stop();
            m_session.panelShown = false;
            // Once out of sight, the panel is hidden until the next slide shows it.
            setVisible(false);
        } else {
            setLeft(l + Step);
        }
    }
}

void frmMenu::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor(34, 96, 64));
    gradient.setColorAt(1, QColor(18, 52, 40));
    p.setBrush(gradient);
    p.setPen(QPen(QColor(200, 170, 90), 2));
    // Inset by one pixel so the 2-pixel border is not cut off at the widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    p.setPen(QPen(QColor(200, 170, 90, 140), 1));
    // A separator 6 pixels below the title, between the same 16-pixel side margins the layout
    // uses.
    const int y = LblTitre->geometry().bottom() + 6;
    p.drawLine(16, y, width() - 16, y);
}
