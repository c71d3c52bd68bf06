/*
 * Shows one parent as a group box of selectable read-only labels: variety, ring number, birth day,
 * month, year and strain, laid out by ScreenParts::identityGrid. The ring and strain captions
 * start empty and take their text from setCaptions; showParent copies a LayingStore::Parent into
 * the value labels.
 */
#include "ui/reproduction/CoupleParentPanel.h"

#include "ui/common/ScreenParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {
// An absent value gives an empty label, so an unknown birth month is shown blank rather than as 0.
QString number(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}
} // namespace

CoupleParentPanel::CoupleParentPanel(const QString &frameName, const QString &suffix, QWidget *parent)
    : QGroupBox(parent)
{
    using ScreenParts::fixedCaption;
    using ScreenParts::valueBox;
    setObjectName(frameName);
    m_ringCaption = fixedCaption(QString(), this);
    m_ringCaption->setObjectName(QStringLiteral("lblBague") + suffix);
    m_strainCaption = fixedCaption(QString(), this);
    m_strainCaption->setObjectName(QStringLiteral("lblSouche") + suffix);
    m_variety = valueBox(QStringLiteral("lblVariete") + suffix, QStringLiteral("Variété"), this);
    m_ring = valueBox(QStringLiteral("lblNumeroBague") + suffix, QString(), this);
    m_day = valueBox(QStringLiteral("lblJourNaissance") + suffix, QStringLiteral("Jour de naissance"), this, 30);
    m_month = valueBox(QStringLiteral("lblMoisNaissance") + suffix, QStringLiteral("Mois de naissance"), this, 30);
    m_year = valueBox(QStringLiteral("lblAnneeNaissance") + suffix, QStringLiteral("Année de naissance"), this, 52);
    m_strain = valueBox(QStringLiteral("lblSouche") + suffix + QStringLiteral("Valeur"), QString(), this);
    // Lets the user select and copy the values with the mouse, though they stay read only.
    for (QLabel *value : {m_variety, m_ring, m_day, m_month, m_year, m_strain})
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    ScreenParts::identityGrid(
        this, {nullptr, m_variety, m_ringCaption, m_ring, m_day, m_month, m_year, m_strainCaption, m_strain});
}

void CoupleParentPanel::setCaptions(const QString &ringCaption, const QString &strainCaption)
{
    m_ringCaption->setText(ringCaption);
    m_strainCaption->setText(strainCaption);
    // The value labels carry the same caption as accessible name, since their own boxes were made
    // with an empty caption.
    m_ring->setAccessibleName(ringCaption);
    m_strain->setAccessibleName(strainCaption);
}

void CoupleParentPanel::showParent(const LayingStore::Parent &parent)
{
    m_variety->setText(parent.variety);
    m_ring->setText(parent.ring);
    m_day->setText(number(parent.day));
    m_month->setText(number(parent.month));
    m_year->setText(number(parent.year));
    m_strain->setText(parent.strain);
}
