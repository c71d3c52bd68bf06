#pragma once

#include <QObject>

// What every widget of the program does, set once on the application as each widget is
// polished (before it first shows), so the screens to come get it too:
// - labels are plain text: they show names typed by breeders and read from the breeding file,
//   and a characteristic called "<h1>Gros</h1>" must read as typed, never as markup;
// - Tab leaves text boxes of several lines and grids, so the keyboard never gets trapped.
class WidgetDefaults : public QObject
{
    Q_OBJECT
public:
    // Installs the filter on the running application; further calls do nothing.
    static void install();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
};
