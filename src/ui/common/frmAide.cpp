/*
 * The help dialog: modal and fixed in size, with a bold title between two help pictures, a
 * rich-text browser and a "Fermer" button. showTopic reads a page from the resources through
 * loadTopic, fills a dialog made on the stack and runs it until closed. showEvent centres the
 * dialog each time it is shown.
 */
#include "ui/common/frmAide.h"

#include "ui/common/HelpButton.h"

#include "ui/common/Look.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QVBoxLayout>

// CustomizeWindowHint with only WindowTitleHint gives a title bar without its own window buttons.
frmAide::frmAide(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmAide"));
    setWindowTitle(QStringLiteral("Aide"));
    setModal(true);
    setFixedSize(640, 520);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("ImgAide"));
    picture->setPixmap(HelpButton::picture(40));
    auto *teacher = new QLabel(this);
    teacher->setObjectName(QStringLiteral("ImgProf2"));
    teacher->setPixmap(HelpButton::picture(24));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblAide"));
    QFont font = m_title->font();
    font.setPointSize(font.pointSize() + 5);
    font.setBold(true);
    m_title->setFont(font);
    m_title->setWordWrap(true);

    m_text = new QTextBrowser(this);
    m_text->setObjectName(QStringLiteral("RichTextBox1"));
    m_text->setAccessibleName(QStringLiteral("Texte de l'aide"));
    // Clicking a link does not take the browser away from the topic.
    m_text->setOpenLinks(false);

    auto *close = new QPushButton(QStringLiteral("Fermer"), this);
    close->setObjectName(QStringLiteral("cmdQuitter"));
    // accept closes the dialog and ends exec in showTopic.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    auto *top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(m_title, 1);
    top->addWidget(teacher);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_text, 1);
    layout->addLayout(bottom);
}

void frmAide::setTopic(const QString &title, const QString &html)
{
    m_title->setText(title);
    m_text->setHtml(html);
}

std::pair<QString, QString> frmAide::loadTopic(const QString &topic)
{
    // A topic "x" is read from ":/help/x.html" in the application's resources.
    QFile file(QStringLiteral(":/help/%1.html").arg(topic));
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("Aide"), QStringLiteral("<p>Aucune aide n'est disponible pour cet écran.</p>")};
    const QString html = QString::fromUtf8(file.readAll());
    // DotMatchesEverything lets the title span several lines. The greedy (.*) runs to the last
    // "</title>" in the page.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("<title>(.*)</title>"), QRegularExpression::DotMatchesEverythingOption)
            .match(html);
    // A page without a title gives an empty title; the whole page, title included, goes to the
    // browser.
    return {match.hasMatch() ? match.captured(1) : QString(), html};
}

void frmAide::showTopic(const QString &topic, QWidget *parent)
{
    // The dialog lives on the stack: exec blocks until it is closed, and it is destroyed on
    // return.
    const auto [title, html] = loadTopic(topic);
    frmAide dialog(parent);
    dialog.setTopic(title, html);
    dialog.exec();
}

void frmAide::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centred after the base showEvent, once the dialog is about to appear with its fixed size.
    centreOnScreen(this);
}
