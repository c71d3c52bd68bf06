#include "records/frmNouvelleFiche.h"

#include "common/BaseProc.h"
#include "common/HelpButton.h"
#include "common/IdentityPanel.h"
#include "common/NidarelError.h"
#include "common/ScreenParts.h"
#include "kernel/AmbientSound.h"
#include "kernel/Navigator.h"
#include "kernel/Prompter.h"
#include "kernel/Session.h"
#include "preferences/NameListStore.h"
#include "records/RecordStore.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCollator>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {
const QString kNidarel = QStringLiteral("Nidarel");
const QString kMale = QStringLiteral("Male");
const QString kFemelle = QStringLiteral("Femelle");

using ScreenParts::fixedCaption;

// A label that shows a value read from a record, framed like a read-only box.
QLabel *valueBox(const QString &name, QWidget *parent, int width = 0)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setAutoFillBackground(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, QColor(250, 250, 245));
    label->setPalette(palette);
    label->setMinimumHeight(22);
    if (width > 0)
        label->setFixedWidth(width);
    return label;
}

QString trimmedRight(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}
} // namespace

frmNouvelleFiche::frmNouvelleFiche(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmNouvelleFiche"));
    setWindowTitle(QStringLiteral("Nouvelle Fiche"));

    lblTitre = ScreenParts::title(this, QStringLiteral("Nouvelle Fiche"));
    cmdCroix = ScreenParts::closeCross(this);

    // Sex
    auto *sexFrame = new QGroupBox(QStringLiteral("Sexe"), this);
    sexFrame->setObjectName(QStringLiteral("cdrSexe"));
    auto *sexRow = new QHBoxLayout(sexFrame);
    const QString sexCaptions[3] = {kMale, kFemelle, QStringLiteral("?")};
    for (int i = 0; i < 3; ++i) {
        optSexe[i] = new QRadioButton(sexCaptions[i], sexFrame);
        optSexe[i]->setObjectName(QStringLiteral("optSexe(%1)").arg(i));
        sexRow->addWidget(optSexe[i]);
    }
    sexRow->addStretch();
    optSexe[2]->setChecked(true);

    // Identity
    IdentityPanel::Options identityOptions;
    identityOptions.addButtons = true;
    identityOptions.dateSlashes = true;
    identityOptions.captionColumnWidth = 130;
    auto *identity = new IdentityPanel(identityOptions, this);
    txtRaceDyna = identity->txtRaceDyna;
    cmbVariete = identity->cmbVariete;
    NewVariete = identity->NewVariete;
    lblBague = identity->lblBague;
    txtNumeroBague = identity->txtNumeroBague;
    txtJourNaissance = identity->txtJourNaissance;
    txtMoisNaissance = identity->txtMoisNaissance;
    cmbAnneeNaissance = identity->cmbAnneeNaissance;
    lblSouche = identity->lblSouche;
    cmbSouche = identity->cmbSouche;
    newSouche = identity->newSouche;

    // Comment
    auto *commentFrame = new QGroupBox(QStringLiteral("Commentaires"), this);
    commentFrame->setObjectName(QStringLiteral("cdrCommentaires"));
    txtCommentaire = new QPlainTextEdit(commentFrame);
    txtCommentaire->setObjectName(QStringLiteral("txtCommentaire"));
    txtCommentaire->setMinimumHeight(90);
    auto *commentLayout = new QVBoxLayout(commentFrame);
    commentLayout->addWidget(txtCommentaire);

    chkParents = new QCheckBox(QStringLiteral("Je veux enregistrer la fiche parents"), this);
    chkParents->setObjectName(QStringLiteral("chkParents"));
    chkFicheExistante =
        new QCheckBox(QStringLiteral("Cette Fiche existe déja et je veux la déclarer Produit de ce couple"), this);
    chkFicheExistante->setObjectName(QStringLiteral("chkFicheExistante"));

    const QString menuCaptions[4] = {QStringLiteral("NOUVELLE FICHE"), QStringLiteral("ENREGISTRER CETTE FICHE"),
                                     QString(), QStringLiteral("QUITTER")};
    for (int i = 0; i < 4; ++i) {
        monMenu[i] = new QPushButton(menuCaptions[i], this);
        monMenu[i]->setObjectName(QStringLiteral("monMenu(%1)").arg(i));
        monMenu[i]->setMinimumHeight(32);
    }
    monMenu[2]->hide();
    auto *help = new HelpButton(QStringLiteral("frmNouvelleFiche"), this);

    // Parents panel
    cdrParents = new QWidget(this);
    cdrParents->setObjectName(QStringLiteral("cdrParents"));
    auto *parentsLayout = new QVBoxLayout(cdrParents);
    parentsLayout->setContentsMargins(0, 0, 0, 0);
    parentsLayout->addWidget(makeParentFrame(kMale, 0, m_panel[0]));
    parentsLayout->addWidget(makeParentFrame(kFemelle, 1, m_panel[1]));
    parentsLayout->addStretch();
    txtNumeroBagueMale = m_panel[0].numero;
    txtNumeroBagueFemelle = m_panel[1].numero;

    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);

    // Assembly: the identity column, and the parents panel beside it.
    auto *top = new QHBoxLayout;
    top->addWidget(lblTitre, 1);
    top->addWidget(cmdCroix, 0, Qt::AlignTop);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(monMenu[0]);
    buttons->addWidget(monMenu[1]);
    buttons->addWidget(monMenu[3]);
    buttons->addStretch();
    buttons->addWidget(help);
    auto *left = new QVBoxLayout;
    left->addWidget(sexFrame);
    left->addWidget(identity);
    left->addWidget(commentFrame, 1);
    left->addWidget(chkParents);
    left->addWidget(chkFicheExistante);
    left->addSpacing(6);
    left->addLayout(buttons);
    m_leftColumn = new QWidget(this);
    m_leftColumn->setObjectName(QStringLiteral("cdrFiche"));
    m_leftColumn->setLayout(left);
    left->setContentsMargins(0, 0, 0, 0);
    m_leftColumn->setFixedWidth(500);
    cdrParents->setFixedWidth(400);
    auto *body = new QHBoxLayout;
    body->addWidget(m_leftColumn, 0, Qt::AlignTop);
    body->addWidget(cdrParents, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(body);
    // The window follows the parents panel: wider while it is shown.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(chkParents, &QCheckBox::toggled, this, [this] { applyParentsOption(); });
    connect(chkFicheExistante, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            m_session.prompter.information(
                QStringLiteral("les paramètres d'identités de cette fiche seront ceux que vous définirez maintenant "));
    });
    connect(monMenu[0], &QPushButton::clicked, this, &frmNouvelleFiche::nouvelleFiche);
    connect(monMenu[1], &QPushButton::clicked, this, &frmNouvelleFiche::enregistrer);
    connect(monMenu[3], &QPushButton::clicked, this, &frmNouvelleFiche::quitter);
    connect(cmdCroix, &QPushButton::clicked, this, &QWidget::close);
    connect(NewVariete, &QPushButton::clicked, this, [this] { addToList(false); });
    connect(newSouche, &QPushButton::clicked, this, [this] { addToList(true); });
    connect(AfficheInfo[0], &QPushButton::clicked, this, [this] { AfficheInfo_Click(0); });
    connect(AfficheInfo[1], &QPushButton::clicked, this, [this] { AfficheInfo_Click(1); });

    // Loading
    const QString ring = QStringLiteral("N° ") + ringLabel();
    const QString strain = trimmedRight(m_session.labels.strain);
    lblBague->setText(ring);
    lblSouche->setText(strain);
    for (Panel &panel : m_panel) {
        panel.bague->setText(ring);
        panel.soucheLabel->setText(strain);
        panel.race->setText(m_session.breed);
    }
    txtRaceDyna->setText(m_session.breed);
    try {
        fillStrains();
        fillVarieties();
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    BaseProc::RemplitAnnees(m_session, cmbAnneeNaissance);
    cmbAnneeNaissance->setCurrentIndex(1);
    applyParentsOption();
    m_saveSucceeded = false;
    selectRemembered(cmbVariete, QStringLiteral("Variete"));
    selectRemembered(cmbSouche, QStringLiteral("Souche"));
}

