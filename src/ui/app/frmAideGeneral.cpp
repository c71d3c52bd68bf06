/*
 * Builds the fixed-size modal help dialog, which tells the breeder that the green question-mark
 * button opens help for the current situation and shows that button's picture next to the text.
 * The dialog centres itself on the screen each time it is shown.
 */
#include "frmAideGeneral.h"

#include "HelpButton.h"

#include "Look.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

frmAideGeneral::frmAideGeneral(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAideGeneral"));
    setWindowTitle(QStringLiteral(" "));
    setModal(true);
    setFixedSize(520, 230);

    // The sentence ends on a colon: the picture placed to its right, at the bottom of the row,
    // completes it.
    auto *text = new QLabel(
        QStringLiteral("Ou que vous soyez dans le logiciel se trouve un fichier d'aide adapté à la situation dans "
                       "laquelle vous vous trouvez. Il vous suffit simplement de cliquer sur le point "
                       "d'interrogation à l'intérieur d'un cercle vert comme celui ci : "),
        this);
    text->setObjectName(QStringLiteral("lblAide(0)"));
    text->setWordWrap(true);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ImgAide"));
    // The same help picture at two sizes: 40 here next to the text, and 24 for the top-left
    // picture.
    picture->setPixmap(HelpButton::picture(40));
    auto *teacher = new QLabel(this);
    teacher->setObjectName(QStringLiteral("ImgProf2"));
    teacher->setPixmap(HelpButton::picture(24));
    auto *close = new QPushButton(QStringLiteral("FERMER"), this);
    close->setObjectName(QStringLiteral("cmdQuitter"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QGridLayout(this);
    layout->addWidget(teacher, 0, 0, Qt::AlignTop);
    layout->addWidget(text, 0, 1);
    layout->addWidget(picture, 0, 2, Qt::AlignBottom);
    layout->addWidget(close, 1, 1, 1, 2, Qt::AlignRight);
    // The text takes the width; the pictures keep their own size.
    layout->setColumnStretch(1, 1);
    layout->setHorizontalSpacing(14);
}

void frmAideGeneral::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred on every show, after the base class has handled the event.
    centreOnScreen(this);
}
