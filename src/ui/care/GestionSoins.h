#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class Session;
class TreatmentFollowUpModel;

// The follow-up: every running collective and individual treatment with its next
// administration, or only those due today.
class GestionSoins : public QWidget
{
    Q_OBJECT
public:
    explicit GestionSoins(Session &session, QWidget *parent = nullptr);

    // What the opening reminders do before showing the screen: tick (or untick)
    // "N'afficher que les traitements à administrer aujourd'hui".
    void setTodayOnly(bool todayOnly);

private:
    void fill();
    void filterChanged();
    void supprimerCollectif();
    void consulterCarnet();

    Session &m_session;
    QLabel *lblinfo;
    QTableView *MSFcollectif;
    QTableView *MSFIndividuel;
    QCheckBox *chkNow;
    QPushButton *cmdQuitter;
    TreatmentFollowUpModel *m_collective;
    TreatmentFollowUpModel *m_individual;

    QString m_selectedRing;
    QString m_selectedCollective = QStringLiteral("0");
    bool m_refreshQueued = false;
};
