#include "scoring/ReviewFlow.h"

std::pair<TTestKind, int> TReviewFlow::newest() const {
    const auto plain = TTestReview::numberedTests(history_);
    const auto drills = drills_ != nullptr ? TTestReview::numberedTests(*drills_) : decltype(plain){};
    if (!drills.empty() && (plain.empty() || drills.back()->startTime > plain.back()->startTime)) {
        return {TTestKind::drill, static_cast<int>(drills.size())};
    }
    return {TTestKind::plain, static_cast<int>(plain.size())};
}

bool TReviewFlow::start(int number, TTestKind kind) {
    if (kind == TTestKind::drill && drills_ == nullptr) {
        return false;
    }
    const std::vector<const TTestResult*> tests =
        TTestReview::numberedTests(kind == TTestKind::drill ? *drills_ : history_);
    if (number < 1 || number > static_cast<int>(tests.size())) {
        return false;
    }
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
        ~Restore() {
            display.setChartCaption(state.caption);
            display.setTopText(state.top);
            display.setBottomText(state.bottom);
        }
    } restore{display_, before_};
    if (test_ != nullptr && test_->state != tsStart) {
        test_->refreshPage(); // the test in progress, as it was
    } else {
        display_.clearChart(!before_.hidden);
    }
}
