#pragma once

#include <QDialog>

// Where help is found: the green question mark of each screen.
class frmAideGeneral : public QDialog
{
    Q_OBJECT
protected:
    void showEvent(QShowEvent *event) override;

public:
    explicit frmAideGeneral(QWidget *parent = nullptr);
};
