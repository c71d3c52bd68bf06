/*
 * Modal dialog that stores the last hit parade search under a name, with a comment. The caller
 * sets sauveRequete before exec, and exec refuses an empty one with a message instead of showing
 * the dialog. VALIDER requires a name and adds the entry to the session's saved searches. The
 * dialog closes as accepted only if that add succeeds; otherwise the error is shown and the dialog
 * stays open.
 */
#include "ui/statistics/frmNouvelleRequete.h"

#include "core/common/NidarelError.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmNouvelleRequete::frmNouvelleRequete(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("frmNouvelleRequete"));
    setWindowTitle(QStringLiteral("Enregistrer la recherche"));
    // No close box: the dialog ends through its buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *caption = new QLabel(QStringLiteral("Veuillez donner un nom a cette recherche"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("txtNomRequete"));
    // The name is capped at the store's maximum length, so a typed name cannot go beyond it.
    m_name->setMaxLength(SavedSearchStore::MaxNameLength);
    // The buddy lets the caption's shortcut focus the name field, and screen readers use the
    // caption text as the field's name.
    caption->setBuddy(m_name);
    m_name->setAccessibleName(caption->text());
    auto *frame = new QGroupBox(QStringLiteral("Commentaires"), this);
    m_comment = new QPlainTextEdit(frame);
    m_comment->setObjectName(QStringLiteral("txtCommentaire"));
    m_comment->setAccessibleName(QStringLiteral("Commentaires"));
    (new QVBoxLayout(frame))->addWidget(m_comment);
    auto *ok = new QPushButton(QStringLiteral("VALIDER"), this);
    ok->setObjectName(QStringLiteral("cmdValider"));
    auto *cancel = new QPushButton(QStringLiteral("ANNULER"), this);
    cancel->setObjectName(QStringLiteral("cmdAnnuler"));
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(m_name);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    resize(420, 300);
    connect(ok, &QPushButton::clicked, this, &frmNouvelleRequete::valider);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

int frmNouvelleRequete::exec()
{
    if (sauveRequete.isEmpty()) {
        m_session.prompter.information(QStringLiteral(" Vous devez lancer une recherche avant de l'enregistrer ! "));
        // Returns Rejected without ever showing the dialog.
        return Rejected;
    }
    return QDialog::exec();
}

void frmNouvelleRequete::valider()
{
    // Only a completely empty name is refused; a name made only of spaces is passed on to the
    // store.
    if (m_name->text().isEmpty()) {
        m_session.prompter.information(QStringLiteral("Vous devez donner un nom à cette recherche !"));
        return;
    }
    try {
        m_session.savedSearches().add(m_name->text(), m_comment->toPlainText(), sauveRequete);
    } catch (const NidarelError &e) {
        m_session.prompter.information(e.description());
        return;
    }
    m_session.prompter.information(QStringLiteral("Enregistrée !"));
    accept();
}
