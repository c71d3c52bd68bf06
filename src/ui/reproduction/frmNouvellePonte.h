#pragma once

#include <QWidget>

class RecordPanel;
class DateEntry;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;

// A new laying of the current mating: its date and its number of eggs, with the expected
// hatching date shown as the date is typed.
class frmNouvellePonte : public QWidget
{
    Q_OBJECT
public:
    explicit frmNouvellePonte(Session &session, QWidget *parent = nullptr);

    // Makes the mating of that year, aviary and box whose couple has these rings the current
    // one, and shows the couple.
    void RemplitCoupleEtRefLiaison(const QString &AnneeCouple, qint64 VoliereCouple, int CaseCouple,
                                   const QString &BagueMale, const QString &BagueFemelle);
    // Makes a known mating (refLiaisonCouple) the current one; 0 (a box without couple) leaves
    // none and says so.
    void setMating(qint64 refMating);
    qint64 currentMating() const { return m_refLiaisonCouple; }

    // Shows the expected hatching date of the typed date; false when it makes no date.
    bool checkHatchingDate();
    // "SELECTION DU COUPLE"
    void selectionDuCouple();
    // "ENREGISTRER"
    void enregistrer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void showCouple();
    // No mating in the box chosen: none current, empty panels, and the breeder told.
    void noMating();

    Session &m_session;
    qint64 m_refLiaisonCouple = 0;
    bool m_quitting = false;
    bool m_sized = false; // the child window fitted to the screen once

    RecordPanel *m_male;
    RecordPanel *m_female;
    DateEntry *m_date;
    QLineEdit *m_total;
    QLabel *m_expected;
    QPushButton *m_menu[4];
};
