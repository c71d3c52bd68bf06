#pragma once

#include "core/shows/ShowResultRule.h"
#include "ui/shows/ShowChoiceLists.h"

#include <QObject>
#include <optional>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class Session;

// The boxes of one show result as both show screens give them: the cup, the prize, exhibition
// and meeting-type lists with their "+" buttons, the points and the comment. The lists are
// filled from the breeding at once; a "+" opens the list editor on its list, then fills that
// list again. Each screen lays the boxes out its own way, around its own (the animal, the date).
class ShowResultForm : public QObject
{
public:
    // The entry screen and the change screen name the exhibitions' list and the prizes' "+"
    // each their own way.
    ShowResultForm(Session &session, ShowResultRule::Screen screen, QWidget *parent);

    struct Choice
    {
        QLabel *caption;
        QComboBox *box;
        QPushButton *add; // "+"
    };

    QLabel *trophy;
    Choice prix;
    QLabel *pointsCaption;
    QLineEdit *points;
    Choice exposition;
    Choice rencontre;
    QGroupBox *commentFrame;
    QPlainTextEdit *comment;

    // The caption, the list and its "+" in columns 0, 1 and 2 of a row.
    static void addRow(QGridLayout *grid, int row, const Choice &choice);
    // "Points réalisés" and its box in columns 0 and 1 of a row.
    void addPointsRow(QGridLayout *grid, int row) const;
    // The three lists show no choice.
    void clearChoices();

private:
    Choice choice(const QString &caption, const QString &name, const QString &add, const QString &list,
                  QWidget *parent);

    std::optional<ShowChoiceLists> m_lists; // made once the three lists exist
};
