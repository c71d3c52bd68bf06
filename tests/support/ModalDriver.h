#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the next modal window once it is shown (a test cannot act while exec() runs).
// If no modal window comes within the timeout (real time, however busy the machine), nothing
// is done and `missed` is set. The returned watch is null once the wait is over: a test that
// expects no modal waits for it, so the watch never outlives the test and acts on the next one.
inline QPointer<QTimer> whenModal(const std::function<void(QWidget *)> &act, bool *missed = nullptr,
                                  int timeoutMs = 3000)
{
    auto *timer = new QTimer;
    QElapsedTimer clock;
    clock.start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal && !clock.hasExpired(timeoutMs))
            return;
        timer->stop();
        timer->deleteLater();
        if (modal)
            act(modal);
        else if (missed)
            *missed = true;
    });
    timer->start();
    return timer;
}
