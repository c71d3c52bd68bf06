#pragma once

#include "core/common/Checked.h"

#include <QDate>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class Session;

// A date typed as a day box, a month box and a year combo (31 years, the current one
// selected), with a clickable "Calendrier" link that fills the three from the date picker.
// The screen using it names the parts (for example txtJourPonte, txtMoisPonte, cmbAnneePonte).
class DateEntry : public QWidget
{
    Q_OBJECT
public:
    explicit DateEntry(Session &session, QWidget *parent = nullptr);

    QLineEdit *dayBox() const { return m_day; }
    QLineEdit *monthBox() const { return m_month; }
    QComboBox *yearBox() const { return m_year; }
    QLabel *calendarLink() const { return m_link; }

    // objectNames of the day box, month box, year combo and (when given) the link.
    void setObjectNames(const QString &day, const QString &month, const QString &year, const QString &link = {});

    // Writes the three fields, numbers without leading zeros.
    void setDate(const QDate &date);
    // The typed date; invalid when the fields do not make one.
    QDate date() const;
    // The typed date, or why the fields make none (DateRule).
    Checked<QDate> typedDate() const;
    // The typed date, or an invalid date after telling the user why.
    QDate checkedDate() const;

    // Shows the date picker and, on a real pick, fills the fields and emits datePicked.
    void openCalendar();

signals:
    void datePicked(const QDate &date);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Session &m_session;
    QLineEdit *m_day;
    QLineEdit *m_month;
    QComboBox *m_year;
    QLabel *m_link;
};
