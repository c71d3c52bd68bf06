#pragma once

#include <QDialog>

class DateEntry;
class QLabel;
class QLineEdit;
class Session;
class ShowResultForm;

// One show result of one animal: the animal by its ring number, the show, the meeting type,
// the date, the prize with its points, and a comment. Each save adds a result.
class frmResultatExpo : public QDialog
{
    Q_OBJECT
public:
    explicit frmResultatExpo(Session &session, QWidget *parent = nullptr);

    // Callers write a ring number and run the look-up.
    void setRing(const QString &ring);
    // "Rechercher cette fiche": true when exactly one record has the ring number.
    bool rechercherFiche();
    // "ENREGISTRER"
    void enregistrer();
    // "NOUVEAU RESULTAT"
    void nouveauResultat();

private:
    void prizeChosen();
    QString ringLabel() const;

    Session &m_session;
    qint64 m_refFiche = 0; // the record the last look-up found; 0 when none

    QLineEdit *m_ring;
    QLabel *m_variete;
    QLabel *m_jour;
    QLabel *m_mois;
    QLabel *m_annee;
    QLabel *m_souche;
    ShowResultForm *m_form;
    DateEntry *m_date;
};
