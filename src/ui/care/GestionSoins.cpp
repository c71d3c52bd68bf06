/*
 * Lists the breeding's running treatments in two grids, collective above and individual below,
 * each fed by its own TreatmentFollowUpModel. fill reloads both models from the session's care
 * store: every running treatment, or only those due today while chkNow is ticked. It then refits
 * the columns. fill runs on each activation of the window, on a change of the check box, after a
 * removal or a health-record visit, and once per event-loop pass after the session reports care
 * changes. A click on a row records that row's column-0 text. supprimerCollectif reads it as a
 * key, and consulterCarnet passes it to the health record.
 */
#include "ui/care/GestionSoins.h"

#include "core/care/TreatmentFollowUpModel.h"
#include "core/common/NidarelError.h"
#include "ui/care/CareParts.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/common/CsvSaving.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/common/TextSizeDelegate.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Navigator.h"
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

namespace {
QTableView *grid(const QString &name, const QString &accessible, QAbstractItemModel *model, QWidget *parent)
{
    // Adds a spoken name and a TextSizeDelegate to the shared grid. Columns can be dragged by the
    // user, and the last one takes the spare width.
    QTableView *view = ScreenParts::grid(name, model, parent);
    view->setAccessibleName(accessible);
    view->setItemDelegate(new TextSizeDelegate(view));
    // Columns fitted to their first rows, not to every one of thousands of treatments.
    view->verticalHeader()->setResizeContentsPrecision(100);
    view->horizontalHeader()->setStretchLastSection(true);
    // Interactive widths hold only until the next fill, which refits every column to its contents.
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    return view;
}
} // namespace

GestionSoins::GestionSoins(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    const CareParts::Frame frame = CareParts::frame(this, QStringLiteral("GestionSoins"),
                                                    QStringLiteral("Suivi des traitements"),
                                                    QStringLiteral("SUIVI DES TRAITEMENTS"));
    lblinfo =
        ScreenParts::fixedCaption(QStringLiteral("Voici la liste de tous les soins en cours pour votre elevage"), this);
    lblinfo->setObjectName(QStringLiteral("lblinfo"));

    // Both models are children of this widget and live as long as it does.
    m_collective = new TreatmentFollowUpModel(TreatmentFollowUpModel::Kind::Collective, this);
    m_individual = new TreatmentFollowUpModel(TreatmentFollowUpModel::Kind::Individual, this);
    MSFcollectif = grid(QStringLiteral("MSFcollectif"), QStringLiteral("Traitements Collectifs"), m_collective, this);
    // Column 0 holds the treatment key that a click reads. fill hides it again after each reload,
    // since resetting the model can bring it back.
    MSFcollectif->setColumnHidden(0, true);
    MSFIndividuel =
        grid(QStringLiteral("MSFIndividuel"), QStringLiteral("Traitements Individuels"), m_individual, this);
    CsvSaving::install(m_session.prompter, MSFcollectif, QStringLiteral("Traitements collectifs"));
    CsvSaving::install(m_session.prompter, MSFIndividuel, QStringLiteral("Traitements individuels"));
    QLabel *collectiveTitle = CareParts::caption(QStringLiteral("Traitements Collectifs"),
                                                 QStringLiteral("lblTitreCollectif"), MSFcollectif, this);
    QLabel *individualTitle = CareParts::caption(QStringLiteral("Traitements Individuels"),
                                                 QStringLiteral("lblTitreIndividuel"), MSFIndividuel, this);
    for (QLabel *label : {collectiveTitle, individualTitle}) {
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
    }

    QPushButton *removeCollective =
        CareParts::menuButton(QStringLiteral("Supprimer le traitement"), QStringLiteral("cmdSupprCollectif"), this);
    QPushButton *healthRecord = CareParts::menuButton(QStringLiteral("Consulter le carnet de santé"),
                                                      QStringLiteral("CmdCarnetIndividuel"), this);
    chkNow = new QCheckBox(QStringLiteral("N'afficher que les traitements à administrer aujourd'hui"), this);
    chkNow->setObjectName(QStringLiteral("chkNow"));
    cmdQuitter = CareParts::menuButton(QStringLiteral("Quitter"), QStringLiteral("cmdQuitter"), this);

    auto *collectiveRow = new QHBoxLayout;
    collectiveRow->addWidget(collectiveTitle, 1);
    collectiveRow->addWidget(removeCollective);
    auto *individualRow = new QHBoxLayout;
    individualRow->addWidget(individualTitle, 1);
    individualRow->addWidget(healthRecord);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(chkNow);
    bottom->addStretch(1); // the box is as wide as its text: a click beside it is no click on it
    bottom->addWidget(cmdQuitter);
    QVBoxLayout *layout = frame.layout;
    layout->addWidget(lblinfo);
    layout->addLayout(collectiveRow);
    // Stretch 1 here against 2 for the individual grid splits spare height one to two: of 300
    // spare pixels, 100 go to collective and 200 to individual.
    layout->addWidget(MSFcollectif, 1);
    layout->addLayout(individualRow);
    layout->addWidget(MSFIndividuel, 2);
    layout->addLayout(bottom);
    resize(860, 540);
    ScreenParts::tabOrder({frame.cross, removeCollective, MSFcollectif, healthRecord, MSFIndividuel, chkNow, cmdQuitter});

    connect(MSFIndividuel, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // Reads column 0 through the model, whatever column was clicked, so the whole row selects
        // the same value.
        m_selectedRing = m_individual->data(m_individual->index(index.row(), 0)).toString();
    });
    connect(MSFcollectif, &QTableView::clicked, this, [this](const QModelIndex &index) {
        // The key is still read from the model even though its column is hidden in the view.
        m_selectedCollective = m_collective->data(m_collective->index(index.row(), 0)).toString();
    });
    connect(chkNow, &QCheckBox::toggled, this, &GestionSoins::filterChanged);
    connect(removeCollective, &QPushButton::clicked, this, &GestionSoins::supprimerCollectif);
    connect(healthRecord, &QPushButton::clicked, this, &GestionSoins::consulterCarnet);
    connect(cmdQuitter, &QPushButton::clicked, this, &QWidget::close);
    ScreenKeys::install(this, nullptr, cmdQuitter);
    // Each activation reloads both grids and leaves the focus on Quitter.
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this, [this] {
        fill();
        cmdQuitter->setFocus();
        m_session.sound.play(QStringLiteral("Pig1.wav")); // silent unless the music is on
    });
    // Treatments started, changed or finished elsewhere show without waiting for a return.
    connect(&session.events, &BreedingEvents::careChanged, this, [this] {
        // Collapses a burst of careChanged signals into one reload. For example, three signals in
        // one pass start one timer and give one fill.
        if (m_refreshQueued)
            return;
        m_refreshQueued = true;
        // The timer has this widget as context, so a pending reload is dropped if the screen is
        // destroyed first.
        QTimer::singleShot(0, this, [this] {
            m_refreshQueued = false;
            fill();
        });
    });
}

