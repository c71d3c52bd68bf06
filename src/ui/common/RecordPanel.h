#pragma once

#include "core/reproduction/LayingStore.h"

#include <QGroupBox>

class QGridLayout;
class QLabel;
class QLineEdit;
class Session;
struct Record;
struct UserLabels;

// A record's identity on a frame: variety, ring number, birth date as day / month / year, and
// strain, the breed above them where a screen shows it. Every value is a read-only box, save
// the ring number where the user types it (a parent of a new record, a side of a new couple).
// The captions of the ring number and of the strain follow the user's labels.
class RecordPanel : public QGroupBox
{
    Q_OBJECT
public:
    // The object names of the frame and its controls, as tests and assistive technology reach
    // them on each screen; a control left without a name is not looked for.
    struct Names
    {
        QString frame, breed, variety, ringCaption, ring, day, month, year, strainCaption, strain;
        // From names in that order, "%1" standing for the side: {"cdr%1", "lblRace%1", ...}.
        static Names of(const QString &side, const QStringList &names);
    };

    enum class Breed {
        None,
        Value,  // a value box
        Caption // plain text a screen clear leaves alone
    };

    enum class Shape {
        Form,  // captions in a column 130 px wide, values beside them, the date as d / m / y
        Plain, // captions as wide as their text, the date without slashes
        Line   // every caption and value on one line
    };

    struct Options
    {
        Names names;
        QString title;
        Breed breed = Breed::None;
        bool ringTyped = false;
        Shape shape = Shape::Form;
        // Follows each caption a screen reader says ("Jour de naissance (Male)"), where two
        // panels stand side by side.
        QString whose;
        // The variety's spoken caption where it alone names the side ("Variété Male").
        QString spokenVariety;
        int dayWidth = 34; // the day and month boxes
        int yearWidth = 60;
        bool selectable = false; // values the mouse can select, to copy them
        int firstRow = 0;        // Form and Plain: rows left free above for the screen's own
    };

    RecordPanel(const Options &options, const Session &session, QWidget *parent);

    // "N° " and the ring number's label, and the strain's label.
    void setCaptions(const UserLabels &labels);
    void showRecord(const Record &record);
    void showParent(const LayingStore::Parent &parent);
    // Empties the values read from a record; a ring number typed by the user stays.
    void clearValues();

    // The box the ring number is typed into; nullptr unless ringTyped.
    QLineEdit *ringEntry() const { return m_ringEntry; }
    // Form and Plain: the panel's grid, where a screen adds its rows after rowCount().
    QGridLayout *grid() const { return m_grid; }

private:
    void showValues(const QString &variety, const QString &ring, const std::optional<int> &day,
                    const std::optional<int> &month, const std::optional<int> &year, const QString &strain);
    QList<QLabel *> values() const;

    QString m_whose;
    QLabel *m_ringCaption;
    QLabel *m_strainCaption;
    QLabel *m_variety;
    QLabel *m_ring = nullptr; // a value, unless the ring number is typed
    QLineEdit *m_ringEntry = nullptr;
    QLabel *m_day;
    QLabel *m_month;
    QLabel *m_year;
    QLabel *m_strain;
    QGridLayout *m_grid = nullptr;
};
