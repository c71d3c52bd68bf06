/*
 * Draws the program's emblem in code and builds a fixed 480 by 260 frameless window with the
 * emblem, name, platform, version and licence lines. Its close button stays hidden until
 * showCloseButton reveals it for use as the About window. The window type depends on whether a
 * parent is given, and each showing centres it on the screen.
 */
#include "ui/shell/frmSplash.h"

#include "ui/common/Look.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

// A pigeon's silhouette in a ring, drawn rather than shipped.
QPixmap frmSplash::emblem()
{
    // The transparent fill means only the ring and the bird show, whatever the background.
    QPixmap pixmap(120, 120);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 60, 120), 5));
    p.setBrush(QColor(235, 245, 255));
    // The ring is inset 6 pixels so its 5-pixel pen stays inside the 120-pixel square.
    p.drawEllipse(6, 6, 108, 108);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 100, 130));
    p.drawEllipse(30, 50, 58, 34); // body
    p.drawEllipse(74, 36, 24, 22); // head
    QPolygon tail;
    tail << QPoint(34, 62) << QPoint(14, 74) << QPoint(36, 78);
    p.drawPolygon(tail);
    p.setBrush(QColor(230, 160, 40));
    QPolygon beak;
    beak << QPoint(96, 44) << QPoint(106, 48) << QPoint(96, 51);
    p.drawPolygon(beak);
    p.setBrush(Qt::black);
    p.drawEllipse(86, 42, 4, 4);
    return pixmap;
}

void frmSplash::showCloseButton()
{
    cmdFermer->setVisible(true);
}

QString frmSplash::versionText()
{
    // Major and minor come from build-time macros, so 3 and 1 would give "Version 3.1".
    return QStringLiteral("Version %1.%2").arg(NIDAREL_VERSION_MAJOR).arg(NIDAREL_VERSION_MINOR);
}

// At start-up (no parent) a splash screen, kept out of the task bar; as the About window a dialog.
frmSplash::frmSplash(QWidget *parent)
    : QDialog(parent, (parent ? Qt::Dialog : Qt::SplashScreen) | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(480, 260);
    setAutoFillBackground(true);
    setWindowColours(this, QColor(0xcf, 0xe6, 0xff), QColor(0x1c, 0x2a, 0x44));

    auto *picture = new QLabel(this);
    picture->setPixmap(emblem());
    auto *product = new QLabel(QStringLiteral("Nidarel"), this);
    product->setObjectName(QStringLiteral("lblProductName"));
    QFont big = product->font();
    big.setPointSize(28);
    big.setBold(true);
    product->setFont(big);
    auto *platform = new QLabel(QStringLiteral("Plate-forme win9x"), this);
    platform->setObjectName(QStringLiteral("lblPlatform"));
    auto *version = new QLabel(versionText(), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto *company = new QLabel(QStringLiteral("Le logiciel des éleveurs"), this);
    auto *rights = new QLabel(QStringLiteral("Logiciel libre sous licence GPL"), this);
    QFont small = company->font();
    small.setPointSize(small.pointSize() - 1);
    company->setFont(small);
    rights->setFont(small);

    cmdFermer = new QPushButton(QStringLiteral("&Fermer"), this);
    cmdFermer->setObjectName(QStringLiteral("cmdFermer"));
    cmdFermer->setVisible(false);
    // accept() closes the dialog and makes exec() return Accepted.
    connect(cmdFermer, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    // The picture spans rows 0 to 3 of column 0; the company and rights lines span both columns
    // below it.
    layout->addWidget(picture, 0, 0, 4, 1);
    layout->addWidget(product, 0, 1);
    layout->addWidget(platform, 1, 1);
    layout->addWidget(version, 2, 1);
    layout->addWidget(company, 4, 0, 1, 2);
    layout->addWidget(rights, 5, 0, 1, 2);
    // The close button shares row 5's right cell with the rights line, aligned to the right.
    layout->addWidget(cmdFermer, 5, 1, Qt::AlignRight);
    layout->setColumnStretch(1, 1);
    layout->setHorizontalSpacing(24);
}

void frmSplash::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred after the base handler, on every showing, using the fixed size set in the
    // constructor.
    centreOnScreen(this);
}
