#pragma once

#include <QDialog>

class MatingTableModel;
class QLabel;
class QPushButton;
class QTableView;
class RecordPanel;
class Session;

// A couple with all its matings: one mating or the whole couple can be deleted. Set
// NumeroCouple, NumeroAnnee, FicheMaleInfo and FicheFemelleInfo, then show it modally.
class frmDetailAccouplement : public QDialog
{
    Q_OBJECT
public:
    explicit frmDetailAccouplement(Session &session, QWidget *parent = nullptr);

    qint64 NumeroCouple = 0;
    QString NumeroAnnee;
    QString FicheMaleInfo;
    QString FicheFemelleInfo;
    // The mating selected in the grid, 0 when none.
    qint64 ReferenceDeDetailCouple = 0;

    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    RecordPanel *makePanel(int index);
    void charge();
    void fillPanel(RecordPanel *panel, const QString &ring);
    void clearPanels();
    void refreshGrid();
    void supprimerAccouplement();
    void supprimerCouple();
    // Deletes the Couples row of NumeroCouple; says so when there is none.
    void deleteCouple();

    Session &m_session;
    QLabel *lblTitre;
    RecordPanel *m_panel[2]; // 0 male, 1 female
    QTableView *MSHFlexGrid1;
    MatingTableModel *m_model;
    QPushButton *cmdValider;
    QPushButton *cmdSupprCouple;
    QPushButton *cmdAnnuler;
};
