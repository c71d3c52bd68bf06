/*
 * Builds the modal, fixed-width dialog that main opens after the change-resolution message. It
 * lists, in order, the steps for setting the Windows display to 1024/768 below a larger bold
 * title, and its one button closes it.
 */
#include "frmZ.h"

#include "Look.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmZ::frmZ(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmZ"));
    setWindowTitle(QStringLiteral("Procédure à suivre"));
    setModal(true);
    setFixedWidth(620);
    setWindowColours(this, Qt::black, Qt::white);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Changer la résolution de  l'écran"), this);
    // The title starts from the label's own font, four points larger and bold, so it follows the
    // platform's base size.
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 4);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    // Each text carries its own number, so the order of this list is the order shown.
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
    // Labels are named lblEtape(1) to lblEtape(5), counting from 1 like the texts, and wrap within
    // the 620-pixel width.
    for (int i = 0; i < steps.size(); ++i) {
        auto *label = new QLabel(steps[i], this);
        label->setObjectName(QStringLiteral("lblEtape(%1)").arg(i + 1));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    auto *quit = new QPushButton(QStringLiteral("QUITTER"), this);
    quit->setObjectName(QStringLiteral("Command1"));
    // Accepting only closes the dialog; main returns 0 afterwards whatever exec returned.
    connect(quit, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(quit, 0, Qt::AlignRight);
}
