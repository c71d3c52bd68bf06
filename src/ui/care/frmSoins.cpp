/*
 * Builds the fixed-size care menu dialog: a title with a help button, four entry buttons and a
 * close button that rejects. All four entries come from one builder lambda, so they differ only in
 * text, object name and the screen they open. Each entry closes the dialog and then opens its
 * screen through the session's navigator.
 */
#include "ui/care/frmSoins.h"

#include "ui/care/CareParts.h"
#include "ui/common/HelpButton.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>

frmSoins::frmSoins(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmSoins"));
    setWindowTitle(QStringLiteral("Prophylaxie"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    QLabel *title = ScreenParts::title(this, QStringLiteral("Prophylaxie"), 4);
    auto *help = new HelpButton(QStringLiteral("frmSoins"), this);
    help->setObjectName(QStringLiteral("ImgAide"));
    help->setAccessibleName(QStringLiteral("Aide"));

    // Each entry closes the menu before its screen opens.
    const auto entry = [this](const QString &text, int index, std::function<void(Navigator &)> open) {
        QPushButton *button = CareParts::menuButton(text, QStringLiteral("lblChoixDeSoins(%1)").arg(index), this);
        // Appends to the style sheet that CareParts gave the button, so its own rules are kept.
        button->setStyleSheet(button->styleSheet() + QStringLiteral("QPushButton { text-align: left; }"));
        connect(button, &QPushButton::clicked, this, [this, open] {
            // The navigator is read before accept() so the menu closes first. With no navigator in
            // the session, the menu only closes and no screen opens.
            Navigator *navigator = m_session.navigator;
            accept();
            if (navigator)
                open(*navigator);
        });
        return button;
    };
    QPushButton *entries[] = {
        entry(QStringLiteral("Gestion des soins"), 0, [](Navigator &n) { n.openCareCatalogue(); }),
        entry(QStringLiteral("Administrer un traitement Individuel"), 1, [](Navigator &n) { n.startTreatment({}); }),
        entry(QStringLiteral("Administrer un traitement collectif"), 2,
              [](Navigator &n) { n.startCollectiveTreatment({}); }),
        entry(QStringLiteral("Suivi des traitements"), 3, [](Navigator &n) { n.openCareFollowUp(false); }),
    };
    QPushButton *close = CareParts::menuButton(QStringLiteral("FERMER"), QStringLiteral("monMenu(2)"), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(help, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 12, 18, 12);
    layout->addLayout(top);
    for (QPushButton *button : entries)
        layout->addWidget(button);
    layout->addSpacing(8);
    layout->addWidget(close, 0, Qt::AlignRight);
    // The width is at least 380 pixels and the height is whatever the layout asks for. For
    // example, a hint of 300x260 gives a fixed size of 380x260.
    setFixedSize(sizeHint().expandedTo(QSize(380, 0)));
}
