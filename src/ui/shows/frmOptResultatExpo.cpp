/*
 * Lists the show results of one animal found by its ring number, shows the selected one in the
 * shared result form, and saves changes to it or deletes it. A search fills the list lines, m_keys
 * and m_results in the same order, and selecting a row turns it into m_selected through m_keys.
 * Save and delete act on m_selected and then rerun the search, which rebuilds the list and resets
 * the selection to none.
 */
#include "ui/shows/frmOptResultatExpo.h"

#include "core/common/NidarelError.h"
#include "core/printing/CsvExport.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/common/BaseProc.h"
#include "ui/common/CsvSaving.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/shows/ShowResultForm.h"
#include "ui/shows/TrophyPicture.h"
#include "ui/shows/frmResultatExpo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ScreenParts::fixedCaption;

namespace {

// The search box empties itself when the mouse is pressed in it.
class SearchBox : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    // clear runs before the base handler, so the click that places the cursor also empties the box
    // and the next ring number is typed into an empty field.
    void mousePressEvent(QMouseEvent *event) override
    {
        clear();
        QLineEdit::mousePressEvent(event);
    }
};

} // namespace

frmOptResultatExpo::frmOptResultatExpo(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmOptResultatExpo"));
    setWindowTitle(QStringLiteral("Résultats d'expositions"));
    auto *title = ScreenParts::title(this, QStringLiteral("RESULTATS D'EXPOSITIONS"));
    auto *cross = ScreenParts::closeCross(this);

    auto *lblParticipation = fixedCaption(QStringLiteral(" Participations"), this);
    lblParticipation->setObjectName(QStringLiteral("lblParticipation"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("LstResultatExpo"));
    m_list->setAccessibleName(QStringLiteral("Participations"));
    m_list->setMinimumWidth(300);
    // The lambda reads m_results only when the export runs, so it exports whatever the last search
    // listed, or nothing after a search that found no results.
    CsvSaving::install(m_session.prompter, m_list, QStringLiteral("Résultats d'expositions"),
                       [this] { return CsvExport::fromShowResults(m_results); });
    m_search = new SearchBox(this);
    m_search->setObjectName(QStringLiteral("txtChercher"));
    m_search->setAccessibleName(QStringLiteral("Numéro de bague cherché"));
    m_search->setProperty("Tag", QStringLiteral("0")); // kept when the fields are emptied
    auto *search = new QPushButton(QStringLiteral("Chercher une fiche"), this);
    search->setObjectName(QStringLiteral("cmdRechercher"));

    auto *detail = new QGroupBox(this);
    m_form = new ShowResultForm(m_session, ShowResultRule::Screen::Change, this);
    // Tab visits the three lists, then their "+" buttons.
    ScreenParts::tabOrder({m_form->exposition.box, m_form->rencontre.box, m_form->prix.box, m_form->exposition.add,
                           m_form->rencontre.add, m_form->prix.add, m_form->points});
    m_date = new QLabel(detail);
    m_date->setObjectName(QStringLiteral("lblDateExposition"));
    m_date->setMinimumWidth(220);
    auto *d = new QGridLayout(detail);
    d->addWidget(m_form->trophy, 0, 3, 3, 1, Qt::AlignCenter);
    ShowResultForm::addRow(d, 0, m_form->exposition);
    ShowResultForm::addRow(d, 1, m_form->rencontre);
    ShowResultForm::addRow(d, 2, m_form->prix);
    m_form->addPointsRow(d, 3);
    d->addWidget(fixedCaption(QStringLiteral("Date de L'exposition"), detail), 4, 0);
    d->addWidget(m_date, 4, 1, 1, 3);
    d->addWidget(m_form->commentFrame, 5, 0, 1, 4);
    d->setRowStretch(5, 1);

    // The buttons are made in the order of their monMenu index, which the connections below rely
    // on: 0 new, 1 delete, 2 save, 3 quit.
    QPushButton *menu[4] = {};
    const QString captions[4] = {QStringLiteral("Nouveau résultat"), QStringLiteral("Supprimer ce résultat"),
                                 QStringLiteral("Enregistrer les modifications"), QStringLiteral("QUITTER")};
    auto *buttons = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        menu[i] = new QPushButton(captions[i], this);
        menu[i]->setObjectName(QStringLiteral("monMenu(%1)").arg(i));
        menu[i]->setMinimumHeight(32);
        buttons->addWidget(menu[i]);
    }
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(cross, 0, Qt::AlignTop);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search);
    searchRow->addWidget(search);
    auto *left = new QVBoxLayout;
    left->addWidget(lblParticipation);
    left->addWidget(m_list, 1);
    left->addLayout(searchRow);
    auto *body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(detail, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body);
    layout->addLayout(buttons);
    resize(900, 480);

    connect(search, &QPushButton::clicked, this, &frmOptResultatExpo::cmdRechercher_Click);
    connect(m_list, &QListWidget::currentRowChanged, this, &frmOptResultatExpo::resultSelected);
    // Choosing a prize here only shows its cup.
    connect(m_form->prix.box, &QComboBox::activated, this, [this] {
        TrophyPicture::show(m_form->trophy, TrophyPicture::cupFor(m_form->prix.box->currentText()));
    });
    connect(menu[0], &QPushButton::clicked, this, &frmOptResultatExpo::nouveauResultat);
    connect(menu[1], &QPushButton::clicked, this, &frmOptResultatExpo::supprimer);
    connect(menu[2], &QPushButton::clicked, this, &frmOptResultatExpo::enregistrer);
    connect(menu[3], &QPushButton::clicked, this, &QWidget::close);
    connect(cross, &QPushButton::clicked, this, &QWidget::close);
    // Each activation, its first showing included, is greeted by the screen's sound.
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this,
            [this] { m_session.sound.play(QStringLiteral("Pig1.wav")); });
}

