#include "kernel/QtPrompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// The real message boxes: a short text must not make a box too narrow for its title.
class tst_QtPrompter : public QObject
{
    Q_OBJECT
private slots:
    void shortMessageKeepsItsTitleReadable_data();
    void shortMessageKeepsItsTitleReadable();
};

void tst_QtPrompter::shortMessageKeepsItsTitleReadable_data()
{
    QTest::addColumn<bool>("question");
    QTest::addColumn<QString>("title");
    QTest::newRow("information") << false << QStringLiteral("Nidarel");
    QTest::newRow("question") << true << QStringLiteral("Attention !");
}

void tst_QtPrompter::shortMessageKeepsItsTitleReadable()
{
    QFETCH(bool, question);
    QFETCH(QString, title);
    QtPrompter prompter;
    int width = 0;
    int titleWidth = 0;
    QTimer::singleShot(0, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            width = box->width();
            titleWidth = box->fontMetrics().horizontalAdvance(box->windowTitle());
            box->done(0);
        }
    });
    if (question)
        prompter.question(QStringLiteral("Oui ?"), title);
    else
        prompter.information(QStringLiteral("OK !"), title);
    QVERIFY(titleWidth > 0);
    // Room for the title beside the frame's own buttons.
    QVERIFY2(width >= titleWidth + 150, qPrintable(QStringLiteral("%1 / %2").arg(width).arg(titleWidth)));
    QVERIFY(width >= 260);
}

QTEST_MAIN(tst_QtPrompter)
#include "tst_QtPrompter.moc"
