#pragma once

#include <QDialog>

class DateEntry;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class Session;
class ShowChoiceLists;

// One show result of one animal: the animal by its ring number, the show, the meeting type,
// the date, the prize with its points, and a comment. Each save adds a result.
class frmResultatExpo : public QDialog
{
    Q_OBJECT
public:
    explicit frmResultatExpo(Session &session, QWidget *parent = nullptr);
    ~frmResultatExpo() override;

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
    bool m_found = false;
    qint64 m_refFiche = 0;

    QLineEdit *m_ring;
    QLabel *m_variete;
    QLabel *m_jour;
    QLabel *m_mois;
    QLabel *m_annee;
    QLabel *m_souche;
    QLabel *m_trophy;
    QComboBox *m_prix;
    QLineEdit *m_points;
    QComboBox *m_expo;
    QComboBox *m_rencontre;
    DateEntry *m_date;
    QPlainTextEdit *m_comment;
    ShowChoiceLists *m_lists;
};
