#pragma once

#include "core/care/CareStore.h"

#include <QDialog>

class DateEntry;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QRadioButton;
class Session;

// The health record of one animal: its treatments, running or finished, newest first; the
// selected one can be changed, finished or deleted.
class frmCarnetSante : public QDialog
{
    Q_OBJECT
public:
    explicit frmCarnetSante(Session &session, QWidget *parent = nullptr);

    // What callers do before showing the screen: write the ring number and search.
    void rechercher(const QString &ring);

    // The ring number whose treatments are shown.
    QString ring() const;

private:
    void search();
    void select();
    void clearDetail();
    void chooseCare();
    void refreshRecalls();
    void periodicityLeft();
    void enregistrer();
    void supprimer();
    void terminer();
    void nouveauTraitement();
    void activated();
    QChar unit() const;

    Session &m_session;
    QRadioButton *optEnCours;
    QRadioButton *optFinis;
    QListWidget *lstResult;
    QLineEdit *txtChercher;
    QLabel *lblBagueInfo;
    QComboBox *cmbSoinAdmin;
    DateEntry *m_date;
    QLineEdit *txtJourRappel;
    QComboBox *cmbTypeRappel;
    QLabel *lblDernierRappel;
    QLabel *lblProchainRappel;
    QLabel *lblFinDelaiAttente;
    QCheckBox *chkPrevenirTraitement;
    QPlainTextEdit *txtObservation;

    qint64 m_selected = 0;
    std::optional<Treatment> m_shown; // the selected treatment as read when chosen
    qint64 m_careKey = 0;
    int m_periodicity = 0;
};
