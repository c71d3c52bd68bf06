/*
 * A modal detail view of one couple: the male's and female's records side by side above a grid of
 * the couple's matings, with buttons to delete the selected mating or the whole couple. Each show
 * runs charge, which resets the chosen mating, refreshes the panel captions, clears the panels,
 * fills them from the records found by FicheMaleInfo and FicheFemelleInfo, and reloads the grid.
 * Clicks and keyboard selection set ReferenceDeDetailCouple. Each delete goes through the couple
 * store, reports NidarelError through the prompter and reloads the grid afterwards.
 */
#include "ui/reproduction/frmDetailAccouplement.h"

#include "core/common/NidarelError.h"
#include "core/records/RecordStore.h"
#include "core/reproduction/CoupleStore.h"
#include "core/reproduction/MatingTableModel.h"
#include "ui/common/DrawnPicture.h"
#include "ui/common/RecordPanel.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/reproduction/MatingGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

frmDetailAccouplement::frmDetailAccouplement(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session)
{
    setObjectName(QStringLiteral("frmDetailAccouplement"));
    setWindowTitle(QStringLiteral("Detail du couple"));
    setModal(true);

    lblTitre = ScreenParts::title(this, QStringLiteral("Precision sur le couple parent"), 3);
    lblTitre->setAlignment(Qt::AlignCenter);

    auto *panels = new QHBoxLayout;
    // Index 0 is the male panel and index 1 the female; charge fills m_panel in that same order.
    for (int index : {0, 1}) {
        m_panel[index] = makePanel(index);
        panels->addWidget(m_panel[index]);
    }

    auto *gridTitle = ScreenParts::fixedCaption(QStringLiteral("Accouplements"), this);
    gridTitle->setObjectName(QStringLiteral("lblAccouplements"));
    m_model = new MatingTableModel(this);
    MSHFlexGrid1 = MatingGrid::make(m_session.prompter, m_model, this);

    cmdValider = new QPushButton(QStringLiteral("Supprimer l'accouplement séléctionné"), this);
    cmdValider->setObjectName(QStringLiteral("cmdValider"));
    cmdSupprCouple = new QPushButton(QStringLiteral("Supprimer le couple "), this);
    cmdSupprCouple->setObjectName(QStringLiteral("cmdSupprCouple"));
    cmdAnnuler = new QPushButton(QStringLiteral("Quitter"), this);
    cmdAnnuler->setObjectName(QStringLiteral("cmdAnnuler"));
    for (QPushButton *b : {cmdValider, cmdSupprCouple, cmdAnnuler}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdValider);
    buttons->addWidget(cmdSupprCouple);
    buttons->addStretch();
    buttons->addWidget(cmdAnnuler);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitre);
    layout->addLayout(panels);
    layout->addWidget(gridTitle);
    layout->addWidget(MSHFlexGrid1, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // A row whose mating reference is 0 leaves the previous choice unchanged, both here and in the
    // selection handler below.
    connect(MSHFlexGrid1, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (const qint64 ref = m_model->refLiaisonCouple(index.row()))
            ReferenceDeDetailCouple = ref;
    });
    connect(MSHFlexGrid1->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // A keyboard user moving through the rows chooses as a click would.
        const QModelIndexList rows = MSHFlexGrid1->selectionModel()->selectedRows();
        if (!rows.isEmpty())
            if (const qint64 ref = m_model->refLiaisonCouple(rows.first().row()))
                ReferenceDeDetailCouple = ref;
    });
    connect(cmdValider, &QPushButton::clicked, this, &frmDetailAccouplement::supprimerAccouplement);
    connect(cmdSupprCouple, &QPushButton::clicked, this, &frmDetailAccouplement::supprimerCouple);
    connect(cmdAnnuler, &QPushButton::clicked, this, &frmDetailAccouplement::reject);
}

RecordPanel *frmDetailAccouplement::makePanel(int index)
{
    const QString sex = index == 0 ? QStringLiteral("Male") : QStringLiteral("Femelle");
    RecordPanel::Options options;
    // The LblBague and lblSouche names take the panel index, so the female panel gets LblBague(1)
    // and lblSouche(1).
    options.names = RecordPanel::Names::of(sex, {"cdr%1", "", "lblVariete%1", QStringLiteral("LblBague(%1)").arg(index),
                                                 "lblNumeroBague%1", "lblJour%1", "lblMois%1", "lblAnnee%1",
                                                 QStringLiteral("lblSouche(%1)").arg(index), "lblSoucheValeur%1"});
    options.title = sex;
    options.spokenVariety = QStringLiteral("Variété ") + sex;
    auto *frame = new RecordPanel(options, m_session, this);
    auto *picture = new QLabel(frame);
    picture->setObjectName(QStringLiteral("imgSexe(%1)").arg(index));
    picture->setPixmap(DrawnPicture::pigeon(index == 0, 56));
    picture->setAccessibleName(sex);
    // The picture sits in column 2, spanning rows 0 to 2, at the panel's top right.
    frame->grid()->addWidget(picture, 0, 2, 3, 1, Qt::AlignTop | Qt::AlignRight);
    frame->setMinimumWidth(300);
    return frame;
}

