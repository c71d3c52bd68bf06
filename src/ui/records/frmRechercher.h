#pragma once

#include <QDialog>
#include <functional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Session;

// "Recherche d'une fiche": asks for a ring number and hands it to the record screen's
// trouveUneFiche. Modal, centred, no close box.
class frmRechercher : public QDialog
{
    Q_OBJECT
public:
    frmRechercher(Session &session, std::function<void(const QString &)> trouveUneFiche, QWidget *parent = nullptr);

    // The ring number last validated; empty after loading and after "ANNULER".
    QString derniereReference() const { return m_derniereReference; }

    void valider();
    void reject() override; // "ANNULER", and the Escape key

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *lblTitre;
    QGroupBox *cdrFiche;
    QLineEdit *txtReference;
    QPushButton *monMenu0; // "VALIDER"
    QPushButton *monMenu1; // "ANNULER"

    std::function<void(const QString &)> m_trouveUneFiche;
    QString m_derniereReference;
};
