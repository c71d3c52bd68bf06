/*
 * Lets the user pick one couple placed in a box of an aviary for a mating year, and keeps its
 * aviary key and both ring numbers for choice(). The constructor builds the form and calls load(),
 * which fills the aviary and year lists and then runs chooseAviary(); that fills the box list and
 * runs refreshCouples(), which lists the couples of the chosen year, aviary and box. A click or a
 * keyboard move on a line goes through chooseLine(), and rechercher() accepts the dialog only once
 * both rings are known. m_maleRing and m_femaleRing are that shared choice: refreshCouples()
 * clears them, and they are set again only by a single-couple box or a chosen line.
 */
#include "ui/reproduction/frmSelectionCouple.h"

#include "core/common/NidarelError.h"
#include "core/common/Text.h"
#include "core/reproduction/CoupleStore.h"
#include "ui/common/BaseProc.h"
#include "ui/common/ScreenKeys.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using Text::trimmedRight;

namespace {} // namespace

// With only the title hint kept, the frame shows a title bar without its usual buttons, so the
// dialog is closed with OK, ANNULER or the keyboard.
frmSelectionCouple::frmSelectionCouple(Session &session, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_session(session)
{
    setObjectName(QStringLiteral("frmSelectionCouple"));
    setWindowTitle(QStringLiteral("Selection du couple"));
    setModal(true);

    const auto label = [this](const QString &name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        return l;
    };
    const auto combo = [this](const QString &name) {
        auto *c = new QComboBox(this);
        c->setObjectName(name);
        c->setMinimumWidth(90);
        return c;
    };
    lblVoliere = label(QStringLiteral("lblVoliere"), QStringLiteral("Voliere"));
    cmbVoliere = combo(QStringLiteral("cmbVoliere"));
    cmbVoliere->setMinimumWidth(180);
    lblNumeroCase = label(QStringLiteral("lblNumeroCase"), QStringLiteral("N° de Case"));
    cmbNumeroCase = combo(QStringLiteral("cmbNumeroCase"));
    lblAnneeAccouplement = label(QStringLiteral("lblAnneeAccouplement"), QStringLiteral("Année"));
    cmbAnneeAccouplement = combo(QStringLiteral("cmbAnneeAccouplement"));
    lblVoliere->setBuddy(cmbVoliere);
    lblNumeroCase->setBuddy(cmbNumeroCase);
    lblAnneeAccouplement->setBuddy(cmbAnneeAccouplement);
    lblListeCouple = label(QStringLiteral("lblListeCouple"), QStringLiteral("Male :            Femelle :"));
    lblInfo = label(QStringLiteral("lblInfo"), QStringLiteral("Couples :"));
    lstCouple = new QListWidget(this);
    lstCouple->setObjectName(QStringLiteral("lstCouple"));
    lstCouple->setMinimumSize(300, 120);
    lblInfo->setBuddy(lstCouple);
    lstCouple->setAccessibleName(QStringLiteral("Couples :"));
    cmdRechercher = new QPushButton(QStringLiteral("OK"), this);
    cmdRechercher->setObjectName(QStringLiteral("cmdRechercher"));
    cmdAnnuler = new QPushButton(QStringLiteral("ANNULER"), this);
    cmdAnnuler->setObjectName(QStringLiteral("cmdAnnuler"));
    for (QPushButton *b : {cmdRechercher, cmdAnnuler}) {
        // Not auto-default, so a button that takes focus does not become the one Enter presses.
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
    }

    auto *grid = new QGridLayout;
    grid->addWidget(lblVoliere, 0, 0);
    grid->addWidget(cmbVoliere, 1, 0);
    grid->addWidget(lblNumeroCase, 0, 1);
    grid->addWidget(cmbNumeroCase, 1, 1);
    grid->addWidget(lblAnneeAccouplement, 0, 2);
    grid->addWidget(cmbAnneeAccouplement, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdRechercher);
    buttons->addWidget(cmdAnnuler);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(lblInfo);
    layout->addWidget(lblListeCouple);
    layout->addWidget(lstCouple, 1);
    layout->addLayout(buttons);
    // The dialog takes its layout's size and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // activated is sent only for a choice made by the user, not for setCurrentIndex() in code,
    // which is why load() calls chooseAviary() itself.
    connect(cmbVoliere, &QComboBox::activated, this, [this] { chooseAviary(); });
    connect(cmbNumeroCase, &QComboBox::activated, this, [this] { refreshCouples(); });
    connect(cmbAnneeAccouplement, &QComboBox::activated, this, [this] { refreshCouples(); });
    connect(lstCouple, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { chooseLine(item->text()); });
    // A keyboard user moving through the lines chooses as a click would.
    connect(lstCouple, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem *> selected = lstCouple->selectedItems();
        if (!selected.isEmpty())
            chooseLine(selected.first()->text());
    });
    connect(cmdRechercher, &QPushButton::clicked, this, &frmSelectionCouple::rechercher);
    connect(cmdAnnuler, &QPushButton::clicked, this, &QDialog::reject);
    ScreenKeys::install(this, cmdRechercher, cmdAnnuler);

    load();
}

