#pragma once

#include "core/records/CharacteristicCatalog.h"
#include "core/records/Record.h"
#include "core/records/RecordStore.h"

#include <QList>
#include <QWidget>
#include <array>

class IdentityPanel;
class QComboBox;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QPlainTextEdit;
class PointsChart;
class QPushButton;
class QRadioButton;
class RecordActionLabel;
class Session;

// "Fiche(s) Individuelle(s)": the records of one birth year (or of a saved search), one at a
// time, edited in place. Identity edits are kept as pending changes of the current record
// and written when another record is shown or the screen closes; characteristic values and
// status flags are written at once.
class frmModifFiche : public QWidget
{
    Q_OBJECT
public:
    explicit frmModifFiche(Session &session, QWidget *parent = nullptr);
    ~frmModifFiche() override;

    // Shows the year of the record with this ring number and puts it on screen.
    void trouveUneFiche(const QString &ringNumber);
    // Replaces the records on screen by these rows (a year's records, or a saved search's
    // result after CmbAnneeEnCour was set to "En consultation de recherche"), from the first.
    void RemplitChamps(const QList<Record> &rows);
    // What happens each time the screen becomes the active child window.
    void activate();

    // 0 before the first activation, 1 normal, 2 just positioned by trouveUneFiche.
    int displayMode() const { return m_mode; }
    // The records on screen, as keys; the one shown is read in full when it is shown.
    const QList<RecordKey> &keys() const { return m_keys; }
    // Index of the record shown, -1 when none.
    int position() const { return m_pos; }
    // True while the record shown has changes not yet written.
    bool hasPendingChanges() const { return m_dirty; }

    // Writes the pending changes of the record shown; false (after saying why) when they
    // cannot be saved, the record then stays on screen.
    bool commitPending() { return save() == Saved::Yes; }

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Saved { Yes, Refused, Failed };
    // Refused: a box holds a wrong value (said); Failed: the database would not take it
    // (said, unless quiet).
    Saved save(bool quiet = false);
    void buildUi();
    void load();
    void hookActivation();
    void loadYear(int year, bool byRingNumber);
    // The year's records; on a damaged breeding, those that can still be read (after the reason).
    QList<RecordKey> yearKeys(int year, bool byRingNumber);
    // Replaces the records on screen by these keys, from the first.
    void showKeys(const QList<RecordKey> &keys);
    void showRow();
    void clearRecordFields();
    // The coefficient of inbreeding of the record shown, beside its position.
    void showInbreeding();
    void RemplitTroisCubesPlusSexePhoto();
    void showValues();
    void chooseValue(int i);
    // Writes characteristic i when its box no longer shows the stored value.
    void valueEdited(int i);
    void computeTotal();
    void RemplitGraphique();
    void showPhoto();
    void go(int index);
    void toggleStatus(int which);
    void chooseSex(int which);
    void yearChosen();
    void supprimer();
    void rechercher();
    void imprimer();
    void quitter();
    void chargerRecherche();
    void quitterRecherche();
    void nouvelleFiche();
    void detail(int index);
    void nouvelleImage();
    void visualiser(bool checkEmpty);
    void effacerImage();
    void markDirty();
    // The record as the boxes show it; nullopt (after a message) when a box holds a wrong value.
    std::optional<Record> recordFromBoxes();
    QString yearText() const;
    // Made when needed, so that the screen never holds on to a closed breeding file.
    RecordStore store() const;

    Session &m_session;
    CharacteristicCatalog m_catalog;
    CharacteristicValues m_values; // the stored values of the record shown
    QList<RecordKey> m_keys;
    int m_pos = -1;
    Record m_stored;  // the record shown, as stored
    Record m_current; // the record shown, with its pending changes
    // Read by load(); the first activation does not read it again.
    bool m_catalogFresh = false;
    // The status picture each cube shows, so that an unchanged one is not set again.
    std::array<int, 3> m_cubePicture{};
    bool m_dirty = false;
    bool m_filling = false;
    int m_mode = 0;
    bool m_shownOnce = false;
    bool m_active = false;
    // The MDI area's activations; cut when the screen goes, before its widgets are torn down.
    QMetaObject::Connection m_activations;
    // The year the empty-year question was asked for, while it stays empty.
    QString m_newRecordOffered;
    // A saved search is shown: it stays until "QUITTER LA RECHERCHE", a year or a lookup.
    bool m_searchShown = false;

    QComboBox *CmbAnneeEnCour = nullptr;
    QLabel *lblPosition = nullptr;
    QLabel *lblConsanguinite = nullptr; // the record's coefficient of inbreeding, read-only
    std::array<QPushButton *, 13> monMenu{};
    // Breed, variety, ring number, birth date and strain.
    IdentityPanel *m_identity = nullptr;
    std::array<RecordActionLabel *, 3> imgCube{};
    std::array<QLabel *, 3> lblCube{};
    std::array<QRadioButton *, 3> optSexe{};
    QPlainTextEdit *txtCommentaire = nullptr;
    std::array<QLabel *, 14> lblName{};  // lbl1..lbl13 (index 0 unused)
    std::array<QWidget *, 14> couleur{}; // couleur(1..13)
    std::array<QComboBox *, 14> cmbCaracteristique{};
    std::array<QLabel *, 14> lblPoint{}; // lblPoint(0) is the heading
    QLabel *lblTotal = nullptr;
    PointsChart *monGraph = nullptr;
    RecordActionLabel *imgPhoto = nullptr;
    RecordActionLabel *lbl_NouvelleImage = nullptr;
    RecordActionLabel *lblVisualiserImage = nullptr;
    RecordActionLabel *Label2 = nullptr;
    std::array<QPushButton *, 5> cmdDetail{};
};
