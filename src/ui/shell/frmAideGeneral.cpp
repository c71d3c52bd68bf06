/*
 * Shows a modal dialog of fixed size. It tells the user that each screen has its own help behind a
 * green question mark and shows that picture beside the text. Its one button accepts the dialog,
 * and the dialog is centred each time it is shown.
 */
#include "ui/shell/frmAideGeneral.h"

#include "ui/common/HelpButton.h"

#include "ui/common/Look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmAideGeneral::frmAideGeneral(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAideGeneral"));
    setWindowTitle(QStringLiteral(" "));
    setModal(true);
    // The size is fixed at 520 by 150 pixels, so the wrapped text has to fit in that box.
    setFixedSize(520, 150);

    auto *text = new QLabel(
        QStringLiteral("Ou que vous soyez dans le logiciel se trouve un fichier d'aide adapté à la situation dans "
                       "laquelle vous vous trouvez. Il vous suffit simplement de cliquer sur le point "
                       "d'interrogation à l'intérieur d'un cercle vert comme celui ci : "),
        this);
    text->setObjectName(QStringLiteral("lblAide(0)"));
    text->setWordWrap(true);
    QFont larger = text->font();
    // The text is one point larger than the label's inherited font, e.g. 9 pt becomes 10 pt.
    larger.setPointSize(larger.pointSize() + 1);
    text->setFont(larger);
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ImgAide"));
    picture->setPixmap(HelpButton::picture(40));
    auto *teacher = new QLabel(this);
    teacher->setObjectName(QStringLiteral("ImgProf2"));
    // This is the same help picture as the example at 40 pixels, drawn smaller at 24 beside the
    // text.
    teacher->setPixmap(HelpButton::picture(24));
    auto *close = new QPushButton(QStringLiteral("FERMER"), this);
    close->setObjectName(QStringLiteral("cmdQuitter"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    // The text reads from the top; the example picture follows its last words.
    auto *row = new QHBoxLayout;
    row->addWidget(teacher, 0, Qt::AlignTop);
    row->addSpacing(10);
    row->addWidget(text, 1, Qt::AlignTop);
    row->addWidget(picture, 0, Qt::AlignBottom);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->addLayout(row);
    // The stretch takes the spare height, so the close button sits at the bottom right.
    layout->addStretch();
    layout->addWidget(close, 0, Qt::AlignRight);
}

void frmAideGeneral::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // centreOnScreen is called after the base handler, on every show.
    centreOnScreen(this);
}
