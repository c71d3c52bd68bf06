/*
 * Builds the hit parade search screen, with the criteria controls on the left and the matching
 * ring numbers plus four actions on the right. lancerRecherche reads the controls into a
 * SearchCriteria, checks its numbers, keeps it in m_last and lists the rings through
 * LanceLaRecherche in mode 0. chargeRecherche does the same for a loaded search, without the
 * check. Clicking a ring empties the text and combo criteria, refills them from that record in
 * mode -1, and enables the actions that open other screens for the ring. enregistrerRecherche
 * hands m_last to the saving dialog, so a search must run before it can be saved.
 */
#include "ui/statistics/frmHitParade.h"

#include "core/common/NidarelError.h"
#include "core/common/Text.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/common/AppliquePreferences.h"
#include "ui/common/BaseProc.h"
#include "ui/common/CsvSaving.h"
#include "ui/common/HelpButton.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/statistics/frmNouvelleRequete.h"
#include "ui/statistics/frmRequettes.h"

#include <QButtonGroup>
#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QStringListModel>
#include <QVBoxLayout>

using ScreenParts::fixedCaption;
using Flag = SearchCriteria::Flag;

using Text::trimmedRight;

namespace {

// Sex values as stored on records, indexed like the first three sex buttons. The fourth button,
// "Tout", has no entry here.
const QString kSexes[3] = {QStringLiteral("Male"), QStringLiteral("Femelle"), QStringLiteral("?")};

QComboBox *criterionBox(const QString &name, const QString &accessible, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    // The combo is editable so a value missing from the list can be typed, and NoInsert keeps
    // typed text out of the list.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setAccessibleName(accessible);
    return combo;
}

void clearBox(QComboBox *combo)
{
    // Clears both the selection and the edit text, so currentText() then returns an empty string.
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}

// Shows a value in a combo: its entry when it has one, else as typed text.
void showValue(QComboBox *combo, const QString &text)
{
    // The match is exact and case-sensitive: "rouge" does not select an entry "Rouge". It is then
    // shown as typed text with no entry selected.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
    if (index < 0)
        combo->setEditText(text);
}

// "Oui", "Non", "Tout" in a small frame of their own.
QGroupBox *statusFrame(const QString &title, const QString &name, QRadioButton *(&options)[3], QWidget *parent)
{
    // Each frame has its own button group, so the three status frames are independent. The array
    // reference hands the buttons back into the caller's member array. Object names join the frame
    // name and the index, e.g. optVivant(0) to optVivant(2), and "Tout" starts checked.
    auto *frame = new QGroupBox(title, parent);
    auto *row = new QHBoxLayout(frame);
    auto *group = new QButtonGroup(frame);
    const QString captions[3] = {QStringLiteral("Oui"), QStringLiteral("Non"), QStringLiteral("Tout")};
    for (int i = 0; i < 3; ++i) {
        options[i] = new QRadioButton(captions[i], frame);
        options[i]->setObjectName(QStringLiteral("%1(%2)").arg(name).arg(i));
        options[i]->setAccessibleName(title + QStringLiteral(" : ") + captions[i]);
        group->addButton(options[i]);
        row->addWidget(options[i]);
    }
    options[2]->setChecked(true);
    return frame;
}

Flag flagOf(QRadioButton *const (&options)[3])
{
    // Oui gives Yes and Non gives No. Anything else, including no button checked, gives Any.
    return options[0]->isChecked() ? Flag::Yes : options[1]->isChecked() ? Flag::No : Flag::Any;
}

void showFlag(QRadioButton *const (&options)[3], const std::optional<bool> &value)
{
    // An empty optional leaves the buttons as they are; true checks Oui and false checks Non.
    if (value)
        options[*value ? 0 : 1]->setChecked(true);
}

} // namespace