QGroupBox *frmNouvelleFiche::makeParentFrame(const QString &sex, int index, Panel &panel)
{
    auto *frame = new QGroupBox(sex, cdrParents);
    frame->setObjectName(QStringLiteral("cdr") + sex);
    panel.race = valueBox(QStringLiteral("lblRace") + sex, frame);
    panel.variete = valueBox(QStringLiteral("lblVariete") + sex, frame);
    panel.bague = fixedCaption(QString(), frame);
    panel.bague->setObjectName(QStringLiteral("lblBague") + sex);
    panel.numero = new QLineEdit(frame);
    panel.numero->setObjectName(QStringLiteral("txtNumeroBague") + sex);
    panel.jour = valueBox(QStringLiteral("lblJour") + sex, frame, 34);
    panel.mois = valueBox(QStringLiteral("lblMois") + sex, frame, 34);
    panel.annee = valueBox(QStringLiteral("lblAnnee") + sex, frame, 60);
    panel.soucheLabel = fixedCaption(QString(), frame);
    panel.soucheLabel->setObjectName(QStringLiteral("lblSoucheCaption") + sex);
    panel.souche = valueBox(QStringLiteral("lblSouche") + sex, frame);
    AfficheInfo[index] = new QPushButton(QStringLiteral("Afficher les infos"), frame);
    AfficheInfo[index]->setObjectName(QStringLiteral("AfficheInfo(%1)").arg(index));
    AfficheInfo[index]->setCursor(Qt::PointingHandCursor);

    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(panel.jour);
    dateRow->addWidget(fixedCaption(QStringLiteral("/"), frame));
    dateRow->addWidget(panel.mois);
    dateRow->addWidget(fixedCaption(QStringLiteral("/"), frame));
    dateRow->addWidget(panel.annee);
    dateRow->addStretch();

    auto *grid = new QGridLayout(frame);
    grid->setColumnMinimumWidth(0, 130);
    grid->setColumnStretch(1, 1);
    grid->addWidget(fixedCaption(QStringLiteral("Race"), frame), 0, 0);
    grid->addWidget(panel.race, 0, 1);
    grid->addWidget(fixedCaption(QStringLiteral("Variété"), frame), 1, 0);
    grid->addWidget(panel.variete, 1, 1);
    grid->addWidget(panel.bague, 2, 0);
    grid->addWidget(panel.numero, 2, 1);
    grid->addWidget(fixedCaption(QStringLiteral("Date de Naissance"), frame), 3, 0);
    grid->addLayout(dateRow, 3, 1);
    grid->addWidget(panel.soucheLabel, 4, 0);
    grid->addWidget(panel.souche, 4, 1);
    grid->addWidget(AfficheInfo[index], 5, 1, Qt::AlignRight);
    return frame;
}

