#include "ui/statistics/RecordValues.h"

RecordPanel *RecordValues::make(const QString &side, const QString &whose, RecordPanel::Shape shape,
                                const Session &session, QWidget *parent)
{
    RecordPanel::Options options;
    options.names = RecordPanel::Names::of(
        side, {"", "", "lblVariete%1", "", "lblBague%1", "lblJour%1", "lblMois%1", "lblAnnee%1", "", "lblSouche%1"});
    options.shape = shape;
    options.whose = whose;
    options.dayWidth = 28;
    options.yearWidth = 44;
    // Plain: the screen puts the panel's title on the first row.
    options.firstRow = shape == RecordPanel::Shape::Plain ? 1 : 0;
    return new RecordPanel(options, session, parent);
}
