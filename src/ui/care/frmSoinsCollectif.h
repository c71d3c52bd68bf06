#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class Session;
class TreatmentEntry;

// Starts a treatment for a whole aviary.
class frmSoinsCollectif : public QWidget
{
    Q_OBJECT
public:
    explicit frmSoinsCollectif(Session &session, QWidget *parent = nullptr);

    // What the breeding book does before showing the screen: write its aviary's name into
    // the aviary box and run the aviary choice.
    void prepare(const QString &aviary);

private:
    void chooseAviary();
    void commencer();
    void activated();

    Session &m_session;
    QComboBox *CmbChoixVoliere;
    QLabel *lblNbCase;
    TreatmentEntry *m_entry;

    qint64 m_refVoliere = 0;
};
