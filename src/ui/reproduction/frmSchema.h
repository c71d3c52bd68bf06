#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class Session;

// The printable diagram of an aviary for a year: eight matings a page, each framed with the
// couple and its products. Printed page by page, each page as the window's contents.
class frmSchema : public QDialog
{
    Q_OBJECT
public:
    static constexpr int Frames = 8;

    explicit frmSchema(Session &session, QWidget *parent = nullptr);

    // Set by the caller before showing.
    qint64 RefDeVoliere = 0;
    qint64 AnneeDelevage = 0;
    QString nomDeLaVoliere;
    // Set by the print parameters.
    bool ImpressionON = false;
    bool ImprimeToutP = false;

    int page() const { return m_page; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct FrameWidgets
    {
        QGroupBox *frame = nullptr;
        QLabel *varieteM = nullptr;
        QLabel *bagueM = nullptr;
        QLabel *bornM = nullptr;
        QLabel *varieteF = nullptr;
        QLabel *bagueF = nullptr;
        QLabel *bornF = nullptr;
        QListWidget *products = nullptr;
    };

    void load();
    // Draws page m_page; false when the aviary has nothing for the year.
    void drawPage();
    void pageSuivante();
    void pagePrecedante();
    void imprimer();
    void showButtons();

    Session &m_session;
    bool m_loaded = false;
    int m_page = 1;
    bool m_more = false; // matings follow the page shown

    QWidget *m_content;
    QLabel *lblNomVoliere;
    QLabel *lblAnnee;
    QLabel *lblPage;
    FrameWidgets m_frames[Frames];
    QPushButton *cmdPprec;
    QPushButton *cmdPsuiv;
    QPushButton *cmdImprimer;
    QPushButton *cmdQuitter;
};
