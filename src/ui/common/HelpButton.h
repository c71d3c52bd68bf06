#pragma once

#include <QLabel>

// The help picture (a question mark in a green circle): a click shows the screen's topic.
class HelpButton : public QLabel
{
    Q_OBJECT
public:
    // topic: the name of the help page, for example "frmChoixElevage".
    explicit HelpButton(const QString &topic, QWidget *parent = nullptr);

    static QPixmap picture(int size = 32);
    // Shows the topic, as a click on the picture does.
    void showHelp();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_topic;
};
