/*
 * Helpers shared by the screens. They route the core's record operations through a Dialogue built
 * on the session's prompter, fill combo boxes, empty a screen's text fields, and turn a record's
 * edit state into a save decision.
 */
#include "ui/common/BaseProc.h"

#include "core/breeding/RecordHelpers.h"
#include "core/records/RecordStore.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace BaseProc {

qint64 TrouveFiche(Session &session, const QString &ringNumber)
{
    // The dialogue's tell callback lets onlyRecord report to the user, for example when several
    // records share the ring number.
    return session.records().onlyRecord(ringNumber, dialogue(session).tell);
}

void RemplitAnnees(Session &session, QComboBox *combo)
{
    combo->addItems(RecordHelpers::yearList(session.clock));
}

void RemplitListe(QComboBox *combo, const QStringList &values)
{
    // Without values, even the blank entry is left out.
    if (values.isEmpty())
        return;
    combo->addItem(QString());
    combo->addItems(values);
}

RecordDeletion recordDeletion(Session &session)
{
    return RecordDeletion(session.records(), session.couples(), dialogue(session));
}

bool confirmParentSex(Session &session, const CoupleRules::Parent &parent)
{
    if (parent.declareAs.isEmpty())
        return true;
    // On No, the parent rule's acceptedIfDeclined decides the result and the sex stays undeclared.
    // On Yes, the sex is written and the parent is accepted.
    if (!session.prompter.question(parent.question, QStringLiteral("Attention !")))
        return parent.acceptedIfDeclined;
    session.records().setSex(parent.record.refFiche, parent.declareAs);
    return true;
}

Dialogue dialogue(Session &session)
{
    Prompter &prompter = session.prompter;
    // Both lambdas hold a reference to the session's prompter, so the Dialogue must not outlive
    // the session.
    return Dialogue{
        [&prompter](const QString &message) { prompter.information(message); },
        [&prompter](const QString &question, const QString &title) { return prompter.question(question, title); }};
}

void EffaceEcran(QWidget *screen)
{
    // Tag "0" marks widgets that keep their content, such as the date entry's slashes and calendar
    // link.
    const auto keep = [](QObject *o) { return o->property("Tag").toString() == QStringLiteral("0"); };
    // Only captions are emptied: a label showing a picture keeps it.
    for (QLabel *label : screen->findChildren<QLabel *>())
        if (!keep(label) && label->pixmap().isNull())
            label->clear();
    for (QLineEdit *edit : screen->findChildren<QLineEdit *>())
        if (!keep(edit) && !qobject_cast<QComboBox *>(edit->parentWidget()))
            edit->clear();
    for (QPlainTextEdit *edit : screen->findChildren<QPlainTextEdit *>())
        if (!keep(edit))
            edit->clear();
    for (QTextEdit *edit : screen->findChildren<QTextEdit *>())
        if (!keep(edit) && !edit->isReadOnly())
            edit->clear();
}

std::optional<bool> ValideSaisie(Prompter &prompter, EditState state)
{
    switch (state) {
    case EditState::Editing:
        return true;
    case EditState::Adding:
        return prompter.question(QStringLiteral("Vous êtes en train d'ajouter une nouvelle fiche ") +
                                 QStringLiteral("Voulez-vous valider vos saisies ?"));
    case EditState::Deleted:
        prompter.information(QStringLiteral("En cours d'effacement"));
        return std::nullopt;
    // None falls through to nullopt, like Deleted but without a message.
    case EditState::None:
        break;
    }
    return std::nullopt;
}

} // namespace BaseProc
