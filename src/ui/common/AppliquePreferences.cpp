/*
 * Applies the user's preference files to a screen recognised by its "Tag" property. It reloads the
 * preferences, then reads the record of characteristic names and the chart record of nine slots.
 * Depending on the tag, it writes the thirteen names into labels or combo boxes, paints colour
 * marks from the chart slots and sets fixed captions. Controls are found by object name through
 * control, which throws NidarelError when a name is missing. A screen must therefore hold every
 * control its tag uses. Any other tag gets only the reload.
 */
#include "ui/common/AppliquePreferences.h"

#include "core/common/NidarelError.h"
#include "core/settings/PreferenceFiles.h"
#include "ui/kernel/Session.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QWidget>

QColor chartSlotColour(int j)
{
    static const QColor colours[9] = {
        QColor(255, 0, 0),     QColor(0, 255, 0),     QColor(0, 0, 255),     QColor(255, 255, 0),   QColor(255, 0, 255),
        QColor(255, 192, 128), QColor(255, 255, 255), QColor(192, 192, 255), QColor(192, 255, 255),
    };
    // Slot j maps to index j-1: j = 3 gives index 2, which is blue. j = 0 or j = 10 gives an
    // invalid QColor().
    return j >= 1 && j <= 9 ? colours[j - 1] : QColor();
}

namespace {

template <class T> T *control(QWidget *screen, const QString &name)
{
    // findChild searches all descendants, not only direct children.
    T *found = screen->findChild<T *>(name);
    if (!found)
        throw NidarelError(QStringLiteral("Le contrôle %1 est introuvable sur cet écran.").arg(name));
    return found;
}

void setCaption(QWidget *screen, const QString &name, const QString &text)
{
    QWidget *w = control<QWidget>(screen, name);
    // A label or a button takes the text. Any other widget found under the name is left unchanged.
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
}

void setNameLabels(QWidget *screen, const PreferenceRecord &prefs)
{
    // Labels lbl1 to lbl13 take characteristic names 1 to 13.
    for (int n = 1; n <= 13; ++n)
        control<QLabel>(screen, QStringLiteral("lbl%1").arg(n))->setText(prefs.characteristicName(n));
}

void paint(QWidget *mark, const QColor &colour)
{
    QPalette palette = mark->palette();
    palette.setColor(QPalette::Window, colour);
    mark->setPalette(palette);
    // Without autoFillBackground, the Window colour set in the palette is not drawn behind the
    // widget.
    mark->setAutoFillBackground(true);
}

// Each mark "couleur(o)" takes the colour of the first chart slot showing characteristic o;
// on the record screen that slot's number also goes to the point label's "Tag".
void paintChartMarks(QWidget *screen, const ChartRecord &chart, bool tagPoints)
{
    // The loop stops at the first missing mark, so marks must be numbered from 1 without gaps.
    for (int o = 1;; ++o) {
        QWidget *mark = screen->findChild<QWidget *>(QStringLiteral("couleur(%1)").arg(o));
        if (!mark)
            break;
        for (int j = 1; j <= 9; ++j) {
            // For example, if slot 4 is the first to hold characteristic 2, couleur(2) is painted
            // yellow and lblPoint(2) gets Tag 4. A mark whose characteristic is in no slot keeps
            // its colour.
            if (chart.slot(j) == o) {
                paint(mark, chartSlotColour(j));
                if (tagPoints)
                    control<QWidget>(screen, QStringLiteral("lblPoint(%1)").arg(o))->setProperty("Tag", j);
                break;
            }
        }
    }
}

} // namespace

void AppliquePreferences(Session &session, QWidget *screen)
{
    // Loading comes before reading the files, since it creates any that are missing.
    session.loadPreferences();
    const PreferenceFiles files = session.preferenceFiles();
    const PreferenceRecord prefs = files.readRecord();
    const ChartRecord chart = files.readChart();
    const QString tag = screen->property("Tag").toString();

    if (tag == QLatin1String("2")) {
        setNameLabels(screen, prefs);
        paintChartMarks(screen, chart, true);
    } else if (tag == QLatin1String("7")) {
        // The hit parade shows the same colour marks as the record screen, without point slots.
        setNameLabels(screen, prefs);
        paintChartMarks(screen, chart, false);
    } else if (tag == QLatin1String("8")) {
        // Every combo box on the chart screen gets the thirteen names, appended after whatever it
        // already holds.
        for (QComboBox *combo : screen->findChildren<QComboBox *>())
            for (int n = 1; n <= 13; ++n)
                combo->addItem(prefs.characteristicName(n));
        for (int j = 1; j <= 9; ++j)
            control<QComboBox>(screen, QStringLiteral("cmbGraph(%1)").arg(j - 1))->setCurrentIndex(chart.slot(j) - 1);
        setCaption(screen, QStringLiteral("lblTitre"), QStringLiteral("Graphique"));
        setCaption(screen, QStringLiteral("lblInfo"),
                   QStringLiteral("Choisissez les caractéristiques que vous souhaitez associer a la legende du "
                                  "graphique :"));
        setCaption(screen, QStringLiteral("cmdEnregistrer"), QStringLiteral("&ENREGISTRER"));
        setCaption(screen, QStringLiteral("cmdReinitialize"), QStringLiteral("REINITIALISER"));
        setCaption(screen, QStringLiteral("cmdQuitter"), QStringLiteral("&QUITTER"));
    } else if (tag == QLatin1String("12")) {
        auto *combo = control<QComboBox>(screen, QStringLiteral("cmbCaracteristique"));
        for (int n = 1; n <= 13; ++n)
            combo->addItem(prefs.characteristicName(n));
        combo->setCurrentIndex(0);
        setCaption(screen, QStringLiteral("lblTitre"), QStringLiteral("Gestion des Points"));
        const QStringList info = {
            QStringLiteral("1) Choisissez un element ci dessous"),
            QStringLiteral("2) Cliquez ensuite sur un elements proposé ici :"),
            QStringLiteral("3) Saisissez la valeur du point correspondant à votre choix :"),
            QStringLiteral("} Par soucis de logique nous vous conseillons de faire en sorte que la somme des points "
                           "de cette liste soit egal à 100."),
            QStringLiteral("Valeur du point pour"),
            QStringLiteral("4) Cliquez sur le boutton enregistrer pour sauvegarder votre modification :"),
        };
        // lblInfo(0) to lblInfo(5) take the six lines in order. A missing one throws and stops the
        // rest.
        for (int i = 0; i < info.size(); ++i)
            setCaption(screen, QStringLiteral("lblInfo(%1)").arg(i), info[i]);
        const QStringList menu = {QStringLiteral("&ENREGISTRER"), QStringLiteral("REINITIALISER"),
                                  QStringLiteral("&ANNULER"), QStringLiteral("&QUITTER"),
                                  QStringLiteral("Calcul automatique des points sur 100")};
        for (int i = 0; i < menu.size(); ++i)
            setCaption(screen, QStringLiteral("monMenu(%1)").arg(i), menu[i]);
    }
}
