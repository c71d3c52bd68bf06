#pragma once

#include "core/shows/ShowResult.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class Session;
class ShowResultForm;

// The show results of one animal: list, change, delete, or add one through the entry screen.
class frmOptResultatExpo : public QDialog
{
    Q_OBJECT
public:
    explicit frmOptResultatExpo(Session &session, QWidget *parent = nullptr);

    // Callers write a ring number and run the search.
    void setRing(const QString &ring);
    // "Chercher une fiche"
    void cmdRechercher_Click();
    // "Enregistrer les modifications"
    void enregistrer();
    // "Supprimer ce résultat"
    void supprimer();
    // "Nouveau résultat": this screen closes, the entry screen opens on the same ring number.
    void nouveauResultat();

private:
    void clearFields();
    void resultSelected(int row);

    Session &m_session;
    QList<qint64> m_keys; // lstRef: the keys of the listed results, line by line
    QList<ShowResult> m_results; // the listed results, for "Exporter (CSV)"
    qint64 m_selected = 0;

    QListWidget *m_list;
    QLineEdit *m_search;
    ShowResultForm *m_form;
    QLabel *m_date;
};