frmHitParade::frmHitParade(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmHitParade"));
    setWindowTitle(QStringLiteral("Hit parade"));
    setProperty("Tag", QStringLiteral("7"));
    auto *title = ScreenParts::title(this, QStringLiteral("HIT PARADE"));
    auto *cross = ScreenParts::closeCross(this);

    // Identity
    auto *identity = new QGroupBox(QStringLiteral("Identité"), this);
    // The breed comes from the session and is read-only; criteriaShown does not read it.
    auto *breed = new QLineEdit(m_session.breed, identity);
    breed->setObjectName(QStringLiteral("txtRaceDyna"));
    breed->setReadOnly(true);
    breed->setProperty("Tag", QStringLiteral("0"));
    breed->setAccessibleName(QStringLiteral("Race"));
    m_variete = criterionBox(QStringLiteral("cmbVariete"), QStringLiteral("Variété"), identity);
    m_jour = new QLineEdit(identity);
    m_jour->setObjectName(QStringLiteral("txtJourNaissance"));
    m_jour->setAccessibleName(QStringLiteral("Jour de naissance"));
    m_jour->setFixedWidth(40);
    m_mois = new QLineEdit(identity);
    m_mois->setObjectName(QStringLiteral("txtMoisNaissance"));
    m_mois->setAccessibleName(QStringLiteral("Mois de naissance"));
    m_mois->setFixedWidth(40);
    m_annee = criterionBox(QStringLiteral("cmbAnneeNaissance"), QStringLiteral("Année de naissance"), identity);
    m_annee->setMinimumWidth(80);
    m_souche = criterionBox(QStringLiteral("cmbSouche"), trimmedRight(m_session.labels.strain), identity);
    auto *lblSouche = fixedCaption(trimmedRight(m_session.labels.strain), identity);
    lblSouche->setObjectName(QStringLiteral("lblSouche"));
    auto *date = new QHBoxLayout;
    date->addWidget(m_jour);
    date->addWidget(fixedCaption(QStringLiteral("/"), identity));
    date->addWidget(m_mois);
    date->addWidget(fixedCaption(QStringLiteral("/"), identity));
    date->addWidget(m_annee);
    date->addStretch();
    auto *statuses = new QHBoxLayout;
    statuses->addWidget(statusFrame(QStringLiteral("Vivant"), QStringLiteral("optVivant"), m_vivant, identity));
    statuses->addWidget(statusFrame(QStringLiteral("Consomé"), QStringLiteral("optConso"), m_conso, identity));
    statuses->addWidget(statusFrame(QStringLiteral("vendu"), QStringLiteral("optVendu"), m_vendu, identity));
    auto *id = new QGridLayout(identity);
    id->addWidget(fixedCaption(QStringLiteral("Race"), identity), 0, 0);
    id->addWidget(breed, 0, 1);
    id->addWidget(fixedCaption(QStringLiteral("Variété"), identity), 1, 0);
    id->addWidget(m_variete, 1, 1);
    id->addWidget(fixedCaption(QStringLiteral("Date de Naissance"), identity), 2, 0);
    id->addLayout(date, 2, 1);
    id->addWidget(lblSouche, 3, 0);
    id->addWidget(m_souche, 3, 1);
    id->addLayout(statuses, 4, 0, 1, 2);

    auto *sexFrame = new QGroupBox(QStringLiteral("Sexe"), this);
    auto *sexRow = new QHBoxLayout(sexFrame);
    const QString sexCaptions[4] = {kSexes[0], kSexes[1], kSexes[2], QStringLiteral("Tout")};
    // These buttons share no QButtonGroup. As siblings in one frame, Qt's default auto-exclusivity
    // still keeps only one of them checked.
    for (int i = 0; i < 4; ++i) {
        m_sexe[i] = new QRadioButton(sexCaptions[i], sexFrame);
        m_sexe[i]->setObjectName(QStringLiteral("optSexe(%1)").arg(i));
        m_sexe[i]->setAccessibleName(QStringLiteral("Sexe : ") + sexCaptions[i]);
        sexRow->addWidget(m_sexe[i]);
    }
    m_sexe[3]->setChecked(true);
    sexFrame->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    // Characteristics, in two columns
    auto *values = new QGroupBox(QStringLiteral("Caractéristiques"), this);
    auto *v = new QGridLayout(values);
    v->setVerticalSpacing(3);
    // Slot 0 is unused, so both arrays are indexed by characteristic number 1 to 13, as the
    // catalog numbers them.
    m_names[0] = nullptr;
    m_values[0] = nullptr;
    for (int i = 1; i <= 13; ++i) {
        m_names[i] = fixedCaption(QString(), values);
        m_names[i]->setObjectName(QStringLiteral("lbl%1").arg(i));
        m_values[i] = criterionBox(QStringLiteral("cmbCaracteristique(%1)").arg(i),
                                   QStringLiteral("Caractéristique %1").arg(i), values);
        m_values[i]->setMinimumWidth(150);
        // Seven rows per block, and three grid columns per characteristic (mark, name, value). For
        // example, i = 8 gives row 0, column 3, so characteristics 8 to 13 fill the second block.
        const int row = (i - 1) % 7;
        const int column = (i - 1) / 7 * 3;
        v->addWidget(ScreenParts::colourMark(i, values), row, column);
        v->addWidget(m_names[i], row, column + 1);
        v->addWidget(m_values[i], row, column + 2);
    }

    // Results
    auto *infoCount = fixedCaption(QStringLiteral("Nombre d'Enregistrements trouvé :"), this);
    infoCount->setObjectName(QStringLiteral("InfoNbTrouve"));
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("lblNbTrouveResult"));
    ScreenParts::readAsValue(m_count, QStringLiteral("Nombre d'Enregistrements trouvé"));
    auto *lblResults = fixedCaption(QStringLiteral("Résultats :"), this);
    lblResults->setObjectName(QStringLiteral("lblBagueresultat"));
    // A plain model under a view: tens of thousands of ring numbers are listed without an item
    // object each, and laid out without measuring each line.
    m_rings = new QStringListModel(this);
    m_results = new QListView(this);
    m_results->setObjectName(QStringLiteral("lstBagueresultat"));
    m_results->setAccessibleName(QStringLiteral("Résultats"));
    m_results->setModel(m_rings);
    m_results->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_results->setUniformItemSizes(true);
    m_results->setMinimumWidth(170);
    CsvSaving::install(m_session.prompter, m_results, QStringLiteral("Hit parade"));
    const QString actionCaptions[4] = {QStringLiteral("Ascendance"), QStringLiteral("Descendance"),
                                       QStringLiteral("Expositions"), QStringLiteral("Carnet de santé")};
    auto *actions = new QVBoxLayout;
    for (int i = 0; i < 4; ++i) {
        m_actions[i] = new QPushButton(actionCaptions[i], this);
        m_actions[i]->setObjectName(QStringLiteral("lblChoixResultat(%1)").arg(i));
        actions->addWidget(m_actions[i]);
    }
    // The actions act on a selected ring, so they stay disabled until a ring is clicked.
    setActionsEnabled(false);

    // The index matches the monMenu(n) object name, not the order on screen.
    QPushButton *menu[5] = {};
    const QString menuCaptions[5] = {QStringLiteral("LANCER LA RECHERCHE"), QStringLiteral("CHARGER UNE RECHERCHE"),
                                     QStringLiteral("ENREGISTRER LA RECHERCHE"), QStringLiteral("QUITTER"),
                                     QStringLiteral("NOUVELLE RECHERCHE")};
    for (int i = 0; i < 5; ++i) {
        menu[i] = new QPushButton(menuCaptions[i], this);
        menu[i]->setObjectName(QStringLiteral("monMenu(%1)").arg(i));
        menu[i]->setMinimumHeight(30);
    }
    // This button is hidden but stays connected, so chargerUneRecherche can still run.
    menu[1]->hide();
    // Covers every push button made so far, the actions and the cross included. The help button is
    // created later and is not covered.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(cross, 0, Qt::AlignTop);
    auto *left = new QVBoxLayout;
    left->addWidget(identity);
    left->addWidget(sexFrame);
    left->addWidget(values);
    left->addStretch();
    auto *countRow = new QHBoxLayout;
    countRow->addWidget(infoCount);
    countRow->addWidget(m_count, 1);
    auto *right = new QVBoxLayout;
    right->addLayout(countRow);
    right->addWidget(lblResults);
    right->addWidget(m_results, 1);
    right->addLayout(actions);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 1);
    body->addLayout(right);
    auto *buttons = new QHBoxLayout;
    // On screen the order is NOUVELLE, LANCER, ENREGISTRER, CHARGER, QUITTER, and the tab order
    // follows the same sequence.
    for (int i : {4, 0, 2, 1, 3})
        buttons->addWidget(menu[i]);
    ScreenParts::tabOrder({menu[4], menu[0], menu[2], menu[1], menu[3]});
    buttons->addStretch();
    buttons->addWidget(new HelpButton(QStringLiteral("frmHitParade"), this));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addLayout(buttons);

    connect(menu[0], &QPushButton::clicked, this, &frmHitParade::lancerRecherche);
    connect(menu[1], &QPushButton::clicked, this, &frmHitParade::chargerUneRecherche);
    connect(menu[2], &QPushButton::clicked, this, &frmHitParade::enregistrerRecherche);
    connect(menu[3], &QPushButton::clicked, this, &QWidget::close);
    ScreenKeys::install(this, menu[0], menu[3]);
    connect(menu[4], &QPushButton::clicked, this, &frmHitParade::nouvelleRecherche);
    // The cross closes the screen and then, when a navigator exists, restarts its panel timer;
    // QUITTER only closes.
    connect(cross, &QPushButton::clicked, this, [this] {
        close();
        if (m_session.navigator)
            m_session.navigator->restartPanelTimer();
    });
    connect(m_results, &QListView::clicked, this, &frmHitParade::resultClicked);
    for (int i = 0; i < 4; ++i)
        connect(m_actions[i], &QPushButton::clicked, this, [this, i] { resultAction(i); });

    // Loading
    try {
        // AppliquePreferences runs before fillLists. If either one throws, the message is shown
        // and the rest of the loading is skipped.
        AppliquePreferences(m_session, this);
        fillLists();
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    // Each activation, its first showing included, is greeted by the screen's sound.
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this,
            [this] { m_session.sound.play(QStringLiteral("Pig1.wav")); });
}

