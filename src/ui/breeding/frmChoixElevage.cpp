/*
 * Builds the modal window where the breeder picks a breeding type and a breed, and hands the
 * chosen pair to BreedingOpener. The two editable lists are filled either from this computer's
 * breedings folder or from a server's catalogue. The session holds the state shared with the rest
 * of the program: the server address and password, the settings that remember the last pair, and
 * the prompter that shows every message. "Serveur…" switches where the lists come from and refills
 * them while keeping what was typed. "ENTRER" checks both names, enters the breeding, closes the
 * window and only then runs afterEntering, while "X" or any other way of closing asks the program
 * to end.
 */
#include "ui/breeding/frmChoixElevage.h"

#include "core/breeding/BreedingCatalog.h"
#include "core/common/ProgramFolder.h"
#include "ui/breeding/BreedingOpener.h"
#include "ui/breeding/frmNouveau.h"
#include "ui/breeding/frmServeur.h"
#include "core/common/NidarelError.h"
#include "ui/common/HelpButton.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include "ui/common/Look.h"
#include "ui/common/ScreenParts.h"

#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The first two arguments of each settings read of the remembered pair; the last argument then
// picks the type ("nomE") or the breed ("nomR").
const QString kNidarel = QStringLiteral("Nidarel");
const QString kCurrent = QStringLiteral("courrant");
} // namespace

