#include "ui/reproduction/CoupleParentPanel.h"

#include "ui/common/RecordPanel.h"

RecordPanel *CoupleParentPanel::make(bool male, const Session &session, QWidget *parent)
{
    const QString side = male ? QStringLiteral("Male") : QStringLiteral("Femelle");
    RecordPanel::Options options;
    options.names = RecordPanel::Names::of(
        side, {male ? "cdrFiche1(3)" : "cdrFiche1(0)", "", "lblVariete%1", "lblBague%1", "lblNumeroBague%1",
               "lblJourNaissance%1", "lblMoisNaissance%1", "lblAnneeNaissance%1", "lblSouche%1", "lblSouche%1Valeur"});
    options.dayWidth = 30;
    options.yearWidth = 52;
    options.selectable = true;
    return new RecordPanel(options, session, parent);
}
