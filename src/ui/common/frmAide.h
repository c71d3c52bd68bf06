#pragma once

#include <QDialog>

class QLabel;
class QTextBrowser;

// The help window: a topic title and its formatted text.
class frmAide : public QDialog
{
    Q_OBJECT
protected:
    void showEvent(QShowEvent *event) override;

public:
    explicit frmAide(QWidget *parent = nullptr);

    void setTopic(const QString &title, const QString &html);

    // Title and text of a topic page (resources/help/<topic>.html, its <title> is the title).
    static std::pair<QString, QString> loadTopic(const QString &topic);
    // Shows the topic modally above parent.
    static void showTopic(const QString &topic, QWidget *parent);

private:
    QLabel *m_title;
    QTextBrowser *m_text;
};
