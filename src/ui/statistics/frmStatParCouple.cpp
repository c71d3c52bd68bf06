/*
 * Builds the complementarity screen: two panels, upper and lower, each with a record summary, a
 * titled grid and a button that loads a saved search into that grid. The constructor makes both
 * panels through makePanel, pairs the two grids, gives both models the characteristic names from
 * the preference record and starts them empty. chargerUneRecherche runs the saved-search dialog,
 * retitles the chosen panel and hands the criteria to ChargeRecherche, which fills that panel's
 * model from the session's search. A click on a non-empty grid cell looks its text up as a ring
 * number and shows the first record found in the same panel.
 */
#include "ui/statistics/frmStatParCouple.h"

#include "core/common/NidarelError.h"
#include "core/statistics/SearchGridModel.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/common/CsvSaving.h"
#include "ui/common/HelpButton.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/statistics/RecordValues.h"
#include "ui/statistics/SearchGridView.h"
#include "ui/statistics/frmRequettes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using ScreenParts::fixedCaption;

frmStatParCouple::frmStatParCouple(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmStatParCouple"));
    setWindowTitle(QStringLiteral("Complémentarité"));
    auto *title = ScreenParts::title(this, QStringLiteral("Recherche de complémentarité"));
    auto *cross = ScreenParts::closeCross(this);
    auto *quit = new QPushButton(QStringLiteral("QUITTER"), this);
    quit->setObjectName(QStringLiteral("cmdQuitter"));

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(cross, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(quit);
    buttons->addStretch();
    buttons->addWidget(new HelpButton(QStringLiteral("frmStatParCouple"), this));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // Index 0 is the upper panel and 1 the lower, the same mapping that every method gets through
    // upper ? 0 : 1.
    layout->addWidget(makePanel(m_panels[0], true), 1);
    layout->addWidget(makePanel(m_panels[1], false), 1);
    // The two lists are compared characteristic by characteristic.
    m_panels[0].grid->pairWith(m_panels[1].grid);
    layout->addLayout(buttons);
    // This runs after both panels exist, so the load buttons and the help button lose autoDefault
    // too.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    ScreenKeys::install(this, nullptr, quit);
    connect(cross, &QPushButton::clicked, this, &QWidget::close);

    // The grids' headers: the breed's characteristic names.
    QStringList names;
    // If reading the preferences fails, names stays empty or partial, and both grids are still set
    // up with what it holds.
    try {
        const PreferenceRecord prefs = m_session.preferenceFiles().readRecord();
        // Characteristics are numbered from 1 to 13, so when nothing throws, names holds thirteen
        // entries in that order.
        for (int n = 1; n <= 13; ++n)
            names << prefs.characteristicName(n);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    for (Panel &panel : m_panels) {
        panel.model->setCharacteristicNames(names);
        // Both grids start with headers and no rows.
        panel.model->setRecords({});
    }
    // Each activation, its first showing included, is greeted by the screen's sound.
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this,
            [this] { m_session.sound.play(QStringLiteral("Pig1.wav")); });
}

QWidget *frmStatParCouple::makePanel(Panel &panel, bool upper)
{
    // The side is appended to object names so the two panels' widgets stay distinct, for example
    // GrilleListeHaut and GrilleListeBas.
    const QString side = upper ? QStringLiteral("Haut") : QStringLiteral("Bas");
    auto *box = new QWidget(this);
    panel.title =
        fixedCaption(upper ? QStringLiteral("Sélection fiche(1)") : QStringLiteral("Sélection fiche(2)"), box);
    panel.title->setObjectName(QStringLiteral("lblTitreDetail") + side);
    panel.record = RecordValues::make(side, upper ? QStringLiteral(" (1)") : QStringLiteral(" (2)"),
                                      RecordPanel::Shape::Line, m_session, box);

    panel.listTitle =
        fixedCaption(upper ? QStringLiteral("Liste de fiches (1)") : QStringLiteral("Liste de fiches (2)"), box);
    panel.listTitle->setObjectName(QStringLiteral("lblTitre") + side);
    auto *load = new QPushButton(QStringLiteral("CHARGER UNE RECHERCHE"), box);
    load->setObjectName(QStringLiteral("Menu") + side);
    load->setAccessibleName(QStringLiteral("CHARGER UNE RECHERCHE ") +
                            (upper ? QStringLiteral("(1)") : QStringLiteral("(2)")));
    panel.model = new SearchGridModel(this);
    panel.grid = new SearchGridView(QStringLiteral("GrilleListe") + side, panel.model, box);
    panel.grid->setAccessibleName(panel.listTitle->text());
    CsvSaving::install(m_session.prompter, panel.grid, QStringLiteral("Complémentarité ") + side);

    auto *head = new QHBoxLayout;
    head->addWidget(panel.listTitle, 1);
    head->addWidget(load);
    auto *v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(panel.title);
    v->addWidget(panel.record);
    v->addLayout(head);
    v->addWidget(panel.grid, 1);

    // upper is captured by value, so each button loads into its own panel.
    connect(load, &QPushButton::clicked, this, [this, upper] { chargerUneRecherche(upper); });
    // panel is captured by reference to an element of m_panels, which lives as long as this
    // screen.
    connect(panel.grid, &QTableView::clicked, this,
            [this, &panel](const QModelIndex &index) { cellClicked(panel, index); });
    return box;
}

void frmStatParCouple::setListTitle(Panel &panel, const QString &name)
{
    panel.listTitle->setText(name);
    panel.title->setText(QStringLiteral("Sélection dans (") + name + QStringLiteral(")"));
}

void frmStatParCouple::chargerUneRecherche(bool upper)
{
    frmRequettes dialog(m_session, this);
    // The result code is ignored: what was chosen is read from the dialog's public fields.
    dialog.exec();
    // The hit parade can be opened only from a rejected dialog, so criteresCharges is then empty
    // and the function returns at the next test.
    if (dialog.hitParadeDemande && m_session.navigator)
        m_session.navigator->openHitParade();
    if (!dialog.criteresCharges)
        return;
    // The title changes before the search runs, so the search's name shows even when it finds
    // nothing or fails.
    setListTitle(m_panels[upper ? 0 : 1], dialog.nomCharge);
    ChargeRecherche(*dialog.criteresCharges, upper);
}

void frmStatParCouple::ChargeRecherche(const SearchCriteria &criteria, bool upper)
{
    Panel &panel = m_panels[upper ? 0 : 1];
    try {
        QList<FoundRecord> found = m_session.search().find(criteria);
        // Emptiness is read before the list is moved into the model.
        const bool none = found.isEmpty();
        panel.model->setRecords(std::move(found));
        // The first cell becomes current, so a newly filled grid starts at its top.
        panel.grid->setCurrentIndex(panel.model->index(0, 0));
        if (none)
            m_session.prompter.information(
                QStringLiteral("Ce critère de recherche ne correspond à aucune fiche de votre elevage "));
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmStatParCouple::cellClicked(Panel &panel, const QModelIndex &index)
{
    // The cell's display text is used as a ring number; an empty cell leaves the record panel as
    // it was.
    const QString text = index.data().toString();
    if (text.isEmpty())
        return;
    // Cleared before the lookup, so a lookup that finds nothing or fails leaves the panel blank
    // instead of showing the previous record.
    panel.record->clearValues();
    try {
        const QList<Record> found = m_session.records().recordsWithRing(text);
        if (found.isEmpty())
            return;
        // When several records share the ring, only the first one returned is shown.
        panel.record->showRecord(found.first());
    } catch (const NidarelError &error) {
        // The panel stays empty, and the user knows why.
        m_session.prompter.information(error.description());
    }
}
