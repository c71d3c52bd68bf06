#include "reproduction/frmConfirmCouple.h"

#include "common/NidarelError.h"
#include "common/ScreenParts.h"
#include "kernel/Prompter.h"
#include "kernel/Session.h"
#include "reproduction/CoupleStore.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {
const QStringList kColumns = {
    QStringLiteral("refLiaisonCouple"), QStringLiteral("refCouple"), QStringLiteral("jourAccouplement"),
    QStringLiteral("moisAccouplement"), QStringLiteral("Annee"),     QStringLiteral("nomVoliere"),
    QStringLiteral("numeroCase")};
constexpr int kVisibleColumnWidth = 118;
} // namespace

frmConfirmCouple::frmConfirmCouple(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session)
{
    setObjectName(QStringLiteral("frmConfirmCouple"));
    setWindowTitle(QStringLiteral("Enregistrement du couple parent"));
    setModal(true);

    lblTitre = ScreenParts::title(this, QStringLiteral("Precision sur le couple parent"), 3);
    lblTitre->setAlignment(Qt::AlignCenter);

    MSHFlexGrid1 = new QTableWidget(0, int(kColumns.size()), this);
    MSHFlexGrid1->setObjectName(QStringLiteral("MSHFlexGrid1"));
    MSHFlexGrid1->setHorizontalHeaderLabels(kColumns);
    MSHFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSHFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSHFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSHFlexGrid1->verticalHeader()->setVisible(false);
    MSHFlexGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSHFlexGrid1->horizontalHeader()->setHighlightSections(false);
    // The two keys are carried by the grid but not shown.
    MSHFlexGrid1->setColumnHidden(0, true);
    MSHFlexGrid1->setColumnHidden(1, true);
    for (int c = 2; c < kColumns.size(); ++c)
        MSHFlexGrid1->setColumnWidth(c, kVisibleColumnWidth);
    MSHFlexGrid1->setMinimumSize(5 * kVisibleColumnWidth + 4, 170);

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
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(MSHFlexGrid1, &QTableWidget::cellClicked, this, [this](int row, int) { selectRow(row); });
    // A keyboard user moving through the rows chooses as a click would.
    connect(MSHFlexGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int, int previousRow, int) {
        if (!m_loading && row != previousRow)
            selectRow(row);
    });
    connect(cmdValider, &QPushButton::clicked, this, &frmConfirmCouple::valider);
    connect(cmdAnnuler, &QPushButton::clicked, this, &frmConfirmCouple::reject);
}

void frmConfirmCouple::showEvent(QShowEvent *event)
{
    Charge();
    QDialog::showEvent(event);
}

void frmConfirmCouple::Charge()
{
    ReferenceDeDetailCouple = 0;
    m_loading = true;
    MSHFlexGrid1->setRowCount(0);
    try {
        const QList<CoupleStore::Mating> matings = m_session.couples().matings(NumeroCouple, NumeroAnnee);
        MSHFlexGrid1->setRowCount(int(matings.size()));
        for (int r = 0; r < matings.size(); ++r) {
            const CoupleStore::Mating &m = matings[r];
            const QStringList cells = {QString::number(m.refLiaisonCouple),
                                       QString::number(m.refCouple),
                                       QString::number(m.jourAccouplement),
                                       QString::number(m.moisAccouplement),
                                       m.annee,
                                       m.nomVoliere,
                                       QString::number(m.numeroCase)};
            for (int c = 0; c < cells.size(); ++c) {
                auto *item = new QTableWidgetItem(cells[c]);
                item->setData(Qt::UserRole, m.refLiaisonCouple);
                MSHFlexGrid1->setItem(r, c, item);
            }
        }
        // The first row is current but not chosen, and must not look chosen either.
        if (!matings.isEmpty())
            MSHFlexGrid1->selectionModel()->setCurrentIndex(MSHFlexGrid1->model()->index(0, 2),
                                                            QItemSelectionModel::NoUpdate);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    m_loading = false;
}

void frmConfirmCouple::selectRow(int row)
{
    if (QTableWidgetItem *item = MSHFlexGrid1->item(row, 0))
        ReferenceDeDetailCouple = item->data(Qt::UserRole).toLongLong();
}

void frmConfirmCouple::valider()
{
    if (ReferenceDeDetailCouple == 0) {
        m_session.prompter.information(QStringLiteral("Vous avez oublié de selectionner une ligne"));
        return;
    }
    accept();
}

void frmConfirmCouple::reject()
{
    ReferenceDeDetailCouple = 0;
    QDialog::reject();
}
