/*
 * A modal date picker for a laying date: a French-locale month calendar with OK and ANNULER
 * buttons. valider copies the calendar's selected date into renvoiDate and sets the chosen flag
 * before accepting. Every cancelling path (the button, Escape or a window close) goes through
 * reject, which puts the no-date sentinel back and clears the flag. The dialog recentres itself on
 * its screen each time it is shown.
 */
#include "ui/reproduction/frmCalendrier.h"

#include "ui/kernel/Session.h"
#include "ui/kernel/WidgetDefaults.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmCalendrier::frmCalendrier(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmCalendrier"));
    setModal(true);
    // Whatever the caller, the caption names the laying label.
    QString laying = session.labels.laying;
    // Only trailing spaces are chopped, one at a time, so a padded label still reads right after
    // "de "; leading and inner spaces stay.
    while (laying.endsWith(u' '))
        laying.chop(1);
    setWindowTitle(QStringLiteral("Choix d'une date de ") + laying);

    Calendar1 = new QCalendarWidget(this);
    Calendar1->setObjectName(QStringLiteral("Calendar1"));
    Calendar1->setLocale(QLocale(QLocale::French, QLocale::France));
    Calendar1->setFirstDayOfWeek(Qt::Monday);
    Calendar1->setGridVisible(true);
    Calendar1->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // The calendar opens on the session clock's today, so OK pressed without touching it returns
    // today.
    Calendar1->setSelectedDate(session.clock.today());
    Calendar1->setMinimumSize(340, 230);
    // A date typed on the calendar shows in a label with its edited part in bold.
    WidgetDefaults::keepFormat(Calendar1);
    // Qt leaves the calendar's own parts unnamed: the grid of days and the month arrows.
    Calendar1->setAccessibleName(windowTitle());
    if (auto *days = Calendar1->findChild<QWidget *>(QStringLiteral("qt_calendar_calendarview")))
        days->setAccessibleName(windowTitle());
    if (auto *previous = Calendar1->findChild<QWidget *>(QStringLiteral("qt_calendar_prevmonth")))
        previous->setAccessibleName(QStringLiteral("Mois précédent"));
    if (auto *next = Calendar1->findChild<QWidget *>(QStringLiteral("qt_calendar_nextmonth")))
        next->setAccessibleName(QStringLiteral("Mois suivant"));

    cmdValider = new QPushButton(QStringLiteral("OK"), this);
    cmdValider->setObjectName(QStringLiteral("cmdValider"));
    cmdAnnuler = new QPushButton(QStringLiteral("ANNULER"), this);
    cmdAnnuler->setObjectName(QStringLiteral("cmdAnnuler"));
    // With auto-default off, no button becomes the dialog's default, so Enter does not press one.
    cmdValider->setAutoDefault(false);
    cmdAnnuler->setAutoDefault(false);
    cmdValider->setMinimumWidth(100);
    cmdAnnuler->setMinimumWidth(100);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdValider);
    buttons->addWidget(cmdAnnuler);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Calendar1);
    layout->addLayout(buttons);
    // The dialog is held at its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdValider, &QPushButton::clicked, this, &frmCalendrier::valider);
    connect(cmdAnnuler, &QPushButton::clicked, this, &frmCalendrier::annuler);
    // Double-clicking a day (or Enter on it) is the same as "OK".
    connect(Calendar1, &QCalendarWidget::activated, this, &frmCalendrier::valider);
}

void frmCalendrier::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The frame is centred on the screen's available area, which leaves out task bars; when
    // screen() returns null the position is left as it is.
    if (QScreen *screen = this->screen()) {
        QRect r = frameGeometry();
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void frmCalendrier::valider()
{
    // The date is stored before accept() so the caller finds it set once exec() returns.
    renvoiDate = Calendar1->selectedDate();
    m_chosen = true;
    accept();
}

void frmCalendrier::annuler()
{
    reject();
}

void frmCalendrier::reject()
{
    // annuler, Escape and window closes all land here, so a dialog reused after an earlier OK
    // still falls back to the sentinel with the flag cleared.
    renvoiDate = noDate();
    m_chosen = false;
    QDialog::reject();
}
