#pragma once

#include <QDialog>

class QPushButton;

// The splash window, also shown as the About window with its close button.
class frmSplash : public QDialog
{
    Q_OBJECT
protected:
    void showEvent(QShowEvent *event) override;

public:
    explicit frmSplash(QWidget *parent = nullptr);

    QPushButton *cmdFermer;

    static QString versionText(); // "Version " + major.minor
};
