#pragma once

#include <QDialog>

class QRadioButton;
class Session;

// Asked at opening when treatments are due today and hatchings are expected today: which
// list to look at first.
class frmChoixOuverture : public QDialog
{
    Q_OBJECT
public:
    explicit frmChoixOuverture(Session &session, QWidget *parent = nullptr);

private:
    void valider();

    Session &m_session;
    QRadioButton *optTout;
    QRadioButton *optSeul;
};
