#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class Session;
class TreatmentEntry;

// Starts a treatment for one animal, found by its ring number.
class frmSoinIndividuel : public QWidget
{
    Q_OBJECT
public:
    explicit frmSoinIndividuel(Session &session, QWidget *parent = nullptr);

    // What callers do before showing the screen: write the ring number and run
    // "Afficher les infos".
    void prepare(const QString &ring);

private:
    // "Afficher les infos": the record key, 0 when the ring number finds no single record.
    qint64 afficheInfo();
    void commencer();
    void nouveauTraitement();
    void activated();
    void clearAnimal();

    Session &m_session;
    QLineEdit *txtNumeroBague;
    QLabel *lblVarieteInfo;
    QLabel *lblJourNaissance;
    QLabel *lblMoisNaissance;
    QLabel *lblAnneeNaissance;
    QLabel *lblSoucheInfo;
    TreatmentEntry *m_entry;

    bool m_found = false;
    qint64 m_refFiche = 0;
};
