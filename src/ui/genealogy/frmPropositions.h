#pragma once

#include "core/genealogy/InbreedingStore.h"

#include <QDialog>
#include <optional>

class PedigreeView;
class QComboBox;
class QLabel;
class QPushButton;
class QTableView;
class QWidget;
class Session;
class TextTableModel;

// "Propositions d'accouplements", opened from the new couple screen. For a male and a female,
// the pedigree and inbreeding of their would-be product; for one bird, the living unsold birds
// of the other sex ranked by their product's inbreeding, then by points. A double-click on a
// partner picks it.
class frmPropositions : public QDialog
{
    Q_OBJECT
public:
    explicit frmPropositions(Session &session, QWidget *parent = nullptr);

    // Fills the screen for the rings typed on each side; false, after telling why, when there
    // is nothing to show (no ring, a ring no single record has).
    bool prepare(const QString &maleRing, const QString &femaleRing);
    // The partner picked by a double-click, nullopt when none.
    std::optional<QString> partenaireChoisi() const { return m_chosen; }

private:
    // The key of the one record with that ring number; nullopt after telling why.
    std::optional<qint64> recordOf(const QString &ring);
    void showProduct(qint64 male, qint64 female, const QString &maleRing, const QString &femaleRing);
    void showCandidates(qint64 bird, bool birdIsMale, const QString &ring);
    void filter();
    void pick(int row);

    Session &m_session;
    QLabel *lblOiseaux;
    QWidget *cdrProduit;
    PedigreeView *arbreProduit;
    QLabel *lblConsanguinite;
    QLabel *lblAncetresCommuns;
    QWidget *cdrPartenaires;
    QComboBox *cmbVariete;
    QTableView *grdPartenaires;
    QLabel *lblNombre;
    QPushButton *cmdFermer;
    TextTableModel *m_model;
    QList<MatingCandidate> m_candidates;
    std::optional<QString> m_chosen;
};
