/*
 * Edits the care catalogue: existing care names are listed on the right, the detail boxes sit on
 * the left, and four buttons clear the boxes, save, delete or close. Clicking a list entry loads
 * that care by name into the boxes. Saving passes the boxes through CatalogueRules::read, then
 * either updates the care that has the same name or adds a new one. Deleting looks the name up
 * again and removes the care by its reference. After an add or a delete the boxes are cleared and
 * the list is refilled from the session's care store; an update leaves both as they are. Store
 * errors arrive as NidarelError and are shown through the session prompter instead of being passed
 * on.
 */
#include "ui/care/frmSoinAjout.h"

#include "core/care/CatalogueRules.h"
#include "core/care/Periodicity.h"
#include "core/common/NidarelError.h"
#include "ui/care/CareParts.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/common/HelpButton.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Longest care name kept: a list entry, not a text.
constexpr int kMaxName = 100;
} // namespace

frmSoinAjout::frmSoinAjout(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmSoinAjout"));
    setWindowTitle(QStringLiteral("Gestion des soins"));

    QLabel *title =
        ScreenParts::title(this, QStringLiteral("Cette feuile vous sert à ajouter ou modifier des soins"), 3);
    QPushButton *cross = ScreenParts::closeCross(this);
    auto *help = new HelpButton(QStringLiteral("frmSoinAjout"), this);
    help->setObjectName(QStringLiteral("ImgAide"));
    help->setAccessibleName(QStringLiteral("Aide"));

    auto *detail = new QGroupBox(QStringLiteral("Détail du soin"), this);
    detail->setObjectName(QStringLiteral("cdrDetailSoin"));
    txtNomSoin = new QLineEdit(detail);
    txtNomSoin->setObjectName(QStringLiteral("txtNomSoin"));
    txtNomSoin->setMaxLength(kMaxName);
    txtJourRappel = new QLineEdit(detail);
    txtJourRappel->setObjectName(QStringLiteral("txtJourRappel"));
    // The box holds only the number, up to Periodicity::BoxLength characters; the unit letter
    // comes from the combo through unit().
    txtJourRappel->setMaxLength(Periodicity::BoxLength);
    txtJourRappel->setFixedWidth(50);
    cmbTypeRappel = new QComboBox(detail);
    cmbTypeRappel->setObjectName(QStringLiteral("cmbTypeRappel"));
    // Index 0 is days and index 1 is months; both unit() and showCare depend on this order.
    cmbTypeRappel->addItems({QStringLiteral("/Jours"), QStringLiteral("/Mois")});
    cmbTypeRappel->setAccessibleName(QStringLiteral("Unité des rappels"));
    txtDelaiAttente = new QLineEdit(detail);
    txtDelaiAttente->setObjectName(QStringLiteral("txtDelaiAttente"));
    txtDelaiAttente->setMaxLength(4);
    txtDelaiAttente->setFixedWidth(50);
    chkPrevenirTraitement =
        new QCheckBox(QStringLiteral("Me prevenir automatiquement lors des prochains rappels"), detail);
    chkPrevenirTraitement->setObjectName(QStringLiteral("chkPrevenirTraitement"));
    // New cares start with reminders on. ajouter does not reset this box, so it keeps whatever
    // state was last shown or set.
    chkPrevenirTraitement->setChecked(true);
    auto *grid = new QGridLayout(detail);
    grid->addWidget(
        CareParts::caption(QStringLiteral("Nom du soin :"), QStringLiteral("lblNomSoin"), txtNomSoin, detail), 0, 0);
    grid->addWidget(txtNomSoin, 0, 1);
    grid->addWidget(CareParts::caption(QStringLiteral("Périodicité des rappels :"), QStringLiteral("lblRappel"),
                                       txtJourRappel, detail),
                    1, 0);
    auto *periodRow = new QHBoxLayout;
    periodRow->addWidget(txtJourRappel);
    periodRow->addWidget(cmbTypeRappel);
    periodRow->addStretch();
    grid->addLayout(periodRow, 1, 1);
    grid->addWidget(CareParts::caption(QStringLiteral("Délai d'attente (jours) :"), QStringLiteral("lblDelaiAttente"),
                                       txtDelaiAttente, detail),
                    2, 0);
    grid->addWidget(txtDelaiAttente, 2, 1, Qt::AlignLeft);
    grid->addWidget(chkPrevenirTraitement, 3, 0, 1, 2);

    auto *comments = new QGroupBox(QStringLiteral("Commentaires"), this);
    comments->setObjectName(QStringLiteral("cdrCommentaires"));
    txtObservations = new QPlainTextEdit(comments);
    txtObservations->setObjectName(QStringLiteral("txtObservations"));
    txtObservations->setAccessibleName(QStringLiteral("Commentaires"));
    (new QVBoxLayout(comments))->addWidget(txtObservations);

    auto *existing = new QGroupBox(QStringLiteral("Liste des soins existants"), this);
    existing->setObjectName(QStringLiteral("cdrListeSoins"));
    lstListeSoins = new QListWidget(existing);
    lstListeSoins->setObjectName(QStringLiteral("lstListeSoins"));
    lstListeSoins->setAccessibleName(QStringLiteral("Liste des soins existants"));
    (new QVBoxLayout(existing))->addWidget(lstListeSoins);

    QPushButton *add = CareParts::menuButton(QStringLiteral("AJOUTER UN  SOIN"), QStringLiteral("monMenu(0)"), this);
    QPushButton *save = CareParts::menuButton(QStringLiteral("ENREGISTRER "), QStringLiteral("monMenu(1)"), this);
    QPushButton *quit = CareParts::menuButton(QStringLiteral("QUITTER"), QStringLiteral("monMenu(2)"), this);
    QPushButton *remove = CareParts::menuButton(QStringLiteral("SUPPRIMER"), QStringLiteral("monMenu(3)"), this);

    auto *top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(help, 0, Qt::AlignTop);
    top->addWidget(cross, 0, Qt::AlignTop);
    auto *left = new QVBoxLayout;
    left->addWidget(detail);
    left->addWidget(comments, 1);
    auto *body = new QHBoxLayout;
    body->addLayout(left, 3);
    body->addWidget(existing, 2);
    auto *menu = new QHBoxLayout;
    // Buttons are laid out and tabbed in the order add, save, delete, quit, which is not the order
    // they were created in.
    for (QPushButton *button : {add, save, remove, quit})
        menu->addWidget(button);
    ScreenParts::tabOrder({add, save, remove, quit});
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 10, 14, 10);
    layout->addLayout(top);
    layout->addLayout(body, 1);
    layout->addLayout(menu);
    resize(720, 440);

    // A null item becomes an empty name, which showCare ignores.
    connect(lstListeSoins, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { showCare(item ? item->text() : QString()); });
    connect(add, &QPushButton::clicked, this, &frmSoinAjout::ajouter);
    connect(save, &QPushButton::clicked, this, &frmSoinAjout::enregistrer);
    connect(remove, &QPushButton::clicked, this, &frmSoinAjout::supprimer);
    connect(quit, &QPushButton::clicked, this, &QWidget::close);
    ScreenKeys::install(this, save, quit);
    connect(cross, &QPushButton::clicked, this, &QWidget::close);
    // Each time the window is activated, focus returns to the name box.
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this, [this] { txtNomSoin->setFocus(); });

    // The list is filled before the check, so the hint appears only when the catalogue is empty,
    // or when reading it failed before any entry was added.
    fillList();
    if (lstListeSoins->count() == 0)
        // Said once the screen is up, as its first words.
        QTimer::singleShot(0, this, [this] {
            m_session.prompter.information(
                QStringLiteral("Saissez les informations du soin, puis cliquez sur le boutton enregistrer "));
        });
}

