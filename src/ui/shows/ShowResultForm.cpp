/*
 * Creates the widgets of one show result on a given parent widget. Each list's "+" button is wired
 * to the list editor through a ShowChoiceLists built over the three combo boxes. The screen kind
 * changes only two names: the title of the exhibitions' editor and the object name of the prize
 * button. The widgets are parented to that widget and the form is a QObject child of it, so they
 * all share its lifetime. Screens then place the widgets with addRow and addPointsRow.
 */
#include "ui/shows/ShowResultForm.h"

#include "core/common/NidarelError.h"
#include "ui/common/ScreenParts.h"
#include "ui/kernel/Prompter.h"
#include "ui/kernel/Session.h"
#include "ui/shows/TrophyPicture.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

using Which = ShowChoiceLists::Which;

namespace {

QLabel *caption(const QString &text, const QString &name, QWidget *buddy, QWidget *parent)
{
    QLabel *label = ScreenParts::fixedCaption(text, parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    // The buddy takes the caption as its accessible name, so the field is announced by its
    // caption.
    buddy->setAccessibleName(text);
    return label;
}

} // namespace

ShowResultForm::ShowResultForm(Session &session, ShowResultRule::Screen screen, QWidget *parent)
    : QObject(parent)
{
    const bool entry = screen == ShowResultRule::Screen::Entry;
    // The exhibitions' list editor is titled "Exposition" from the entry screen, "Expo" from the
    // change screen.
    const QString shows = entry ? QStringLiteral("Exposition") : QStringLiteral("Expo");
    trophy = new QLabel(parent);
    trophy->setObjectName(QStringLiteral("ImgTrophe"));
    prix = choice(QStringLiteral("Prix obtenu"), QStringLiteral("PrixExpo"),
                  entry ? QStringLiteral("Newprix") : QStringLiteral("NewPrix"), QStringLiteral("Prix"), parent);
    points = new QLineEdit(parent);
    points->setObjectName(QStringLiteral("txtPointsExpo"));
    points->setMaximumWidth(90);
    pointsCaption = caption(QStringLiteral("Points réalisés"), QStringLiteral("lblPointsExpo"), points, parent);
    exposition = choice(QStringLiteral("Exposition"), QStringLiteral("NomExpo"), QStringLiteral("NewExpo"), shows,
                        parent);
    rencontre = choice(QStringLiteral("Type de rencontre"), QStringLiteral("TypeRencontre"),
                       QStringLiteral("NewRencontre"), QStringLiteral("Championat"), parent);
    commentFrame = new QGroupBox(QStringLiteral("Commentaires"), parent);
    comment = new QPlainTextEdit(commentFrame);
    comment->setObjectName(QStringLiteral("txtCommentaire"));
    comment->setAccessibleName(QStringLiteral("Commentaires"));
    (new QVBoxLayout(commentFrame))->addWidget(comment);

    // Built only after the three boxes exist, since it keeps their pointers; the meeting-type box
    // is the Championat list.
    m_lists.emplace(session, rencontre.box, prix.box, exposition.box);
    const auto editing = [this](QPushButton *add, Which which, const QString &list) {
        // which and list are captured by value, so each button keeps its own list after this
        // helper returns.
        connect(add, &QPushButton::clicked, this, [this, which, list] { m_lists->edit(which, list); });
    };
    editing(prix.add, Which::Prix, QStringLiteral("Prix"));
    editing(exposition.add, Which::Exposition, shows);
    editing(rencontre.add, Which::Championat, QStringLiteral("Championat"));

    TrophyPicture::show(trophy, 116);
    try {
        // A failed load is reported through the prompter as information, and construction carries
        // on.
        m_lists->fillAll();
    } catch (const NidarelError &e) {
        session.prompter.information(e.description());
    }
}

ShowResultForm::Choice ShowResultForm::choice(const QString &text, const QString &name, const QString &add,
                                              const QString &list, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("cmb") + name);
    // Editable with NoInsert: typed text stays in the edit field and is never added as an item.
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMinimumWidth(220);
    auto *button = new QPushButton(QStringLiteral("+"), parent);
    button->setObjectName(add);
    button->setFixedWidth(28);
    button->setAccessibleName(QStringLiteral("Ajouter à la liste ") + list);
    // Object names share one stem: PrixExpo gives cmbPrixExpo for the box and lblPrixExpo for its
    // caption.
    return {caption(text, QStringLiteral("lbl") + name, box, parent), box, button};
}

void ShowResultForm::addRow(QGridLayout *grid, int row, const Choice &choice)
{
    grid->addWidget(choice.caption, row, 0);
    grid->addWidget(choice.box, row, 1);
    grid->addWidget(choice.add, row, 2);
}

void ShowResultForm::addPointsRow(QGridLayout *grid, int row) const
{
    grid->addWidget(pointsCaption, row, 0);
    grid->addWidget(points, row, 1);
}

void ShowResultForm::clearChoices()
{
    for (QComboBox *box : {exposition.box, rencontre.box, prix.box}) {
        // As after a fill: index -1 and an empty edit field show no choice.
        box->setCurrentIndex(-1);
        box->clearEditText();
    }
}
