#pragma once

#include "core/breeding/ServerBreedings.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;

// Where breedings are opened: a PostgreSQL server (as libpq finds it: what is left empty comes
// from PGHOST..., the service, ~/.pgpass) or, with "Fichiers de cet ordinateur", the files.
// "OK" connects and lists the server's breedings; a refusal is said in French and the window
// stays. The password is asked only when the server wants one, and kept in the desktop's
// keyring only when the breeder asks; the address is remembered in the settings.
class frmServeur : public QDialog
{
    Q_OBJECT
public:
    explicit frmServeur(Session &session, QWidget *parent = nullptr);

    // Without "Fichiers de cet ordinateur" (when a server must be chosen, to copy to it).
    void offerFiles(bool offered);

    // After "OK": the server, its password (empty when it asked none) and its breedings.
    bool filesChosen() const { return m_filesChosen; }
    const ServerAddress &address() const { return m_address; }
    const QString &password() const { return m_password; }
    const BreedingCatalog &breedings() const { return m_breedings; }

    void connectToServer();

private:
    void askPassword();
    void remember();
    QString keyringKey() const;

    Session &m_session;
    QLineEdit *txtService;
    QLineEdit *txtHote;
    QLineEdit *txtPort;
    QLineEdit *txtBase;
    QLineEdit *txtUtilisateur;
    QCheckBox *chkTLS;
    QLabel *lblMotDePasse;
    QLineEdit *txtMotDePasse;
    QCheckBox *chkSouvenir;
    QPushButton *cmdFichiers;

    bool m_passwordAsked = false;
    bool m_keyringRead = false; // once per window: an unavailable keyring is said once
    bool m_keyringAvailable = false;
    bool m_filesChosen = false;
    ServerAddress m_address;
    QString m_password;
    BreedingCatalog m_breedings;
};
