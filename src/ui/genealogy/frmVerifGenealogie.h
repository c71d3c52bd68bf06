#pragma once

#include "core/genealogy/PedigreeChecks.h"

#include <QWidget>

class QLabel;
class QPushButton;
class QTableView;
class QTimer;
class Session;
class TextTableModel;

// "Vérifier la généalogie": the faults of the family records, one line per problem (record,
// ring number, what is wrong). A double-click opens the record; the list prints.
class frmVerifGenealogie : public QWidget
{
    Q_OBJECT
public:
    explicit frmVerifGenealogie(Session &session, QWidget *parent = nullptr);

    // Runs the checks and shows what they found.
    void verifier();

private:
    void ouvrirFiche(int row);
    void imprimer();

    Session &m_session;
    QLabel *lblResultat;
    QTableView *grdProblemes;
    QPushButton *cmdVerifier;
    QPushButton *cmdImprimmer;
    QPushButton *cmdQuitter;
    TextTableModel *m_model;
    QTimer *m_refresh;
    QList<PedigreeProblem> m_problems;
};
