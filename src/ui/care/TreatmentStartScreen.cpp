/*
 * Base for the two screens that start treatments. The constructor builds the care frame and keeps
 * its layout. A subclass must call addSubject once to place its own block, the shared
 * TreatmentEntry and the menu; until then m_entry, m_start and m_quit are null. Menu presses go to
 * the subclass's commencer and nouveauTraitement, and each activation with an empty care list
 * offers the catalogue.
 */
#include "ui/care/TreatmentStartScreen.h"

#include "ui/care/CareParts.h"
#include "ui/care/TreatmentEntry.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

// The one title string serves as both the window title and the big title.
TreatmentStartScreen::TreatmentStartScreen(Session &session, const QString &name, const QString &title,
                                           QWidget *parent)
    : QWidget(parent), m_session(session), m_layout(CareParts::frame(this, name, title, title).layout)
{
}

void TreatmentStartScreen::addSubject(QWidget *subject)
{
    m_entry = new TreatmentEntry(m_session, this);
    m_start = CareParts::menuButton(QStringLiteral("Commencer le traitement"), QStringLiteral("monMenu(0)"), this);
    QPushButton *catalogue =
        CareParts::menuButton(QStringLiteral("Gestion des soins"), QStringLiteral("monMenu(1)"), this);
    QPushButton *fresh =
        CareParts::menuButton(QStringLiteral("Nouveau Traitement"), QStringLiteral("monMenu(2)"), this);
    m_quit = CareParts::menuButton(QStringLiteral("QUITTER"), QStringLiteral("monMenu(3)"), this);

    auto *menu = new QHBoxLayout;
    for (QPushButton *button : {m_start, catalogue, fresh, m_quit})
        menu->addWidget(button);
    m_layout->addWidget(subject);
    m_layout->addWidget(m_entry);
    m_layout->addLayout(menu);

    // Dispatched through lambdas, so the subclass overrides of commencer and nouveauTraitement
    // run.
    connect(m_start, &QPushButton::clicked, this, [this] { commencer(); });
    connect(catalogue, &QPushButton::clicked, this, [this] {
        if (m_session.navigator)
            m_session.navigator->openCareCatalogue();
    });
    connect(fresh, &QPushButton::clicked, this, [this] { nouveauTraitement(); });
    connect(m_quit, &QPushButton::clicked, this, &QWidget::close);
    // Connected here rather than in the constructor, so offerCatalogue never runs before m_entry
    // exists.
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this, &TreatmentStartScreen::offerCatalogue);
}

void TreatmentStartScreen::offerCatalogue()
{
    // Accepting the offer closes this screen before the catalogue opens.
    if (m_entry->caresEmpty())
        CareParts::offerCatalogue(m_session, [this] { close(); });
}
