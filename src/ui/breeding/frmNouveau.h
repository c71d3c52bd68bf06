#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

// Typing a new breeding type or breed name into one of the selection's boxes.
class frmNouveau : public QDialog
{
    Q_OBJECT
public:
    // typeBox receives the name when indexAppelant is -1, breedBox when it is 0.
    frmNouveau(QComboBox *typeBox, QComboBox *breedBox, class Prompter &prompter, QWidget *parent = nullptr);

    int indexAppelant = 0;
    QLabel *lblTitre;
    QGroupBox *cdrQuestion;
    QLineEdit *txtAjout;

    void valider();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QComboBox *m_typeBox;
    QComboBox *m_breedBox;
    Prompter &m_prompter;
};
