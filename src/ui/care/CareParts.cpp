/*
 * Builds the parts every care screen shares. frame names the screen and puts a top row of title,
 * help button and closing cross over a vertical layout. It returns that layout so the screen can
 * add its content below, and the cross so the screen can place it in its tab order. menuButton,
 * caption and dataLabel make named controls that screen readers can announce for that content.
 * offerCatalogue asks whether to open the care catalogue, closing the screen first on yes. None of
 * these functions keeps state between calls.
 */
#include "ui/care/CareParts.h"

#include "ui/common/HelpButton.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace CareParts {

Frame frame(QWidget *screen, const QString &name, const QString &windowTitle, const QString &title)
{
    screen->setObjectName(name);
    screen->setWindowTitle(windowTitle);
    QLabel *caption = ScreenParts::title(screen, title);
    QPushButton *cross = ScreenParts::closeCross(screen);
    auto *help = new HelpButton(name, screen);
    help->setObjectName(QStringLiteral("ImgAide"));
    help->setAccessibleName(QStringLiteral("Aide"));
    QObject::connect(cross, &QPushButton::clicked, screen, &QWidget::close);

    auto *top = new QHBoxLayout;
    // Only the title has stretch 1, so it takes all spare width and pushes help and cross to the
    // right edge.
    top->addWidget(caption, 1);
    top->addWidget(help, 0, Qt::AlignTop);
    top->addWidget(cross, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->addLayout(top);
    // The cross is already wired to close the screen; it is returned so callers can put it first
    // in their tab order.
    return {layout, cross};
}

QPushButton *menuButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text.trimmed());
    button->setFlat(true);
    // Not auto-default, so Return typed in a box of a dialog is never taken as a press of this
    // entry.
    button->setAutoDefault(false);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { color: #1c4f8c; font-weight: bold; padding: 4px 8px; }"
                                         "QPushButton:hover { color: #c0392b; text-decoration: underline; }"));
    return button;
}

QLabel *caption(const QString &text, const QString &name, QWidget *buddy, QWidget *parent)
{
    QLabel *label = ScreenParts::fixedCaption(text, parent);
    label->setObjectName(name);
    if (buddy) {
        label->setBuddy(buddy);
        // The buddy takes the caption's text as its spoken name and loses any name set before, so
        // a screen that wants another name must set it after this call.
        buddy->setAccessibleName(text.trimmed());
    }
    return label;
}

QLabel *dataLabel(const QString &name, QWidget *parent, const QString &accessibleName)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    ScreenParts::readAsValue(label, accessibleName);
    label->setMinimumWidth(40);
    return label;
}

void offerCatalogue(Session &session, const std::function<void()> &closeScreen)
{
    if (!session.prompter.question(QStringLiteral(" Vous n'avez pas encore de soins enregistrés pour cette race, "
                                                  "Voulez vous en ajouter un maintenant ?"),
                                   QStringLiteral("Bienvenue !")))
        return;
    // On yes the screen closes first and the catalogue opens afterwards; with no navigator the
    // screen only closes.
    Navigator *navigator = session.navigator;
    closeScreen();
    if (navigator)
        navigator->openCareCatalogue();
}

} // namespace CareParts
