#pragma once

#include "core/genealogy/InbreedingStore.h"
#include "core/genealogy/Pedigree.h"

#include <QList>
#include <QPicture>
#include <QWidget>
#include <optional>

class PedigreeView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class Session;

// "Ascendance": the pedigree of a record over four generations. A click on an ancestor, or on
// the hand beside a great-grandparent with parents, re-centres the tree on it; the history
// keeps the ring numbers visited.
class frmAscendance : public QWidget
{
    Q_OBJECT
public:
    explicit frmAscendance(Session &session, QWidget *parent = nullptr);

    // "Chercher" on this ring number, as a caller opening the tree of a record does.
    void chercher(const QString &ring);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Shows the tree of that ring number (the routine every action uses).
    void afficheArbre(const QString &ring);
    // The coefficient of inbreeding of the bird shown, under the tree.
    void showInbreeding(const std::optional<Inbreeding> &inbreeding);
    void rechercher();
    void positionClicked(int position);
    void historyClicked(const QString &ring);
    void imprimer();
    // The window's image for a page of that size (any unit: only its proportions count).
    QPicture pageImage(const QSize &page);
    // The tree over five generations drawn on an A4 landscape page, with its inbreeding.
    void imprimerCinqGenerations();
    void setPrintColours(bool print);

    Session &m_session;
    QLabel *lblTitre;
    QLabel *lblTitreBague;
    QGroupBox *FrameLegende;
    QList<QLabel *> lblLegende;
    QLineEdit *txtChercher;
    QPushButton *cmdRechercher;
    QListWidget *lstHistorique;
    QLabel *lblHistorique;
    QCheckBox *chkCinqGenerations;
    QPushButton *cmdImprimmer;
    QPushButton *cmdQuitter;
    QLabel *ImgAide;
    PedigreeView *m_view;
    QLabel *lblConsanguinite;
    QLabel *lblAncetresCommuns;
    QList<QPushButton *> LblBague;
    QList<QLabel *> lblVariete;
    QList<QLabel *> lblAnneeNaissance;
    QList<QLabel *> lblSouche;
    QList<QToolButton *> ImageSuite;
    Pedigree m_tree;
};
