#pragma once
// Bounded waits on the Qt event loop, so that no test can hang.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <functional>

// Runs the event loop until done() holds, for at most `patience`; returns done().
inline bool ProcessEventsUntil(const std::function<bool()>& done,
                               std::chrono::milliseconds patience = std::chrono::seconds(5)) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > patience.count()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}
