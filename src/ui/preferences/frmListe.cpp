/*
 * Modal dialog editing one name list of the open breeding through a NameListStore taken from the
 * session. remplit loads the entries into m_entries and shows their names in the same order, so a
 * list row indexes m_entries and selectedKey turns the selection into an entry key. Selecting an
 * entry reads it again from the store into the name and number boxes. AJOUTER, MODIFIER and
 * SUPPRIMER write through the store and then reload the list. A NidarelError from the store is
 * shown through the session's prompter and leaves the dialog open.
 */
#include "ui/preferences/frmListe.h"

#include "core/common/NidarelError.h"
#include "ui/common/HelpButton.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// 500 twips at 15 twips per pixel (96 dots per inch) give 500 / 15 = 33.3, kept as 33.
constexpr int kPixelsAt500Twips = 33;
}

frmListe::frmListe(Session &session, const NameList &list, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session), m_list(list),
      m_store(session.lists())
{
    setObjectName(QStringLiteral("frmListe"));
    setModal(true);
    setFixedSize(560, 380);

    lblTitre[0] = new QLabel(this);
    lblTitre[0]->setObjectName(QStringLiteral("lblTitre(0)"));
    lblTitre[0]->setStyleSheet(QStringLiteral("background: #2e5a86; color: white; padding: 4px 8px;"));
    QFont big = lblTitre[0]->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 3);
    lblTitre[0]->setFont(big);
    cmdCroix = ScreenParts::closeCross(this);

    auto *listFrame = new QGroupBox(this);
    lblListe = new QLabel(QStringLiteral("Liste en cours :"), listFrame);
    lblListe->setObjectName(QStringLiteral("lblListe"));
    lstDyna = new QListWidget(listFrame);
    lstDyna->setObjectName(QStringLiteral("lstDyna"));
    lstDyna->setSelectionMode(QAbstractItemView::SingleSelection);
    lstDyna->setAccessibleName(QStringLiteral("Liste en cours"));
    auto *listColumn = new QVBoxLayout(listFrame);
    listColumn->addWidget(lblListe);
    listColumn->addWidget(lstDyna, 1);

    auto *entryFrame = new QGroupBox(this);
    lblTitre[1] = new QLabel(entryFrame);
    lblTitre[1]->setObjectName(QStringLiteral("lblTitre(1)"));
    QFont heading = lblTitre[1]->font();
    heading.setBold(true);
    heading.setPointSize(heading.pointSize() + 1);
    lblTitre[1]->setFont(heading);
    lblTitre[1]->setWordWrap(true);
    lblCombo = new QLabel(QStringLiteral("Ajout de :"), entryFrame);
    lblCombo->setObjectName(QStringLiteral("lblCombo"));
    txtDyna = new QLineEdit(entryFrame);
    txtDyna->setObjectName(QStringLiteral("txtDyna"));
    txtDyna->setMaxLength(34);
    lblCombo->setBuddy(txtDyna);
    lblCache = new QLabel(entryFrame);
    lblCache->setObjectName(QStringLiteral("lblCache"));
    lblCache->setWordWrap(true);
    txtCache = new QLineEdit(entryFrame);
    txtCache->setObjectName(QStringLiteral("txtCache"));
    txtCache->setMaxLength(12);
    txtCache->setFixedWidth(90);

    // A caption's index is its button's index in monMenu, and the connections below rely on it: 0
    // adds, 1 deletes, 3 closes and 4 renames.
    const char16_t *captions[5] = {u"AJOUTER", u"SUPPRIMER", u"Effacer la liste", u"&QUITTER", u"MODIFIER"};
    for (int i = 0; i < 5; ++i) {
        monMenu[i] = new QPushButton(QString::fromUtf16(captions[i]), this);
        monMenu[i]->setObjectName(QStringLiteral("monMenu(%1)").arg(i));
        monMenu[i]->setAutoDefault(false);
        monMenu[i]->setMinimumHeight(30);
    }
    monMenu[2]->setVisible(false);
    auto *help = new HelpButton(QStringLiteral("frmListe"), this);
    ImgAide = help;

    auto *actions = new QGridLayout;
    actions->addWidget(monMenu[0], 0, 0);
    actions->addWidget(monMenu[4], 0, 1);
    actions->addWidget(monMenu[1], 1, 0, 1, 2);
    ScreenParts::tabOrder({monMenu[0], monMenu[4], monMenu[1], monMenu[3]});
    auto *entryColumn = new QVBoxLayout(entryFrame);
    entryColumn->addWidget(lblTitre[1]);
    entryColumn->addWidget(lblCombo);
    entryColumn->addWidget(txtDyna);
    entryColumn->addSpacing(6);
    entryColumn->addWidget(lblCache);
    entryColumn->addWidget(txtCache);
    entryColumn->addStretch();
    entryColumn->addLayout(actions);

    auto *top = new QHBoxLayout;
    top->addWidget(lblTitre[0], 1);
    top->addWidget(cmdCroix);
    auto *middle = new QHBoxLayout;
    middle->addWidget(listFrame, 1);
    middle->addWidget(entryFrame, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(help);
    bottom->addStretch();
    bottom->addWidget(monMenu[3]);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);

    // The number field's caption follows the list: a whole-number list reads as a count of boxes
    // in the breed's own word for an aviary, and any other list with a number reads as points.
    if (m_list.extraIsWhole())
        lblCache->setText(QStringLiteral("Nombre de ") + QStringLiteral("Cases") + QStringLiteral(" dans cette ") +
                          m_session.labels.aviary);
    else if (m_list.hasExtra())
        lblCache->setText(QStringLiteral("Equivalence en points"));
    // Hidden until a caller asks for it; setExtraShown also keeps it hidden for a list that has no
    // number.
    setExtraShown(false);

    // Clicking an entry that is already current raises no row change, so the click reloads the
    // boxes as well.
    connect(lstDyna, &QListWidget::itemClicked, this, [this] { selectionne(); });
    connect(lstDyna, &QListWidget::currentRowChanged, this, [this](int row) {
        // A cleared list reports row -1, which has no entry to read.
        if (row >= 0)
            selectionne();
    });
    connect(monMenu[0], &QPushButton::clicked, this, &frmListe::ajouter);
    connect(monMenu[1], &QPushButton::clicked, this, &frmListe::supprimer);
    connect(monMenu[3], &QPushButton::clicked, this, &QDialog::reject);
    connect(monMenu[4], &QPushButton::clicked, this, &frmListe::modifier);
    connect(cmdCroix, &QPushButton::clicked, this, &QDialog::reject);
    ScreenKeys::install(this, monMenu[0], monMenu[3]);

    // Puts the dialog 33 pixels right of and below the top-left corner of the parent's window, or
    // of the screen when there is no parent.
    if (parent)
        move(parent->window()->mapToGlobal(QPoint(kPixelsAt500Twips, kPixelsAt500Twips)));
    else
        move(kPixelsAt500Twips, kPixelsAt500Twips);

    // A list that cannot be read still opens, empty, after its error has been shown.
    try {
        remplit();
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmListe::setCaptions(const QString &list, const QString &add)
{
    lblListe->setText(list);
    lblCombo->setText(add);
}

void frmListe::setTitle(const QString &title)
{
    setWindowTitle(title);
    lblTitre[0]->setText(title);
    lblTitre[1]->setText(title);
}

void frmListe::setExtraShown(bool shown)
{
    // For example, setExtraShown(true) on the varieties list, which has no number, still leaves
    // the field hidden and m_extraShown false.
    m_extraShown = shown && m_list.hasExtra();
    lblCache->setVisible(m_extraShown);
    txtCache->setVisible(m_extraShown);
}

void frmListe::remplit()
{
    // The rows are added in m_entries' order, so row i always stands for m_entries[i]; selectedKey
    // depends on this.
    lstDyna->clear();
    m_entries = m_store.entries(m_list);
    for (const NameListEntry &entry : std::as_const(m_entries))
        lstDyna->addItem(entry.name);
}

std::optional<qint64> frmListe::selectedKey() const
{
    const QList<QListWidgetItem *> selected = lstDyna->selectedItems();
    if (selected.isEmpty())
        return std::nullopt;
    const int row = lstDyna->row(selected.first());
    // A row outside m_entries gives no key rather than reading past the end.
    if (row < 0 || row >= m_entries.size())
        return std::nullopt;
    return m_entries.at(row).key;
}

void frmListe::selectionne()
{
    // The boxes are emptied first, so having no selection, a vanished entry or a failed read all
    // leave them blank.
    if (m_extraShown)
        txtCache->clear();
    txtDyna->clear();
    const std::optional<qint64> key = selectedKey();
    if (!key)
        return;
    // Read afresh: the row is what the table holds now. A failed read leaves the boxes empty.
    try {
        const std::optional<NameListEntry> entry = m_store.entry(m_list, *key);
        if (!entry)
            return;
        if (m_extraShown)
            txtCache->setText(NameListStore::extraText(entry->extra));
        txtDyna->setText(entry->name);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

// The outer optional says whether the input is accepted; the inner one holds the number, or
// nothing.
std::optional<std::optional<double>> frmListe::typedExtra()
{
    // With the field hidden there is nothing to check: an accepted result holding no number.
    if (!m_extraShown)
        return std::optional<double>();
    const NameListStore::ExtraReading reading = NameListStore::readExtra(m_list, txtCache->text());
    // An empty value means the text was refused, and reading.error says why.
    if (!reading.value) {
        m_session.prompter.information(reading.error);
        return std::nullopt;
    }
    return reading.value;
}

void frmListe::ajouter()
{
    // A name of blanks only is refused like an empty one.
    if (txtDyna->text().trimmed().isEmpty()) {
        m_session.prompter.information(
            QStringLiteral("Vous devez saisir au moins un caractère dans la zone de texte !"));
        return;
    }
    // A refused number has already been explained to the user, so nothing is saved.
    const std::optional<std::optional<double>> extra = typedExtra();
    if (!extra)
        return;
    if (m_extraShown && txtCache->text().trimmed().isEmpty())
        txtCache->setText(QStringLiteral("1"));
    try {
        // The name goes to the store as typed, blanks included; only the check above trims it.
        m_store.add(m_list, txtDyna->text(), *extra);
        remplit();
        // Reloading puts the new entry and its key into m_entries. The number box keeps its text
        // for the next addition.
        txtDyna->clear();
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmListe::modifier()
{
    const std::optional<qint64> key = selectedKey();
    if (!key) {
        m_session.prompter.information(QStringLiteral(" Vous devez séléctionner un élément pour le modifier !"));
        return;
    }
    // A blank name would leave an entry nobody can read or choose.
    if (txtDyna->text().trimmed().isEmpty()) {
        m_session.prompter.information(
            QStringLiteral("Vous devez saisir au moins un caractère dans la zone de texte !"));
        return;
    }
    // An emptied number field renames only: the entry keeps its boxes or points.
    const bool keepNumber = m_extraShown && txtCache->text().trimmed().isEmpty();
    // This path never calls typedExtra, so an empty field is not read or refused; it passes no
    // number.
    const std::optional<std::optional<double>> extra = keepNumber ? std::optional<double>() : typedExtra();
    if (!extra)
        return;
    try {
        m_store.update(m_list, *key, txtDyna->text(), *extra);
        // Both boxes are emptied before the reload, which drops the selection.
        txtCache->clear();
        txtDyna->clear();
        remplit();
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmListe::supprimer()
{
    const std::optional<qint64> key = selectedKey();
    if (!key) {
        m_session.prompter.information(QStringLiteral("Vous avez oublié de séléctionner l'élément à supprimer ! "));
        return;
    }
    // selectedKey has just found a selection, so the list of selected items is not empty here.
    const QString name = lstDyna->selectedItems().first()->text();
    // A "no" to the question deletes nothing.
    if (!m_session.prompter.question(QStringLiteral("Etes vous sûr de vouloir supprimer") + QStringLiteral(" ") + name,
                                     QStringLiteral("Attention !")))
        return;
    try {
        // After deletion the reload drops the removed row from both the view and m_entries.
        m_store.remove(m_list, *key);
        remplit();
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

