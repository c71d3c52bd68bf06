/*
 * Offers three print entries in a modal menu: the animals recap and the matings recap hand over to
 * frmChoixAnnee, while the upcoming hatchings report is built and previewed at once. Each entry
 * closes the menu with accept() once its work returns, and FERMER rejects it.
 */
#include "ui/printing/frmImpressons.h"

#include "core/common/NidarelError.h"
#include "core/printing/RecapListStore.h"
#include "core/printing/ReportLayouts.h"
#include "ui/common/Look.h"
#include "ui/common/ReportPreview.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/printing/frmChoixAnnee.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmImpressons::frmImpressons(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session)
{
    setObjectName(QStringLiteral("frmImpressons"));
    setWindowTitle(QStringLiteral("Impressions"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(12);
    layout->addWidget(ScreenParts::title(this, QStringLiteral("Impressions"), 6), 0, Qt::AlignHCenter);
    const QStringList entries = {QStringLiteral("Liste récapitulative de l'élevage"),
                                 QStringLiteral("Liste récapitulative des couples"),
                                 QStringLiteral("Eclosions à venir")};
    // The position of each entry matters: the connections below bind lblImpr[0], [1] and [2] to
    // the actions in this order.
    for (int i = 0; i < entries.size(); ++i) {
        // Entries read as links but are buttons, for the keyboard and screen readers.
        auto *entry = new QPushButton(entries[i], this);
        entry->setObjectName(QStringLiteral("lblImpr(%1)").arg(i));
        entry->setFlat(true);
        entry->setCursor(Qt::PointingHandCursor);
        entry->setAutoDefault(false);
        entry->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: #00306e; font-size: 12pt; "
                                            "font-weight: bold; padding: 4px; border: none; }"
                                            "QPushButton:hover, QPushButton:focus { text-decoration: underline; }"));
        layout->addWidget(entry);
        lblImpr << entry;
    }
    auto *Label1 = new QLabel(
        QStringLiteral("D'autres types d'impressions sont disponibles à certains endroits spécifiques du logiciel "),
        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    layout->addWidget(Label1);
    cmdFermer = new QPushButton(QStringLiteral("FERMER"), this);
    cmdFermer->setObjectName(QStringLiteral("cmdFermer"));
    cmdFermer->setAutoDefault(false);
    cmdFermer->setMinimumHeight(30);
    layout->addWidget(cmdFermer);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setMinimumWidth(420);

    // One year dialog serves both lists; true switches it to the matings mode.
    connect(lblImpr[0], &QPushButton::clicked, this, [this] { recapList(false); });
    connect(lblImpr[1], &QPushButton::clicked, this, [this] { recapList(true); });
    connect(lblImpr[2], &QPushButton::clicked, this, &frmImpressons::upcomingHatchings);
    connect(cmdFermer, &QPushButton::clicked, this, &QDialog::reject);
}

void frmImpressons::recapList(bool matings)
{
    // The year dialog is parented to this menu's parent, not to the menu, because the menu is
    // hidden first and closed right after.
    QWidget *owner = parentWidget();
    hide();
    frmChoixAnnee dialog(m_session, owner);
    if (matings)
        dialog.prepareMatings();
    dialog.exec();
    // Reached when the year dialog returns, whatever the user did there.
    accept();
}

void frmImpressons::upcomingHatchings()
{
    try {
        Report report = ReportLayouts::PrtEclosions();
        // Hatchings are counted from today's date on the session clock.
        report.bind(m_session.recapLists().upcomingHatchings(m_session.clock.today()));
        ReportPreview::show(m_session, report, QStringLiteral("Eclosions à venir"));
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    // The menu closes even when the report could not be built.
    accept();
}
