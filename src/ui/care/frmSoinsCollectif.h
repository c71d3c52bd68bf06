#pragma once

#include "ui/care/TreatmentStartScreen.h"

class QComboBox;
class QLabel;

// Starts a treatment for a whole aviary.
class frmSoinsCollectif : public TreatmentStartScreen
{
    Q_OBJECT
public:
    explicit frmSoinsCollectif(Session &session, QWidget *parent = nullptr);

    // What the breeding book does before showing the screen: write its aviary's name into
    // the aviary box and run the aviary choice.
    void prepare(const QString &aviary);

private:
    void chooseAviary();
    void commencer() override;
    void nouveauTraitement() override;

    QComboBox *CmbChoixVoliere;
    QLabel *lblNbCase;

    qint64 m_refVoliere = 0;
};
