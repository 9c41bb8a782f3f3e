#include "platform/QuitSignals.h"

#include <QApplication>
#include <QElapsedTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <vector>

namespace {
void processEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}
} // namespace

TEST(QuitSignalsTest, EachQuitSignalArrivesOnTheEventLoopOnce) {
    QuitSignals quitSignals;
    std::vector<int> heard;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, [&heard](int s) { heard.push_back(s); });
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        std::raise(s);
    }
    EXPECT_TRUE(heard.empty()); // not from within the handler: on the event loop
    processEventsFor(200);
    EXPECT_EQ(heard, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
}
