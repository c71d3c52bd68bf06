#pragma once

#include <QObject>

// Labels in this program show names typed by breeders and read from the breeding file: a
// characteristic called "<h1>Gros</h1>" must read as typed, never as markup. Installed once on
// the application, this makes every label plain text as it is polished (before it first shows).
class PlainTextLabels : public QObject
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
