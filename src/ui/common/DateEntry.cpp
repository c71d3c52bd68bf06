#include "ui/common/DateEntry.h"

#include "core/breeding/RecordHelpers.h"
#include "core/common/DateRule.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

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
    m_link->setProperty("Tag", QStringLiteral("0"));
    m_link->setCursor(Qt::PointingHandCursor);
    m_link->setStyleSheet(QStringLiteral("QLabel { color: #1c4f8c; text-decoration: underline; }"));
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
    if (!link.isEmpty())
        m_link->setObjectName(link);
}

void DateEntry::setDate(const QDate &date)
{
    m_day->setText(QString::number(date.day()));
    m_month->setText(QString::number(date.month()));
    const QString year = QString::number(date.year());
    const int index = m_year->findText(year);
    if (index >= 0)
        m_year->setCurrentIndex(index);
    else
        m_year->setEditText(year);
}

Checked<QDate> DateEntry::typedDate() const
{
    return DateRule::typed(m_day->text(), m_month->text(), m_year->currentText(), m_session.clock.currentYear());
}

QDate DateEntry::date() const
{
    const Checked<QDate> typed = typedDate();
    return typed ? typed.value() : QDate();
}

QDate DateEntry::checkedDate() const
{
    const Checked<QDate> typed = typedDate();
    if (!typed) {
        m_session.prompter.information(typed.reason());
        return {};
    }
    return typed.value();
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
    emit datePicked(*picked);
}

bool DateEntry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_link && event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && m_link->rect().contains(mouse->position().toPoint())) {
            openCalendar();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
