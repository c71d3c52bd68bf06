/*
 * Shows one record's identity (breed, variety, ring, birth date, strain) in a group box, either on
 * one line or as a grid, under object names taken from Options. The constructor builds read-only
 * value boxes, or a typed ring box when ringTyped is set. It fills the breed from the session and
 * the ring and strain captions from the user's labels, then lays everything out. showRecord and
 * showParent both go through showValues, and clearValues empties the boxes listed by values().
 * Only one of m_ring and m_ringEntry is created, and each method that touches the ring checks
 * which.
 */
#include "ui/common/RecordPanel.h"

#include "core/common/Text.h"
#include "core/records/Record.h"
#include "core/settings/UserLabels.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Session.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// An absent number shows as an empty box rather than 0.
QString number(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}

QLabel *caption(const QString &name, const QString &text, QWidget *parent)
{
    QLabel *label = ScreenParts::fixedCaption(text, parent);
    label->setObjectName(name);
    return label;
}
} // namespace

// Every "%1" in each pattern is replaced by side; for example, the pattern "txtVariete%1" with
// side "2" gives "txtVariete2".
RecordPanel::Names RecordPanel::Names::of(const QString &side, const QStringList &names)
{
    // Exactly ten patterns are needed, since the return reads indexes 0 to 9 in the order of the
    // Names fields.
    Q_ASSERT(names.size() == 10);
    QStringList named;
    // name is a copy, so replace changes only the copy and leaves the caller's list as it was.
    for (QString name : names)
        named << name.replace(QStringLiteral("%1"), side);
    return {named[0], named[1], named[2], named[3], named[4], named[5], named[6], named[7], named[8], named[9]};
}

RecordPanel::RecordPanel(const Options &options, const Session &session, QWidget *parent)
    : QGroupBox(options.title, parent), m_whose(options.whose)
{
    using ScreenParts::valueBox;
    const Names &names = options.names;
    setObjectName(names.frame);

    QLabel *breed = nullptr;
    // With neither Value nor Caption, no breed box is made and the breed row is left out of both
    // layouts.
    if (options.breed == Breed::Value)
        breed = valueBox(names.breed, QStringLiteral("Race") + m_whose, this);
    else if (options.breed == Breed::Caption)
        breed = caption(names.breed, QString(), this);
    if (breed)
        breed->setText(session.breed);
    m_variety =
        valueBox(names.variety,
                 options.spokenVariety.isEmpty() ? QStringLiteral("Variété") + m_whose : options.spokenVariety, this);
    m_ringCaption = caption(names.ringCaption, QString(), this);
    QWidget *ring;
    if (options.ringTyped) {
        m_ringEntry = new QLineEdit(this);
        m_ringEntry->setObjectName(names.ring);
        m_ringCaption->setBuddy(m_ringEntry); // the box reads as its caption
        ring = m_ringEntry;
    } else {
        m_ring = valueBox(names.ring, QString(), this);
        ring = m_ring;
    }
    m_day = valueBox(names.day, QStringLiteral("Jour de naissance") + m_whose, this, options.dayWidth);
    m_month = valueBox(names.month, QStringLiteral("Mois de naissance") + m_whose, this, options.dayWidth);
    m_year = valueBox(names.year, QStringLiteral("Année de naissance") + m_whose, this, options.yearWidth);
    m_strainCaption = caption(names.strainCaption, QString(), this);
    m_strain = valueBox(names.strain, QString(), this);
    // Only the boxes in values() become selectable; the typed ring box is not among them.
    if (options.selectable)
        for (QLabel *value : values())
            value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // setCaptions sets only the caption texts and the accessible names, not the layout.
    setCaptions(session.labels);

    auto *date = new QHBoxLayout;
    // Only the Form shape puts "/" in the date, before the month and before the year, never before
    // the day.
    const bool slashes = options.shape == Shape::Form;
    for (QLabel *part : {m_day, m_month, m_year}) {
        if (slashes && part != m_day)
            date->addWidget(ScreenParts::fixedCaption(QStringLiteral("/"), this));
        date->addWidget(part);
    }
    // Each call makes a new caption, since a widget can sit in only one place in a layout.
    const auto birthCaption = [this] { return ScreenParts::fixedCaption(QStringLiteral("Date de Naissance"), this); };
    const auto varietyCaption = [this] { return ScreenParts::fixedCaption(QStringLiteral("Variété"), this); };

    if (options.shape == Shape::Line) {
        // On one line the boxes keep room for a usual value while the record is not chosen.
        m_variety->setMinimumWidth(140);
        if (m_ring)
            m_ring->setMinimumWidth(110);
        m_strain->setMinimumWidth(140);
        auto *line = new QHBoxLayout(this);
        if (breed) {
            line->addWidget(ScreenParts::fixedCaption(QStringLiteral("Race"), this));
            line->addWidget(breed);
        }
        line->addWidget(varietyCaption());
        line->addWidget(m_variety);
        line->addWidget(m_ringCaption);
        line->addWidget(ring);
        line->addWidget(birthCaption());
        line->addLayout(date);
        line->addWidget(m_strainCaption);
        line->addWidget(m_strain);
        line->addStretch();
        // The line shape returns here and builds no grid.
        return;
    }

    // On the grid the stretch keeps the date boxes at their own widths; on one line the outer
    // stretch does this.
    date->addStretch();
    m_grid = new QGridLayout(this);
    if (options.shape == Shape::Form)
        m_grid->setColumnMinimumWidth(0, 130);
    m_grid->setColumnStretch(1, 1);
    // Example: firstRow 1 with a breed puts the breed on row 1 and the strain on row 5; without a
    // breed, the strain lands on row 4.
    int row = options.firstRow;
    if (breed) {
        m_grid->addWidget(ScreenParts::fixedCaption(QStringLiteral("Race"), this), row, 0);
        m_grid->addWidget(breed, row++, 1);
    }
    m_grid->addWidget(varietyCaption(), row, 0);
    m_grid->addWidget(m_variety, row++, 1);
    m_grid->addWidget(m_ringCaption, row, 0);
    m_grid->addWidget(ring, row++, 1);
    m_grid->addWidget(birthCaption(), row, 0);
    m_grid->addLayout(date, row++, 1);
    m_grid->addWidget(m_strainCaption, row, 0);
    m_grid->addWidget(m_strain, row, 1);
}

