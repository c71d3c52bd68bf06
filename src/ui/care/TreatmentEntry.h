#pragma once

#include "core/care/CareStore.h"

#include <QWidget>
#include <optional>

class DateEntry;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class Session;

// What the individual and collective treatment screens share: the care chosen from the
// catalogue with its defaults, the first administration date with "Calendrier", the
// periodicity and its unit, the next recall kept current, the observations and the reminder
// switch.
class TreatmentEntry : public QWidget
{
    Q_OBJECT
public:
    explicit TreatmentEntry(Session &session, QWidget *parent = nullptr);

    // Refills the care list from the catalogue (or empties it).
    void loadCares();
    void clearCares();
    bool caresEmpty() const;

    // The checks of "Commencer le traitement", with their messages, in order: complete date,
    // a care, a periodicity, a real date, a care still in the catalogue. The treatment to
    // store (without its animal or aviary), or nullopt after telling why not.
    std::optional<Treatment> checkedTreatment();

    // "Nouveau Traitement": empties the text boxes and data labels; lists, unit and switch stay.
    void clearEntry();

    // The care choice step (also run after a calendar pick).
    void chooseCare();

private:
    void dayLeft();
    void monthLeft();
    void periodicityLeft();
    void refreshNextRecall();
    QChar unit() const;

    Session &m_session;
    QComboBox *cmbChoixSoin;
    DateEntry *m_date;
    QPlainTextEdit *txtObservation;
    QLineEdit *txtPeriodicite;
    QComboBox *cmbTypeRappel;
    QLabel *lblProchainRappel;
    QPlainTextEdit *txtAdministration;
    QCheckBox *chkPrevenirTraitement;

    qint64 m_careKey = 0;
    int m_periodicity = 0;
};
