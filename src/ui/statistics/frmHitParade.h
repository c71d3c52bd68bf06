#pragma once

#include "core/statistics/SearchCriteria.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QRadioButton;
class QStringListModel;
class Session;

// "HIT PARADE": finds the records matching birth date parts, variety, strain, sex, the three
// status flags and characteristic values; lists their ring numbers, shows the one clicked, and
// keeps the search under a name.
class frmHitParade : public QWidget
{
    Q_OBJECT
public:
    explicit frmHitParade(Session &session, QWidget *parent = nullptr);

    // The last search in its saved form (with WHERE); empty until the first search.
    QString sqlRequette() const;
    // Runs a search loaded from the saved searches: the result list is emptied, the search
    // becomes the last search and its ring numbers are listed.
    void chargeRecherche(const SearchCriteria &criteria);

    // "LANCER LA RECHERCHE"
    void lancerRecherche();
    // "NOUVELLE RECHERCHE"
    void nouvelleRecherche();
    // "ENREGISTRER LA RECHERCHE"
    void enregistrerRecherche();
    // The hidden "CHARGER UNE RECHERCHE"
    void chargerUneRecherche();

private:
    // Mode 0: lists the ring numbers found. Mode -1: shows the selected record in the criteria.
    void LanceLaRecherche(const SearchCriteria &criteria, int mode);
    SearchCriteria criteriaShown() const;
    // The ring number selected in the results; null when none is.
    QString currentRing() const;
    void clearResults();
    void resultClicked();
    void clearCriteria();
    void setActionsEnabled(bool enabled);
    void resultAction(int index);
    void fillLists();

    Session &m_session;
    std::optional<SearchCriteria> m_last;

    QComboBox *m_variete;
    QLineEdit *m_jour;
    QLineEdit *m_mois;
    QComboBox *m_annee;
    QComboBox *m_souche;
    QRadioButton *m_vivant[3];
    QRadioButton *m_conso[3];
    QRadioButton *m_vendu[3];
    QRadioButton *m_sexe[4];
    QLabel *m_names[14];
    QComboBox *m_values[14];
    QLabel *m_count;
    QStringListModel *m_rings;
    QListView *m_results;
    QPushButton *m_actions[4];
};
