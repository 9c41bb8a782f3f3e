#pragma once
// Reviewing finished tests while the program runs: opening a test's answer pages, stepping through them
// and closing them, with the test in progress paused meanwhile and its page as it was afterwards.
#include "scoring/TestReview.h"

#include <memory>
#include <string>
#include <utility>

// What a review needs of the windows beyond a test's pages.
class IReviewDisplay : public ITestDisplay {
public:
    // What the chart window shows, kept while a review runs and shown again after it.
    struct TChartState {
        std::string caption, top, bottom;
        bool hidden = true;
    };
    virtual TChartState chartState() const = 0;
    // The review's row of buttons under the chart (the chart window comes to the front with it), and the
    // steps it offers.
    virtual void showReviewBar(bool visible) = 0;
    virtual void setReviewSteps(bool back, bool on) = 0;
    // Empties the chart and shows or hides its window.
    virtual void clearChart(bool visible) = 0;
};

class TReviewFlow {
public:
    // `running` is the test in progress, paused during a review (none: nothing to pause); `drills` and
    // `replays` the other histories (none: not reviewed).
    TReviewFlow(const TQuorvaneResult& history, IReviewDisplay& display, TTest* running,
                const TQuorvaneResult* drills = nullptr, const TQuorvaneResult* replays = nullptr)
        : history_(history), drills_(drills), replays_(replays), display_(display), test_(running) {}

    // Opens finished test `number` (as the score board numbers them; drills and replays numbered apart) at its first
    // answer page, in place of a review already open. False, with nothing changed, when there is no such test.
    bool start(int number, TTestKind kind = TTestKind::plain);
    // The kind and number of the finished test started last, plain, drill or replay; number 0 when there is
    // none.
    std::pair<TTestKind, int> newest() const;
    // Moves by `delta` pages (0 draws the page again).
    void step(int delta);
    // Closes the review: the test in progress goes on where it was, or the chart is emptied.
    void end();
    bool isActive() const { return review_ != nullptr; }
    const TTestReview* review() const { return review_.get(); }

private:
    void showPage(int session);

    const TQuorvaneResult& history_;
    const TQuorvaneResult* drills_;
    const TQuorvaneResult* replays_;
    // The history of a kind; null when absent.
    const TQuorvaneResult* historyOf(TTestKind kind) const;
    IReviewDisplay& display_;
    TTest* test_;
    std::unique_ptr<TTestReview> review_;
    IReviewDisplay::TChartState before_;
};
