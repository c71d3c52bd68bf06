/*
 * Builds the window for recording a new laying of one mating: the two parent panels, a laying
 * date, an egg total and the expected hatching date that follows that date. The current mating is
 * held in m_refLiaisonCouple. RemplitCoupleEtRefLiaison sets it from a year, aviary, box and rings
 * (after selectionDuCouple), setMating sets it directly, and noMating resets it; showCouple fills
 * the panels from it. checkHatchingDate runs whenever a date part is finished or picked, and
 * enregistrer checks the typed values through LayingRules before adding the laying to the
 * session's laying store. Closing other than by QUITTER restarts the navigator's panel timer.
 */
#include "ui/reproduction/frmNouvellePonte.h"

#include "core/common/NidarelError.h"
#include "core/common/Text.h"
#include "core/reproduction/HatchingDate.h"
#include "core/reproduction/LayingRules.h"
#include "ui/common/ActivationWatcher.h"
#include "ui/common/BaseProc.h"
#include "ui/common/DateEntry.h"
#include "ui/common/DrawnPicture.h"
#include "ui/common/HelpButton.h"
#include "ui/common/RecordPanel.h"
#include "ui/common/ScreenKeys.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/AmbientSound.h"
#include "ui/kernel/Navigator.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/reproduction/CoupleParentPanel.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

using Text::trimmedRight;

namespace {} // namespace

