#pragma once

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class Session;
class TextTableModel;

// "Générations", headed "Descendance": the matings a record took part in, as male or as
// female, and for the selected mating both partners and its products. Shown modally.
class frmGenerations : public QDialog
{
    Q_OBJECT
public:
    explicit frmGenerations(Session &session, QWidget *parent = nullptr);

    // "Chercher" on this ring number, as a caller does before showing the window.
    void chercher(const QString &ring);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rechercher();
    void matingClicked(int row);
    void imprimer();
    QGroupBox *partnerPanel(const QString &name, const QString &caption, int index, const QString &suffix);

    Session &m_session;
    QLineEdit *txtChercher;
    QPushButton *cmdRechercher;
    QTableView *MflxAccouplementCouples;
    QTableView *MflxDetailProduits;
    QPushButton *cmdImprimmer;
    QPushButton *cmdQuitter;
    QList<QLabel *> m_panelValues; // the twelve partner labels
    TextTableModel *m_matings;
    TextTableModel *m_products;
    QString m_searched; // the ring number whose matings the grid shows
    bool m_loading = false;
    bool m_loaded = false;
};