QString frmNouvelleFiche::ringLabel() const
{
    return trimmedRight(m_session.labels.ringNumber);
}

QString frmNouvelleFiche::sexChosen() const
{
    if (optSexe[0]->isChecked())
        return kMale;
    if (optSexe[1]->isChecked())
        return kFemelle;
    return QString();
}

void frmNouvelleFiche::fillStrains()
{
    cmbSouche->clear();
    BaseProc::RemplitListe(cmbSouche, m_session.lists().names(NameList::strains()));
}

void frmNouvelleFiche::fillVarieties()
{
    cmbVariete->clear();
    QStringList names = m_session.lists().names(NameList::varieties());
    // A sorted list, as the breeder reads it.
    QCollator collator(QLocale(QLocale::French, QLocale::France));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    BaseProc::RemplitListe(cmbVariete, names);
}

void frmNouvelleFiche::selectRemembered(QComboBox *combo, const QString &key)
{
    const QString remembered = m_session.settings.read(kNidarel, m_session.breedingSection(), key);
    int index = -1;
    if (combo->count() > 0 && !remembered.isEmpty())
        index = combo->findText(remembered, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
}

void frmNouvelleFiche::applyParentsOption()
{
    const bool on = chkParents->isChecked();
    chkFicheExistante->setVisible(on);
    cdrParents->setVisible(on);
    // Recompute the column at once so that the window takes its new size now.
    m_leftColumn->layout()->invalidate();
    m_leftColumn->updateGeometry();
    if (QLayout *l = layout()) {
        l->invalidate();
        l->activate();
    }
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->adjustSize();
}

void frmNouvelleFiche::addToList(bool strains)
{
    const QString listName = strains ? QStringLiteral("Souche") : QStringLiteral("variété");
    m_session.listContext = ListContext{};
    m_session.listContext.list = strains ? NameList::strains() : NameList::varieties();
    m_session.listContext.listName = listName;
    if (m_session.navigator)
        m_session.navigator->openListEditor(listName, std::nullopt);
    try {
        if (strains) {
            fillStrains();
            cmbSouche->setCurrentIndex(cmbSouche->count() > 0 ? 0 : -1);
        } else {
            fillVarieties();
        }
    } catch (const NidarelError &e) {
        // The strain list is simply left as it is; the variety list says why.
        if (!strains)
            m_session.prompter.information(e.description());
    }
}

void frmNouvelleFiche::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_activationHooked)
        return;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        m_activationHooked = true;
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this, sub](Qt::WindowStates oldState, Qt::WindowStates newState) {
                    const bool wasActive = oldState.testFlag(Qt::WindowActive);
                    const bool isActive = newState.testFlag(Qt::WindowActive);
                    if (isActive && !wasActive)
                        activated();
                    else if (wasActive && !isActive && sub->isVisible())
                        // Stays in front of the other child windows, once the newly active
                        // one has been raised.
                        QMetaObject::invokeMethod(sub, &QWidget::raise, Qt::QueuedConnection);
                });
        sub->adjustSize();
        if (sub->isActiveWindow() || sub->mdiArea()->activeSubWindow() == sub)
            activated();
    }
}

