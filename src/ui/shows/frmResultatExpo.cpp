/*
 * Enters a new show result for one animal. The ring number is looked up in the records to fill the
 * animal's read-only boxes and remember its record key, while the show, meeting, date, prize,
 * points and comment are typed into the shared result form and a date entry. Saving gathers every
 * typed text, lets ShowResultRule check it, looking the ring number up once more, and adds the
 * result to the show store. Choosing a prize shows its cup and can write in its points.
 */
#include "ui/shows/frmResultatExpo.h"

#include "core/common/NidarelError.h"
#include "core/common/Text.h"
#include "ui/common/BaseProc.h"
#include "ui/common/DateEntry.h"
#include "ui/common/HelpButton.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/shows/ShowResultForm.h"
#include "ui/shows/TrophyPicture.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using ScreenParts::fixedCaption;

using Text::trimmedRight;

namespace {

// The minimum width keeps each box at its size while it is still empty, before any look-up has
// filled it.
QLabel *dataLabel(const QString &name, const QString &caption, QWidget *parent, int width)
{
    QLabel *label = ScreenParts::valueBox(name, caption, parent);
    label->setMinimumWidth(width);
    return label;
}

} // namespace

frmResultatExpo::frmResultatExpo(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmResultatExpo"));
    setWindowTitle(QStringLiteral("Résultats d'expositions"));
    auto *title = ScreenParts::title(this, QStringLiteral("RESULTATS D'EXPOSITIONS"));
    auto *cross = ScreenParts::closeCross(this);

    // The animal
    auto *animal = new QGroupBox(QStringLiteral("Choix du sujet"), this);
    // The caption uses the user's own name for a ring number, right-trimmed, and also serves as
    // the field's accessible name.
    auto *lblBague = fixedCaption(QStringLiteral("N° ") + ringLabel(), animal);
    lblBague->setObjectName(QStringLiteral("lblBague"));
    m_ring = new QLineEdit(animal);
    m_ring->setObjectName(QStringLiteral("txtNumeroBague"));
    lblBague->setBuddy(m_ring);
    m_ring->setAccessibleName(lblBague->text());
    auto *lookup = new QPushButton(QStringLiteral("Rechercher cette fiche"), animal);
    lookup->setObjectName(QStringLiteral("lblAfficheInfo"));
    m_variete = dataLabel(QStringLiteral("lblVarieteInfo"), QStringLiteral("Variété"), animal, 160);
    m_jour = dataLabel(QStringLiteral("lblJourNaissance"), QStringLiteral("Jour de naissance"), animal, 30);
    m_mois = dataLabel(QStringLiteral("lblMoisNaissance"), QStringLiteral("Mois de naissance"), animal, 30);
    m_annee = dataLabel(QStringLiteral("lblAnneeNaissance"), QStringLiteral("Année de naissance"), animal, 50);
    // The strain box and its caption both take the user's label for a strain, so the spoken
    // caption matches the visible one.
    m_souche = dataLabel(QStringLiteral("lblSoucheInfo"), trimmedRight(m_session.labels.strain), animal, 160);
    auto *lblSouche = fixedCaption(trimmedRight(m_session.labels.strain), animal);
    lblSouche->setObjectName(QStringLiteral("lblSouche"));
    m_form = new ShowResultForm(m_session, ShowResultRule::Screen::Entry, this);
    m_form->comment->setFixedHeight(70);

    auto *birth = new QHBoxLayout;
    birth->addWidget(m_jour);
    birth->addWidget(m_mois);
    birth->addWidget(m_annee);
    birth->addStretch();
    auto *prize = new QHBoxLayout;
    prize->addWidget(m_form->prix.box, 1);
    prize->addWidget(m_form->prix.add);
    auto *a = new QGridLayout(animal);
    a->addWidget(lblBague, 0, 0);
    a->addWidget(m_ring, 0, 1);
    a->addWidget(lookup, 0, 2);
    a->addWidget(fixedCaption(QStringLiteral("Variété"), animal), 1, 0);
    a->addWidget(m_variete, 1, 1);
    // The cup spans rows 1 to 3 in the third column, beside the variety, birth date and strain.
    a->addWidget(m_form->trophy, 1, 2, 3, 1, Qt::AlignCenter);
    a->addWidget(fixedCaption(QStringLiteral("Date de Naissance"), animal), 2, 0);
    a->addLayout(birth, 2, 1);
    a->addWidget(lblSouche, 3, 0);
    a->addWidget(m_souche, 3, 1);
    a->addWidget(m_form->prix.caption, 4, 0);
    a->addLayout(prize, 4, 1, 1, 2);
    m_form->addPointsRow(a, 5);

    // The show
    auto *show = new QGroupBox(QStringLiteral("Détail Exposition"), this);
    m_date = new DateEntry(m_session, show);
    m_date->setObjectNames(QStringLiteral("txtJourExpo"), QStringLiteral("txtMoisExpo"), QStringLiteral("cmbAnneeExpo"),
                           QStringLiteral("lblCalendrier"));
    m_date->dayBox()->setAccessibleName(QStringLiteral("Jour de l'exposition"));
    m_date->monthBox()->setAccessibleName(QStringLiteral("Mois de l'exposition"));
    m_date->yearBox()->setAccessibleName(QStringLiteral("Année de l'exposition"));
    m_date->calendarLink()->setProperty("Tag", QStringLiteral("0"));
    auto *s = new QGridLayout(show);
    ShowResultForm::addRow(s, 0, m_form->exposition);
    ShowResultForm::addRow(s, 1, m_form->rencontre);
    s->addWidget(fixedCaption(QStringLiteral("Date de L'exposition"), show), 2, 0);
    s->addWidget(m_date, 2, 1, 1, 2);
    // The comment is read after the date.
    QWidget::setTabOrder(m_date->yearBox(), m_form->comment);

    QPushButton *menu[4] = {};
    // Index 2 is skipped below: no button gets the name monMenu(2) here, and menu[2] is never
    // used.
    const QString captions[4] = {QStringLiteral("NOUVEAU RESULTAT"), QStringLiteral("ENREGISTRER"), QString(),
                                 QStringLiteral("QUITTER")};
    auto *buttons = new QHBoxLayout;
    for (int i : {0, 1, 3}) {
        menu[i] = new QPushButton(captions[i], this);
        menu[i]->setObjectName(QStringLiteral("monMenu(%1)").arg(i));
        menu[i]->setMinimumHeight(32);
        buttons->addWidget(menu[i]);
    }
    buttons->addStretch();
    buttons->addWidget(new HelpButton(QStringLiteral("frmResultatExpo"), this));
    // No push button becomes the dialog's default, so pressing Enter in a field does not trigger
    // any of them.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(cross, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(animal);
    layout->addWidget(show);
    layout->addWidget(m_form->commentFrame);
    layout->addLayout(buttons);
    // The fixed size constraint sizes the dialog to its layout and stops it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(lookup, &QPushButton::clicked, this, [this] { rechercherFiche(); });
    connect(m_form->prix.box, &QComboBox::activated, this, [this] { prizeChosen(); });
    connect(menu[0], &QPushButton::clicked, this, &frmResultatExpo::nouveauResultat);
    connect(menu[1], &QPushButton::clicked, this, &frmResultatExpo::enregistrer);
    connect(menu[3], &QPushButton::clicked, this, &QWidget::close);
    ScreenKeys::install(this, menu[1], menu[3]);
    // Only the cross restarts the panel timer; QUITTER closes the dialog without it.
    connect(cross, &QPushButton::clicked, this, [this] {
        close();
        // The panel stays away while the record screen is in view.
        if (m_session.navigator && !m_session.navigator->recordScreenVisible())
            m_session.navigator->restartPanelTimer();
    });

    // Loading
    m_date->yearBox()->setCurrentIndex(-1);
    // The year starts with no item selected and an empty text, so a save without a typed year
    // passes an empty year text to the check.
    m_date->yearBox()->clearEditText();
}

