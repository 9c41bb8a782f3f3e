/*
 * Checks that reviewing a finished test replays each answer page exactly as the test showed it, in
 * any order, and touches nothing else. Twenty sessions are played while the page after each answer
 * is recorded; the review's pages, events and caption are then compared, and its navigation is
 * checked against the last session.
 */
#include "scoring/TestReview.h"
#include "platform/FileIo.h"
#include "scoring/TestControllerFixture.h"

namespace {
using TestReviewTest = TestControllerTest;
} // namespace

TEST_F(TestReviewTest, AReviewShowsTheAnswerPagesAsTheTestShowedThemAndChangesNothing) {
    saveWavingBars();
    controller->startTest(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    std::vector<std::pair<std::string, std::string>> shown; // top and bottom text of each answer page
    for (int n = 1; n <= 20; ++n) {
        // n % 3 cycles the answer serial through 0, 1 and 2.
        controller->selectPosition(TPosition(n % 3));
        // Recorded before nextSession, so entry n-1 is session n's answer page.
        shown.emplace_back(display.top, display.bottom);
        controller->nextSession();
    }
    // The file bytes and sound count are taken only after the test ends, so any change seen later
    // is the review's.
    const std::string savedBytes = readFileBytes(getScoreFileName());
    const size_t sounds = player.played.size();

    TTestReview review(*history->getCurrentTest(), 1, display);
    // The sessions are out of order, the last and first included, so each page must follow from
    // its number alone.
    for (int n : {20, 1, 7, 13}) {
        display.events.clear();
        review.show(n);
        EXPECT_EQ(display.top, shown[static_cast<size_t>(n - 1)].first) << n;
        EXPECT_EQ(display.bottom, shown[static_cast<size_t>(n - 1)].second) << n; // the totals as they stood then
        EXPECT_EQ(display.events,
                  (std::vector<std::string>{"answer " + std::to_string(n), "card " + std::to_string(n)}));
        EXPECT_EQ(display.caption, "振り返り No.1  Session " + std::to_string(n) + " / 20");
    }
    review.next();
    EXPECT_EQ(review.session(), 14);
    // 99 lies past the last session and lands on 20.
    review.show(99);
    EXPECT_EQ(review.session(), 20);
    review.previous();
    EXPECT_EQ(review.session(), 19);
    EXPECT_EQ(player.played.size(), sounds);                  // no sound
    EXPECT_EQ(readFileBytes(getScoreFileName()), savedBytes); // nothing saved
    EXPECT_TRUE(history->getCurrentTest()->getIsFinished());  // nothing taken back
    EXPECT_EQ(controller->state, tsStart);
}
