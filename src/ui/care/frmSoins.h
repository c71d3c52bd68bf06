#pragma once

#include <QDialog>

class Session;

// The care menu: the four care screens, one click away.
class frmSoins : public QDialog
{
    Q_OBJECT
public:
    explicit frmSoins(Session &session, QWidget *parent = nullptr);

private:
    Session &m_session;
};
