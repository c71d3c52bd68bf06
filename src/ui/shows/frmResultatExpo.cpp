#include "shows/frmResultatExpo.h"

#include "common/BaseProc.h"
#include "common/DateEntry.h"
#include "common/HelpButton.h"
#include "common/NidarelError.h"
#include "common/ScreenKeys.h"
#include "common/ScreenParts.h"
#include "common/Text.h"
#include "kernel/Navigator.h"
#include "kernel/Prompter.h"
#include "kernel/Session.h"
#include "shows/ShowChoiceLists.h"
#include "shows/TrophyPicture.h"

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
using Which = ShowChoiceLists::Which;

using Text::trimmedRight;

namespace {

QLabel *dataLabel(const QString &name, const QString &caption, QWidget *parent, int width)
{
    QLabel *label = ScreenParts::valueBox(name, caption, parent);
    label->setMinimumWidth(width);
    return label;
}

QComboBox *choiceBox(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setMinimumWidth(220);
    return combo;
}

QPushButton *plusButton(const QString &name, QWidget *parent, const QString &list)
{
    auto *button = new QPushButton(QStringLiteral("+"), parent);
    button->setObjectName(name);
    button->setFixedWidth(28);
    button->setAccessibleName(QStringLiteral("Ajouter à la liste ") + list);
    return button;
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
    m_souche = dataLabel(QStringLiteral("lblSoucheInfo"), trimmedRight(m_session.labels.strain), animal, 160);
    auto *lblSouche = fixedCaption(trimmedRight(m_session.labels.strain), animal);
    lblSouche->setObjectName(QStringLiteral("lblSouche"));
    m_trophy = new QLabel(animal);
    m_trophy->setObjectName(QStringLiteral("ImgTrophe"));
    m_prix = choiceBox(QStringLiteral("cmbPrixExpo"), animal);
    m_prix->setAccessibleName(QStringLiteral("Prix obtenu"));
    auto *newPrix = plusButton(QStringLiteral("Newprix"), animal, QStringLiteral("Prix"));
    m_points = new QLineEdit(animal);
    m_points->setObjectName(QStringLiteral("txtPointsExpo"));
    m_points->setAccessibleName(QStringLiteral("Points réalisés"));
    m_points->setMaximumWidth(90);

    auto *birth = new QHBoxLayout;
    birth->addWidget(m_jour);
    birth->addWidget(m_mois);
    birth->addWidget(m_annee);
    birth->addStretch();
    auto *prize = new QHBoxLayout;
    prize->addWidget(m_prix, 1);
    prize->addWidget(newPrix);
    auto *a = new QGridLayout(animal);
    a->addWidget(lblBague, 0, 0);
    a->addWidget(m_ring, 0, 1);
    a->addWidget(lookup, 0, 2);
    a->addWidget(fixedCaption(QStringLiteral("Variété"), animal), 1, 0);
    a->addWidget(m_variete, 1, 1);
    a->addWidget(m_trophy, 1, 2, 3, 1, Qt::AlignCenter);
    a->addWidget(fixedCaption(QStringLiteral("Date de Naissance"), animal), 2, 0);
    a->addLayout(birth, 2, 1);
    a->addWidget(lblSouche, 3, 0);
    a->addWidget(m_souche, 3, 1);
    auto *lblPrix = fixedCaption(QStringLiteral("Prix obtenu"), animal);
    lblPrix->setBuddy(m_prix);
    a->addWidget(lblPrix, 4, 0);
    a->addLayout(prize, 4, 1, 1, 2);
    auto *lblPoints = fixedCaption(QStringLiteral("Points réalisés"), animal);
    lblPoints->setBuddy(m_points);
    a->addWidget(lblPoints, 5, 0);
    a->addWidget(m_points, 5, 1);

    // The show
    auto *show = new QGroupBox(QStringLiteral("Détail Exposition"), this);
    m_expo = choiceBox(QStringLiteral("cmbNomExpo"), show);
    m_expo->setAccessibleName(QStringLiteral("Exposition"));
    auto *newExpo = plusButton(QStringLiteral("NewExpo"), show, QStringLiteral("Exposition"));
    m_rencontre = choiceBox(QStringLiteral("cmbTypeRencontre"), show);
    m_rencontre->setAccessibleName(QStringLiteral("Type de rencontre"));
    auto *newRencontre = plusButton(QStringLiteral("NewRencontre"), show, QStringLiteral("Championat"));
    m_date = new DateEntry(m_session, show);
    m_date->setObjectNames(QStringLiteral("txtJourExpo"), QStringLiteral("txtMoisExpo"), QStringLiteral("cmbAnneeExpo"),
                           QStringLiteral("lblCalendrier"));
    m_date->dayBox()->setAccessibleName(QStringLiteral("Jour de l'exposition"));
    m_date->monthBox()->setAccessibleName(QStringLiteral("Mois de l'exposition"));
    m_date->yearBox()->setAccessibleName(QStringLiteral("Année de l'exposition"));
    m_date->calendarLink()->setProperty("Tag", QStringLiteral("0"));
    auto *s = new QGridLayout(show);
    s->addWidget(fixedCaption(QStringLiteral("Exposition"), show), 0, 0);
    s->addWidget(m_expo, 0, 1);
    s->addWidget(newExpo, 0, 2);
    s->addWidget(fixedCaption(QStringLiteral("Type de rencontre"), show), 1, 0);
    s->addWidget(m_rencontre, 1, 1);
    s->addWidget(newRencontre, 1, 2);
    s->addWidget(fixedCaption(QStringLiteral("Date de L'exposition"), show), 2, 0);
    s->addWidget(m_date, 2, 1, 1, 2);

    auto *commentFrame = new QGroupBox(QStringLiteral("Commentaires"), this);
    m_comment = new QPlainTextEdit(commentFrame);
    m_comment->setObjectName(QStringLiteral("txtCommentaire"));
    m_comment->setAccessibleName(QStringLiteral("Commentaires"));
    m_comment->setFixedHeight(70);
    (new QVBoxLayout(commentFrame))->addWidget(m_comment);

    QPushButton *menu[4] = {};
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
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(cross, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(animal);
    layout->addWidget(show);
    layout->addWidget(commentFrame);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_lists = new ShowChoiceLists(m_session, m_rencontre, m_prix, m_expo);
    connect(lookup, &QPushButton::clicked, this, [this] { rechercherFiche(); });
    connect(m_prix, &QComboBox::activated, this, [this] { prizeChosen(); });
    connect(newExpo, &QPushButton::clicked, this,
            [this] { m_lists->edit(Which::Exposition, QStringLiteral("Exposition")); });
    connect(newPrix, &QPushButton::clicked, this, [this] { m_lists->edit(Which::Prix, QStringLiteral("Prix")); });
    connect(newRencontre, &QPushButton::clicked, this,
            [this] { m_lists->edit(Which::Championat, QStringLiteral("Championat")); });
    connect(menu[0], &QPushButton::clicked, this, &frmResultatExpo::nouveauResultat);
    connect(menu[1], &QPushButton::clicked, this, &frmResultatExpo::enregistrer);
    connect(menu[3], &QPushButton::clicked, this, &QWidget::close);
    ScreenKeys::install(this, menu[1], menu[3]);
    connect(cross, &QPushButton::clicked, this, [this] {
        close();
        // The panel stays away while the record screen is in view.
        if (m_session.navigator && !m_session.navigator->recordScreenVisible())
            m_session.navigator->restartPanelTimer();
    });

    // Loading
    m_date->yearBox()->setCurrentIndex(-1);
    m_date->yearBox()->clearEditText();
    TrophyPicture::show(m_trophy, 116);
    try {
        m_lists->fillAll();
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

frmResultatExpo::~frmResultatExpo()
{
    delete m_lists;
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
    m_refFiche = 0;
    for (QLabel *label : {m_variete, m_jour, m_mois, m_annee, m_souche})
        label->clear();
    m_found = false;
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
    if (found.size() > 1) {
        m_session.prompter.information(
            QStringLiteral("Veuillez contacter le support technique ,Fiche multiple en frmSoinIndividuel afficheinfo "
                           "click "));
        return false;
    }
    const Record &r = found.first();
    const auto number = [](const std::optional<int> &n) { return n ? QString::number(*n) : QString(); };
    m_refFiche = r.refFiche;
    m_variete->setText(r.variete);
    m_jour->setText(number(r.jourNaissance));
    m_mois->setText(number(r.moisNaissance));
    m_annee->setText(number(r.anneeNaissance));
    m_souche->setText(r.souche);
    m_found = true;
    return true;
}

void frmResultatExpo::prizeChosen()
{
    const QString prize = m_prix->currentText();
    if (prize.isEmpty())
        return;
    TrophyPicture::show(m_trophy, TrophyPicture::cupFor(prize));
    const QList<double> points = m_session.shows().prizePoints(prize);
    if (points.size() == 1)
        m_points->setText(NameListStore::extraText(points.first()));
    else if (points.size() > 1)
        m_points->clear();
}

void frmResultatExpo::enregistrer()
{
    Prompter &prompter = m_session.prompter;
    try {
        if (m_date->dayBox()->text().isEmpty() || m_date->monthBox()->text().isEmpty() ||
            m_date->yearBox()->currentText().isEmpty()) {
            prompter.information(QStringLiteral(" Vous devez séléctionner une date d'exposition complète "));
            m_found = false;
            return;
        }
        if (m_prix->currentText().isEmpty()) {
            prompter.information(QStringLiteral("vous avez oublié de séléctionner le prix obtenu !"));
            m_found = false;
            return;
        }
        if (m_expo->currentText().isEmpty()) {
            prompter.information(QStringLiteral("Vous devez choisir un lieu d'exposition !"));
            return;
        }
        if (m_rencontre->currentText().isEmpty()) {
            prompter.information(QStringLiteral("Vous devez choisir un type de rencontre !"));
            return;
        }
        rechercherFiche();
        const QDate date = m_date->date();
        if (!date.isValid()) {
            prompter.information(
                QStringLiteral(" La date d'exposition n'est pas valide, pour eviter ceci cliquez sur 'calendrier' !"));
            m_found = false;
            return;
        }
        if (!m_found) {
            prompter.information(QStringLiteral("Le traitement n'a pas été enregistré !"));
            return;
        }
        const ShowResultStore::PointsReading points = ShowResultStore::readPoints(m_points->text());
        if (!points.accepted()) {
            prompter.information(points.error);
            return;
        }
        ShowResult result;
        result.refFiche = m_refFiche;
        result.championat = m_rencontre->currentText();
        result.exposition = m_expo->currentText();
        result.prix = m_prix->currentText();
        result.points = points.value;
        result.date = date;
        result.commentaires = m_comment->toPlainText();
        m_session.shows().add(result);
        prompter.information(QStringLiteral("Resultat enregistré !"));
    } catch (const NidarelError &e) {
        prompter.information(e.description());
    }
}

void frmResultatExpo::nouveauResultat()
{
    BaseProc::EffaceEcran(this);
    m_prix->setCurrentIndex(-1);
    m_prix->clearEditText();
    m_found = false;
    m_refFiche = 0;
}
