#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class Session;

// The care catalogue: name, default periodicity, default reminder switch and how to
// administer; add, change, delete.
class frmSoinAjout : public QWidget
{
    Q_OBJECT
public:
    explicit frmSoinAjout(Session &session, QWidget *parent = nullptr);

private:
    void fillList();
    void showCare(const QString &name);
    void ajouter();
    void enregistrer();
    void supprimer();
    QChar unit() const;

    Session &m_session;
    QLineEdit *txtNomSoin;
    QLineEdit *txtJourRappel;
    QLineEdit *txtDelaiAttente;
    QComboBox *cmbTypeRappel;
    QPlainTextEdit *txtObservations;
    QCheckBox *chkPrevenirTraitement;
    QListWidget *lstListeSoins;
};
