/*
 * Tests how a review of a finished test, opened over the test controller, leaves the test in
 * progress and what ending it gives back. finishATest runs a five-minute USDJPY test through all
 * 20 sessions, so the history holds one finished test to review. The first test pauses a new test
 * at question 2 and checks that ending the review returns that question's page unchanged. The
 * second test, with no test in progress, checks that ending the review clears the chart but keeps
 * its hidden state and texts. The fixture's tick counter is advanced to show which time counts
 * toward an answer.
 */
#include "scoring/ReviewFlow.h"
#include "scoring/TestControllerFixture.h"

namespace {

class ReviewFlowTest : public TestControllerTest {
protected:
    // A finished five-minute USDJPY test.
    void finishATest() {
        controller->startTest(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
        for (int n = 1; n <= 20; ++n) {
            // Answers cycle through positions 0, 1 and 2, so the finished test holds mixed
            // answers.
            controller->selectPosition(TPosition(n % 3));
            controller->nextSession();
        }
    }
};

} // namespace

TEST_F(ReviewFlowTest, AReviewPausesTheTestInProgressAndGivesItsPageBack) {
    saveWavingBars();
    finishATest();
    controller->startTest(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    controller->selectPosition(TPosition(TPosition::Long));
    controller->nextSession(); // question 2 waits, timed from here
    display.chartHidden = false;
    const std::string caption = display.caption, top = display.top, bottom = display.bottom;

    TReviewFlow flow(*history, display, controller.get());
    display.events.clear();
    EXPECT_FALSE(flow.start(2)); // one finished test: nothing to open
    EXPECT_FALSE(flow.isActive());
    EXPECT_TRUE(display.events.empty());

    ticks += 700;
    ASSERT_TRUE(flow.start(1));
    EXPECT_EQ(display.events, (std::vector<std::string>{"review bar", "answer 1", "card 1"}));
    EXPECT_EQ(display.steps, std::make_pair(false, true)); // no page before the first
    ticks += 60000;                                        // a minute spent reviewing
    flow.step(+1);
    EXPECT_EQ(flow.review()->session(), 2);
    EXPECT_EQ(display.steps, std::make_pair(true, true));
    // Stepping 30 pages from session 2 stops at the last session, 20, rather than running past it.
    flow.step(+30);
    EXPECT_EQ(flow.review()->session(), 20);
    EXPECT_EQ(display.steps, std::make_pair(true, false));
    ASSERT_TRUE(flow.start(1)); // another test, or the same again, replaces the open review
    EXPECT_EQ(flow.review()->session(), 1);

    display.events.clear();
    flow.end();
    EXPECT_FALSE(flow.isActive());
    EXPECT_EQ(display.events, (std::vector<std::string>{"no review bar", "question 2"}));
    EXPECT_EQ(display.caption, caption);
    EXPECT_EQ(display.top, top);
    EXPECT_EQ(display.bottom, bottom);
    ticks += 300;
    controller->selectPosition(TPosition(TPosition::Short));
    // Question 2 (index 1) is timed 700 ticks before the review plus 300 after, giving 1000; the
    // 60000 spent reviewing is left out.
    EXPECT_EQ(history->getCurrentTest()->sessions[1].answerTime, 1000); // the review's minute is not timed
}

TEST_F(ReviewFlowTest, WithNoTestInProgressTheChartIsEmptiedAndShownAsBefore) {
    saveWavingBars();
    finishATest();
    // Both hidden states are tried, so ending the review must restore whichever state it found.
    for (const bool hidden : {true, false}) {
        display.chartHidden = hidden;
        display.caption = "Quorvane", display.top = "top", display.bottom = "bottom";
        TReviewFlow flow(*history, display, controller.get());
        ASSERT_TRUE(flow.start(1));
        display.events.clear();
        flow.end();
        EXPECT_EQ(display.events, (std::vector<std::string>{"no review bar", "clear chart"}));
        EXPECT_EQ(display.chartHidden, hidden);
        EXPECT_EQ(display.caption, "Quorvane");
        EXPECT_EQ(display.top, "top");
        EXPECT_EQ(display.bottom, "bottom");
    }
}
