#pragma once

#include <QWidget>

class QPushButton;
class QVBoxLayout;
class Session;
class TreatmentEntry;

// What the individual and the collective treatment screens share: the care frame, the
// screen's subject block, the treatment entry and the menu "Commencer le traitement",
// "Gestion des soins", "Nouveau Traitement", "QUITTER"; and, each time the screen comes
// forward with no care in the catalogue, the offer to add one.
class TreatmentStartScreen : public QWidget
{
    Q_OBJECT
protected:
    TreatmentStartScreen(Session &session, const QString &name, const QString &title, QWidget *parent);

    // Lays the subject block out under the title, then the treatment entry and the menu.
    // The screen calls it once, when it has built its block.
    void addSubject(QWidget *subject);

    // "Commencer le traitement" and "Nouveau Traitement".
    virtual void commencer() = 0;
    virtual void nouveauTraitement() = 0;

    Session &m_session;
    TreatmentEntry *m_entry = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_quit = nullptr;

private:
    void offerCatalogue();

    QVBoxLayout *m_layout;
};
