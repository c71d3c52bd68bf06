#pragma once

#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

// "Paramètres de l'impression": print every page or only the one shown. Closing it by its
// close box cancels, as "Annuler" does.
class ParamImpr : public QDialog
{
    Q_OBJECT
public:
    explicit ParamImpr(QWidget *parent = nullptr);

    // "OK" was pressed.
    bool ImpressionON = false;
    // "Toutes les pages" was chosen with "OK".
    bool ImprimeToutP = false;

private:
    QGroupBox *m_frame;
    QRadioButton *optPageT;
    QRadioButton *optPage;
    QPushButton *cmdOK;
    QPushButton *cmdAnnuler;
};
