#pragma once

#include "ui/common/RecordPanel.h"

// A record's identity as the statistics screens show it beside their grids, in value boxes
// named "lblVariete", "lblBague", "lblJour", "lblMois", "lblAnnee" and "lblSouche" followed by
// side; whose follows each spoken caption ("Variété (Male)"), as two such panels stand on
// one screen.
namespace RecordValues {
RecordPanel *make(const QString &side, const QString &whose, RecordPanel::Shape shape, const Session &session,
                  QWidget *parent);
}
