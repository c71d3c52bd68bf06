#include "reproduction/CoupleParentPanel.h"

#include "common/ScreenParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {
// A framed value that a screen clear empties.
QLabel *valueBox(const QString &name, QWidget *parent, int width = 0)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumHeight(22);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (width > 0)
        label->setFixedWidth(width);
    else
        label->setMinimumWidth(150);
    return label;
}

QString number(const std::optional<int> &value)
{
    return value ? QString::number(*value) : QString();
}
} // namespace

CoupleParentPanel::CoupleParentPanel(const QString &frameName, const QString &suffix, QWidget *parent)
    : QGroupBox(parent)
{
    using ScreenParts::fixedCaption;
    setObjectName(frameName);
    auto *variety = fixedCaption(QStringLiteral("Variété"), this);
    m_ringCaption = fixedCaption(QString(), this);
    m_ringCaption->setObjectName(QStringLiteral("lblBague") + suffix);
    auto *born = fixedCaption(QStringLiteral("Date de Naissance"), this);
    m_strainCaption = fixedCaption(QString(), this);
    m_strainCaption->setObjectName(QStringLiteral("lblSouche") + suffix);
    m_variety = valueBox(QStringLiteral("lblVariete") + suffix, this);
    m_ring = valueBox(QStringLiteral("lblNumeroBague") + suffix, this);
    m_day = valueBox(QStringLiteral("lblJourNaissance") + suffix, this, 30);
    m_month = valueBox(QStringLiteral("lblMoisNaissance") + suffix, this, 30);
    m_year = valueBox(QStringLiteral("lblAnneeNaissance") + suffix, this, 52);
    m_strain = valueBox(QStringLiteral("lblSouche") + suffix + QStringLiteral("Valeur"), this);
    const QList<std::pair<QLabel *, QLabel *>> named = {
        {variety, m_variety}, {m_ringCaption, m_ring}, {m_strainCaption, m_strain}};
    for (const auto &[caption, value] : named)
        value->setAccessibleName(caption->text());
    m_day->setAccessibleName(QStringLiteral("Jour de naissance"));
    m_month->setAccessibleName(QStringLiteral("Mois de naissance"));
    m_year->setAccessibleName(QStringLiteral("Année de naissance"));

    auto *date = new QHBoxLayout;
    date->addWidget(m_day);
    date->addWidget(m_month);
    date->addWidget(m_year);
    date->addStretch();
    auto *grid = new QGridLayout(this);
    grid->addWidget(variety, 0, 0);
    grid->addWidget(m_variety, 0, 1);
    grid->addWidget(m_ringCaption, 1, 0);
    grid->addWidget(m_ring, 1, 1);
    grid->addWidget(born, 2, 0);
    grid->addLayout(date, 2, 1);
    grid->addWidget(m_strainCaption, 3, 0);
    grid->addWidget(m_strain, 3, 1);
    grid->setColumnStretch(1, 1);
}

void CoupleParentPanel::setCaptions(const QString &ringCaption, const QString &strainCaption)
{
    m_ringCaption->setText(ringCaption);
    m_strainCaption->setText(strainCaption);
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
