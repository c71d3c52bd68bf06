#pragma once

#include <QString>

class QLabel;
class QWidget;
struct Record;
struct UserLabels;

// A record's identity as the statistics screens show it beside their grids: variety, ring
// number, birth day, month and year, strain, each in a value box that screen readers read
// as its caption and the value shown.
class RecordValues
{
public:
    // The boxes are named "lblVariete", "lblBague", "lblJour", "lblMois", "lblAnnee" and
    // "lblSouche" followed by side; whose follows each caption ("Variété (Male)"), as two
    // such panels stand side by side.
    RecordValues(const UserLabels &labels, const QString &side, const QString &whose, QWidget *parent);

    void show(const Record &record) const;
    void clear() const;

    QLabel *variete;
    QLabel *bague;
    QLabel *jour;
    QLabel *mois;
    QLabel *annee;
    QLabel *souche;
};
