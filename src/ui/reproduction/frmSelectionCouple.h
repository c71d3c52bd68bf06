#pragma once

#include "ui/kernel/Navigator.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class Session;

// Finds the couple mated in an aviary box for a year. Shown modally; once accepted, choice()
// is the couple chosen.
class frmSelectionCouple : public QDialog
{
    Q_OBJECT
public:
    explicit frmSelectionCouple(Session &session, QWidget *parent = nullptr);

    // The couple chosen: year, aviary key, box and both ring numbers.
    CoupleChoice choice() const;

private:
    void load();
    void chooseAviary();
    void refreshCouples();
    void chooseLine(const QString &line);
    void rechercher();

    Session &m_session;
    qint64 m_refVoliere = 0;
    QString m_maleRing;
    QString m_femaleRing;

    QLabel *lblVoliere;
    QComboBox *cmbVoliere;
    QLabel *lblNumeroCase;
    QComboBox *cmbNumeroCase;
    QLabel *lblAnneeAccouplement;
    QComboBox *cmbAnneeAccouplement;
    QLabel *lblListeCouple;
    QLabel *lblInfo;
    QListWidget *lstCouple;
    QPushButton *cmdRechercher;
    QPushButton *cmdAnnuler;
};
