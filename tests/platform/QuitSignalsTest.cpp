/*
 * Checks that SIGTERM, SIGINT and SIGHUP, raised in turn, each reach quitRequested exactly once
 * and in order, and only once the event loop runs.
 */
#include "platform/QuitSignals.h"
#include "support/EventLoop.h"

#include <csignal>
#include <gtest/gtest.h>
#include <vector>

TEST(QuitSignalsTest, EachQuitSignalArrivesOnTheEventLoopOnce) {
    QuitSignals quitSignals;
    std::vector<int> heard;
    QObject::connect(&quitSignals, &QuitSignals::quitRequested, [&heard](int s) { heard.push_back(s); });
    for (int s : {SIGTERM, SIGINT, SIGHUP}) {
        std::raise(s);
    }
    EXPECT_TRUE(heard.empty()); // not from within the handler: on the event loop
    // The signals are delivered while events are processed for 200.
    processEventsFor(200);
    EXPECT_EQ(heard, (std::vector<int>{SIGTERM, SIGINT, SIGHUP}));
}
