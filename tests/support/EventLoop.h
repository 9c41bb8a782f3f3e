#pragma once
// Runs the event loop for a while, as a user's session would between two steps of a window test.
#include <QApplication>
#include <QElapsedTimer>

inline void processEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}
