#include "common/BaseProc.h"

#include "breeding/RecordHelpers.h"
#include "kernel/Prompter.h"
#include "kernel/Session.h"
#include "records/RecordStore.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace BaseProc {

qint64 TrouveFiche(Session &session, const QString &ringNumber)
{
    const QList<Record> found = session.records().recordsWithRing(ringNumber);
    if (found.size() == 1)
        return found.first().refFiche;
    if (found.size() > 1)
        session.prompter.information(QStringLiteral("Plus d'un enregistrement"));
    return 0;
}

void RemplitAnnees(Session &session, QComboBox *combo)
{
    combo->addItems(RecordHelpers::yearList(session.clock));
}

void RemplitListe(QComboBox *combo, const QStringList &values)
{
    if (values.isEmpty())
        return;
    combo->addItem(QString());
    combo->addItems(values);
}

int SupprimeCouples(Session &session, qint64 refFiche)
{
    const QList<qint64> couples = session.couples().couplesOfRecord(refFiche);
    if (couples.isEmpty())
        return 0;
    if (!session.prompter.question(
            QStringLiteral("Cette fiche fait partie d'un ou plusieurs accouplements, en la supprimant vous effacerez "
                           "ses informations d'ascendance et de descendance, êtes vous sur de vouloir effacer cette "
                           "fiche ?"),
            QStringLiteral("Attention"))) {
        session.prompter.information(QStringLiteral("couple non supprimé"));
        return 2;
    }
    session.couples().deleteCouples(couples);
    session.prompter.information(QStringLiteral("couple supprimé"));
    return 1;
}

void EffaceEcran(QWidget *screen)
{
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
    case EditState::None:
        break;
    }
    return std::nullopt;
}

} // namespace BaseProc
