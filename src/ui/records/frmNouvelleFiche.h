#pragma once

#include "core/records/BirthDateRule.h"
#include "core/reproduction/ProductDeclaration.h"

#include <QWidget>
#include <optional>

class QCheckBox;
class QMdiSubWindow;
class QComboBox;
class QGroupBox;
class IdentityPanel;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class Session;
struct NewRecordRequest;

// A new record: ring number, sex, variety, strain, birth date and comment; optionally
// declared a product of an existing couple's mating of its birth year.
class frmNouvelleFiche : public QWidget
{
    Q_OBJECT
public:
    explicit frmNouvelleFiche(Session &session, QWidget *parent = nullptr);

    // Fills the screen as a caller asks: birth year, sex, parents.
    void prepare(const NewRecordRequest &request);

    // "ENREGISTRER CETTE FICHE"
    void enregistrer();
    void EnregistreFiche();
    void EnregistreProduit();
    // Checks the parent typed in the male (Male) or female panel and fills that panel.
    bool AfficheInfoSexe(bool male);
    // "NOUVELLE FICHE"
    void nouvelleFiche();
    // "QUITTER"
    void quitter();
    // 0: the male panel, 1: the female panel (callers fill the ring number first).
    void AfficheInfo_Click(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    QLabel *lblTitre;
    QRadioButton *optSexe[3];
    // Breed, variety, ring number, birth date and strain.
    IdentityPanel *m_identity;
    QPlainTextEdit *txtCommentaire;
    QCheckBox *chkParents;
    QCheckBox *chkFicheExistante;
    QWidget *cdrParents;
    QLineEdit *txtNumeroBagueMale;
    QLineEdit *txtNumeroBagueFemelle;
    QPushButton *AfficheInfo[2];
    QPushButton *monMenu[4];
    QPushButton *cmdCroix;

    struct Panel
    {
        QLabel *race = nullptr;
        QLabel *variete = nullptr;
        QLabel *bague = nullptr;
        QLineEdit *numero = nullptr;
        QLabel *jour = nullptr;
        QLabel *mois = nullptr;
        QLabel *annee = nullptr;
        QLabel *soucheLabel = nullptr;
        QLabel *souche = nullptr;
    };

    QGroupBox *makeParentFrame(const QString &sex, int index, Panel &panel);
    void applyParentsOption();
    // The child window within the main window's work area after a change of size.
    void keepInsideWorkArea(QMdiSubWindow *sub);
    void fillVarieties();
    void fillStrains();
    void addToList(bool strains);
    void selectRemembered(QComboBox *combo, const QString &key);
    void activated();
    QString ringLabel() const;
    QString sexChosen() const;
    // Reads the birth date boxes through BirthDateRule; raises NidarelError with the French
    // reason when they hold no date that may be saved.
    BirthDateRule::BirthDate readBirthDate() const;
    bool birthDateIsValid();

    Session &m_session;
    QWidget *m_leftColumn = nullptr;
    Panel m_panel[2];
    bool m_saveSucceeded = false;
    bool m_quitting = false;
    bool m_activationHooked = false;
};
