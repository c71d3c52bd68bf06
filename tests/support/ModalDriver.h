#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

// Acts on the next modal window once it is shown (a test cannot act while exec() runs).
// If no modal window comes within the timeout, nothing is done and `missed` is set.
inline void whenModal(const std::function<void(QWidget *)> &act, bool *missed = nullptr, int timeoutMs = 3000)
{
    auto *timer = new QTimer;
    auto *elapsed = new int(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget *modal = QApplication::activeModalWidget();
        *elapsed += 10;
        if (modal || *elapsed > timeoutMs) {
            timer->stop();
            timer->deleteLater();
            if (modal)
                act(modal);
            else if (missed)
                *missed = true;
            delete elapsed;
        }
    });
    timer->start();
}
