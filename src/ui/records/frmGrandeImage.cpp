/*
 * Shows one picture full screen in a frameless modal dialog, with a top strip to zoom in, zoom out
 * and quit. The caller sets m_scheminFichier before showing it; showEvent loads the file once and
 * closes the dialog if it cannot be read. m_size and m_topLeft hold the picture's displayed size
 * and position: zooming and resizing recentre it, a drag moves it, and place() applies both to the
 * label, which stretches the pixmap to fit. A double-click on the dialog, the frame or the picture
 * closes it.
 */
#include "ui/records/frmGrandeImage.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

frmGrandeImage::frmGrandeImage(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmGrandeImage"));
    setWindowTitle(QStringLiteral("Photographie"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(64, 64, 64));
    setPalette(dark);

    Cadre = new QFrame(this);
    Cadre->setObjectName(QStringLiteral("Cadre"));
    GrandeImage = new QLabel(Cadre);
    GrandeImage->setObjectName(QStringLiteral("GrandeImage"));
    // The pixmap is stretched to the label's geometry, which is how zooming resizes the picture
    // without decoding it again.
    GrandeImage->setScaledContents(true);

    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("bandeau"));
    strip->setAutoFillBackground(true);
    QPalette stripPalette = strip->palette();
    stripPalette.setColor(QPalette::Window, QColor(40, 40, 40));
    strip->setPalette(stripPalette);
    cmdPlus = new QPushButton(QStringLiteral("+"), strip);
    cmdPlus->setObjectName(QStringLiteral("cmdPlus"));
    cmdMoins = new QPushButton(QStringLiteral("-"), strip);
    cmdMoins->setObjectName(QStringLiteral("cmdMoins"));
    Command1 = new QPushButton(QStringLiteral("Quitter"), strip);
    Command1->setObjectName(QStringLiteral("Command1"));
    CmdWallpaper = new QPushButton(QStringLiteral("Fond d'écran"), strip);
    CmdWallpaper->setObjectName(QStringLiteral("CmdWallpaper"));
    // Created hidden and given no action here.
    CmdWallpaper->setVisible(false);
    for (QPushButton *b : {cmdPlus, cmdMoins, Command1, CmdWallpaper}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(b == Command1 ? 90 : 44);
    }
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(8, 4, 8, 4);
    row->addWidget(cmdPlus);
    row->addWidget(cmdMoins);
    row->addStretch();
    row->addWidget(CmdWallpaper);
    row->addWidget(Command1);
    strip->setFixedHeight(strip->sizeHint().height());

    connect(cmdPlus, &QPushButton::clicked, this, [this] { zoom(1.1); });
    connect(cmdMoins, &QPushButton::clicked, this, [this] { zoom(0.9); });
    connect(Command1, &QPushButton::clicked, this, &QDialog::reject);

    GrandeImage->installEventFilter(this);
    Cadre->installEventFilter(this);

    // Covers the whole screen of the parent, or the primary screen when there is no parent.
    if (QScreen *screen = parent ? parent->screen() : QApplication::primaryScreen())
        setGeometry(screen->geometry());
}

bool frmGrandeImage::loadPicture()
{
    // An empty or blank path fails at once, without opening a file.
    if (m_scheminFichier.trimmed().isEmpty())
        return false;
    QImageReader reader(m_scheminFichier);
    // The format is taken from the file's bytes rather than its extension, and auto-transform
    // applies the orientation stored in the file.
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);
    // A picture larger than the screen (a phone photo may pass Qt's image allocation limit)
    // is decoded straight at the screen's size.
    const QSize natural = reader.size();
    // Before the dialog has a size, 1024×768 is taken as the room.
    const QSize room = size().isEmpty() ? QSize(1024, 768) : size();
    if (natural.isValid() && (natural.width() > room.width() || natural.height() > room.height()))
        reader.setScaledSize(natural.scaled(room, Qt::KeepAspectRatio));
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    GrandeImage->setPixmap(QPixmap::fromImage(image));
    m_size = image.size();
    return true;
}

void frmGrandeImage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Later shows keep the picture with its current zoom and position.
    if (m_loaded)
        return;
    m_loaded = loadPicture();
    if (!m_loaded) {
        // Closed once shown, so that a modal exec() returns.
        QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
        return;
    }
    centre();
}

void frmGrandeImage::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    Cadre->setGeometry(rect());
    // The strip spans the top edge and is raised above the frame, which fills the whole dialog and
    // would otherwise cover it.
    if (QWidget *strip = findChild<QWidget *>(QStringLiteral("bandeau"))) {
        strip->setGeometry(0, 0, width(), strip->height());
        strip->raise();
    }
    if (m_loaded)
        centre();
}

void frmGrandeImage::zoom(double factor)
{
    if (!m_loaded)
        return;
    // Each step scales the current size: 1440×1080 becomes 1584×1188 with + and 1296×972 with -.
    // Recentring then drops any drag offset.
    m_size *= factor;
    centre();
}

void frmGrandeImage::centre()
{
    // In a 1920×1080 dialog, a 1440×1080 picture gets its top-left at (240, 0); a picture larger
    // than the dialog gets negative coordinates and overflows evenly on both sides.
    m_topLeft = QPointF((width() - m_size.width()) / 2.0, (height() - m_size.height()) / 2.0);
    place();
}

void frmGrandeImage::place()
{
    GrandeImage->setGeometry(qRound(m_topLeft.x()), qRound(m_topLeft.y()), qRound(m_size.width()),
                             qRound(m_size.height()));
}

void frmGrandeImage::mouseDoubleClickEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    reject();
}

bool frmGrandeImage::eventFilter(QObject *watched, QEvent *event)
{
    // Double-clicks on the picture or its frame close the dialog, as they do on the dialog itself.
    if (event->type() == QEvent::MouseButtonDblClick) {
        reject();
        return true;
    }
    if (watched == GrandeImage) {
        if (event->type() == QEvent::MouseButtonPress) {
            // Only the press position is kept: the picture does not follow the mouse during the
            // drag and moves by the whole distance on release.
            m_dragStart = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
            m_dragging = true;
            GrandeImage->setCursor(Qt::ClosedHandCursor);
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && m_dragging) {
            m_dragging = false;
            GrandeImage->unsetCursor();
            // Shifts the top-left by the distance between press and release, measured in screen
            // coordinates.
            m_topLeft += static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_dragStart;
            place();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