QString frmResultatExpo::ringLabel() const
{
    return trimmedRight(m_session.labels.ringNumber);
}

void frmResultatExpo::setRing(const QString &ring)
{
    m_ring->setText(ring);
    rechercherFiche();
}

bool frmResultatExpo::rechercherFiche()
{
    // The key and the detail boxes are reset first, so any failed look-up below leaves no earlier
    // animal in place and the key at 0.
    m_refFiche = 0;
    for (QLabel *label : {m_variete, m_jour, m_mois, m_annee, m_souche})
        label->clear();
    if (m_ring->text().isEmpty()) {
        m_session.prompter.information(QStringLiteral("Veuillez saisir un numero de ") + ringLabel() +
                                       QStringLiteral(" !"));
        return false;
    }
    const QList<Record> found = m_session.records().recordsWithRing(m_ring->text());
    if (found.isEmpty()) {
        m_session.prompter.information(QStringLiteral(" Ce numero de ") + ringLabel() +
                                       QStringLiteral(" n'existe pas !"));
        return false;
    }
    // Two records with the same ring number are refused like none: the key stays 0.
    if (found.size() > 1) {
        m_session.prompter.information(
            QStringLiteral("Veuillez contacter le support technique ,Fiche multiple en frmSoinIndividuel afficheinfo "
                           "click "));
        return false;
    }
    const Record &r = found.first();
    // A missing birth part shows as an empty box rather than 0.
    const auto number = [](const std::optional<int> &n) { return n ? QString::number(*n) : QString(); };
    m_refFiche = r.refFiche;
    m_variete->setText(r.variete);
    m_jour->setText(number(r.jourNaissance));
    m_mois->setText(number(r.moisNaissance));
    m_annee->setText(number(r.anneeNaissance));
    m_souche->setText(r.souche);
    return true;
}