void frmOptResultatExpo::setRing(const QString &ring)
{
    m_search->setText(ring);
    cmdRechercher_Click();
}

void frmOptResultatExpo::clearFields()
{
    BaseProc::EffaceEcran(this);
    m_form->clearChoices();
}

void frmOptResultatExpo::cmdRechercher_Click()
{
    clearFields();
    // Blocking the list's signals keeps clear and addItem from calling resultSelected while m_keys
    // is being rebuilt; the blocker lifts on every return, the early ones included.
    const QSignalBlocker blocker(m_list);
    m_list->clear();
    m_keys.clear();
    m_results.clear();
    // The selection is reset, so save and delete refuse to act until a row of the new list is
    // picked.
    m_selected = 0;
    if (m_search->text().isEmpty())
        return;
    try {
        const qint64 ref = BaseProc::TrouveFiche(m_session, m_search->text());
        // A zero key means no record matched; it is handled like a record without results, so both
        // cases give the same message.
        const QList<ShowResult> results = ref ? m_session.shows().resultsOf(ref) : QList<ShowResult>();
        if (results.isEmpty()) {
            m_session.prompter.information(QStringLiteral("Cette fiche n'a participé à aucune éxposition "));
            return;
        }
        m_results = results;
        // Line n of the list, m_keys[n] and m_results[n] all describe the same result, which is
        // what resultSelected relies on.
        for (const ShowResult &r : results) {
            m_list->addItem(r.prix + QStringLiteral("     ") + r.date.toString(QStringLiteral("dd/MM/yyyy")));
            m_keys << r.refResultat;
        }
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmOptResultatExpo::resultSelected(int row)
{
    clearFields();
    // A row outside m_keys, such as -1 when the list is emptied, gives 0, which save and delete
    // take as no selection.
    m_selected = row >= 0 && row < m_keys.size() ? m_keys[row] : 0;
    if (!m_selected)
        return;
    try {
        // The result is read again from the store rather than from m_results, so one removed since
        // the search just leaves the fields empty.
        const std::optional<ShowResult> r = m_session.shows().result(m_selected);
        if (!r)
            return;
        m_form->rencontre.box->setEditText(r->championat);
        m_form->exposition.box->setEditText(r->exposition);
        m_date->setText(QLocale(QLocale::French).toString(r->date, QStringLiteral("dddd d MMMM yyyy")));
        QComboBox *prix = m_form->prix.box;
        // A prize found in the list is selected by index so the current item matches; the edit
        // text is set anyway, so a prize no longer in the list is still shown.
        const int prize = prix->findText(r->prix);
        if (prize >= 0)
            prix->setCurrentIndex(prize);
        prix->setEditText(r->prix);
        m_form->comment->setPlainText(r->commentaires);
        m_form->points->setText(r->points ? NameListStore::extraText(*r->points) : QString());
        TrophyPicture::show(m_form->trophy, TrophyPicture::cupFor(r->prix));
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmOptResultatExpo::enregistrer()
{
    Prompter &prompter = m_session.prompter;
    if (!m_selected) {
        prompter.information(QStringLiteral("Vous devez séléctionner une exposition pour la mofifier "));
        return;
    }
    const QString prix = m_form->prix.box->currentText();
    const QString exposition = m_form->exposition.box->currentText();
    const QString championat = m_form->rencontre.box->currentText();
    // checkChange judges the three texts and the points text together and gives either the parsed
    // points, possibly none, or a reason that is shown while nothing is written.
    const Checked<std::optional<double>> points =
        ShowResultRule::checkChange(prix, exposition, championat, m_form->points->text());
    if (!points) {
        prompter.information(points.reason());
        return;
    }
    try {
        ShowResultStore store = m_session.shows();
        // The result is read again before the update, so one deleted meanwhile is skipped without
        // a message.
        if (store.result(m_selected)) {
            const QString comment = m_form->comment->toPlainText();
            store.update(m_selected, championat, exposition, prix, points.value(),
                         comment.isEmpty() ? std::nullopt : std::optional<QString>(comment));
        }
    } catch (const NidarelError &e) {
        prompter.information(e.description());
    }
    // The search runs even after an error, reloading the list from the store and leaving no row
    // selected.
    cmdRechercher_Click();
}

void frmOptResultatExpo::supprimer()
{
    // The fields are emptied before the checks, so even a refused or cancelled delete leaves the
    // detail blank.
    clearFields();
    if (!m_selected) {
        m_session.prompter.information(QStringLiteral("Vous devez séléctionner un résultat ! "));
        return;
    }
    try {
        ShowResultStore store = m_session.shows();
        // The question is asked only when the result still exists; answering no still runs the
        // search below, which reloads the list and drops the selection.
        if (store.result(m_selected) &&
            m_session.prompter.question(QStringLiteral("Êtes-vous certain de vouloir détruire ce résultat ?"),
                                        QStringLiteral("Attention !")))
            store.remove(m_selected);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    cmdRechercher_Click();
}

void frmOptResultatExpo::nouveauResultat()
{
    // The entry screen is given this dialog's parent rather than this dialog, so it stands on its
    // own once this one is closed.
    const QString ring = m_search->text();
    QWidget *owner = parentWidget();
    close();
    frmResultatExpo entry(m_session, owner);
    if (!ring.isEmpty())
        entry.setRing(ring);
    // exec blocks until the entry screen closes; this method does not show the list screen again
    // afterwards.
    entry.exec();
}
