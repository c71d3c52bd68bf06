/*
 * Builds the production statistics screen: a couple picked through the navigator is shown in a
 * male and a female panel, and its products are listed in a search grid with their count.
 * choixDuCouple resets the option to the couple and, when a couple is picked, calls RemplitCouple
 * and then RemplirGrilleEclosions. RemplitCouple stores the two record references in m_male and
 * m_female. RemplirGrilleEclosions and the option buttons read those references. Changing the
 * option retitles the grid and zeroes the count, and it refills the grid only once both references
 * are non-zero. Errors from the session's stores are shown through the prompter and go no further.
 */
#include "ui/statistics/frmComplementaire.h"

#include "core/common/NidarelError.h"
#include "core/statistics/SearchGridModel.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/common/BaseProc.h"
#include "ui/common/CsvSaving.h"
#include "ui/common/HelpButton.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/common/TextSizeDelegate.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/statistics/RecordValues.h"
#include "ui/statistics/SearchGridView.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

using ScreenParts::fixedCaption;
using Scope = ProductionStatistics::Scope;

namespace {

// Captions of the three scope options, indexed like m_options: 0 couple, 1 male, 2 female.
// optionChosen reuses them for the grid title; for example, option 1 gives "Produit(s) De la fiche
// male".
const QString kOptionCaptions[3] = {QStringLiteral("De ce couple"), QStringLiteral("De la fiche male"),
                                    QStringLiteral("De la fiche Femelle")};

} // namespace

