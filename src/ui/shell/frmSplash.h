#pragma once

#include <QDialog>

class QPixmap;
class QPushButton;

// The splash window, also shown as the About window with its close button.
class frmSplash : public QDialog
{
    Q_OBJECT
protected:
    void showEvent(QShowEvent *event) override;

public:
    explicit frmSplash(QWidget *parent = nullptr);

    // The about box: the splash with its close button.
    void showCloseButton();
    static QString versionText(); // "Version " + major.minor
    // The program's picture: a pigeon in a ring (also the windows' icon).
    static QPixmap emblem();

private:
    QPushButton *cmdFermer;
};
