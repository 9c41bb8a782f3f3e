#pragma once
// A finished test seen again: its 20 answer pages as they were shown (the chart with the bars ahead, the
// entry and exit lines and the veil, the top and bottom texts with the totals as they stood after that
// answer, and the result card), one at a time. Read-only: no sound, nothing saved, the score history and
// the test in progress untouched.
#include "scoring/TestController.h"

#include <string>

class TTestReview {
public:
    // `number` is the test's number as the score board shows it.
    TTestReview(const TTestResult& reviewed, int number, ITestDisplay& display, TTestKind kind = TTestKind::plain);

    int session() const { return session_; }
    const TTestResult& test() const { return test_; }
    TTestKind kind() const { return kind_; }
    int number() const { return number_; }
    // Shows answer page `session` (1 to 20; others are brought into that range).
    void show(int session);
    void next() { show(session_ + 1); }
    void previous() { show(session_ - 1); }

    // The test as it stood when answer `session` had just been given: later answers taken back and the
    // totals computed again.
    static TTestResult asAnswered(const TTestResult& reviewed, int session);
    // "振り返り No.12  Session 3 / 20", "弱点練習の振り返り No.2  Session 3 / 20", and a replay's.
    static std::string caption(int number, int session, TTestKind kind = TTestKind::plain);

    // The finished tests numbered as the score board numbers them: the n-th of them is number n.
    static std::vector<const TTestResult*> numberedTests(const TQuorvaneResult& history);

private:
    const TTestResult& test_;
    int number_;
    TTestKind kind_;
    ITestDisplay& display_;
    int session_ = 0;
};
