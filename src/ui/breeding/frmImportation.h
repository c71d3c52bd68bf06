#pragma once

#include "core/import/BreedingImport.h"
#include "core/import/ImportReport.h"

#include <QDialog>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class Session;

// The progress of an Access file's conversion: the bar, the table being read and "Annuler".
// Cancelling stops the reading, and the import leaves nothing behind.
class frmImportation : public QDialog
{
    Q_OBJECT
public:
    explicit frmImportation(Session &session, QWidget *parent = nullptr);

    // Runs the import with this window in front. The report; nullopt when the import was
    // refused (its reason shown) or cancelled.
    std::optional<ImportReport> run(const BreedingImport::Job &job);
    // "Annuler", Escape.
    void reject() override;

private:
    void progressed(const QString &table, qint64 rowsRead, qint64 declaredRows);

    Session &m_session;
    QLabel *m_file;
    QLabel *m_table;
    QProgressBar *m_bar;
    QPushButton *m_cancel;
    BreedingImport *m_import = nullptr; // while run() runs
};
