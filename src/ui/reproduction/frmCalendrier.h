#pragma once

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QPushButton;
class Session;

// Picking a date on a month calendar. Shown modally; the caller reads renvoiDate afterwards.
class frmCalendrier : public QDialog
{
    Q_OBJECT
public:
    explicit frmCalendrier(Session &session, QWidget *parent = nullptr);

    // The no-date sentinel, 11 October 1975, held by renvoiDate after a cancellation.
    static QDate noDate() { return QDate(1975, 10, 11); }

    // The picked date after "OK", the no-date sentinel after "ANNULER".
    QDate renvoiDate = noDate();
    // True only after "OK": a real pick of 11 October 1975 is not a cancellation.
    bool dateChoisie() const { return m_chosen; }

    void valider();
    void annuler();

    // Escape (or any other close) cancels.
    void reject() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCalendarWidget *Calendar1;
    QPushButton *cmdValider;
    QPushButton *cmdAnnuler;
    bool m_chosen = false;
};