bool frmNouvelleFiche::event(QEvent *event)
{
    // Shown on its own (outside the main window), activation comes to the window itself.
    if (event->type() == QEvent::WindowActivate && !qobject_cast<QMdiSubWindow *>(parentWidget()))
        activated();
    return QWidget::event(event);
}

void frmNouvelleFiche::activated()
{
    m_session.sound.play(QStringLiteral("Pig1.wav"));
    txtNumeroBague->setFocus();
}

void frmNouvelleFiche::closeEvent(QCloseEvent *event)
{
    if (!m_quitting && m_session.navigator)
        m_session.navigator->restartPanelTimer(); // "X" or the window's close box
    event->accept();
}

void frmNouvelleFiche::quitter()
{
    feuilleApp = 0;
    const QString section = m_session.breedingSection();
    m_session.settings.write(kNidarel, section, QStringLiteral("Souche"), cmbSouche->currentText());
    m_session.settings.write(kNidarel, section, QStringLiteral("Variete"), cmbVariete->currentText());
    m_quitting = true;
    close();
}

void frmNouvelleFiche::prepare(const NewRecordRequest &request)
{
    feuilleApp = request.caller;
    if (request.sex == kMale)
        optSexe[0]->setChecked(true);
    else if (request.sex == kFemelle)
        optSexe[1]->setChecked(true);
    if (!request.year.isEmpty()) {
        const int index = cmbAnneeNaissance->findText(request.year);
        if (index >= 0)
            cmbAnneeNaissance->setCurrentIndex(index);
        else if (cmbAnneeNaissance->isEditable())
            cmbAnneeNaissance->setEditText(request.year);
    }
    if (!request.maleRing.isEmpty() || !request.femaleRing.isEmpty()) {
        chkParents->setChecked(true);
        txtNumeroBagueMale->setText(request.maleRing);
        txtNumeroBagueFemelle->setText(request.femaleRing);
    }
    if (request.month > 0)
        txtMoisNaissance->setText(QString::number(request.month));
}

void frmNouvelleFiche::nouvelleFiche()
{
    BaseProc::EffaceEcran(this);
    chkParents->setChecked(false);
    optSexe[2]->setChecked(true);
}

void frmNouvelleFiche::enregistrer()
{
    if (chkParents->isChecked())
        EnregistreProduit();
    else
        EnregistreFiche();
}

