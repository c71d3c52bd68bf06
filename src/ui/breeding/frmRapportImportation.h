#pragma once

#include "core/import/ImportReport.h"

#include <QDialog>

class Session;

// The report of an Access file's conversion, to read, select, copy or save as a text file.
class frmRapportImportation : public QDialog
{
    Q_OBJECT
public:
    // savedAs: the file the save dialog proposes.
    frmRapportImportation(Session &session, const ImportReport &report, const QString &savedAs,
                          QWidget *parent = nullptr);

    // "Enregistrer le rapport…": the report as a UTF-8 text file, where the breeder says.
    void enregistrer();

private:
    Session &m_session;
    QString m_text;
    QString m_savedAs;
};