void GestionSoins::setTodayOnly(bool todayOnly)
{
    // setChecked emits toggled only on a real change, and that runs filterChanged with its label
    // and fill. When the box already matches, no signal comes, hence the direct fill.
    if (chkNow->isChecked() == todayOnly)
        fill(); // already showing what is asked: only brought up to date
    else
        chkNow->setChecked(todayOnly);
}

void GestionSoins::fill()
{
    // Today is read once so that both grids filter against the same date.
    const QDate today = m_session.clock.today();
    try {
        // A store failure is shown as a message, and the rest of fill still runs, refitting
        // whatever the models hold.
        CareStore store = m_session.care();
        m_collective->setTreatments(store.runningCollective(), chkNow->isChecked(), today);
        m_individual->setTreatments(store.runningIndividual(), chkNow->isChecked(), today);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
    // Rows may have moved, so the collective selection goes back to "0", which supprimerCollectif
    // treats as nothing chosen.
    m_selectedCollective = QStringLiteral("0");
    for (QTableView *view : {MSFcollectif, MSFIndividuel}) {
        view->resizeColumnsToContents();
        // The first visible column gets at least 120 pixels: column 1 for collective, since 0 is
        // hidden, and column 0 for individual. A fit of 80 is widened to 120; a fit of 200 is
        // kept.
        view->setColumnWidth(view == MSFcollectif ? 1 : 0, qMax(view->columnWidth(view == MSFcollectif ? 1 : 0), 120));
    }
    MSFcollectif->setColumnHidden(0, true);
}

void GestionSoins::filterChanged()
{
    // Only the explanatory line changes with the filter; both grids are then reloaded through
    // fill.
    lblinfo->setText(chkNow->isChecked()
                         ? QStringLiteral("Voici la liste de tout les soins que vous devez administrer aujourd'hui")
                         : QStringLiteral("Voici la liste de tout les soins en cour pour votre elevage"));
    fill();
    cmdQuitter->setFocus();
}

void GestionSoins::supprimerCollectif()
{
    const QModelIndex current = MSFcollectif->currentIndex();
    // With no current cell, row 0 stands in. An empty grid therefore returns here silently, while
    // a filled one goes on to the key check.
    if (!m_collective->treatmentAt(current.isValid() ? current.row() : 0))
        return; // nothing filled where the grid stands
    // "0", or text that is not a number, gives 0, so key <= 0 means no row was clicked since the
    // last fill.
    const qint64 key = m_selectedCollective.toLongLong();
    if (key <= 0) {
        m_session.prompter.information(QStringLiteral(" Vous n'avez pas séléctionné le soin à suprimmer !"));
        return;
    }
    try {
        m_session.care().removeCollective(key);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    m_session.prompter.information(QStringLiteral("le traitement a été suprimmé ! "));
    // fill resets m_selectedCollective to "0"; the value from before the removal is put back after
    // it.
    const QString kept = m_selectedCollective;
    fill();
    m_selectedCollective = kept;
}

void GestionSoins::consulterCarnet()
{
    // With no navigator only the refresh runs; fill runs once openHealthRecord has returned.
    if (m_session.navigator)
        m_session.navigator->openHealthRecord(m_selectedRing);
    fill();
}
