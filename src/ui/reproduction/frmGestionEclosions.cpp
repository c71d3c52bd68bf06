/*
 * Lists the layings whose hatching is still pending in a dialog, either all upcoming ones or only
 * those due today, and prints the upcoming ones. The constructor builds the grid over a
 * HatchingsModel and fills it through refresh(), which asks the session's laying store for pending
 * layings measured with the breeding's hatching delay. Ticking the check box, by hand or through
 * setTodayOnly(), rewrites the caption and reloads. A layingsChanged event raised elsewhere queues
 * a reload on the event loop. Printing reads its own rows from the recap lists, so it ignores the
 * check box.
 */
#include "ui/reproduction/frmGestionEclosions.h"

#include "core/common/NidarelError.h"
#include "core/common/Text.h"
#include "core/printing/ReportLayouts.h"
#include "core/reproduction/HatchingsModel.h"
#include "ui/common/CsvSaving.h"
#include "ui/common/DrawnPicture.h"
#include "ui/common/ReportPreview.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

using Text::trimmedRight;

namespace {} // namespace

frmGestionEclosions::frmGestionEclosions(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmGestionEclosions"));
    const QString hatching = trimmedRight(session.labels.hatching);
    setWindowTitle(hatching);

    auto *title = ScreenParts::title(this, hatching);
    auto *cross = ScreenParts::closeCross(this);
    m_info = ScreenParts::fixedCaption(QStringLiteral("Voici la liste de toutes les Prochaines ") + hatching, this);
    m_info->setObjectName(QStringLiteral("lblinfo"));
    m_info->setWordWrap(true);
    auto *collective = ScreenParts::fixedCaption(QStringLiteral("Prochaines Eclosions"), this);
    collective->setObjectName(QStringLiteral("lblTitreCollectif"));
    QFont bold = collective->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 2);
    collective->setFont(bold);

    // The model is parented to the dialog, so it lives as long as the grid showing it; its headers
    // follow the session's labels for aviary and hatching.
    m_model = new HatchingsModel(this);
    m_model->setHeaders({trimmedRight(session.labels.aviary), QStringLiteral("Numéros de Cases"),
                         QStringLiteral("Dates des ") + hatching});
    m_grid = ScreenParts::grid(QStringLiteral("MSFEclosions"), m_model, this);
    m_grid->setAccessibleName(QStringLiteral("Prochaines Eclosions"));
    CsvSaving::install(m_session.prompter, m_grid, hatching);
    // Fixed widths for the aviary and box columns; the date column takes whatever width is left.
    m_grid->setColumnWidth(HatchingsModel::Aviary, 200);
    m_grid->setColumnWidth(HatchingsModel::Box, 130);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setMinimumSize(600, 300);

    m_now = new QCheckBox(QStringLiteral("N'afficher que les ") + hatching + QStringLiteral(" à la date d'aujourd'hui"),
                          this);
    m_now->setObjectName(QStringLiteral("chkNow"));
    auto *print = new QPushButton(QStringLiteral("Imprimer"), this);
    print->setObjectName(QStringLiteral("cmdImpr"));
    m_quit = new QPushButton(QStringLiteral("Quitter"), this);
    m_quit->setObjectName(QStringLiteral("cmdQuitter"));
    for (QPushButton *b : {print, m_quit, cross})
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgEclosion"));
    picture->setPixmap(DrawnPicture::hatching(48));
    top->addWidget(picture);
    top->addWidget(title, 1);
    top->addWidget(cross, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_now, 1);
    buttons->addWidget(print);
    buttons->addWidget(m_quit);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_info);
    layout->addWidget(collective);
    layout->addWidget(m_grid, 1);
    layout->addLayout(buttons);

    // Toggling drives todayOnlyChanged, which both rewrites m_info and reloads the grid.
    connect(m_now, &QCheckBox::toggled, this, &frmGestionEclosions::todayOnlyChanged);
    connect(print, &QPushButton::clicked, this, &frmGestionEclosions::imprimer);
    connect(m_quit, &QPushButton::clicked, this, &QDialog::reject);
    connect(cross, &QPushButton::clicked, this, &QDialog::reject);
    // Layings saved elsewhere while the list is open show at once.
    connect(&session.events, &BreedingEvents::layingsChanged, this,
            [this] { QTimer::singleShot(0, this, &frmGestionEclosions::refresh); });
    // The check box starts unticked, so the first load lists every pending hatching;
    // setTodayOnly(true) afterwards reloads with today's only.
    refresh();
}

void frmGestionEclosions::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Each time the dialog is shown, the keyboard focus starts on "Quitter" rather than on the
    // grid or the check box.
    m_quit->setFocus();
}

void frmGestionEclosions::setTodayOnly(bool todayOnly)
{
    // toggled is emitted only when the state really changes, so passing the current state neither
    // rewrites the caption nor reloads.
    m_now->setChecked(todayOnly);
}

void frmGestionEclosions::todayOnlyChanged()
{
    const QString hatching = trimmedRight(m_session.labels.hatching);
    m_info->setText(m_now->isChecked()
                        ? QStringLiteral("Voici la liste de toutes les ") + hatching +
                              QStringLiteral(" à la date d'aujourd'hui")
                        : QStringLiteral("Voici la liste de toutes les ") + hatching + QStringLiteral(" à venir"));
    refresh();
}

void frmGestionEclosions::refresh()
{
    try {
        // The box chooses between the one-day span on today's date and the default pending query;
        // both use the same hatching delay.
        m_model->setLayings(m_now->isChecked()
                                ? m_session.layings().pending(m_session.hatchingDelay(), LayingStore::Span::OnDay,
                                                              m_session.clock.today())
                                : m_session.layings().pending(m_session.hatchingDelay()));
    } catch (const NidarelError &error) {
        // pending() throws before setLayings runs, so after an error the grid keeps the rows it
        // already had.
        m_session.prompter.information(error.description());
    }
}

void frmGestionEclosions::imprimer()
{
    // The printout follows the breeding's delay and keeps the hatchings due today.
    QList<Report::Row> rows;
    try {
        // Read with today's date and the delay, whatever the "today only" box says; on an error
        // nothing is previewed.
        rows = m_session.recapLists().upcomingHatchings(m_session.clock.today(), m_session.hatchingDelay());
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    // The rows are bound to the fixed PrtEclosions layout and shown in the print preview, not sent
    // straight to a printer.
    Report report = ReportLayouts::PrtEclosions();
    report.bind(rows);
    ReportPreview::show(m_session, report, QStringLiteral("Liste des prochaines éclosions"));
}
