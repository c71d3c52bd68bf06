#pragma once

#include "core/reproduction/LayingStore.h"

#include <QGroupBox>

class QLabel;

// One parent of a couple, read only: variety, ring number, birth date and strain. The laying
// and hatching screens show the male and the female side by side.
class CoupleParentPanel : public QGroupBox
{
    Q_OBJECT
public:
    // frameName: the frame's objectName; suffix names its value labels (lblVarieteMale, ...).
    CoupleParentPanel(const QString &frameName, const QString &suffix, QWidget *parent = nullptr);

    // Captions that follow the user's labels: "N° " + ring label, the strain label.
    void setCaptions(const QString &ringCaption, const QString &strainCaption);
    void showParent(const LayingStore::Parent &parent);

private:
    QLabel *m_ringCaption;
    QLabel *m_strainCaption;
    QLabel *m_variety;
    QLabel *m_ring;
    QLabel *m_day;
    QLabel *m_month;
    QLabel *m_year;
    QLabel *m_strain;
};
