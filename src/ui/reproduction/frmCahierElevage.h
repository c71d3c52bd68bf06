#pragma once

#include "core/reproduction/BreedingBookSheet.h"
#include "ui/kernel/ChildMenus.h"

#include <QColor>
#include <QHash>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTimer;
class Session;

// The breeding book: one aviary, one year, five boxes a page and six months a half-year;
// the breeder's daily sheet and the place the couple, cell and colour menus act from.
class frmCahierElevage : public QWidget, public ChildMenus
{
    Q_OBJECT
public:
    explicit frmCahierElevage(Session &session, QWidget *parent = nullptr);
    ~frmCahierElevage() override;

    // Redraws the sheet for half-year 1 or 2 (headers, tags, couple lists).
    void RafraichiFeuille(int QuelMois);
    // Fills every row's cells and re-applies the box colours.
    void RafraichitToutesLesCases();
    // Today's half-year, marked, then the sheet and every box.
    void refreshOnToday();
    // The couple of the first couple whose male and female have these ring numbers; 0 when none.
    qint64 TrouveRefCouple(const QString &FicheduMale, const QString &FicheDeLaFemelle) const;
    // Male (1) or female (2) of the row showing the box, the first couple selected when none is.
    QString TrouveParentsParCases(int Sexe, int IndexCaseTag);

    QList<QMenu *> childMenus() const override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Refresh { None, Boxes, Today, Aviaries };

    void buildMenus();
    void load();
    // Fills the aviary list; false when the breeding has none.
    bool fillAviaries();
    void cmbChoixVoliere_Click();
    void cmbAnneeElevage_Click();
    void chooseHalf(int half);
    void markHalf(int half);
    void afterPaging();
    // The sheet and every box read again, then drawn.
    void redrawSheet();
    void readSheet(int half);
    void fillBoxes();
    void showSheet();
    void goToBox(int box);
    void blink();
    void fermer();

    // Copies the model to the widgets.
    void showCouples();
    void showCells(int firstRow, int lastRow);
    void applyColours();
    void setBoxColour(int r, const QColor &colour);

    // The selection the menus act on, taken at each click.
    void takeCoupleSelection(int r);
    void takeCellSelection(int k);
    void coupleClicked(int r, int index);

    // Menu entries
    void consulterFiche(bool male);
    void nouveauCouple();
    void supprimerCouple();
    void consulterProduit();
    void nouveauProduit();
    void supprimerProduit();
    void ouvrirPonte();
    void ouvrirEclosion();
    void validerEclosion();
    void ascendance(bool descendants);
    void soinIndividuel(bool healthRecord);
    void choisirCouleur();
    void couleurParDefaut();
    void effacerCouleurs();
    void validerToutes();
    void devaliderAnnee();
    void editAviaries();
    void imprimer();

    QString aviaryName() const;
    QString coloursSection() const;
    void dropOwnEvents();
    void schedule(Refresh kind);
    void runScheduled();

    Session &m_session;
    BreedingBookSheet m_sheet;
    int m_half = 1;          // the marked half-year
    bool m_updating = false; // widgets being filled by the program, not the user
    bool m_closing = false;  // "Fermer" asked for the close
    Refresh m_pending = Refresh::None;
    QTimer *m_refreshTimer;
    int m_blinkRow = -1;
    int m_blinkTicks = 0;
    QHash<int, QColor> m_colours; // saved colours of the aviary and year, by box

    // Selection of the last click
    int m_box = 0;
    int m_month = 0;
    int m_day = 0;
    QString m_male;
    QString m_female;
    QString m_line;
    int m_colourRow = -1;

    QLabel *lblTitre;
    QLabel *lblAnnee;
    QLabel *lblAnneeElevage;
    QComboBox *cmbAnneeElevage;
    QLabel *lblVoliere;
    QComboBox *cmbChoixVoliere;
    QPushButton *NewVariete;
    QPushButton *lblPremierMois;
    QPushButton *lblDernierMois;
    QLabel *lblMois[BreedingBookSheet::Months];
    QLabel *lblCouples;
    QLabel *lblCase[BreedingBookSheet::Rows];
    QLabel *lblSexeMale[BreedingBookSheet::Rows];
    QLabel *lblSexeFemelle[BreedingBookSheet::Rows];
    QListWidget *lstCouple[BreedingBookSheet::Rows];
    QLabel *lblVarieteMale[BreedingBookSheet::Rows];
    QLabel *lblVarieteFemelle[BreedingBookSheet::Rows];
    QListWidget *lstProduit[BreedingBookSheet::Rows * BreedingBookSheet::Months + 1];
    QLabel *lblInfo[2];
    QLabel *lblRetourCase1;
    QComboBox *cmbChoixCase;
    QPushButton *lblCasePrecedante;
    QPushButton *lblCaseSuivante;
    QPushButton *cmdEclosions;
    QPushButton *cmdImprimer;
    QPushButton *CmdFermer;
    QCheckBox *Check1;
    QTimer *Timer1;

    QMenu *m_coupleMenu;
    QMenu *m_cellMenu;
    QMenu *m_colourMenu;
    QMenu *m_hatchingMenu;
    QMenu *m_careMenu;
};