frmNouvellePonte::frmNouvellePonte(Session &session, QWidget *parent) : QWidget(parent), m_session(session)
{
    using ScreenParts::fixedCaption;
    setObjectName(QStringLiteral("frmNouvellePonte"));
    // The sound is played on every activated signal of the watcher, not only the first.
    connect(new ActivationWatcher(this), &ActivationWatcher::activated, this,
            [this] { m_session.sound.play(QStringLiteral("Pig1.wav")); });
    // The session's labels are trimmed on the right so they join the fixed captions such as "Date
    // de " without trailing spaces.
    const QString laying = trimmedRight(session.labels.laying);
    const QString hatching = trimmedRight(session.labels.hatching);
    setWindowTitle(QStringLiteral("Ponte"));

    auto *title = ScreenParts::title(this, QStringLiteral("Ponte"));
    auto *cross = ScreenParts::closeCross(this);

    auto *maleTitle = fixedCaption(QStringLiteral("Male"), this);
    maleTitle->setObjectName(QStringLiteral("lblTitreCdr(0)"));
    auto *femaleTitle = fixedCaption(QStringLiteral("Femelle"), this);
    femaleTitle->setObjectName(QStringLiteral("lblTitreCdr(1)"));
    for (QLabel *l : {maleTitle, femaleTitle}) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // The true flag builds the male panel and false the female one; both are filled by showCouple
    // and emptied by noMating.
    m_male = CoupleParentPanel::make(true, session, this);
    m_female = CoupleParentPanel::make(false, session, this);
    m_male->setAccessibleName(QStringLiteral("Male"));
    m_female->setAccessibleName(QStringLiteral("Femelle"));

    auto *lblPonte = fixedCaption(QStringLiteral("Date de ") + laying, this);
    lblPonte->setObjectName(QStringLiteral("lblPonte"));
    m_date = new DateEntry(session, this);
    m_date->setObjectNames(QStringLiteral("txtJourPonte"), QStringLiteral("txtMoisPonte"),
                           QStringLiteral("cmbAnneePonte"), QStringLiteral("lblCalendrier"));
    m_date->calendarLink()->setText(QStringLiteral("Afficher le calendrier"));
    m_date->dayBox()->setAccessibleName(QStringLiteral("Jour de ") + laying);
    m_date->monthBox()->setAccessibleName(QStringLiteral("Mois de ") + laying);
    m_date->yearBox()->setAccessibleName(QStringLiteral("Année de ") + laying);
    m_date->calendarLink()->setAccessibleName(QStringLiteral("Afficher le calendrier"));
    // The year starts with no selection.
    m_date->yearBox()->setCurrentIndex(-1);
    // Emptying the edit text as well keeps currentText() empty, which is what checkHatchingDate
    // and enregistrer read as the year.
    m_date->yearBox()->setEditText(QString());

    auto *label2 = fixedCaption(QStringLiteral("Total Oeufs :"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    m_total = new QLineEdit(this);
    m_total->setObjectName(QStringLiteral("txtTotal"));
    // Two characters at most for the egg total; whether it is a valid number is left to
    // LayingRules::checkLaying in enregistrer.
    m_total->setMaxLength(2);
    m_total->setFixedWidth(50);
    label2->setBuddy(m_total);
    m_total->setAccessibleName(label2->text());

    auto *lblEclosion = fixedCaption(QStringLiteral("Date ") + hatching, this);
    lblEclosion->setObjectName(QStringLiteral("lblEclosion"));
    m_expected = new QLabel(this);
    m_expected->setObjectName(QStringLiteral("lblDateEclosion"));
    m_expected->setMinimumWidth(220);
    ScreenParts::readAsValue(m_expected, lblEclosion->text());
    QFont bold = m_expected->font();
    bold.setBold(true);
    m_expected->setFont(bold);

    const QString captions[4] = {QStringLiteral("SELECTION DU COUPLE"), QStringLiteral("ENREGISTRER"),
                                 QStringLiteral("&Annuler"), QStringLiteral("QUITTER")};
    // Index 0 selects the couple, 1 saves, 2 cancels and 3 quits; index 2 is hidden below and
    // never placed in a layout.
    for (int i = 0; i < 4; ++i) {
        m_menu[i] = new QPushButton(captions[i], this);
        m_menu[i]->setObjectName(QStringLiteral("monMenu(%1)").arg(i));
        m_menu[i]->setMinimumHeight(32);
        // Keeps each button from becoming the default one when it gets focus.
        m_menu[i]->setAutoDefault(false);
    }
    m_menu[2]->hide();
    auto *help = new HelpButton(QStringLiteral("frmNouvellePonte"), this);
    help->setObjectName(QStringLiteral("ImgAide"));

    // Layout: title, the two parents side by side, the laying, the buttons.
    auto *top = new QHBoxLayout;
    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgPonte"));
    picture->setPixmap(DrawnPicture::eggs(48));
    top->addWidget(picture);
    top->addWidget(title, 1);
    top->addWidget(cross, 0, Qt::AlignTop);
    auto *parents = new QGridLayout;
    parents->addWidget(maleTitle, 0, 0);
    parents->addWidget(femaleTitle, 0, 1);
    parents->addWidget(m_male, 1, 0);
    parents->addWidget(m_female, 1, 1);
    auto *entry = new QGridLayout;
    entry->addWidget(lblPonte, 0, 0);
    entry->addWidget(m_date, 0, 1);
    entry->addWidget(label2, 1, 0);
    entry->addWidget(m_total, 1, 1, Qt::AlignLeft);
    entry->addWidget(lblEclosion, 2, 0);
    entry->addWidget(m_expected, 2, 1);
    entry->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_menu[0]);
    buttons->addWidget(m_menu[1]);
    buttons->addWidget(m_menu[3]);
    buttons->addStretch();
    buttons->addWidget(help);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(parents);
    layout->addSpacing(8);
    layout->addLayout(entry);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    // The widget takes its layout's size hint and cannot be resized; showEvent then fits the MDI
    // sub-window to it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Every way of finishing a date part recomputes the expected date: day or month edit, a year
    // chosen from the list, or a calendar pick; the bool result is ignored here.
    connect(m_date->dayBox(), &QLineEdit::editingFinished, this, &frmNouvellePonte::checkHatchingDate);
    connect(m_date->monthBox(), &QLineEdit::editingFinished, this, &frmNouvellePonte::checkHatchingDate);
    connect(m_date->yearBox(), &QComboBox::activated, this, &frmNouvellePonte::checkHatchingDate);
    connect(m_date, &DateEntry::datePicked, this, &frmNouvellePonte::checkHatchingDate);
    connect(m_menu[0], &QPushButton::clicked, this, &frmNouvellePonte::selectionDuCouple);
    connect(m_menu[1], &QPushButton::clicked, this, &frmNouvellePonte::enregistrer);
    ScreenKeys::install(this, m_menu[1], m_menu[3]);
    // m_quitting is set before close() so closeEvent skips the panel timer; the cross and the
    // window frame close without setting it.
    connect(m_menu[3], &QPushButton::clicked, this, [this] {
        m_quitting = true;
        close();
    });
    connect(cross, &QPushButton::clicked, this, &QWidget::close);
}

void frmNouvellePonte::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show fits the sub-window; later shows keep whatever size it has.
    if (m_sized)
        return;
    m_sized = true;
    // Outside a QMdiSubWindow the parent is left as it is.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->adjustSize();
}

void frmNouvellePonte::closeEvent(QCloseEvent *event)
{
    // Closing is accepted on every path; only the timer restart depends on how it was asked for.
    if (!m_quitting && m_session.navigator)
        m_session.navigator->restartPanelTimer(); // "X" or the window's close box
    event->accept();
}

