#pragma once

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class Session;

// Keeps the hit parade's last search under a name, with a comment.
class frmNouvelleRequete : public QDialog
{
    Q_OBJECT
public:
    explicit frmNouvelleRequete(Session &session, QWidget *parent = nullptr);

    // The search text to keep; empty when no search was run.
    QString sauveRequete;

    int exec() override;
    // "VALIDER"
    void valider();

private:
    Session &m_session;
    QLineEdit *m_name;
    QPlainTextEdit *m_comment;
};
