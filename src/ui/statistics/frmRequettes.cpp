/*
 * Builds the dialog that lists saved searches by name, shows the comment of the one picked, and
 * either loads its criteria for the caller or deletes it. exec refills the list from the session's
 * saved-search store before each showing. A selection change looks the name up again and keeps its
 * name, stored text and comment in members. charger parses that kept text and, only if it parses,
 * fills the public results and accepts. The hit parade button only sets hitParadeDemande and
 * rejects, and store errors are shown through the session's prompter instead of leaving the
 * dialog.
 */
#include "ui/statistics/frmRequettes.h"

#include "core/common/NidarelError.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmRequettes::frmRequettes(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmRequettes"));
    setWindowTitle(QStringLiteral("Gestions des recherches"));
    auto *title = ScreenParts::title(this, QStringLiteral("Gestions des recherches"), 3);
    auto *listFrame = new QGroupBox(QStringLiteral("Liste des recherches enregistrées"), this);
    m_list = new QListWidget(listFrame);
    m_list->setObjectName(QStringLiteral("lstListeRecherches"));
    m_list->setAccessibleName(listFrame->title());
    (new QVBoxLayout(listFrame))->addWidget(m_list);
    auto *commentFrame = new QGroupBox(QStringLiteral("Commentaires"), this);
    m_comment = new QPlainTextEdit(commentFrame);
    m_comment->setObjectName(QStringLiteral("txtCommentaire"));
    m_comment->setAccessibleName(QStringLiteral("Commentaires"));
    // Read-only: the comment of a saved search is shown here, never edited.
    m_comment->setReadOnly(true);
    m_comment->setFixedHeight(110);
    (new QVBoxLayout(commentFrame))->addWidget(m_comment);

    // The connections below reach these buttons by position in made, so inserting or reordering a
    // caption changes which slot each button runs.
    const QList<std::pair<QString, QString>> captions = {
        {QStringLiteral("cmdCharger"), QStringLiteral("Charger la recherche séléctionnée")},
        {QStringLiteral("cmdSuppr"), QStringLiteral("Supprimer la recherche de la liste")},
        {QStringLiteral("cmdHitParade"), QStringLiteral("Enregistrer une nouvelle recherche")},
        {QStringLiteral("cmdQuitter"), QStringLiteral("QUITTER")}};
    auto *buttons = new QVBoxLayout;
    QList<QPushButton *> made;
    for (const auto &[name, caption] : captions) {
        auto *button = new QPushButton(caption, this);
        button->setObjectName(name);
        // With autoDefault off, a button taking the focus does not become the one that Enter
        // presses.
        button->setAutoDefault(false);
        button->setMinimumHeight(30);
        buttons->addWidget(button);
        made << button;
    }
    buttons->addStretch();
    auto *body = new QHBoxLayout;
    body->addLayout(buttons);
    body->addWidget(listFrame, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(body, 1);
    layout->addWidget(commentFrame);
    resize(640, 440);

    // A name chosen by the mouse or the keyboard; the list taking the focus (and with it a
    // current row) chooses nothing.
    connect(m_list, &QListWidget::itemSelectionChanged, this, &frmRequettes::nameClicked);
    connect(made[0], &QPushButton::clicked, this, &frmRequettes::charger);
    connect(made[1], &QPushButton::clicked, this, &frmRequettes::supprimer);
    // The dialog closes as rejected, so criteresCharges stays empty and the caller sees only the
    // flag.
    connect(made[2], &QPushButton::clicked, this, [this] {
        hitParadeDemande = true;
        reject();
    });
    connect(made[3], &QPushButton::clicked, this, &QDialog::reject);
}

int frmRequettes::exec()
{
    // The list is rebuilt on every showing, so searches saved or deleted since the last showing
    // appear.
    reload();
    return QDialog::exec();
}

void frmRequettes::reload()
{
    // Signals stay blocked while clearing and refilling, so nameClicked does not run for rows
    // being removed or added.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    try {
        const QList<SavedSearch> searches = m_session.savedSearches().all();
        // An empty store leaves the list empty and only tells the user; the dialog still opens.
        if (searches.isEmpty()) {
            m_session.prompter.information(QStringLiteral(" Vous n'avez pas encore enregistré de recherche !"));
            return;
        }
        for (const SavedSearch &s : searches)
            m_list->addItem(s.nomRequete);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

const QListWidgetItem *frmRequettes::selectedName() const
{
    // A QListWidget allows one selection by default, so the first selected item is the only one; a
    // row that merely has the focus is not in this list.
    const QList<QListWidgetItem *> chosen = m_list->selectedItems();
    return chosen.isEmpty() ? nullptr : chosen.first();
}

void frmRequettes::nameClicked()
{
    const QListWidgetItem *item = selectedName();
    // A row with no text, or no selection at all, keeps the previous choice in the members.
    if (!item || item->text().isEmpty())
        return;
    try {
        // The search is looked up again by name, so a name the store no longer holds chooses
        // nothing.
        if (const std::optional<SavedSearch> found = m_session.savedSearches().byName(item->text())) {
            m_comment->setPlainText(found->commentaire);
            m_selectedName = found->nomRequete;
            m_selectedText = found->sourceRequete;
            // Set only after a successful lookup; charger tests this flag and not the text.
            m_hasSelection = true;
        }
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmRequettes::charger()
{
    if (!m_hasSelection) {
        m_session.prompter.information(QStringLiteral("Vous devez séléctionner une recherche !"));
        return;
    }
    // The stored text is never run: only the criteria it names, once it reads exactly as a
    // search text does.
    const std::optional<SearchCriteria> criteria = SearchCriteria::parse(m_selectedText);
    // A text that does not parse is refused under the search's name, the dialog stays open, and
    // the public results keep their values.
    if (!criteria) {
        m_session.prompter.information(SearchCriteria::refusedMessage(m_selectedName));
        return;
    }
    nomCharge = m_selectedName;
    criteresCharges = criteria;
    // After accept, the caller reads nomCharge and criteresCharges.
    accept();
}

void frmRequettes::supprimer()
{
    const QListWidgetItem *item = selectedName();
    // With nothing selected, the click does nothing and shows no message.
    if (!item)
        return;
    const QString name = item->text();
    // The deleted search is forgotten, so that it cannot be loaded afterwards.
    m_selectedName.clear();
    m_selectedText.clear();
    m_hasSelection = false;
    m_comment->clear();
    try {
        // The name is looked up again to get refRequete, the key that remove takes; a name already
        // gone from the store deletes nothing.
        SavedSearchStore store = m_session.savedSearches();
        if (const std::optional<SavedSearch> found = store.byName(name))
            store.remove(found->refRequete);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    // The list is reloaded even after an error, so it shows what the store holds now, and charger
    // refuses until a new row is chosen.
    reload();
}
