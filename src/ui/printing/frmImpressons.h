#pragma once

#include <QDialog>
#include <QList>

class QPushButton;
class Session;

// The print menu: the recap lists of the animals and of the matings of a year, and the
// upcoming hatchings. Shown modally.
class frmImpressons : public QDialog
{
    Q_OBJECT
public:
    explicit frmImpressons(Session &session, QWidget *parent = nullptr);

private:
    void recapList(bool matings);
    void upcomingHatchings();

    Session &m_session;
    QList<QPushButton *> lblImpr;
    QPushButton *cmdFermer;
};