frmComplementaire::frmComplementaire(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmComplementaire"));
    setWindowTitle(QStringLiteral("Statistiques de production"));
    auto *title = ScreenParts::title(this, QStringLiteral("Statistiques de production"));
    auto *info = fixedCaption(QStringLiteral("Comparaison des caractéristiques ( produits )"), this);
    info->setObjectName(QStringLiteral("lblinfo"));

    auto *options = new QHBoxLayout;
    // The group makes the three radio buttons exclusive, and it is parented to the screen so it
    // lives as long as the screen does.
    auto *group = new QButtonGroup(this);
    const QString names[3] = {QStringLiteral("optTout"), QStringLiteral("optMale"), QStringLiteral("optFemelle")};
    for (int i = 0; i < 3; ++i) {
        m_options[i] = new QRadioButton(kOptionCaptions[i], this);
        m_options[i]->setObjectName(names[i]);
        group->addButton(m_options[i]);
        options->addWidget(m_options[i]);
        // clicked fires only on user action, not on setChecked, so the reset in choixDuCouple
        // neither retitles nor refills the grid.
        connect(m_options[i], &QRadioButton::clicked, this, [this, i] { optionChosen(i); });
    }
    options->addStretch();
    // The couple is the starting scope, which matches the starting grid title.
    m_options[0]->setChecked(true);

    m_gridTitle = fixedCaption(QStringLiteral("Produit(s)  De ce couple"), this);
    m_gridTitle->setObjectName(QStringLiteral("lblTitreCdr(2)"));
    m_model = new SearchGridModel(this);
    m_grid = new SearchGridView(QStringLiteral("GrilleProduits"), m_model, this);
    // The columns fit their texts again on each filling: the same values come back each time.
    m_grid->setItemDelegate(new TextSizeDelegate(m_grid));
    m_grid->setAccessibleName(QStringLiteral("Produits"));
    // Adds CSV saving to the grid under this screen's title, with its messages going through the
    // session's prompter.
    CsvSaving::install(m_session.prompter, m_grid, QStringLiteral("Statistiques de production"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("TXTNbProduits"));
    ScreenParts::readAsValue(m_count, QStringLiteral("Nombre de produits"));
    // The count starts at zero, and only RemplirGrilleEclosions writes a real number into it.
    m_count->setText(QStringLiteral("0"));

    auto *choose = new QPushButton(QStringLiteral("CHOIX DU COUPLE"), this);
    choose->setObjectName(QStringLiteral("monMenu(0)"));
    auto *quit = new QPushButton(QStringLiteral("QUITTER"), this);
    quit->setObjectName(QStringLiteral("monMenu(3)"));
    for (QPushButton *b : {choose, quit}) {
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
    }

    auto *panels = new QHBoxLayout;
    // Index 0 is the male panel and index 1 the female; RemplitCouple fills them in that order.
    m_panels[0] = makePanel(0, QStringLiteral("Male"));
    m_panels[1] = makePanel(1, QStringLiteral("Femelle"));
    panels->addWidget(m_panels[0]);
    panels->addWidget(m_panels[1]);
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(fixedCaption(QStringLiteral("Résultat Obtenu sur"), this));
    countRow->addWidget(m_count);
    countRow->addWidget(fixedCaption(QStringLiteral("Produits"), this));
    countRow->addStretch();
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(choose);
    buttons->addWidget(quit);
    buttons->addStretch();
    buttons->addWidget(new HelpButton(QStringLiteral("frmComplementaire"), this));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(info);
    layout->addLayout(options);
    layout->addLayout(panels);
    layout->addWidget(m_gridTitle);
    layout->addWidget(m_grid, 1);
    layout->addLayout(countRow);
    layout->addLayout(buttons);

    connect(choose, &QPushButton::clicked, this, &frmComplementaire::choixDuCouple);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    ScreenKeys::install(this, choose, quit);

    QStringList characteristicNames;
    try {
        // The preference record numbers the thirteen characteristic names from 1 to 13. If reading
        // fails, the message is shown and the model gets an empty list, so construction still
        // completes.
        const PreferenceRecord prefs = m_session.preferenceFiles().readRecord();
        for (int n = 1; n <= 13; ++n)
            characteristicNames << prefs.characteristicName(n);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    m_model->setCharacteristicNames(characteristicNames);
    // The grid holds no records until a couple is picked.
    m_model->setRecords({});
    // Each activation, its first showing included, is greeted by the screen's sound.
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this,
            [this] { m_session.sound.play(QStringLiteral("Pig1.wav")); });
}

RecordPanel *frmComplementaire::makePanel(int index, const QString &title)
{
    // Passes the title and a parenthesised copy of it, e.g. "Male" and " (Male)". The index only
    // feeds the caption's object name, giving lblTitreCdr(0) and lblTitreCdr(1) beside the grid
    // title's lblTitreCdr(2). The caption spans two columns of the panel's first row.
    RecordPanel *panel = RecordValues::make(title, QStringLiteral(" (") + title + QLatin1Char(')'),
                                            RecordPanel::Shape::Plain, m_session, this);
    auto *caption = fixedCaption(title, panel);
    caption->setObjectName(QStringLiteral("lblTitreCdr(%1)").arg(index));
    panel->grid()->addWidget(caption, 0, 0, 1, 2);
    return panel;
}

void frmComplementaire::choixDuCouple()
{
    // EffaceEcran runs and the option returns to the couple before the selection, whether or not a
    // couple is then picked.
    BaseProc::EffaceEcran(this);
    m_options[0]->setChecked(true);
    // Without a navigator no couple can be selected, so the method stops after the reset.
    if (!m_session.navigator)
        return;
    // 3: the couple selection hands the chosen couple to this screen.
    if (const std::optional<CoupleChoice> choice = m_session.navigator->selectCouple()) {
        RemplitCouple(choice->maleRing, choice->femaleRing);
        // The grid is filled even when RemplitCouple found no couple; it then uses the earlier
        // m_male and m_female.
        RemplirGrilleEclosions();
    }
}

void frmComplementaire::RemplitCouple(const QString &maleRing, const QString &femaleRing)
{
    try {
        // Looks the couple up by its two ring numbers. When none is found, the references and the
        // panels keep their earlier contents.
        const std::optional<ProductionStatistics::Couple> couple = m_session.production().couple(maleRing, femaleRing);
        if (!couple) {
            m_session.prompter.information(QStringLiteral("pas de couple "));
            return;
        }
        // These references feed the products query and the non-zero test in optionChosen.
        m_male = couple->male.refFiche;
        m_female = couple->female.refFiche;
        m_panels[0]->showRecord(couple->male);
        m_panels[1]->showRecord(couple->female);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmComplementaire::RemplirGrilleEclosions()
{
    // The scope follows the checked option: male, then female, otherwise couple, which is also the
    // result when none is checked.
    const Scope scope = m_options[1]->isChecked()   ? Scope::Male
                        : m_options[2]->isChecked() ? Scope::Female
                                                    : Scope::Couple;
    try {
        QList<FoundRecord> products = m_session.production().products(scope, m_male, m_female);
        // The count is taken from the list before the list is moved into the model; products must
        // not be read after the move.
        m_count->setText(QString::number(products.size()));
        m_model->setRecords(std::move(products));
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmComplementaire::optionChosen(int option)
{
    // For example, picking option 2 with no couple yet shows "Produit(s) De la fiche Femelle" and
    // 0. The grid rows stay as they were, because m_male and m_female are still 0.
    m_gridTitle->setText(QStringLiteral("Produit(s) ") + kOptionCaptions[option]);
    m_count->setText(QStringLiteral("0"));
    if (m_male != 0 && m_female != 0)
        RemplirGrilleEclosions();
}
