#pragma once

#include "core/preferences/NameListStore.h"

#include <QDialog>
#include <QList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Session;

// The list editor: lists the names of the list it is opened on and adds, renames and
// deletes entries; prizes and aviaries also carry a number. Modal.
class frmListe : public QDialog
{
    Q_OBJECT
public:
    frmListe(Session &session, const NameList &list, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // The captions over the list and over the name box.
    void setCaptions(const QString &list, const QString &add);
    // Shows or hides the number field; it never shows for a list without one.
    void setExtraShown(bool shown);
    bool extraShown() const { return m_extraShown; }

    // The buttons' actions.
    void selectionne();
    void ajouter();
    void modifier();
    void supprimer();

private:
    QLabel *lblTitre[2];
    QLabel *lblListe;
    QListWidget *lstDyna;
    QLabel *lblCombo;
    QLineEdit *txtDyna;
    QLabel *lblCache;
    QLineEdit *txtCache;
    QPushButton *monMenu[5];
    QPushButton *cmdCroix;
    QWidget *ImgAide;
    void remplit();
    // The key of the selected entry, or nullopt.
    std::optional<qint64> selectedKey() const;
    // The number typed, or nullopt after saying why it is refused. Meaningful only when shown.
    std::optional<std::optional<double>> typedExtra();

    Session &m_session;
    const NameList m_list;
    NameListStore m_store;
    QList<NameListEntry> m_entries;
    bool m_extraShown = false;
};
