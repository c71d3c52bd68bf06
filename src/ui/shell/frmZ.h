#pragma once

#include <QDialog>

// The instructions to switch the display to 1024 x 768.
class frmZ : public QDialog
{
    Q_OBJECT
protected:
    void showEvent(QShowEvent *event) override;

public:
    explicit frmZ(QWidget *parent = nullptr);
};