void frmDetailAccouplement::showEvent(QShowEvent *event)
{
    charge();
    QDialog::showEvent(event);
}

void frmDetailAccouplement::charge()
{
    // The reset keeps a mating chosen during an earlier show from being deleted by the first
    // button.
    ReferenceDeDetailCouple = 0;
    // Captions are set again on each show, so label changes in the session appear here.
    for (RecordPanel *panel : m_panel)
        panel->setCaptions(m_session.labels);
    clearPanels();
    try {
        // If any of the three values is empty, both panels stay cleared, but the grid is still
        // reloaded below.
        if (!FicheMaleInfo.isEmpty() && !FicheFemelleInfo.isEmpty() && !NumeroAnnee.isEmpty()) {
            // The female is shown only beside a male that was found.
            if (!m_session.records().recordsWithRing(FicheMaleInfo).isEmpty()) {
                fillPanel(m_panel[0], FicheMaleInfo);
                fillPanel(m_panel[1], FicheFemelleInfo);
            }
        }
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    refreshGrid();
}

void frmDetailAccouplement::fillPanel(RecordPanel *panel, const QString &ring)
{
    // Only the first record with the ring is shown; when none is found, the panel keeps the values
    // charge cleared.
    const QList<Record> found = m_session.records().recordsWithRing(ring);
    if (!found.isEmpty())
        panel->showRecord(found.first());
}

void frmDetailAccouplement::clearPanels()
{
    for (RecordPanel *panel : m_panel)
        panel->clearValues();
}

void frmDetailAccouplement::refreshGrid()
{
    try {
        // No year is passed here, whereas frmConfirmCouple passes NumeroAnnee.
        m_model->setMatings(m_session.couples().matings(NumeroCouple, std::nullopt));
        // NoUpdate makes row 0 current without selecting it, so selectionChanged does not fire and
        // ReferenceDeDetailCouple stays 0 until the user picks a row.
        if (m_model->rowCount() > 0)
            MSHFlexGrid1->selectionModel()->setCurrentIndex(m_model->index(0, MatingTableModel::Jour),
                                                            QItemSelectionModel::NoUpdate);
    } catch (const NidarelError &e) {
        // On failure the grid is emptied rather than left showing stale rows.
        m_model->setMatings({});
        m_session.prompter.information(e.description());
    }
}

void frmDetailAccouplement::supprimerAccouplement()
{
    if (ReferenceDeDetailCouple == 0) {
        m_session.prompter.information(QStringLiteral("Vous avez oublié de selectionner une ligne"));
        return;
    }
    try {
        // One store object serves both the mating count and the delete calls below.
        CoupleStore couples = m_session.couples();
        // There are three outcomes. A couple that already has no mating (for example couple 12
        // with count 0) is deleted outright. Otherwise the selected mating is deleted, with a
        // message if the store refuses. If that deletion left a positive-numbered couple with no
        // matings, the couple is deleted too and the panels are cleared.
        if (couples.matingCount(NumeroCouple) == 0 && NumeroCouple > 0) {
            deleteCouple();
        } else if (!couples.deleteMating(ReferenceDeDetailCouple)) {
            m_session.prompter.information(QStringLiteral(
                "Veuillez bien cliquer sur une ligne avant de la supprimer , Accouplement non supprimé"));
        } else if (NumeroCouple > 0 && couples.matingCount(NumeroCouple) == 0) {
            // Its last mating gone, the couple goes too.
            deleteCouple();
            clearPanels();
        }
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    // The grid reloads whatever the outcome, so it always reflects the store after the attempt.
    refreshGrid();
}

void frmDetailAccouplement::supprimerCouple()
{
    // The confirmation comes first; answering no leaves everything unchanged.
    if (!m_session.prompter.question(
            QStringLiteral(" Vous etes sur le point d'effacer completement ce couple de la base,c'est a dire que les "
                           "produits issu de celui-ci deviendrons orphelins,Voulez-Vous continuer ?,"),
            QStringLiteral("Attention")))
        return;
    // Zero or a negative number means no couple is loaded.
    if (NumeroCouple <= 0) {
        m_session.prompter.information(QStringLiteral("Aucun couple n'est séléctionné et ne peut donc etre supprimé"));
        return;
    }
    try {
        deleteCouple();
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    refreshGrid();
}

void frmDetailAccouplement::deleteCouple()
{
    // A false return from the store becomes a message; a NidarelError passes up to the callers,
    // which both catch it.
    if (!m_session.couples().deleteCouple(NumeroCouple))
        m_session.prompter.information(QStringLiteral("Aucun couple n'est séléctionné et ne peut donc etre supprimer"));
}

void frmDetailAccouplement::reject()
{
    // The reference is cleared so the caller reads 0 after Quitter or Escape.
    ReferenceDeDetailCouple = 0;
    QDialog::reject();
}
