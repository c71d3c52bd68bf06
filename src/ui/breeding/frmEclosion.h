#pragma once

#include <QWidget>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Session;

// The breeding's hatching parameters: the delay in days from laying to hatching, the
// hatching reminder switch and the treatment reminder switch.
class frmEclosion : public QWidget
{
    Q_OBJECT
public:
    // Longest delay accepted, in days: a whole year covers every species a breeder keeps.
    static constexpr int MaxDelay = 365;

    explicit frmEclosion(Session &session, QWidget *parent = nullptr);

    void enregistrer();
    void quitter();

protected:
    bool event(QEvent *event) override;

private:
    QLabel *lblTitre;
    QLabel *lblInfo;
    QLineEdit *txtJourEclosion;
    QLabel *lblJour;
    QGroupBox *cdrFiche;
    QRadioButton *optOui; // optOuiNon(0)
    QRadioButton *optNon; // optOuiNon(1)
    QCheckBox *chkPrevenirTraitement;
    QPushButton *cmdEnregistrer; // monMenu(0)
    QPushButton *cmdQuitter;     // monMenu(1)
    QPushButton *cmdCroix;
    void load();

    Session &m_session;
};
