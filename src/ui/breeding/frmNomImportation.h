#pragma once

#include "core/import/ImportReport.h"

#include <QDialog>
#include <optional>

class QLineEdit;
class Session;

// The type and breed an Access file picked from the menu is converted as, proposed from its
// name. "Convertir" converts it into the breedings' folder; a refused name or a failed
// conversion leaves the dialog open to try another name or give up.
class frmNomImportation : public QDialog
{
    Q_OBJECT
public:
    frmNomImportation(Session &session, const QString &accessFile, QWidget *parent = nullptr);

    // "Convertir": the dialog is accepted once the breeding is converted and its report seen.
    void convertir();

    // Once accepted: the names the breeding was converted as, and the import's report.
    QString type() const { return m_type; }
    QString breed() const { return m_breed; }
    const std::optional<ImportReport> &report() const { return m_report; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    Session &m_session;
    QString m_accessFile;
    QLineEdit *m_typeBox;
    QLineEdit *m_breedBox;
    QString m_type;
    QString m_breed;
    std::optional<ImportReport> m_report;
};