frmNouvelleFiche::BirthDate frmNouvelleFiche::readBirthDate() const
{
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    BirthDate date;
    const QString day = txtJourNaissance->text().trimmed();
    const QString month = txtMoisNaissance->text().trimmed();
    const QString year = cmbAnneeNaissance->currentText().trimmed();
    if (!day.isEmpty()) {
        if (!digits.match(day).hasMatch() || day.toInt() > 31)
            throw NidarelError(
                QStringLiteral("Le jour de naissance « %1 » n'est pas valable : tapez un nombre de 1 à 31, "
                               "ou laissez la case vide si vous ne le connaissez pas.")
                    .arg(day));
        date.day = day.toInt();
    }
    if (!month.isEmpty()) {
        if (!digits.match(month).hasMatch() || month.toInt() > 12)
            throw NidarelError(
                QStringLiteral("Le mois de naissance « %1 » n'est pas valable : tapez un nombre de 1 à 12, "
                               "ou laissez la case vide si vous ne le connaissez pas.")
                    .arg(month));
        date.month = month.toInt();
    }
    if (year.isEmpty())
        throw NidarelError(
            QStringLiteral("Vous n'avez pas indiqué l'année de naissance : choisissez-la dans la liste."));
    if (!digits.match(year).hasMatch() || year.size() != 4)
        throw NidarelError(QStringLiteral("L'année de naissance « %1 » n'est pas valable : choisissez-la dans la liste "
                                          "ou tapez-la avec quatre chiffres, par exemple %2.")
                               .arg(year)
                               .arg(m_session.clock.currentYear()));
    date.year = year.toInt();
    // Day and month both known: the date itself must exist (no 31 April, no 30 February).
    if (date.day.value_or(0) > 0 && date.month.value_or(0) > 0 && !QDate(date.year, *date.month, *date.day).isValid())
        throw NidarelError(QStringLiteral("Le %1/%2/%3 n'existe pas : vérifiez le jour et le mois de naissance.")
                               .arg(*date.day, 2, 10, QLatin1Char('0'))
                               .arg(*date.month, 2, 10, QLatin1Char('0'))
                               .arg(date.year));
    return date;
}

bool frmNouvelleFiche::birthDateIsValid()
{
    try {
        readBirthDate();
        return true;
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
        return false;
    }
}

void frmNouvelleFiche::EnregistreFiche()
{
    m_saveSucceeded = true;
    const QString ring = txtNumeroBague->text();
    if (ring.trimmed().isEmpty()) {
        m_session.prompter.information(QStringLiteral("Vous Avez oublié de saisir un numero de ") + ringLabel());
        m_saveSucceeded = false;
        return;
    }
    try {
        RecordStore store = m_session.records();
        const QList<Record> found = store.recordsWithRing(ring);
        if (!chkFicheExistante->isChecked()) {
            if (!found.isEmpty()) {
                m_session.prompter.information(QStringLiteral(" Cette fiche éxiste déja "));
                m_saveSucceeded = false;
                return;
            }
            const BirthDate date = readBirthDate();
            Record record;
            record.sexe = sexChosen();
            record.numeroBague = ring;
            record.variete = cmbVariete->currentText();
            record.anneeNaissance = date.year;
            record.moisNaissance = date.month;
            record.jourNaissance = date.day;
            record.souche = cmbSouche->currentText();
            record.memo = txtCommentaire->toPlainText();
            store.insert(record); // with its Liaisons row, in one transaction
            if (!chkParents->isChecked())
                m_session.prompter.information(QStringLiteral("Enregistrée !"));
        } else {
            if (found.isEmpty()) {
                m_session.prompter.information(QStringLiteral(" Cette fiche n'éxiste pas "));
                m_saveSucceeded = false;
                return;
            }
            const BirthDate date = readBirthDate();
            // An empty day or month box means unknown: 0.
            store.updateIdentity(found.first().refFiche, date.day.value_or(0), date.month.value_or(0), date.year,
                                 cmbVariete->currentText(), cmbSouche->currentText(), txtCommentaire->toPlainText());
        }
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
        m_saveSucceeded = false;
    }
}

