#pragma once

#include "core/breeding/Backups.h"

#include <QDialog>
#include <QList>
#include <optional>

class QTableView;
class Session;
class TextTableModel;

// "Restaurer une sauvegarde": the copies of the open breeding, newest first, with their date,
// their number of records and whether they are sound. A damaged copy is said so and never
// used; a sound one is chosen after a confirmation.
class frmRestauration : public QDialog
{
    Q_OBJECT
public:
    explicit frmRestauration(Session &session, QWidget *parent = nullptr);

    // "Restaurer": the selected copy, once confirmed; the dialog is then accepted.
    void restaurer();
    // The copy chosen, once the dialog is accepted.
    std::optional<Backups::Entry> chosen() const { return m_chosen; }

private:
    Session &m_session;
    QList<Backups::Entry> m_entries;
    QStringList m_labels; // how each entry is named, in the same order
    TextTableModel *m_model;
    QTableView *m_grid;
    std::optional<Backups::Entry> m_chosen;
};
