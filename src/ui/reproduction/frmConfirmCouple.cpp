/*
 * A modal choice of one mating among a couple's matings of one year. Each show runs Charge, which
 * reloads the grid from the couple store for NumeroCouple and NumeroAnnee and resets
 * ReferenceDeDetailCouple to 0. A click, or a keyboard move once loading is over, sets the
 * reference through selectRow. valider refuses to close while the reference is still 0, and reject
 * clears it, so the caller reads either a chosen reference or 0.
 */
#include "ui/reproduction/frmConfirmCouple.h"

#include "core/common/NidarelError.h"
#include "core/reproduction/CoupleStore.h"
#include "core/reproduction/MatingTableModel.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/reproduction/MatingGrid.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmConfirmCouple::frmConfirmCouple(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session)
{
    setObjectName(QStringLiteral("frmConfirmCouple"));
    setWindowTitle(QStringLiteral("Enregistrement du couple parent"));
    setModal(true);

    lblTitre = ScreenParts::title(this, QStringLiteral("Precision sur le couple parent"), 3);
    lblTitre->setAlignment(Qt::AlignCenter);

    m_model = new MatingTableModel(this);
    MSHFlexGrid1 = MatingGrid::make(m_session.prompter, m_model, this);

    cmdValider = new QPushButton(QStringLiteral("Valider ce choix"), this);
    cmdValider->setObjectName(QStringLiteral("cmdValider"));
    cmdAnnuler = new QPushButton(QStringLiteral("Je le choisirai plus tard"), this);
    cmdAnnuler->setObjectName(QStringLiteral("cmdAnnuler"));
    for (QPushButton *b : {cmdValider, cmdAnnuler}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdValider);
    buttons->addStretch();
    buttons->addWidget(cmdAnnuler);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitre);
    layout->addWidget(MSHFlexGrid1, 1);
    layout->addLayout(buttons);
    // The dialog stays at its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(MSHFlexGrid1, &QTableView::clicked, this, [this](const QModelIndex &index) { selectRow(index.row()); });
    // A keyboard user moving through the rows chooses as a click would.
    connect(MSHFlexGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &) {
                // Charge makes row 0 current, which emits currentRowChanged; this guard stops that
                // from choosing row 0 on the user's behalf.
                if (!m_loading)
                    selectRow(current.row());
            });
    connect(cmdValider, &QPushButton::clicked, this, &frmConfirmCouple::valider);
    connect(cmdAnnuler, &QPushButton::clicked, this, &frmConfirmCouple::reject);
}

void frmConfirmCouple::showEvent(QShowEvent *event)
{
    // Charge runs before the base showEvent, so the grid is filled before the window appears and
    // follows whatever NumeroCouple and NumeroAnnee the caller set for this show.
    Charge();
    QDialog::showEvent(event);
}

void frmConfirmCouple::Charge()
{
    ReferenceDeDetailCouple = 0;
    m_loading = true;
    // The grid is emptied outside the try, so if the query throws it shows no rows rather than the
    // previous couple's.
    m_model->setMatings({});
    try {
        m_model->setMatings(m_session.couples().matings(NumeroCouple, NumeroAnnee));
        // The first row is current but not chosen, and must not look chosen either.
        if (m_model->rowCount() > 0)
            MSHFlexGrid1->selectionModel()->setCurrentIndex(m_model->index(0, MatingTableModel::Jour),
                                                            QItemSelectionModel::NoUpdate);
    } catch (const NidarelError &e) {
        // The dialog stays open with an empty grid, and m_loading is still reset below.
        m_session.prompter.information(e.description());
    }
    m_loading = false;
}

void frmConfirmCouple::selectRow(int row)
{
    // A row whose reference is 0 leaves the earlier choice in place. For example, choosing row 2
    // (reference 57) and then clicking a row that yields 0 still keeps 57.
    if (const qint64 ref = m_model->refLiaisonCouple(row))
        ReferenceDeDetailCouple = ref;
}

void frmConfirmCouple::valider()
{
    // Nothing has been picked since the last Charge, so the dialog stays open.
    if (ReferenceDeDetailCouple == 0) {
        m_session.prompter.information(QStringLiteral("Vous avez oublié de selectionner une ligne"));
        return;
    }
    accept();
}

void frmConfirmCouple::reject()
{
    // The reference is cleared so the caller reads 0 however the dialog was cancelled.
    ReferenceDeDetailCouple = 0;
    QDialog::reject();
}
