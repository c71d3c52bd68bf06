#pragma once

#include "core/breeding/BreedingCatalog.h"

#include <QDialog>
#include <optional>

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
    // "Serveur…": where the breedings are listed and opened, a server or this computer's files.
    void serveur();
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
    QPushButton *cmdServeur;
    QLabel *lblOrigine;
    void autre(int indexAppelant);
    // The server's breedings, or the files; listed: what the server just gave.
    void fillLists(const std::optional<BreedingCatalog> &listed = std::nullopt);

    Session &m_session;
};
