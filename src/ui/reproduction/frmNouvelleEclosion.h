#pragma once

#include "core/reproduction/LayingStore.h"

#include <QDate>
#include <QWidget>

class RecordPanel;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class Session;

// The hatchings of an aviary and a month: the layings expected to hatch then, and the outcome
// of one of them (eggs, chicks alive and dead, clear eggs) with its validation.
class frmNouvelleEclosion : public QWidget
{
    Q_OBJECT
public:
    explicit frmNouvelleEclosion(Session &session, QWidget *parent = nullptr);

    // The expected hatching day and the box of the laying to show (set by a click in the list).
    QDate clickDateEclosion;
    int clickDateCase = 0;

    // Shows the list of that aviary and month (of the chosen year).
    void showMonth(const QString &aviary, int month);
    // The same in that year; an aviary the screen does not list leaves the one shown.
    void showMonth(const QString &aviary, const QString &year, int month);
    // Shows the laying expected on clickDateEclosion in box clickDateCase of the chosen aviary.
    void RemplitEclosionChamps();
    // The breeding book's hatching day: that aviary, year, month, day and box shown, the search
    // panel hidden.
    void showHatchingDay(const QString &aviary, const QString &year, const QDate &date, int box);
    qint64 currentLaying() const { return m_refPonte; }

    // "ENREGISTRER", "SUPPRIMER"
    void enregistrer();
    void supprimer();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void refreshList();
    void lineClicked(QListWidgetItem *item);
    void clear();
    void setSearchShown(bool shown);

    Session &m_session;
    qint64 m_refPonte = 0;
    LayingStore::Laying m_shown; // the laying as read when chosen
    bool m_loaded = false;
    bool m_quitting = false;
    bool m_sized = false; // the child window fitted to the screen once

    RecordPanel *m_male;
    RecordPanel *m_female;
    QLabel *m_laid;
    QLabel *m_expected;
    QLabel *m_box;
    QLineEdit *m_clear;
    QLineEdit *m_alive;
    QLineEdit *m_dead;
    QLineEdit *m_total;
    QCheckBox *m_valid;
    QCheckBox *m_manual;
    QGroupBox *m_search;
    QComboBox *m_aviary;
    QComboBox *m_year;
    QComboBox *m_month;
    QListWidget *m_list;
    QRadioButton *m_validated;
    QRadioButton *m_notValidated;
};
