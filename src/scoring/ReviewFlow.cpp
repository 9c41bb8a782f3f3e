/*
 * Runs a review of a finished test while a test may be in progress. start opens a TTestReview over
 * one numbered test of the chosen history and shows its first page. step and showPage move between
 * pages and update the back and forward buttons. end drops the review, resumes the running test's
 * stopwatch and restores the chart texts saved when the review first opened.
 */
#include "scoring/ReviewFlow.h"

const TQuorvaneResult* TReviewFlow::historyOf(TTestKind kind) const {
    // Drill and replay histories may be null; the plain history is always present.
    return kind == TTestKind::drill ? drills_ : kind == TTestKind::replay ? replays_ : &history_;
}

std::pair<TTestKind, int> TReviewFlow::newest() const {
    std::pair<TTestKind, int> found{TTestKind::plain, 0};
    TDateTime latest = 0;
    for (TTestKind kind : {TTestKind::plain, TTestKind::drill, TTestKind::replay}) {
        const TQuorvaneResult* h = historyOf(kind);
        const auto tests = h != nullptr ? TTestReview::numberedTests(*h) : std::vector<const TTestResult*>{};
        // The first kind that has tests is taken whatever its time. A later kind replaces it only
        // when its newest test started strictly later, so a tie goes to plain, then to drill.
        if (!tests.empty() && (found.second == 0 || tests.back()->startTime > latest)) {
            found = {kind, static_cast<int>(tests.size())};
            latest = tests.back()->startTime;
        }
    }
    return found;
}

bool TReviewFlow::start(int number, TTestKind kind) {
    const TQuorvaneResult* h = historyOf(kind);
    if (h == nullptr) {
        return false;
    }
    const std::vector<const TTestResult*> tests = TTestReview::numberedTests(*h);
    if (number < 1 || number > static_cast<int>(tests.size())) {
        return false;
    }
    // Only a start with no review open pauses the test and saves the chart. A start that replaces
    // an open review keeps the first saved state, so end restores what was shown before any
    // review.
    if (review_ == nullptr) {
        if (test_ != nullptr) {
            test_->stopWatch.pause(); // a question waiting during the review is not timed
        }
        before_ = display_.chartState();
    }
    review_ = std::make_unique<TTestReview>(*tests[static_cast<size_t>(number - 1)], number, display_, kind);
    display_.showReviewBar(true);
    showPage(1);
    return true;
}

void TReviewFlow::step(int delta) {
    if (review_ != nullptr) {
        showPage(review_->session() + delta);
    }
}

void TReviewFlow::showPage(int session) {
    review_->show(session);
    // The steps are worked out from the session the review reports after show, not from the number
    // that was asked for.
    display_.setReviewSteps(review_->session() > 1, review_->session() < TTestResult::sessionCount);
}

void TReviewFlow::end() {
    if (review_ == nullptr) {
        return;
    }
    review_.reset();
    display_.showReviewBar(false);
    if (test_ != nullptr) {
        test_->stopWatch.resume();
    }
    // The texts come back whatever the page does: a page that cannot be drawn leaves the review's.
    struct Restore {
        IReviewDisplay& display;
        const IReviewDisplay::TChartState& state;
        // Runs when end returns, after refreshPage or clearChart, even if either throws, so the
        // saved caption and texts always replace the review's.
        ~Restore() {
            display.setChartCaption(state.caption);
            display.setTopText(state.top);
            display.setBottomText(state.bottom);
        }
    } restore{display_, before_};
    // A test that has not begun yet has no page to redraw, so the chart is cleared instead and is
    // shown only if it was visible before the review.
    if (test_ != nullptr && test_->state != tsStart) {
        test_->refreshPage(); // the test in progress, as it was
    } else {
        display_.clearChart(!before_.hidden);
    }
}
