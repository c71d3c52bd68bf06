/*
 * Asks one question and writes the answer as the edit text of one of the two combo boxes given at
 * construction. ask sets the title and the question, and indexAppelant picks the receiving box
 * before valider runs. valider then writes the typed name into that box and accepts.
 */
#include "ui/breeding/frmNouveau.h"

#include "ui/kernel/Prompter.h"

#include "ui/common/Look.h"
#include "ui/common/ScreenParts.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmNouveau::frmNouveau(QComboBox *typeBox, QComboBox *breedBox, Prompter &prompter, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_typeBox(typeBox),
      m_breedBox(breedBox), m_prompter(prompter)
{
    setObjectName(QStringLiteral("frmNouveau"));
    setWindowTitle(QStringLiteral(" "));
    setModal(true);

    lblTitre = ScreenParts::title(this, {}, 3);
    cdrQuestion = new QGroupBox(this);
    cdrQuestion->setObjectName(QStringLiteral("cdrQuestion"));
    txtAjout = new QLineEdit(cdrQuestion);
    txtAjout->setObjectName(QStringLiteral("txtAjout"));
    txtAjout->setMinimumWidth(400);
    auto *inner = new QVBoxLayout(cdrQuestion);
    inner->addWidget(txtAjout);

    auto *ok = new QPushButton(QStringLiteral("VALIDER"), this);
    ok->setObjectName(QStringLiteral("CmdOK"));
    auto *cancel = new QPushButton(QStringLiteral("ANNULER"), this);
    cancel->setObjectName(QStringLiteral("CmdAnnuler"));
    // Neither button is auto-default, so Enter in the box reaches only the returnPressed
    // connection below and valider runs once.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &frmNouveau::valider);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtAjout, &QLineEdit::returnPressed, this, &frmNouveau::valider);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblTitre);
    layout->addWidget(cdrQuestion);
    layout->addLayout(buttons);
    // A fixed window, sized to its question.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void frmNouveau::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centring comes after the base show, when the fixed size set by the layout is known.
    centreOnScreen(this);
    txtAjout->setFocus();
}

void frmNouveau::ask(const QString &title, const QString &question)
{
    lblTitre->setText(title);
    cdrQuestion->setTitle(question);
    txtAjout->setAccessibleName(question);
}

void frmNouveau::valider()
{
    QComboBox *target = nullptr;
    QString forgotten;
    // -1 sends the name to the type box and 0 to the breed box; each has its own reminder for an
    // empty box.
    if (indexAppelant == -1) {
        target = m_typeBox;
        forgotten = QStringLiteral("Veuillez taper le nom d'un elevage dans la zone de text ou  cliquez sur le "
                                   "bouton annuler !.");
    } else if (indexAppelant == 0) {
        target = m_breedBox;
        forgotten = QStringLiteral("Veuillez taper le nom d'une race dans la zone de text ou  cliquez sur le "
                                   "bouton annuler !.");
    }
    // Any other indexAppelant has no target: the dialog is accepted without writing anything.
    if (!target) {
        accept();
        return;
    }
    // Only a wholly empty box is refused; the reminder leaves the dialog open for another try.
    if (txtAjout->text().isEmpty()) {
        m_prompter.information(forgotten);
        return;
    }
    // The name becomes the combo box's edit text; it is not added as an item here.
    target->setEditText(txtAjout->text());
    accept();
}