bool frmNouvelleFiche::AfficheInfoSexe(bool male)
{
    RecordStore store = m_session.records();
    if (store.isEmpty()) {
        m_session.prompter.information(QStringLiteral("Il n'existe dans cette race aucune fiche existante ,donc pour "
                                                      "l'instant vous ne pouvez pas creer de couples"));
        return false;
    }
    Panel &panel = m_panel[male ? 0 : 1];
    const QString typed = panel.numero->text();
    const QList<Record> found = typed.isEmpty() ? QList<Record>() : store.recordsWithRing(typed);
    for (QLabel *value : {panel.variete, panel.jour, panel.mois, panel.annee, panel.souche})
        value->clear();

    if (found.isEmpty()) {
        if (!typed.isEmpty())
            m_session.prompter.information(
                QStringLiteral("le Numero de bague ") + typed +
                (male ? QStringLiteral(" :Male, n'existe pas") : QStringLiteral(" :Femelle, n'existe pas")));
        else
            m_session.prompter.information(QStringLiteral("Vous avez oublié de saisir un numero de ") + ringLabel() +
                                           (male ? QStringLiteral(" Male!") : QStringLiteral(" femelle !")));
        return false;
    }

    const Record &record = found.first();
    const QString expected = male ? kMale : kFemelle;
    const QString opposite = male ? kFemelle : kMale;
    bool result = true;
    if (record.sexe == opposite) {
        m_session.prompter.information(QStringLiteral("Le numéro de ") + ringLabel() + QStringLiteral(" ") + typed +
                                       (male ? QStringLiteral(" appartient à une fiche 'Femelle'")
                                             : QStringLiteral(" appartient a une fiche 'Male'")));
        return false;
    }
    if (record.sexe != expected) {
        if (m_session.prompter.question(QStringLiteral("le sexe de la fiche ") + typed +
                                            QStringLiteral(" n'a pas encore été déclaré Voulez vous la Déclarer "
                                                           "Maintenant en tant que '") +
                                            expected + QStringLiteral("' ?"),
                                        QStringLiteral("Attention !"))) {
            store.setSex(record.refFiche, expected);
        } else {
            result = false;
        }
    }
    panel.variete->setText(record.variete);
    panel.numero->setText(record.numeroBague);
    panel.jour->setText(record.jourNaissance ? QString::number(*record.jourNaissance) : QString());
    panel.mois->setText(record.moisNaissance ? QString::number(*record.moisNaissance) : QString());
    panel.annee->setText(record.anneeNaissance ? QString::number(*record.anneeNaissance) : QString());
    panel.souche->setText(record.souche);
    return result;
}

void frmNouvelleFiche::AfficheInfo_Click(int index)
{
    try {
        AfficheInfoSexe(index == 0);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmNouvelleFiche::EnregistreProduit()
{
    try {
        // A birth date that cannot be stored stops everything before anything is written.
        if (!birthDateIsValid())
            return;
        if (!AfficheInfoSexe(true) || !AfficheInfoSexe(false))
            return;

        const qint64 male = BaseProc::TrouveFiche(m_session, txtNumeroBagueMale->text());
        const qint64 female = BaseProc::TrouveFiche(m_session, txtNumeroBagueFemelle->text());
        const qint64 couple = BaseProc::TrouveCouple(m_session, male, female);
        if (couple == 0) {
            m_session.prompter.information(QStringLiteral(" Ce couple n'éxiste pas  "));
            return;
        }

        EnregistreFiche();
        if (!m_saveSucceeded) {
            m_session.prompter.information(QStringLiteral(" l'enregistrement n'a pu être effectué"));
            return;
        }

        RecordStore store = m_session.records();
        const qint64 child = BaseProc::TrouveFiche(m_session, txtNumeroBague->text());
        if (child != 0 && store.isProduct(child)) {
            m_session.prompter.information(QStringLiteral(
                "Cette fiche a déja été déclaré par un couple de geniteur, abandon de l'enregistrement"));
            return;
        }

        const QString year = cmbAnneeNaissance->currentText().trimmed();
        const QList<qint64> matings = m_session.couples().matingKeys(couple, year);
        qint64 mating = 0;
        if (matings.isEmpty()) {
            m_session.prompter.information(
                QStringLiteral(" Ce couple n'a aucun accouplement enregistré pour l'année ") + year +
                QStringLiteral(", la fiche a été enregistrée sans ses parents"));
            return;
        }
        if (child == 0) {
            m_session.prompter.information(QStringLiteral(" Cette fiche n'existe pas ,si vous souhaitez enregistrer ce "
                                                          "numero de ") +
                                           ringLabel() + QStringLiteral(" décochez l'option concernée "));
            return;
        }
        if (matings.size() == 1) {
            mating = matings.first();
        } else {
            if (m_session.navigator)
                mating = m_session.navigator->chooseMating(couple, year).value_or(0);
            if (mating == 0) {
                m_session.prompter.information(QStringLiteral(
                    " La fiche à été enregistrée mais les parents n'ont pas été identifiés, pour identifier les "
                    "parents "
                    "il vous faut cocher l'option (Cette fiche existe déjà...) en indiquant les numéros de bagues des "
                    "fiches Male et Femelle puis cliquez sur enregistrer"));
                return;
            }
        }
        store.addProduct(child, couple, mating);
        m_session.prompter.information(QStringLiteral("Nouveau Produit enregistré"));
    } catch (const NidarelError &e) {
        // A database failure in these steps is shown; the steps done stay done.
        m_session.prompter.information(e.description());
    }
}