void frmSelectionCouple::load()
{
    // The aviary label comes from the session's label set, so the same word is used on the label
    // and in the message shown when there is no aviary.
    const QString aviaryLabel = trimmedRight(m_session.labels.aviary);
    lblVoliere->setText(aviaryLabel);
    try {
        const QList<CoupleStore::Aviary> aviaries = m_session.couples().aviaries();
        if (aviaries.isEmpty()) {
            m_session.prompter.information(QStringLiteral("Vous n'avez pas encore enregistré de ") + aviaryLabel +
                                           QStringLiteral(", Veuillez aller dans l'onglet Table des préférences/") +
                                           aviaryLabel);
            // Every list is left empty, so refreshCouples() never runs and OK can only report that
            // no couple was chosen.
            return;
        }
        for (const CoupleStore::Aviary &aviary : aviaries)
            cmbVoliere->addItem(aviary.nomVoliere);
        BaseProc::RemplitAnnees(m_session, cmbAnneeAccouplement);
        cmbAnneeAccouplement->setCurrentIndex(1);
        // The first aviary is chosen in code, and the box list is then built for it.
        cmbVoliere->setCurrentIndex(0);
        chooseAviary();
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmSelectionCouple::chooseAviary()
{
    // Cleared first, so an aviary that is not found, or has no box, leaves the box list empty.
    cmbNumeroCase->clear();
    try {
        if (const auto aviary = m_session.couples().aviaryNamed(cmbVoliere->currentText())) {
            m_refVoliere = aviary->refVoliere;
            // Boxes are numbered from 1 to the aviary's maximum: with nombreMaxCase 4 the list is
            // 1, 2, 3, 4, and with 0 it stays empty.
            for (int box = 1; box <= aviary->nombreMaxCase; ++box)
                cmbNumeroCase->addItem(QString::number(box));
            if (cmbNumeroCase->count() > 0)
                cmbNumeroCase->setCurrentIndex(0);
        }
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
    // Runs even after an error, so the couple list always matches what the lists show.
    refreshCouples();
}

void frmSelectionCouple::refreshCouples()
{
    // The list and the current choice are cleared together, so a choice never outlives the lines
    // it came from.
    lstCouple->clear();
    m_maleRing.clear();
    m_femaleRing.clear();
    const QString year = cmbAnneeAccouplement->currentText();
    const QString box = cmbNumeroCase->currentText();
    const QString aviary = cmbVoliere->currentText();
    // With any list empty there is nothing to look up, and the choice stays empty.
    if (year.isEmpty() || box.isEmpty() || aviary.isEmpty())
        return;
    try {
        const QList<CoupleStore::PlacedCouple> couples = m_session.couples().couplesInBox(year, aviary, box.toInt());
        for (const CoupleStore::PlacedCouple &c : couples)
            lstCouple->addItem(c.maleRing + QStringLiteral("     ") + c.femaleRing);
        // A box with one couple chooses it at once.
        if (couples.size() == 1) {
            m_maleRing = couples.first().maleRing;
            m_femaleRing = couples.first().femaleRing;
        }
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
    }
}

void frmSelectionCouple::chooseLine(const QString &line)
{
    const int blank = line.indexOf(QLatin1Char(' '));
    // For "A12     B34" the first blank is at 3, so the male is "A12" and the female is "    B34"
    // trimmed to "B34".
    m_maleRing = (blank < 0 ? line : line.left(blank)).trimmed();
    // A line with no blank gives no female ring, which rechercher() then refuses.
    m_femaleRing = blank < 0 ? QString() : line.mid(blank + 1).trimmed();
}

void frmSelectionCouple::rechercher()
{
    // Both rings are needed; without them a message is shown and the dialog stays open.
    if (m_maleRing.isEmpty() || m_femaleRing.isEmpty()) {
        m_session.prompter.information(QStringLiteral("Vous n'avez pas séléctioner de couple "));
        return;
    }
    accept();
}

CoupleChoice frmSelectionCouple::choice() const
{
    // The year and box are read from the lists when this is called, and a box text that is not a
    // number gives 0.
    return {cmbAnneeAccouplement->currentText(), m_refVoliere, cmbNumeroCase->currentText().toInt(), m_maleRing,
            m_femaleRing};
}
