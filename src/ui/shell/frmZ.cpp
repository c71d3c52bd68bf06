/*
 * Builds a modal dialog of fixed width that takes the user through five steps for setting the
 * Windows display to 1024 by 768, each step a word-wrapped label. Under the steps, three pictures
 * drawn in code at 180 by 110 pixels show the desktop menu, the resolution slider and the two
 * confirmation buttons. The height is worked out from the layout at the fixed width, so every line
 * of text fits. The dialog is centred whenever it is shown, and QUITTER accepts it.
 */
#include "ui/shell/frmZ.h"

#include "ui/common/Look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kPictureWidth = 180;
constexpr int kPictureHeight = 110;

// Every picture starts at this one size in a single colour, so the three line up at the same
// height.
QPixmap blankPicture(const QColor &background)
{
    QPixmap pixmap(kPictureWidth, kPictureHeight);
    pixmap.fill(background);
    return pixmap;
}

// Step 1-2: the desktop's right-click menu, "Propriétés" chosen.
QPixmap desktopMenu()
{
    QPixmap pixmap = blankPicture(QColor(0, 128, 128));
    QPainter p(&pixmap);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    // Four 20-pixel lines plus a 2-pixel inset at top and bottom give the menu its 84-pixel
    // height.
    const QRect menu(60, 14, 108, 84);
    p.fillRect(menu, QColor(224, 224, 224));
    p.setPen(Qt::black);
    // The outline is shrunk by one so its right and bottom edges fall inside the filled rectangle.
    p.drawRect(menu.adjusted(0, 0, -1, -1));
    const QStringList entries = {QStringLiteral("Réorganiser"), QStringLiteral("Actualiser"), QStringLiteral("Nouveau"),
                                 QStringLiteral("Propriétés")};
    for (int i = 0; i < entries.size(); ++i) {
        const QRect line(menu.left() + 2, menu.top() + 2 + i * 20, menu.width() - 4, 20);
        // Only the last line, Propriétés, gets the dark highlight; the white pen set here stays
        // on, but no line follows it.
        if (i == entries.size() - 1) {
            p.fillRect(line, QColor(0, 0, 128));
            p.setPen(Qt::white);
        }
        p.drawText(line.adjusted(8, 0, 0, 0), Qt::AlignVCenter, entries[i]);
    }
    // The mouse pointer where the user clicked.
    QPolygon pointer;
    // An arrow-shaped outline to the left of the menu, filled white with a black edge.
    pointer << QPoint(40, 10) << QPoint(40, 30) << QPoint(45, 25) << QPoint(50, 34) << QPoint(53, 32) << QPoint(48, 24)
            << QPoint(55, 24);
    p.setBrush(Qt::white);
    p.setPen(Qt::black);
    p.drawPolygon(pointer);
    return pixmap;
}

// Step 3: the "Paramètres" tab and its screen-area slider pushed to 1024/768.
QPixmap resolutionSlider()
{
    QPixmap pixmap = blankPicture(QColor(224, 224, 224));
    QPainter p(&pixmap);
    QFont font = p.font();
    font.setPixelSize(12);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 6, kPictureWidth, 18), Qt::AlignCenter, QStringLiteral("Paramètres"));
    p.drawText(QRect(12, 30, kPictureWidth - 24, 18), Qt::AlignLeft, QStringLiteral("Zone d'écran"));
    p.drawText(QRect(12, 50, 40, 18), Qt::AlignLeft, QStringLiteral("Moins"));
    p.drawText(QRect(kPictureWidth - 52, 50, 40, 18), Qt::AlignRight, QStringLiteral("Plus"));
    p.setPen(QPen(QColor(96, 96, 96), 3));
    p.drawLine(20, 76, kPictureWidth - 20, 76);
    p.setPen(Qt::black);
    p.setBrush(QColor(192, 192, 192));
    // The thumb sits near the right end of the track, showing the slider pushed towards Plus.
    p.drawRect(QRect(kPictureWidth - 52, 66, 10, 20));
    p.drawText(QRect(0, 88, kPictureWidth, 18), Qt::AlignCenter, QStringLiteral("1024 par 768 pixels"));
    return pixmap;
}

// Steps 4-5: the confirmations, "OK" then "OUI".
QPixmap confirmButtons()
{
    QPixmap pixmap = blankPicture(QColor(224, 224, 224));
    QPainter p(&pixmap);
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    // Two equal buttons side by side, OK first and then OUI, in the order of steps 4 and 5.
    const QRect buttons[2] = {QRect(20, 38, 62, 30), QRect(98, 38, 62, 30)};
    const QString captions[2] = {QStringLiteral("OK"), QStringLiteral("OUI")};
    for (int i = 0; i < 2; ++i) {
        p.setPen(Qt::black);
        p.setBrush(QColor(240, 240, 240));
        p.drawRect(buttons[i]);
        p.drawText(buttons[i], Qt::AlignCenter, captions[i]);
    }
    return pixmap;
}
} // namespace

frmZ::frmZ(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZ"));
    setWindowTitle(QStringLiteral("Procédure à suivre"));
    setModal(true);
    setFixedWidth(620);
    setWindowColours(this, Qt::black, Qt::white);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Changer la résolution de  l'écran"), this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    const QStringList steps = {
        QStringLiteral("1) Vous êtes sur le Bureau de WINDOWS. Cliquez sur le bouton de droite de votre souris à un "
                       "endroit neutre de du bureau de  WINDOWS."),
        QStringLiteral("2)  L'action que vous venez d'effectuer à fait apparaître un petit menu déroulant. Choisissez "
                       "l'option ( Propriétés)."),
        QStringLiteral("3) Dans la fenêtre suivante qui s'affiche, choisissez l'onglet  (Paramètres).Ici se trouve une "
                       "zone intitulée (résolution de l'écran) où (Zone d'écran), sous celle-ci se trouve une "
                       "manette.Faites glisser celle-ci vers la droite jusqu'à obtenir la résolution 1024/768, puis "
                       "cliquez sur le bouton appliquer."),
        QStringLiteral("4)  Windows va maintenant vous prévenir qu'il va changer les paramètres de l'affichage, "
                       "Cliquez sur le bouton \"OK\"."),
        QStringLiteral("5)  Il vous sera demandé ensuite si vous désirez conserver ces paramètres, Cliquez sur le "
                       "bouton \"OUI\"."),
    };
    for (int i = 0; i < steps.size(); ++i) {
        auto *label = new QLabel(steps[i], this);
        // Object names number the steps from 1, lblEtape(1) to lblEtape(5).
        label->setObjectName(QStringLiteral("lblEtape(%1)").arg(i + 1));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto *pictures = new QHBoxLayout;
    // The pictures go left to right in step order, named imgEtape(1) to imgEtape(3).
    const QPixmap drawings[3] = {desktopMenu(), resolutionSlider(), confirmButtons()};
    for (int i = 0; i < 3; ++i) {
        auto *picture = new QLabel(this);
        picture->setObjectName(QStringLiteral("imgEtape(%1)").arg(i + 1));
        picture->setPixmap(drawings[i]);
        pictures->addWidget(picture);
    }
    layout->addSpacing(6);
    layout->addLayout(pictures);
    auto *quit = new QPushButton(QStringLiteral("QUITTER"), this);
    quit->setObjectName(QStringLiteral("Command1"));
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(quit, 0, Qt::AlignRight);
    // A fixed window: as tall as its wrapped instructions need.
    setFixedHeight(layout->totalHeightForWidth(width()));
}

void frmZ::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred after the base handler, once the fixed height is in place.
    centreOnScreen(this);
}