QChar frmSoinAjout::unit() const
{
    // Any index other than 1 gives days, including -1 when nothing is selected.
    return cmbTypeRappel->currentIndex() == 1 ? u'M' : u'J';
}

void frmSoinAjout::fillList()
{
    // Clearing first keeps a refill after an add or delete from doubling entries. If reading
    // throws, the list keeps only the entries added before the error.
    lstListeSoins->clear();
    try {
        for (const CareEntry &entry : m_session.care().catalogue())
            lstListeSoins->addItem(entry.nomSoin);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmSoinAjout::showCare(const QString &name)
{
    // An empty name comes from a null list item; nothing is looked up.
    if (name.isEmpty())
        return;
    std::optional<CareEntry> care;
    try {
        care = m_session.care().careNamed(name);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    // When the name is no longer found, the boxes keep the previous care's values.
    if (!care)
        return;
    txtNomSoin->setText(care->nomSoin);
    // The stored periodicity is a unit letter followed by the number: "M6" puts 6 in the box and
    // selects months, and "J30" puts 30 and selects days. An empty code leaves both the number and
    // the unit from the previous care. A code starting with any other letter sets the number but
    // keeps the unit.
    const QString code = care->nbjourRappel;
    if (!code.isEmpty()) {
        txtJourRappel->setText(code.mid(1));
        if (code.startsWith(u'J'))
            cmbTypeRappel->setCurrentIndex(0);
        else if (code.startsWith(u'M'))
            cmbTypeRappel->setCurrentIndex(1);
    }
    // A missing withdrawal delay empties the box instead of showing 0.
    txtDelaiAttente->setText(care->delaiAttente ? QString::number(*care->delaiAttente) : QString());
    chkPrevenirTraitement->setChecked(care->prevenirTraitement);
    txtObservations->setPlainText(care->detailAdministration);
}

void frmSoinAjout::ajouter()
{
    // Only the text boxes are cleared; the unit combo and the reminder box keep their current
    // values.
    txtNomSoin->clear();
    txtJourRappel->clear();
    txtDelaiAttente->clear();
    txtObservations->clear();
    txtNomSoin->setFocus();
}

void frmSoinAjout::enregistrer()
{
    // The look-up below uses this raw text, not the name that CatalogueRules reads back.
    const QString name = txtNomSoin->text();
    const Checked<CareEntry> checked = CatalogueRules::read(
        {name, txtJourRappel->text(), unit(), txtDelaiAttente->text(), chkPrevenirTraitement->isChecked(),
         txtObservations->toPlainText()});
    // On rejection the reason is shown and focus moves to the box the rule points at; any other
    // place sends focus to the name box.
    if (!checked) {
        m_session.prompter.information(checked.reason());
        switch (checked.placeAs<CatalogueRules::Box>()) {
        case CatalogueRules::Box::Periodicity:
            txtJourRappel->setFocus();
            break;
        case CatalogueRules::Box::Withdrawal:
            txtDelaiAttente->setFocus();
            break;
        default:
            txtNomSoin->setFocus();
        }
        return;
    }
    CareEntry entry = checked.value();
    try {
        // Update or add is decided by name alone. An existing care with this name lends its
        // refSoin, so the update targets that record. Renaming a shown care therefore adds a new
        // one rather than changing the old one.
        if (const std::optional<CareEntry> existing = m_session.care().careNamed(name)) {
            entry.refSoin = existing->refSoin;
            m_session.care().updateCare(entry);
            m_session.prompter.information(QStringLiteral(" Modifications enregistrées !"));
            // Returning here skips clearing and refilling: the boxes keep the saved values, and
            // the list already holds this name.
            return;
        }
        m_session.care().addCare(entry);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
        return;
    }
    m_session.prompter.information(QStringLiteral("Nouveau soin enregistré ! "));
    // After a new care the boxes are cleared and the list is refilled, so the new name appears in
    // it.
    ajouter();
    fillList();
}

void frmSoinAjout::supprimer()
{
    const QString name = txtNomSoin->text();
    // The care to delete is taken from the name box, not from the list selection, so a typed name
    // is deleted too if it exists.
    if (name.isEmpty()) {
        m_session.prompter.information(QStringLiteral(" Vous avez oublié de séléctionner le soin a Supprimer !"));
        return;
    }
    // Only a yes answer goes on to the deletion.
    if (!m_session.prompter.question(QStringLiteral("Êtes vous certain de vouloir supprimer le soin ") + name +
                                         QStringLiteral(" ?"),
                                     QStringLiteral(" Attention !")))
        return;
    try {
        // The name is looked up again because removal works on the reference, not on the name.
        const std::optional<CareEntry> care = m_session.care().careNamed(name);
        if (!care) {
            m_session.prompter.information(QStringLiteral("Ce soin n'existe pas dans la liste"));
            return;
        }
        m_session.care().removeCare(care->refSoin);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        return;
    }
    // As after an add: boxes cleared and list refilled without the removed name.
    ajouter();
    fillList();
}
