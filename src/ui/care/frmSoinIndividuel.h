#pragma once

#include "ui/care/TreatmentStartScreen.h"

class QLabel;
class QLineEdit;

// Starts a treatment for one animal, found by its ring number.
class frmSoinIndividuel : public TreatmentStartScreen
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
    void commencer() override;
    void nouveauTraitement() override;
    void clearAnimal();

    QLineEdit *txtNumeroBague;
    QLabel *lblVarieteInfo;
    QLabel *lblJourNaissance;
    QLabel *lblMoisNaissance;
    QLabel *lblAnneeNaissance;
    QLabel *lblSoucheInfo;

    bool m_found = false;
    qint64 m_refFiche = 0;
};