void frmNouvellePonte::RemplitCoupleEtRefLiaison(const QString &AnneeCouple, qint64 VoliereCouple, int CaseCouple,
                                                 const QString &BagueMale, const QString &BagueFemelle)
{
    try {
        // Exactly one matching mating is expected for that year, aviary, box and ring pair.
        const QList<qint64> found =
            m_session.layings().matingsInBox(AnneeCouple, VoliereCouple, CaseCouple, BagueMale, BagueFemelle);
        if (found.isEmpty()) {
            noMating();
            return;
        }
        // With several matches the current mating is reset and the breeder told, with no guess
        // among them.
        if (found.size() > 1) {
            m_refLiaisonCouple = 0;
            m_session.prompter.information(
                QStringLiteral("Contactez le support technique :couple multiple dans frmNouvellePonte choix ref "
                               "liaison couple "));
            return;
        }
        m_refLiaisonCouple = found.first();
        showCouple();
    } catch (const NidarelError &error) {
        // Any store or display error leaves no current mating.
        m_refLiaisonCouple = 0;
        m_session.prompter.information(error.description());
    }
}

void frmNouvellePonte::setMating(qint64 refMating)
{
    // The reference is kept before showCouple runs, so it stays set even if showing the couple
    // throws.
    m_refLiaisonCouple = refMating;
    try {
        showCouple();
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
}

void frmNouvellePonte::showCouple()
{
    // A reference of 0 or below is never looked up; it and a reference without parents both go to
    // noMating, so setMating(0) shows the message too.
    const auto parents = m_refLiaisonCouple > 0 ? m_session.layings().parentsOf(m_refLiaisonCouple) : std::nullopt;
    if (!parents) {
        noMating();
        return;
    }
    // The pair holds the male first and the female second.
    m_male->showParent(parents->first);
    m_female->showParent(parents->second);
}

void frmNouvellePonte::noMating()
{
    // No couple of another box may stay on show beside a box that has none.
    m_refLiaisonCouple = 0;
    m_male->clearValues();
    m_female->clearValues();
    m_session.prompter.information(QStringLiteral("Il n'y a pas encore d'accouplements dans cette case"));
}

bool frmNouvellePonte::checkHatchingDate()
{
    const QDate laid =
        LayingRules::typedDate(m_date->dayBox()->text(), m_date->monthBox()->text(), m_date->yearBox()->currentText());
    // Clearing first means a failed computation leaves the label empty instead of showing the
    // previous date.
    m_expected->clear();
    try {
        m_expected->setText(HatchingDate::longText(HatchingDate::expected(laid, m_session.hatchingDelay())));
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
    }
    // Returns the validity of the laid date alone, whether or not a hatching date could be shown.
    return laid.isValid();
}

void frmNouvellePonte::selectionDuCouple()
{
    BaseProc::EffaceEcran(this);
    if (!m_session.navigator)
        return;
    // A cancelled choice (empty optional) leaves the mating untouched.
    if (const std::optional<CoupleChoice> choice = m_session.navigator->selectCouple())
        RemplitCoupleEtRefLiaison(choice->year, choice->refVoliere, choice->box, choice->maleRing, choice->femaleRing);
}

void frmNouvellePonte::enregistrer()
{
    const QString laying = trimmedRight(m_session.labels.laying);
    // checkLaying gets the current mating, the raw day, month, year and total texts, the laying
    // label for its messages and the current year; it yields either the date and egg count or a
    // reason.
    const Checked<LayingRules::Laying> checked =
        LayingRules::checkLaying({m_refLiaisonCouple, m_date->dayBox()->text(), m_date->monthBox()->text(),
                                  m_date->yearBox()->currentText(), m_total->text()},
                                 laying, m_session.clock.currentYear());
    // Run before the result is tested so the expected date matches the typed one even when the
    // laying is refused.
    checkHatchingDate();
    if (!checked) {
        m_session.prompter.information(checked.reason());
        return;
    }
    try {
        // The laying is stored under m_refLiaisonCouple with the checked date and egg count.
        m_session.layings().addLaying(m_refLiaisonCouple, checked->date, checked->eggs);
    } catch (const NidarelError &error) {
        m_session.prompter.information(error.description());
        // On a store error the typed values stay on screen for correction.
        return;
    }
    m_session.prompter.information(QStringLiteral("Nouvelle ") + laying + QStringLiteral(" enregistrée"));
    // The current mating stays: another laying of the same couple needs only a new date.
    BaseProc::EffaceEcran(this);
}
