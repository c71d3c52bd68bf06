#pragma once

#include "ui/statistics/RecordValues.h"
#include "core/statistics/SearchCriteria.h"

#include <QWidget>
#include <optional>

class QLabel;
class SearchGridModel;
class SearchGridView;
class Session;

// "Recherche de complémentarité": two saved searches side by side, characteristic by
// characteristic; a click on a ring number shows that record above its grid.
class frmStatParCouple : public QWidget
{
    Q_OBJECT
public:
    explicit frmStatParCouple(Session &session, QWidget *parent = nullptr);

    // Fills the upper (true) or lower (false) grid with the records of a search.
    void ChargeRecherche(const SearchCriteria &criteria, bool upper);
    // "CHARGER UNE RECHERCHE" of the upper (true) or lower (false) list.
    void chargerUneRecherche(bool upper);

private:
    struct Panel
    {
        QLabel *title = nullptr;     // lblTitreDetailHaut / Bas
        QLabel *listTitle = nullptr; // lblTitreHaut / Bas
        std::optional<RecordValues> record;
        SearchGridView *grid = nullptr;
        SearchGridModel *model = nullptr;
    };
    QWidget *makePanel(Panel &panel, bool upper);
    void cellClicked(Panel &panel, const QModelIndex &index);
    void setListTitle(Panel &panel, const QString &name);

    Session &m_session;
    Panel m_panels[2]; // 0 upper, 1 lower
};
