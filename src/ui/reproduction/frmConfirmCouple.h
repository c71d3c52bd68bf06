#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class MatingTableModel;
class QTableView;
class Session;

// Asks which of a couple's matings of a year a product comes from. Set NumeroCouple and
// NumeroAnnee, show it modally, then read ReferenceDeDetailCouple (0 when none was chosen).
class frmConfirmCouple : public QDialog
{
    Q_OBJECT
public:
    explicit frmConfirmCouple(Session &session, QWidget *parent = nullptr);

    qint64 NumeroCouple = 0;
    QString NumeroAnnee;
    qint64 ReferenceDeDetailCouple = 0;

    // Fills the grid with the couple's matings of NumeroAnnee; nothing is chosen yet.
    void Charge();
    // "Valider ce choix"
    void valider();
    // "Je le choisirai plus tard" (and Escape): no mating.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void selectRow(int row);

    QLabel *lblTitre;
    QTableView *MSHFlexGrid1;
    MatingTableModel *m_model;
    QPushButton *cmdValider;
    QPushButton *cmdAnnuler;

    Session &m_session;
    bool m_loading = false;
};
