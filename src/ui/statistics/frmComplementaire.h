#pragma once

#include "ui/statistics/RecordValues.h"

#include <QWidget>
#include <vector>

class QLabel;
class QRadioButton;
class SearchGridModel;
class SearchGridView;
class Session;

// "Statistiques de production": a couple's male and female, and their products with sex,
// variety and characteristic values; or every product of the male, or of the female.
class frmComplementaire : public QWidget
{
    Q_OBJECT
public:
    explicit frmComplementaire(Session &session, QWidget *parent = nullptr);

    // Makes the couple of these two ring numbers current; "pas de couple " when there is none.
    void RemplitCouple(const QString &maleRing, const QString &femaleRing);
    // Fills the grid for the current couple and option.
    void RemplirGrilleEclosions();
    // "CHOIX DU COUPLE"
    void choixDuCouple();

private:
    // The male's (0) or the female's (1) panel, made into m_panels.
    QWidget *makePanel(int index, const QString &title);
    void optionChosen(int option);

    Session &m_session;
    qint64 m_male = 0;
    qint64 m_female = 0;
    std::vector<RecordValues> m_panels;
    QRadioButton *m_options[3];
    QLabel *m_gridTitle;
    QLabel *m_count;
    SearchGridView *m_grid;
    SearchGridModel *m_model;
};
