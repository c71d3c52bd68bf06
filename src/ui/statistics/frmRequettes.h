#pragma once

#include "core/statistics/SavedSearch.h"
#include "core/statistics/SearchCriteria.h"

#include <QDialog>
#include <optional>

class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class Session;

// "Gestions des recherches": the saved searches, their comments; loads or deletes one.
class frmRequettes : public QDialog
{
    Q_OBJECT
public:
    explicit frmRequettes(Session &session, QWidget *parent = nullptr);

    // After a load: the search's name and its criteria (read back from its text).
    QString nomCharge;
    std::optional<SearchCriteria> criteresCharges;
    // "Enregistrer une nouvelle recherche" was pressed: the caller shows the hit parade.
    bool hitParadeDemande = false;

    int exec() override;
    // "Charger la recherche séléctionnée"
    void charger();
    // "Supprimer la recherche de la liste"
    void supprimer();

private:
    void reload();
    void nameClicked();
    // The name selected in the list (not merely the current row), or nullptr.
    const QListWidgetItem *selectedName() const;

    Session &m_session;
    QListWidget *m_list;
    QPlainTextEdit *m_comment;
    QString m_selectedName;
    QString m_selectedText;
    bool m_hasSelection = false; // a stored text may be empty when damaged
};
