#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class Session;

// Choosing the breeding type and breed to work on. Modal; "X" ends the program.
class frmChoixElevage : public QDialog
{
    Q_OBJECT
protected:
    void showEvent(QShowEvent *event) override;
    // Escape does nothing: the window is left only by "ENTRER" or "X".
    void keyPressEvent(QKeyEvent *event) override;

public:
    explicit frmChoixElevage(Session &session, QWidget *parent = nullptr);

    void entrer();
    // "X", and closing the window by any other means: the program ends.
    void reject() override;

signals:
    // "X": the program ends at once, without a question.
    void endProgramRequested();

private:
    QComboBox *cmbChoixElevage;
    QComboBox *cmbChoixRace;
    QPushButton *CmdElevage;
    QPushButton *CmdRace;
    QPushButton *cmdEntrer;
    QPushButton *Command1;
    void autre(int indexAppelant);
    void fillLists();

    Session &m_session;
};
