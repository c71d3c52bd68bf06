/*
 * Builds the question asked at opening when treatments are due and hatchings are expected today:
 * which list to open first. The texts use the breeding's own word for hatchings, taken from the
 * session's labels. "Valider ce choix" closes the dialog and asks the session's navigator to open
 * the hatchings list (the preselected choice) or the treatments list. "Ne rien faire" only closes.
 */
#include "ui/breeding/frmChoixOuverture.h"

#include "ui/common/HelpButton.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

frmChoixOuverture::frmChoixOuverture(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmChoixOuverture"));
    setWindowTitle(QStringLiteral("Nidarel"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The breeding's own word for hatchings, used both in the information text and in the first
    // option.
    const QString hatching = session.labels.hatching;

    auto *picture = new QLabel(this);
    picture->setPixmap(HelpButton::picture(48));
    picture->setAccessibleName(QStringLiteral("Rappel"));
    auto *info = new QLabel(QStringLiteral("Nous constatons des ") + hatching +
                                QStringLiteral(" à la date d'aujourd'hui ainci que des traitements à administrer"),
                            this);
    info->setObjectName(QStringLiteral("lblinfo"));
    info->setWordWrap(true);

    auto *frame = new QGroupBox(QStringLiteral("Choix"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    optTout = new QRadioButton(
        QStringLiteral("Je veux consulter les ") + hatching + QStringLiteral(" à la date d'aujourd'hui"), frame);
    optTout->setObjectName(QStringLiteral("optTout"));
    // Hatchings are preselected, so validating at once opens the hatchings list.
    optTout->setChecked(true);
    optSeul = new QRadioButton(QStringLiteral("Je veux consulter les Traitements à administrer"), frame);
    optSeul->setObjectName(QStringLiteral("optSeul"));
    auto *options = new QVBoxLayout(frame);
    options->addWidget(optTout);
    options->addWidget(optSeul);

    auto *choose = new QPushButton(QStringLiteral("Valider ce choix"), this);
    choose->setObjectName(QStringLiteral("cmdChoix"));
    choose->setDefault(true);
    auto *nothing = new QPushButton(QStringLiteral("Ne rien faire"), this);
    nothing->setObjectName(QStringLiteral("cmdQuitter"));
    nothing->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(info, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(choose);
    buttons->addWidget(nothing);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    setFixedWidth(520);

    connect(choose, &QPushButton::clicked, this, &frmChoixOuverture::valider);
    connect(nothing, &QPushButton::clicked, this, &QDialog::reject);
    // The zero-delay timer gives focus to the button once the event loop runs, after the dialog is
    // built; because it is tied to the button, it is dropped if the button no longer exists.
    QTimer::singleShot(0, choose, qOverload<>(&QWidget::setFocus));
}

void frmChoixOuverture::valider()
{
    // The navigator and the choice are read before accept(); without a navigator the dialog only
    // closes.
    Navigator *navigator = m_session.navigator;
    const bool hatchings = optTout->isChecked();
    accept();
    if (!navigator)
        return;
    if (hatchings)
        navigator->showUpcomingHatchings(true);
    else
        navigator->openCareFollowUp(true);
}
