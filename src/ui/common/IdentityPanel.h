#pragma once

#include <QGroupBox>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The "Identité" frame of a record: breed (read only), variety, ring number, birth date as
// day / month / year combo, and strain. The screen fills the lists and the two captions
// whose text depends on the user's labels (lblBague, lblSouche).
class IdentityPanel : public QGroupBox
{
    Q_OBJECT
public:
    // What differs from one screen to the other.
    struct Options
    {
        bool addButtons = false;       // "+" beside the variety and strain lists
        bool editableLists = false;    // variety and strain lists also take typed text
        int listRows = 0;              // rows an opened list shows; 0 keeps the default
        bool breedKeptOnClear = false; // a screen clear leaves the breed box alone
        bool dateSlashes = false;      // "/" between day, month and year
        bool datePlaceholders = false; // "jj" / "mm" in the boxes rather than as tool tips
        int dayMonthWidth = 34;
        int yearWidth = 80;
        int captionColumnWidth = 0;
    };

    IdentityPanel(const Options &options, QWidget *parent);

    QLineEdit *txtRaceDyna;
    QComboBox *cmbVariete;
    QPushButton *NewVariete = nullptr; // only with addButtons
    QLabel *lblBague;
    QLineEdit *txtNumeroBague;
    QLineEdit *txtJourNaissance;
    QLineEdit *txtMoisNaissance;
    QComboBox *cmbAnneeNaissance;
    QLabel *lblSouche;
    QComboBox *cmbSouche;
    QPushButton *newSouche = nullptr; // only with addButtons
};
