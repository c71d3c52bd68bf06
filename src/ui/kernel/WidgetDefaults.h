#pragma once

#include <QObject>

class QWidget;

// What every widget of the program does, set once on the application as each widget is
// polished (before it first shows), so the screens to come get it too:
// - labels are plain text: they show names typed by breeders and read from the breeding file,
//   and a characteristic called "<h1>Gros</h1>" must read as typed, never as markup; only the
//   labels inside a widget given to keepFormat() keep theirs (the program's own formatted
//   texts, such as the bold part of the date Qt's calendar shows while a date is typed);
// - Tab leaves text boxes of several lines and grids, so the keyboard never gets trapped.
class WidgetDefaults : public QObject
{
    Q_OBJECT
public:
    // Installs the filter on the running application; further calls do nothing.
    static void install();
    // The labels of owner and of every widget inside it, present and to come, keep the text
    // format they are given. Only for texts the program writes itself, never for data.
    static void keepFormat(QWidget *owner);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
