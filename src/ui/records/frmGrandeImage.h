#pragma once

#include <QDialog>
#include <QPoint>
#include <QSizeF>

class QFrame;
class QLabel;
class QPushButton;

// Full-screen photo viewer: the picture centred, "+" and "-" to zoom, drag to move,
// double-click or "Quitter" to close. A picture that cannot be read closes it at once.
class frmGrandeImage : public QDialog
{
    Q_OBJECT
public:
    explicit frmGrandeImage(QWidget *parent = nullptr);

    // The path of the picture to show, set before the viewer is shown.
    QString m_scheminFichier;

    // Current size of the picture on screen, before rounding to pixels.
    QSizeF pictureSize() const { return m_size; }
    // False when the picture could not be decoded (the viewer then closes at once).
    bool pictureShown() const { return m_loaded; }

    void zoom(double factor);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QFrame *Cadre;
    QLabel *GrandeImage;
    QPushButton *cmdPlus;
    QPushButton *cmdMoins;
    QPushButton *Command1;
    QPushButton *CmdWallpaper;

    bool loadPicture();
    void centre();
    void place();

    QSizeF m_size;
    QPointF m_topLeft;
    QPoint m_dragStart;
    bool m_dragging = false;
    bool m_loaded = false;
};
