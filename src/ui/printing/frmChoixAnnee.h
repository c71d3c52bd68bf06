#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QPushButton;
class Session;

// The year, sort keys and exclusions of a recap list; "OK" shows the list in a preview and
// closes. indexAppelant: 0 the animals list (the default), 1 the matings list.
class frmChoixAnnee : public QDialog
{
    Q_OBJECT
public:
    explicit frmChoixAnnee(Session &session, QWidget *parent = nullptr);

    int indexAppelant = 0;

    // Turns the dialog into the matings list's: no ring-number key; boxes, aviaries and
    // mating dates as sort keys (boxes and aviaries checked).
    void prepareMatings();

private:
    void ok();
    void printAnimals();
    void printMatings();

    Session &m_session;
    QComboBox *cmbAnnee;
    QCheckBox *chkBague;
    QCheckBox *chkSexe;
    QCheckBox *chkVariete;
    QCheckBox *chkAnneeNaissance;
    QCheckBox *chkvivant;
    QCheckBox *chkVendu;
    QPushButton *cmdOK;
};
