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

    // The dialog's title and the question over the box; the box reads as the question.
    void ask(const QString &title, const QString &question);
    void valider();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *lblTitre;
    QGroupBox *cdrQuestion;
    QLineEdit *txtAjout;
    QComboBox *m_typeBox;
    QComboBox *m_breedBox;
    Prompter &m_prompter;
};
