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

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_topic;
};
