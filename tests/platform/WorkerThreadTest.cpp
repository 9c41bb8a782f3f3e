/*
 * Checks that runWhilePainting runs the work on a thread other than the window's, while the window
 * keeps painting and the calls the work posts to it arrive in order before the call returns. It
 * also checks that anything the work throws comes back as an exception_ptr that failureText and
 * failureIs can read.
 */
#include "platform/WorkerThread.h"

#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace {
// An empty type thrown only so failureIs can be shown telling exception types apart.
struct Cancelled {};

// Counts its paints.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};
} // namespace

TEST(WorkerThreadTest, WorkRunsOffTheWindowsThreadWhileTheWindowPaintsAndItsPostsArrive) {
    PaintCounter window;
    window.resize(100, 100);
    window.show();
    QApplication::processEvents();
    // Paints from showing the window are set aside, so the later check counts only paints made
    // while the work ran.
    const int paintsBefore = window.paints;
    std::atomic<bool> ranElsewhere{false};
    std::vector<int> posted;
    const std::exception_ptr failure = runWhilePainting(
        [&] {
            ranElsewhere = QThread::currentThread() != window.thread();
            for (int i = 1; i <= 3; ++i) {
                // Each post runs on the window's thread, records i and asks for a repaint; the 60
                // ms sleep leaves time for that paint.
                QMetaObject::invokeMethod(&window, [&posted, &window, i] { posted.push_back(i), window.update(); });
                QThread::msleep(60);
            }
        },
        &window);
    EXPECT_FALSE(failure);
    EXPECT_TRUE(ranElsewhere);
    EXPECT_EQ(posted, (std::vector<int>{1, 2, 3})); // every post delivered, in order, before the return
    EXPECT_GT(window.paints, paintsBefore);         // the window painted while the work ran
}

TEST(WorkerThreadTest, WhatTheWorkThrowsComesBack) {
    const std::exception_ptr failure = runWhilePainting([] { throw std::runtime_error("disk full"); });
    ASSERT_TRUE(failure);
    EXPECT_EQ(failureText(failure), QStringLiteral("disk full"));
    EXPECT_FALSE(failureIs<Cancelled>(failure));
    EXPECT_TRUE(failureIs<std::runtime_error>(failure));
    EXPECT_TRUE(failureIs<Cancelled>(runWhilePainting([] { throw Cancelled{}; })));
    // An empty exception_ptr matches no failure type.
    EXPECT_FALSE(failureIs<Cancelled>(std::exception_ptr()));
}
