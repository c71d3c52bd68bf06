/*
 * Builds six value boxes showing a record's variety, ring number, birth day, month and year, and
 * strain, with names and captions suffixed so that two sets can share one screen, then fills them
 * from a record or empties them.
 */
#include "ui/statistics/RecordValues.h"

#include "ui/common/ScreenParts.h"
#include "core/common/Text.h"
#include "core/records/Record.h"
#include "core/settings/UserLabels.h"

#include <QLabel>

namespace {
QLabel *box(const QString &name, const QString &caption, QWidget *parent, int width)
{
    QLabel *label = ScreenParts::valueBox(name, caption, parent);
    label->setMinimumWidth(width);
    return label;
}
// A missing birth part shows as an empty box rather than 0.
QString number(const std::optional<int> &n)
{
    return n ? QString::number(*n) : QString();
}
} // namespace

// side is appended to each object name and whose to each caption, so a whose of " (Male)" turns
// "Variété" into "Variété (Male)".
RecordValues::RecordValues(const UserLabels &labels, const QString &side, const QString &whose, QWidget *parent)
    : variete(box(QStringLiteral("lblVariete") + side, QStringLiteral("Variété") + whose, parent, 140)),
      bague(box(QStringLiteral("lblBague") + side,
                QStringLiteral("N° ") + Text::trimmedRight(labels.ringNumber) + whose, parent, 110)),
      jour(box(QStringLiteral("lblJour") + side, QStringLiteral("Jour de naissance") + whose, parent, 28)),
      mois(box(QStringLiteral("lblMois") + side, QStringLiteral("Mois de naissance") + whose, parent, 28)),
      annee(box(QStringLiteral("lblAnnee") + side, QStringLiteral("Année de naissance") + whose, parent, 44)),
      souche(box(QStringLiteral("lblSouche") + side, Text::trimmedRight(labels.strain) + whose, parent, 140))
{}

void RecordValues::show(const Record &record) const
{
    variete->setText(record.variete);
    bague->setText(record.numeroBague);
    jour->setText(number(record.jourNaissance));
    mois->setText(number(record.moisNaissance));
    annee->setText(number(record.anneeNaissance));
    souche->setText(record.souche);
}

void RecordValues::clear() const
{
    for (QLabel *label : {variete, bague, jour, mois, annee, souche})
        label->clear();
}