void frmResultatExpo::prizeChosen()
{
    const QString prize = m_form->prix.box->currentText();
    // An empty text, as when the box is activated with nothing typed, leaves the cup and the
    // points as they were.
    if (prize.isEmpty())
        return;
    TrophyPicture::show(m_form->trophy, TrophyPicture::cupFor(prize));
    // prizePoints gives the known points values for the prize: one value is written in, several
    // empty the box so one is typed, none leaves the box as it was; for example [3] writes 3 and
    // [3, 5] clears it.
    const QList<double> points = m_session.shows().prizePoints(prize);
    if (points.size() == 1)
        m_form->points->setText(NameListStore::extraText(points.first()));
    else if (points.size() > 1)
        m_form->points->clear();
}

void frmResultatExpo::enregistrer()
{
    Prompter &prompter = m_session.prompter;
    try {
        ShowResultRule::Typed typed;
        // The raw day, month and year texts go along with the parsed date from m_date->date(), so
        // the check sees what was typed as well as the result.
        typed.day = m_date->dayBox()->text();
        typed.month = m_date->monthBox()->text();
        typed.year = m_date->yearBox()->currentText();
        typed.date = m_date->date();
        typed.prix = m_form->prix.box->currentText();
        typed.exposition = m_form->exposition.box->currentText();
        typed.championat = m_form->rencontre.box->currentText();
        typed.points = m_form->points->text();
        typed.commentaires = m_form->comment->toPlainText();
        // The ring number is looked up again: it may have been edited since.
        const Checked<ShowResult> result = ShowResultRule::check(typed, [this] {
            // rechercherFiche shows its own message on failure and leaves m_refFiche at 0, which
            // the check then receives as the key.
            rechercherFiche();
            return m_refFiche;
        });
        // A refused check writes nothing and keeps the typed values, so they can be corrected and
        // saved again.
        if (!result) {
            prompter.information(result.reason());
            return;
        }
        m_session.shows().add(result.value());
        // The screen is not emptied after saving; NOUVEAU RESULTAT does that.
        prompter.information(QStringLiteral("Resultat enregistré !"));
    } catch (const NidarelError &e) {
        prompter.information(e.description());
    }
}

void frmResultatExpo::nouveauResultat()
{
    BaseProc::EffaceEcran(this);
    // The prize combo is emptied separately, with no item and no text, and the key is reset so no
    // earlier animal is remembered.
    m_form->prix.box->setCurrentIndex(-1);
    m_form->prix.box->clearEditText();
    m_refFiche = 0;
}
