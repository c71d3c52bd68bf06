#pragma once

#include <QDialog>

class HatchingsModel;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class Session;

// The hatchings not yet validated with their expected dates, optionally only today's, and
// the printout of the upcoming ones.
class frmGestionEclosions : public QDialog
{
    Q_OBJECT
public:
    explicit frmGestionEclosions(Session &session, QWidget *parent = nullptr);

    // Ticks or unticks "only today's" (the opening reminder ticks it before showing).
    void setTodayOnly(bool todayOnly);
    // "Imprimer": the upcoming hatchings, today's included, in the print preview.
    void imprimer();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refresh();
    void todayOnlyChanged();

    Session &m_session;
    HatchingsModel *m_model;
    QLabel *m_info;
    QTableView *m_grid;
    QCheckBox *m_now;
    QPushButton *m_quit;
};
