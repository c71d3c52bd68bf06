#pragma once

#include <QWidget>

class DateEntry;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class RecordPanel;
class Session;

// A male and a female put together in one box of an aviary for a season: creates the
// couple the first time, and one mating each time.
class frmNouveauCouple : public QWidget
{
    Q_OBJECT
public:
    explicit frmNouveauCouple(Session &session, QWidget *parent = nullptr);

    // Fills the box list from the aviary named in cmbVoliere (the breeding book calls it
    // after setting the aviary's name).
    void cmbVoliere_Click();
    // Opened on a box of the breeding book: its aviary, box and year.
    void preset(const QString &aviaryName, const QString &box, const QString &year);

    // The ring check of one side (male true); true when the record is accepted.
    bool AfficheInfoSexe(bool sexe);
    // The year of the couple's most recent mating, empty when it has none.
    QString DateDernierAccouplement(qint64 refCouple);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // One animal: its identity, the ring number typed, and "Creer cette fiche si besoin".
    struct Side
    {
        RecordPanel *panel = nullptr;
        QLineEdit *numero = nullptr; // the panel's ring number box
        QPushButton *info = nullptr;
        QPushButton *create = nullptr;
    };

    RecordPanel *makeSide(bool male, Side &side);
    void load();
    void enregistrer();
    // "Propositions d'accouplements": trial matings of the birds typed.
    void propositions();
    void autreAccouplement();
    void quitter();
    void creerFiche(bool male);
    void afficheInfo(bool male);
    // Empties a side's variety, birth date and strain.
    void clearDetails(bool male);
    QString ringLabel() const;

    Session &m_session;
    qint64 m_refVoliere = 0; // the aviary chosen in the list; 0 until one is
    bool m_quitting = false;
    bool m_sized = false; // the child window fitted to the screen once

    QLabel *lblTitre;
    QGroupBox *cdrChoix;
    QLabel *lblVoliere;
    QComboBox *cmbVoliere;
    QLabel *lblNumeroCase;
    QComboBox *cmbNumeroCase;
    QLabel *lblDateAccouplement;
    DateEntry *m_date;
    Side m_side[2]; // 0 male, 1 female
    QPushButton *monMenu[5];
    QPushButton *cmdCroix;
};
