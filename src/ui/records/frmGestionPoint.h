#pragma once

#include "core/records/CharacteristicCatalog.h"

#include <QWidget>
#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class Session;

// "Gestion des Points": the points each value of a characteristic is worth.
class frmGestionPoint : public QWidget
{
    Q_OBJECT
public:
    explicit frmGestionPoint(Session &session, QWidget *parent = nullptr);

    // "&ENREGISTRER": writes the points of the value chosen in lstChoix.
    void enregistrer();

protected:
    // The size the screen opens at in the main window.
    QSize sizeHint() const override { return {680, 480}; }
    void closeEvent(QCloseEvent *event) override;

private:
    QComboBox *cmbCaracteristique;
    QListWidget *lstChoix;
    QLineEdit *txtValeurPoint;
    std::array<QPushButton *, 5> monMenu{};
    QPushButton *cmdCroix;

    void chooseCharacteristic(int position);
    void chooseValue(int row);
    void forgetValue();

    Session &m_session;
    CharacteristicCatalog m_catalog;
    bool m_catalogRead = false;
    // The value chosen in lstChoix (its first row in the table); 0 when none.
    qint64 m_currentRef = 0;
    QLabel *m_chosenName;
};
