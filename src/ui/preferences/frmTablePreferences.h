#pragma once

#include "core/settings/PreferenceFiles.h"

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPushButton;
class Session;

// The preference table: renames the breed's words (ring number, laying, strain, hatching,
// aviary and the thirteen characteristics) kept in its preference file, and opens the list
// editor on each name list of the breeding.
class frmTablePreferences : public QWidget
{
    Q_OBJECT
public:
    explicit frmTablePreferences(Session &session, QWidget *parent = nullptr);

    // Fills the boxes from the preference file.
    void charge();
    void enregistrer();
    void reinitialiser();
    void quitter();
    // Opens the list editor on the list of button i.
    void ouvreListe(int i);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *lblRacePref;
    QLineEdit *txtBague;
    QLineEdit *txtponte;
    QLineEdit *txtSouche;
    QLineEdit *txtEclosion;
    QLineEdit *txtVoliere;
    QLineEdit *txt[14]; // txt[1] .. txt[13]; txt[0] unused
    QLabel *lblBague;
    QLabel *lblPonte;
    QLabel *lblVoliere;
    QLabel *lblEclosion;
    QLabel *Label1[2];
    QPushButton *cmdListe[19];
    QPushButton *monMenu[4];
    QPushButton *cmdCroix;
    QLabel *lblAide[2];
    void attachToFrame();
    // The files of the breed this window shows, even after the breeding was changed.
    PreferenceFiles files() const;

    Session &m_session;
    const QString m_breed;
    QMdiSubWindow *m_frame = nullptr;
};
