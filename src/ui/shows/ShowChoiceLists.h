#pragma once

#include <QString>

class QComboBox;
class Session;

// The three choice lists of the show screens: meeting types (Championats), prizes (Prix) and
// exhibitions (Expositions), each a blank entry then every name, and their "+" buttons.
class ShowChoiceLists
{
public:
    ShowChoiceLists(Session &session, QComboBox *championat, QComboBox *prix, QComboBox *exposition)
        : m_session(session), m_championat(championat), m_prix(prix), m_exposition(exposition)
    {}

    enum class Which { Championat, Prix, Exposition };

    void fillAll();
    void fill(Which which);
    // Opens the list editor on one list under that title, then fills that list again.
    void edit(Which which, const QString &title);

private:
    Session &m_session;
    QComboBox *m_championat;
    QComboBox *m_prix;
    QComboBox *m_exposition;
};