void RecordPanel::setCaptions(const UserLabels &labels)
{
    // Both labels pass through Text::trimmedRight; the ring caption adds the prefix "N° ".
    const QString ring = QStringLiteral("N° ") + Text::trimmedRight(labels.ringNumber);
    const QString strain = Text::trimmedRight(labels.strain);
    m_ringCaption->setText(ring);
    m_strainCaption->setText(strain);
    // The typed ring box gets no accessible name here, since its caption is set as its buddy.
    if (m_ring)
        m_ring->setAccessibleName(ring + m_whose);
    m_strain->setAccessibleName(strain + m_whose);
}

void RecordPanel::showRecord(const Record &record)
{
    showValues(record.variete, record.numeroBague, record.jourNaissance, record.moisNaissance, record.anneeNaissance,
               record.souche);
}

void RecordPanel::showParent(const LayingStore::Parent &parent)
{
    showValues(parent.variety, parent.ring, parent.day, parent.month, parent.year, parent.strain);
}

void RecordPanel::showValues(const QString &variety, const QString &ring, const std::optional<int> &day,
                             const std::optional<int> &month, const std::optional<int> &year, const QString &strain)
{
    m_variety->setText(variety);
    // The ring goes to whichever of the two ring boxes exists.
    if (m_ring)
        m_ring->setText(ring);
    else
        m_ringEntry->setText(ring);
    m_day->setText(number(day));
    m_month->setText(number(month));
    m_year->setText(number(year));
    m_strain->setText(strain);
}

void RecordPanel::clearValues()
{
    // Only the boxes in values() are cleared; the breed and the typed ring box keep their text.
    for (QLabel *value : values())
        value->clear();
}

QList<QLabel *> RecordPanel::values() const
{
    // The typed ring box is a line edit rather than a label, so it is never in this list.
    QList<QLabel *> shown = {m_variety, m_day, m_month, m_year, m_strain};
    if (m_ring)
        shown << m_ring;
    return shown;
}
