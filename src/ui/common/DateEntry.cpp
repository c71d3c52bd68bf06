/*
 * A date field made of day and month line edits, an editable year combo box and a "Calendrier"
 * link label that opens the navigator's date picker. dateProblem checks the three texts and
 * returns a message, or an empty string when the date is fine. date gives a null QDate on any
 * problem, while checkedDate also shows the problem through the prompter. The slashes and the link
 * carry Tag "0", so BaseProc::EffaceEcran leaves them alone.
 */
#include "ui/common/DateEntry.h"

#include "core/breeding/RecordHelpers.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

namespace {
// Only the ASCII digits 0 to 9 count. An empty text fails, as do signs and spaces.
bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
} // namespace

DateEntry::DateEntry(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    m_day = new QLineEdit(this);
    m_day->setMaxLength(2);
    m_day->setFixedWidth(34);
    m_day->setAlignment(Qt::AlignCenter);
    m_month = new QLineEdit(this);
    m_month->setMaxLength(2);
    m_month->setFixedWidth(34);
    m_month->setAlignment(Qt::AlignCenter);
    m_year = new QComboBox(this);
    m_year->setEditable(true);
    m_year->setInsertPolicy(QComboBox::NoInsert);
    m_year->addItems(RecordHelpers::yearList(session.clock));
    m_year->setCurrentText(QString::number(session.clock.currentYear()));
    m_year->setMinimumWidth(76);
    m_link = new QLabel(QStringLiteral("Calendrier"), this);
    // Tag "0" keeps the link's caption when the screen is emptied.
    m_link->setProperty("Tag", QStringLiteral("0"));
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setStyleSheet(QStringLiteral("QLabel { color: #1c4f8c; text-decoration: underline; }"));
    // Clicks on the label are caught in eventFilter, since a QLabel has no clicked signal.
    m_link->installEventFilter(this);
    setObjectNames(QStringLiteral("txtJour"), QStringLiteral("txtMois"), QStringLiteral("cmbAnnee"),
                   QStringLiteral("lblCalendrier"));

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    for (QWidget *part : std::initializer_list<QWidget *>{m_day, m_month}) {
        layout->addWidget(part);
        auto *slash = new QLabel(QStringLiteral("/"), this);
        slash->setProperty("Tag", QStringLiteral("0"));
        layout->addWidget(slash);
    }
    layout->addWidget(m_year);
    layout->addSpacing(10);
    layout->addWidget(m_link);
    layout->addStretch();
}

void DateEntry::setObjectNames(const QString &day, const QString &month, const QString &year, const QString &link)
{
    m_day->setObjectName(day);
    m_month->setObjectName(month);
    m_year->setObjectName(year);
    // An empty link name keeps the link's current object name.
    if (!link.isEmpty())
        m_link->setObjectName(link);
}

void DateEntry::setDate(const QDate &date)
{
    // Numbers are written without leading zeros: 5 March gives "5" and "3".
    m_day->setText(QString::number(date.day()));
    m_month->setText(QString::number(date.month()));
    const QString year = QString::number(date.year());
    // A year outside the combo's list is still shown as edit text.
    const int index = m_year->findText(year);
    if (index >= 0)
        m_year->setCurrentIndex(index);
    else
        m_year->setEditText(year);
}

QString DateEntry::dateProblem() const
{
    const QString day = m_day->text().trimmed();
    const QString month = m_month->text().trimmed();
    const QString year = m_year->currentText().trimmed();
    // The checks run in this order, and only the first failure is reported: a missing part, then a
    // non-digit, then the year's length, then calendar validity.
    if (day.isEmpty() || month.isEmpty() || year.isEmpty())
        return QStringLiteral("La date est incomplète : veuillez saisir le jour, le mois et l'année.");
    if (!allDigits(day) || !allDigits(month) || !allDigits(year))
        return QStringLiteral("La date doit être saisie en chiffres : jour, mois et année (par exemple 15/3/%1).")
            .arg(m_session.clock.currentYear());
    // A two-digit year such as "24" is refused here rather than completed.
    if (year.size() != 4)
        return QStringLiteral("L'année doit être saisie avec ses quatre chiffres (par exemple %1).")
            .arg(m_session.clock.currentYear());
    // For example, 31/4/2024 passes the digit checks, but QDate(2024, 4, 31) is invalid, so the
    // date is reported as not existing.
    if (!QDate(year.toInt(), month.toInt(), day.toInt()).isValid())
        return QStringLiteral("La date du %1/%2/%3 n'existe pas.").arg(day, month, year);
    return {};
}

QDate DateEntry::date() const
{
    // A null QDate stands for any problem. Unlike checkedDate, this says nothing to the user.
    if (!dateProblem().isEmpty())
        return {};
    return QDate(m_year->currentText().trimmed().toInt(), m_month->text().trimmed().toInt(),
                 m_day->text().trimmed().toInt());
}

QDate DateEntry::checkedDate() const
{
    const QString problem = dateProblem();
    if (!problem.isEmpty()) {
        m_session.prompter.information(problem);
        return {};
    }
    return date();
}

void DateEntry::openCalendar()
{
    if (!m_session.navigator)
        return;
    // A pick of 11 October 1975 is a pick too; only a cancellation leaves the fields alone.
    const std::optional<QDate> picked = m_session.navigator->pickDate();
    if (!picked)
        return;
    setDate(*picked);
    // The signal follows setDate, so listeners read the new fields.
    emit datePicked(*picked);
}

bool DateEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_link && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The release must fall inside the label, so a press dragged off the link does not open
        // the calendar.
        if (mouse->button() == Qt::LeftButton && m_link->rect().contains(mouse->position().toPoint())) {
            openCalendar();
            // Returning true consumes the click.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