// Only a title bar is asked for, with no system caption buttons, so the window is meant to be left
// through "ENTRER" or "X".
frmChoixElevage::frmChoixElevage(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session)
{
    setObjectName(QStringLiteral("frmChoixElevage"));
    setWindowTitle(QStringLiteral("Nidarel"));
    setModal(true);
    setFixedSize(560, 370);
    setWindowColours(this, Qt::black, Qt::white);

    QLabel *title = ScreenParts::title(
        this, QStringLiteral("Veuillez selectionner l'Elevage ainsi que la race que vous souhaitez consulter"), 2);
    title->setWordWrap(true);

    auto *typeFrame = new QGroupBox(QStringLiteral("Choix de l'Elevage"), this);
    typeFrame->setObjectName(QStringLiteral("cdrFiche(0)"));
    cmbChoixElevage = new QComboBox(typeFrame);
    cmbChoixElevage->setObjectName(QStringLiteral("cmbChoixElevage"));
    // Editable with NoInsert: a new name may be typed, is not added to the list, and entrer reads
    // it from currentText.
    cmbChoixElevage->setEditable(true);
    cmbChoixElevage->setInsertPolicy(QComboBox::NoInsert);
    CmdElevage = new QPushButton(QStringLiteral("Autre"), typeFrame);
    CmdElevage->setObjectName(QStringLiteral("CmdElevage"));
    auto *typeRow = new QHBoxLayout(typeFrame);
    typeRow->addWidget(cmbChoixElevage, 1);
    typeRow->addWidget(CmdElevage);

    auto *breedFrame = new QGroupBox(QStringLiteral("Choix de la Race"), this);
    breedFrame->setObjectName(QStringLiteral("cdrFiche(1)"));
    cmbChoixRace = new QComboBox(breedFrame);
    cmbChoixRace->setObjectName(QStringLiteral("cmbChoixRace"));
    cmbChoixRace->setEditable(true);
    cmbChoixRace->setInsertPolicy(QComboBox::NoInsert);
    CmdRace = new QPushButton(QStringLiteral("Autre"), breedFrame);
    CmdRace->setObjectName(QStringLiteral("CmdRace"));
    auto *breedRow = new QHBoxLayout(breedFrame);
    breedRow->addWidget(cmbChoixRace, 1);
    breedRow->addWidget(CmdRace);

    // Where the lists come from: the files of this computer, or a server's breedings.
    lblOrigine = new QLabel(this);
    lblOrigine->setObjectName(QStringLiteral("lblOrigine"));
    lblOrigine->setWordWrap(true); // a server's address can be long
    cmdServeur = new QPushButton(QStringLiteral("Serveur…"), this);
    cmdServeur->setObjectName(QStringLiteral("cmdServeur"));
    auto *originRow = new QHBoxLayout;
    originRow->setContentsMargins(9, 0, 9, 0);
    originRow->addWidget(lblOrigine, 1);
    originRow->addWidget(cmdServeur);

    cmdEntrer = new QPushButton(QStringLiteral("ENTRER"), this);
    cmdEntrer->setObjectName(QStringLiteral("cmdEntrer"));
    cmdEntrer->setMinimumHeight(36);
    Command1 = new QPushButton(QStringLiteral("X"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setFixedSize(26, 24);
    // No button may become the default on focus, so Enter in either box always goes to cmdEntrer
    // alone.
    for (QPushButton *b : {CmdElevage, CmdRace, cmdServeur, cmdEntrer, Command1})
        b->setAutoDefault(false);
    cmdEntrer->setDefault(true); // Enter in a box enters the breeding
    auto *help = new HelpButton(QStringLiteral("frmChoixElevage"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(Command1, 0, Qt::AlignTop);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(help);
    bottom->addStretch();
    bottom->addWidget(cmdEntrer);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(typeFrame);
    layout->addWidget(breedFrame);
    layout->addLayout(originRow);
    layout->addStretch();
    layout->addLayout(bottom);

    // frmNouveau gets both lists; -1 marks a call from the type's "Autre" and 0 a call from the
    // breed's, which also picks the wording asked below.
    connect(CmdElevage, &QPushButton::clicked, this, [this] { autre(-1); });
    connect(CmdRace, &QPushButton::clicked, this, [this] { autre(0); });
    connect(cmdServeur, &QPushButton::clicked, this, &frmChoixElevage::serveur);
    connect(cmdEntrer, &QPushButton::clicked, this, &frmChoixElevage::entrer);
    connect(Command1, &QPushButton::clicked, this, &frmChoixElevage::reject);

    // No catalogue is passed, so with a server already in the session the lists are asked of that
    // server.
    fillLists();
}

// A given catalogue is used as it is; otherwise, with a server, the server is asked using the
// session's password. When that request throws, the message is shown and the lists stay empty.
// Items are appended, so a caller refilling the lists must clear them first, as serveur does.
void frmChoixElevage::fillLists(const std::optional<BreedingCatalog> &listed)
{
    BreedingCatalog catalog;
    if (m_session.server) {
        lblOrigine->setText(QStringLiteral("Élevages du serveur ") + m_session.server->described());
        try {
            catalog = listed ? *listed : ServerBreedings::listAt(*m_session.server, m_session.serverPassword);
        } catch (const NidarelError &error) {
            m_session.prompter.information(error.description());
        }
    } else {
        lblOrigine->setText(QStringLiteral("Élevages de cet ordinateur"));
        // The breedings folder is created when missing, so the local listing always works on an
        // existing folder.
        QDir().mkpath(ProgramFolder::breedingsFolder());
        catalog = BreedingCatalog::list(ProgramFolder::breedingsFolder());
    }
    cmbChoixElevage->addItems(catalog.types);
    cmbChoixRace->addItems(catalog.breeds);

    // An empty reading falls back to "Pigeons" and "Cauchois"; setEditText shows the name even
    // when it is not among the items.
    QString type = m_session.settings.read(kNidarel, kCurrent, QStringLiteral("nomE"));
    QString breed = m_session.settings.read(kNidarel, kCurrent, QStringLiteral("nomR"));
    if (type.isEmpty())
        type = QStringLiteral("Pigeons");
    if (breed.isEmpty())
        breed = QStringLiteral("Cauchois");
    cmbChoixElevage->setEditText(type);
    cmbChoixRace->setEditText(breed);
}

void frmChoixElevage::autre(int indexAppelant)
{
    frmNouveau dialog(cmbChoixElevage, cmbChoixRace, m_session.prompter, this);
    dialog.indexAppelant = indexAppelant;
    if (indexAppelant == -1)
        dialog.ask(QStringLiteral("Ajout d'un elevage"),
                   QStringLiteral("Veuillez taper dans cette zone le nom d'un elevage  !"));
    else
        dialog.ask(QStringLiteral("Ajout d'une race"),
                   QStringLiteral("Veuillez taper dans cette zone le nom d'une race  !"));
    dialog.exec();
}

void frmChoixElevage::serveur()
{
    // A cancelled dialog leaves the origin, the lists and the typed pair as they were.
    frmServeur dialog(m_session, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Going back to files forgets the password too; choosing a server keeps its address and
    // password in the session for the openings that follow.
    if (dialog.filesChosen()) {
        m_session.server.reset();
        m_session.serverPassword.clear();
    } else {
        m_session.server = dialog.address();
        m_session.serverPassword = dialog.password();
    }
    // The pair typed stays; the lists become those of the new place.
    const QString type = cmbChoixElevage->currentText();
    const QString breed = cmbChoixRace->currentText();
    cmbChoixElevage->clear();
    cmbChoixRace->clear();
    // The catalogue the dialog already fetched is passed on, so the server is not asked a second
    // time; with files, fillLists lists the folder.
    fillLists(dialog.filesChosen() ? std::nullopt : std::optional(dialog.breedings()));
    // Put back after fillLists, which had replaced the typed pair with the remembered one.
    cmbChoixElevage->setEditText(type);
    cmbChoixRace->setEditText(breed);
}

// Both names are trimmed; when either is empty, the reason is shown and the window stays open.
void frmChoixElevage::entrer()
{
    const QString type = cmbChoixElevage->currentText().trimmed();
    const QString breed = cmbChoixRace->currentText().trimmed();
    if (type.isEmpty()) {
        m_session.prompter.information(
            QStringLiteral("Vous avez oublié de séléctionner un type d'élevage, pour en creer un nouveau tapez "
                           "simplement un nom d'élevage de votre choix dans la zone (Choix de l'élevage) !"));
        return;
    }
    if (breed.isEmpty()) {
        m_session.prompter.information(
            QStringLiteral("Vous avez oublié de séléctionner une Race , pour en creer une nouvelle , tapez simplement "
                           "le nom d'une race de votre choix dans la zone (Choix de la race) !"));
        return;
    }
    // When entering fails, the reason has already been shown and the window stays, so another pair
    // can be chosen.
    if (!BreedingOpener::enter(m_session, type, breed))
        return;
    // The window is closed before afterEntering, which expects the selection to be gone.
    accept();
    BreedingOpener::afterEntering(m_session);
}

void frmChoixElevage::reject()
{
    // Without a breeding the main window has nothing to work on.
    emit endProgramRequested();
    QDialog::reject();
}

// Only Cancel (usually Escape) is swallowed; Enter still reaches the default "ENTRER".
void frmChoixElevage::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmChoixElevage::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs after the base handling, on every showing.
    centreOnScreen(this);
}
