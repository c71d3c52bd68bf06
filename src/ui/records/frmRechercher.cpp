/*
 * Asks, in a modal dialog, for one ring number and passes it to the callback given at
 * construction. VALIDER and Enter in the box both go through valider, which stores the text, calls
 * the callback if there is one and then accepts; ANNULER and Escape go through reject, which
 * clears the stored text. Each time it is shown the dialog is centred on its screen and the box
 * takes the focus, and a mouse press in the box empties it.
 */
#include "ui/records/frmRechercher.h"

#include "ui/common/ScreenParts.h"
#include "ui/kernel/Session.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

frmRechercher::frmRechercher(Session &session, std::function<void(const QString &)> trouveUneFiche, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_trouveUneFiche(std::move(trouveUneFiche))
{
    setObjectName(QStringLiteral("frmRechercher"));
    setWindowTitle(QStringLiteral("Recherche d'une fiche"));
    setModal(true);

    lblTitre = ScreenParts::title(this, QStringLiteral("Recherche d'une fiche"), 3);

    cdrFiche =
        new QGroupBox(QStringLiteral("Veuillez saisir ici un numéro de ") + session.labels.ringNumber.trimmed(), this);
    cdrFiche->setObjectName(QStringLiteral("cdrFiche"));
    txtReference = new QLineEdit(cdrFiche);
    txtReference->setObjectName(QStringLiteral("txtReference"));
    auto *frameLayout = new QVBoxLayout(cdrFiche);
    frameLayout->addWidget(txtReference);

    monMenu0 = new QPushButton(QStringLiteral("VALIDER"), this);
    monMenu0->setObjectName(QStringLiteral("monMenu(0)"));
    monMenu1 = new QPushButton(QStringLiteral("ANNULER"), this);
    monMenu1->setObjectName(QStringLiteral("monMenu(1)"));
    for (QPushButton *b : {monMenu0, monMenu1}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(monMenu0);
    buttons->addWidget(monMenu1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitre);
    layout->addWidget(cdrFiche);
    layout->addLayout(buttons);
    // The width is fixed at 430 and the height follows the layout's size hint.
    setFixedSize(430, sizeHint().height());

    connect(monMenu0, &QPushButton::clicked, this, &frmRechercher::valider);
    connect(monMenu1, &QPushButton::clicked, this, &frmRechercher::reject);
    connect(txtReference, &QLineEdit::returnPressed, this, &frmRechercher::valider);
    txtReference->installEventFilter(this);
}

void frmRechercher::valider()
{
    m_derniereReference = txtReference->text();
    // The callback runs while the dialog is still open; with no callback the text is only stored
    // before accepting.
    if (m_trouveUneFiche)
        m_trouveUneFiche(m_derniereReference);
    accept();
}

void frmRechercher::reject()
{
    m_derniereReference.clear();
    QDialog::reject();
}

void frmRechercher::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QScreen *screen = this->screen())
        move(screen->geometry().center() - rect().center());
    txtReference->setFocus();
}

bool frmRechercher::eventFilter(QObject *watched, QEvent *event)
{
    // A click in the box starts a new ring number.
    if (watched == txtReference && event->type() == QEvent::MouseButtonPress)
        txtReference->clear();
    // The press is still passed on, so the click also places the cursor in the now empty box.
    return QDialog::eventFilter(watched, event);
}
