#pragma once

#include <QWidget>
#include <array>

class PointsChart;
class QComboBox;
class QFrame;
class QPushButton;
class Session;

// "Graphique": which characteristic each of the nine chart slots draws, kept in the
// breed's chart preference file.
class frmGraphique : public QWidget
{
    Q_OBJECT
public:
    explicit frmGraphique(Session &session, QWidget *parent = nullptr);

    // Writes the nine slots to the chart preference file and says so.
    void enregistrer();
    // Slot k takes characteristic k again, then saves.
    void reinitialiser();

    // Characteristic number chosen in a slot's combo (1..13), 0 when none.
    static int chosenCharacteristic(const QComboBox *combo);

protected:
    // The size the screen opens at in the main window.
    QSize sizeHint() const override { return {820, 520}; }
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    std::array<QFrame *, 9> couleur{};
    std::array<QComboBox *, 9> cmbGraph{};
    PointsChart *monGraph;
    QPushButton *cmdEnregistrer;
    QPushButton *cmdReinitialize;
    QPushButton *cmdQuitter;
    QPushButton *cmdCroix;

    void showInChart(int slot);

    Session &m_session;
};