void frmHitParade::fillLists()
{
    // French collation orders the names by language rules rather than by code point.
    const QCollator collator(QLocale(QLocale::French));
    const auto sorted = [&](QStringList names) {
        std::sort(names.begin(), names.end(),
                  [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        return names;
    };
    NameListStore lists = m_session.lists();
    // Strains and varieties get an empty first entry ahead of their sorted names. Characteristic
    // names keep the catalog's order.
    m_souche->addItem(QString());
    m_souche->addItems(sorted(lists.names(NameList::strains())));
    m_variete->addItem(QString());
    m_variete->addItems(sorted(lists.names(NameList::varieties())));
    BaseProc::RemplitAnnees(m_session, m_annee);
    const CharacteristicCatalog catalog = lists.catalog();
    for (int i = 1; i <= 13; ++i)
        m_values[i]->addItems(catalog.names(i));
    // Ends with clearCriteria, so the combos show no entry even though their lists are filled.
    clearCriteria();
}

QString frmHitParade::sqlRequette() const
{
    // Empty until a search has run or been loaded; text() gives the saved form of the criteria.
    return m_last ? m_last->text() : QString();
}

SearchCriteria frmHitParade::criteriaShown() const
{
    SearchCriteria c;
    // Day, month and year are trimmed. Variety, strain and characteristic values are passed
    // exactly as shown.
    c.day = m_jour->text().trimmed();
    c.month = m_mois->text().trimmed();
    c.year = m_annee->currentText().trimmed();
    c.variete = m_variete->currentText();
    c.souche = m_souche->currentText();
    // Only the first three sex buttons set c.sexe; with Tout checked, sexe keeps the
    // SearchCriteria default.
    for (int i = 0; i < 3; ++i)
        if (m_sexe[i]->isChecked())
            c.sexe = kSexes[i];
    c.vivant = flagOf(m_vivant);
    c.vente = flagOf(m_vendu);
    c.consomation = flagOf(m_conso);
    for (int i = 1; i <= 13; ++i)
        c.values[i - 1] = m_values[i]->currentText();
    return c;
}

void frmHitParade::setActionsEnabled(bool enabled)
{
    for (QPushButton *action : m_actions)
        action->setEnabled(enabled);
}

void frmHitParade::lancerRecherche()
{
    // The actions are disabled first, even if the check then fails. A failed check shows its
    // reason and leaves m_last and the list as they were, so an earlier search stays the one that
    // gets saved.
    setActionsEnabled(false);
    const SearchCriteria criteria = criteriaShown();
    const Verdict numbers = criteria.checkNumbers();
    if (!numbers) {
        m_session.prompter.information(numbers.reason());
        return;
    }
    m_last = criteria;
    clearResults();
    LanceLaRecherche(criteria, 0);
}

void frmHitParade::chargeRecherche(const SearchCriteria &criteria)
{
    // Unlike lancerRecherche, this runs no checkNumbers on the loaded criteria and does not show
    // them in the controls.
    setActionsEnabled(false);
    clearResults();
    m_last = criteria;
    LanceLaRecherche(criteria, 0);
}

void frmHitParade::LanceLaRecherche(const SearchCriteria &criteria, int mode)
{
    try {
        if (mode == 0) {
            QStringList rings = m_session.search().rings(criteria);
            // The count is shown even when it is zero. The list is already empty then, because
            // both callers cleared it.
            m_count->setText(QString::number(rings.size()));
            if (rings.isEmpty()) {
                m_session.prompter.information(QStringLiteral("Aucune fiche ne possède ces caractéristiques"));
                return;
            }
            // Listed in text order (case and accents as they are), sorted once.
            rings.sort(Qt::CaseSensitive);
            m_rings->setStringList(rings);
            return;
        }
        // Any mode other than 0 shows one record, and nothing happens when no ring is selected.
        const QString ring = currentRing();
        if (ring.isNull())
            return;
        // Looks the record up with the last criteria and the ring, and shows only the first match.
        const QList<FoundRecord> found = m_session.search().find(criteria, ring);
        if (found.isEmpty())
            return;
        const Record &r = found.first().record;
        // A missing date part becomes empty text; for example, an unknown birth month leaves the
        // month field empty.
        const auto number = [](const std::optional<int> &n) { return n ? QString::number(*n) : QString(); };
        showValue(m_variete, r.variete);
        m_jour->setText(number(r.jourNaissance));
        m_mois->setText(number(r.moisNaissance));
        showValue(m_annee, number(r.anneeNaissance));
        // An empty strain leaves the strain combo as resultClicked left it, cleared.
        if (!r.souche.isEmpty())
            showValue(m_souche, r.souche);
        showFlag(m_vivant, r.vivant);
        showFlag(m_vendu, r.vente);
        showFlag(m_conso, r.consomation);
        // A sex other than the three listed values checks no button, so the earlier choice
        // remains.
        for (int i = 0; i < 3; ++i)
            if (r.sexe == kSexes[i])
                m_sexe[i]->setChecked(true);
        // Empty characteristic values are skipped, which leaves their cleared combos blank.
        for (int i = 1; i <= 13; ++i)
            if (!found.first().values.values[i - 1].isEmpty())
                showValue(m_values[i], found.first().values.values[i - 1]);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

QString frmHitParade::currentRing() const
{
    const QModelIndex current = m_results->currentIndex();
    // Null rather than just empty when nothing is selected. LanceLaRecherche and resultAction test
    // isNull, while resultClicked tests isEmpty, which also stops on an empty ring text.
    return current.isValid() ? current.data().toString() : QString();
}

void frmHitParade::clearResults()
{
    m_rings->setStringList({});
}

void frmHitParade::resultClicked()
{
    // Clears the dates, the count and all the combos, but not the flag and sex buttons, before
    // refilling them from the record. Before any search, default criteria are used.
    if (currentRing().isEmpty())
        return;
    setActionsEnabled(true);
    m_jour->clear();
    m_mois->clear();
    m_count->clear();
    for (QComboBox *combo : {m_variete, m_annee, m_souche})
        clearBox(combo);
    for (int i = 1; i <= 13; ++i)
        clearBox(m_values[i]);
    LanceLaRecherche(m_last.value_or(SearchCriteria()), -1);
}

void frmHitParade::clearCriteria()
{
    // Resets every criterion: the texts and combos are emptied, and the three flags and the sex go
    // to Tout. The result list stays as it is.
    m_jour->clear();
    m_mois->clear();
    m_count->clear();
    for (QComboBox *combo : {m_variete, m_annee, m_souche})
        clearBox(combo);
    for (int i = 1; i <= 13; ++i)
        clearBox(m_values[i]);
    m_vivant[2]->setChecked(true);
    m_conso[2]->setChecked(true);
    m_vendu[2]->setChecked(true);
    m_sexe[3]->setChecked(true);
}

void frmHitParade::nouvelleRecherche()
{
    // m_last is kept, so saving after this still saves the previous search.
    clearCriteria();
    setActionsEnabled(false);
    clearResults();
}

void frmHitParade::enregistrerRecherche()
{
    frmNouvelleRequete dialog(m_session, this);
    // The dialog gets the saved form of the last search. With no search yet, its exec shows a
    // message and returns at once.
    dialog.sauveRequete = sqlRequette();
    dialog.exec();
}

void frmHitParade::chargerUneRecherche()
{
    frmRequettes dialog(m_session, this);
    dialog.exec();
    // criteresCharges is set by the dialog when a search was chosen, and only then is it run.
    if (dialog.criteresCharges)
        chargeRecherche(*dialog.criteresCharges);
}

void frmHitParade::resultAction(int index)
{
    const QString ring = currentRing();
    // Does nothing without a selected ring or a navigator. Index 0 opens ancestry, 1 descendants,
    // 2 show results, and any other value the health record.
    if (ring.isNull() || !m_session.navigator)
        return;
    Navigator *navigator = m_session.navigator;
    switch (index) {
    case 0:
        navigator->openAncestry(ring);
        break;
    case 1:
        navigator->openDescendants(ring);
        break;
    case 2:
        navigator->openShowResults(ring);
        break;
    default:
        navigator->openHealthRecord(ring);
        break;
    }
}
