// A replay: the bars ahead one at a time, an early close, the horizon's own close, a replay cut off in the
// middle of a question, replay.txt apart from score.txt, and what the exits were worth.
#include "scoring/Replay.h"
#include "data/BarFile.h"
#include "data/HistoricalData.h"
#include "domain/Helpers.h"
#include "domain/Missing.h"
#include "platform/FileIo.h"
#include "scoring/AbandonedTests.h"
#include "scoring/Equity.h"
#include "scoring/TestContexts.h"
#include "scoring/TestControllerFixture.h"

#include <gtest/gtest.h>

namespace {
// The close of the five-minute USDJPY bar at `time`, as the bar file holds it.
std::int32_t closeAt(std::int32_t time) {
    return TBarFile(getOhlcFileName(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes))).barAt(time).close;
}
} // namespace

class ReplayTest : public TestControllerTest {
protected:
    void SetUp() override {
        TestControllerTest::SetUp();
        saveWavingBars();
        replays = std::make_unique<TQuorvaneResult>(std::string(), rates.get(), TTestKind::replay);
        positions = std::make_unique<TReplayPositions>();
        wire(*controller);
    }
    void wire(TTest& t) {
        t.replays = replays.get();
        t.replayPositions = positions.get();
    }
    TSessionRecord& session(int n) { return replays->getCurrentTest()->sessions[static_cast<size_t>(n - 1)]; }
    std::unique_ptr<TQuorvaneResult> replays;
    std::unique_ptr<TReplayPositions> positions;
};

TEST_F(ReplayTest, TheBarsAheadComeOneAtATimeAndThePositionClosesWhereTheUserClosesOrAtTheHorizon) {
    // A plain test answered before: the replay must leave score.txt as it was.
    controller->startTest(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    controller->selectPosition(TPosition(TPosition::Long));
    const std::string scoreBefore = readFileBytes(getScoreFileName());
    controller->nextSession();

    controller->startReplay(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    EXPECT_TRUE(controller->isReplay());
    EXPECT_EQ(display.caption, "リプレイ  Session 1");
    const TSessionRecord chosen = session(1);
    display.events.clear();
    ticks += 2345;
    controller->selectPosition(TPosition(TPosition::Short));
    EXPECT_EQ(controller->state, tsReplay);
    EXPECT_EQ(display.events, (std::vector<std::string>{"replay 1 0", "page 3"}));
    EXPECT_FALSE(session(1).getIsAnswered()); // open, not yet an answer
    EXPECT_EQ(display.top.find("   SHORT  [約定]"), 0u) << display.top;
    controller->closeReplay(); // no bar shown yet: nothing to close at
    EXPECT_EQ(controller->state, tsReplay);
    for (int k = 1; k <= 3; ++k) {
        controller->stepReplay();
    }
    EXPECT_EQ(display.events,
              (std::vector<std::string>{"replay 1 0", "page 3", "replay 1 1", "replay 1 2", "replay 1 3"}));
    EXPECT_NE(display.top.find("3 / 10 Bar"), std::string::npos) << display.top;
    EXPECT_EQ(positions->of(*replays->getCurrentTest())->shown, 3);

    controller->closeReplay();
    const std::int32_t exitTime = chosen.entryTime + 3 * 5;
    EXPECT_EQ(controller->state, tsAnswer);
    EXPECT_EQ(session(1).answer.getSerial(), TPosition::Short);
    EXPECT_EQ(session(1).answerTime, 2345); // the decision's time, not the close's
    EXPECT_EQ(session(1).exitTime, exitTime);
    EXPECT_EQ(session(1).exitPrice, closeAt(exitTime));
    EXPECT_EQ(display.answered.exitTime, exitTime);
    EXPECT_FALSE(positions->of(*replays->getCurrentTest()).has_value());
    // The answer page prices the horizon too: the close the question was chosen with.
    TSessionRecord held = session(1);
    held.exitTime = chosen.exitTime;
    held.exitPrice = chosen.exitPrice;
    EXPECT_NE(
        display.top.find("[満期まで保有]  " + std::to_string(roundToEven(held.getProfit(rates.get()) * 1000)) + "円"),
        std::string::npos)
        << display.top;

    // STAY shows the bars ahead at once; a position held to the horizon closes by itself there.
    controller->nextSession();
    controller->selectPosition(TPosition(TPosition::Stay));
    EXPECT_EQ(controller->state, tsAnswer);
    controller->nextSession();
    controller->selectPosition(TPosition(TPosition::Long));
    for (int k = 1; k <= 10; ++k) {
        controller->stepReplay();
    }
    EXPECT_EQ(controller->state, tsAnswer);
    TSessionRecord third = session(3);
    EXPECT_EQ(third.exitTime, third.entryTime + 10 * 5);
    EXPECT_EQ(third.exitReason, TExitReason::horizon);
    EXPECT_EQ(session(1).exitReason, TExitReason::early);

    // Saved in replay.txt, the same line format; score.txt untouched.
    const TQuorvaneResult read(getReplayFileName(), rates.get(), TTestKind::replay);
    ASSERT_EQ(read.tests.getCount(), 1);
    EXPECT_EQ(read.tests.getTest(0).getAnsweredCount(), 3);
    EXPECT_EQ(read.tests.getTest(0).sessions[0].exitTime, exitTime);
    EXPECT_EQ(readFileBytes(getScoreFileName()), scoreBefore);
}

TEST_F(ReplayTest, AReplayCutOffWithAPositionOpenComesBackWithTheBarsShownSoFar) {
    controller->startReplay(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    controller->selectPosition(TPosition(TPosition::Long));
    controller->nextSession(); // not on the answer page: nothing happens
    for (int k = 1; k <= 4; ++k) {
        controller->stepReplay();
    }
    const TSessionRecord first = session(1);
    controller.reset(); // the program ends here, as if cut off

    replays = std::make_unique<TQuorvaneResult>(std::string(), rates.get(), TTestKind::replay);
    positions = std::make_unique<TReplayPositions>();
    display.events.clear();
    controller = std::make_unique<TTest>(*history, display, sound.get());
    wire(*controller);
    ASSERT_TRUE(controller->getHasTestToResume());
    controller->resumeTest();
    EXPECT_EQ(controller->state, tsReplay);
    EXPECT_EQ(controller->replayShown(), 4);
    EXPECT_EQ(display.events, (std::vector<std::string>{"replay 1 4", "page 3"}));
    EXPECT_EQ(display.caption, "リプレイ  Session 1");
    EXPECT_NE(display.bottom.find("[総収支]"), std::string::npos) << "the replay's own totals";
    controller->stepReplay();
    controller->closeReplay();
    EXPECT_EQ(session(1).answer.getSerial(), TPosition::Long);
    EXPECT_EQ(session(1).exitTime, first.entryTime + 5 * 5);

    // Without its position line, a replay comes back at its question.
    controller->nextSession();
    controller->selectPosition(TPosition(TPosition::Short));
    controller->stepReplay();
    positions->clear(*replays->getCurrentTest());
    controller = std::make_unique<TTest>(*history, display, sound.get());
    wire(*controller);
    controller->resumeTest();
    EXPECT_EQ(controller->state, tsQuestion);
    EXPECT_EQ(controller->sessionNumber, 2);
}

namespace {
// One-minute USDJPY bars at `price` from `from` for `count` minutes, with `low` at the minute `lowAt`.
void saveFlatMinutes(std::int32_t from, int count, std::int32_t price, std::int32_t lowAt, std::int32_t low) {
    THistoricalData minutes;
    minutes.pair = TPair(TPair::USDJPY);
    minutes.timeStep = TTimeStep(TTimeStep::oneMinute);
    minutes.expand(from, from + count);
    for (THistoricalRecord& r : minutes.items()) {
        r = {r.time, r.time == lowAt ? low : price, price, price, price};
    }
    minutes.save();
}
} // namespace

// A replay's stop and target: placed as the position opens at the distances set (in average true ranges of
// the question bars), moved and removed by the keys without crossing the last close, kept across a restart,
// and settled on the minutes of each bar shown next: the first minute to reach the stop closes the position
// there, inside its bar, with its reason; replay.txt keeps it.
TEST_F(ReplayTest, AStopIsSettledOnTheMinutesOfTheBarsAheadAndKeptAcrossARestart) {
    controller->orderDistances = {1.0, 2.0};
    controller->startReplay(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    const std::int32_t entry = session(1).entryTime, entryPrice = session(1).entryPrice;
    controller->selectPosition(TPosition(TPosition::Long));
    const TOrderLevels placed = controller->replayLevels();
    ASSERT_TRUE(placed.hasStop() && placed.hasTarget());
    const std::int32_t risk = entryPrice - placed.stop;
    EXPECT_GT(risk, 0);
    EXPECT_NEAR(placed.target - entryPrice, 2 * risk, 1); // twice as far, each rounded to a point
    EXPECT_EQ(positions->of(*replays->getCurrentTest())->entryLevels, placed);

    // Moved by tenths of the range; a stop is never moved to the last close or past it, nor removed twice.
    controller->moveLevel(TLevel::stop, 1);
    const std::int32_t moved = controller->replayLevels().stop;
    EXPECT_GT(moved, placed.stop);
    controller->moveLevel(TLevel::stop, 1000);
    EXPECT_EQ(controller->replayLevels().stop, moved);
    controller->toggleLevel(TLevel::target);
    EXPECT_FALSE(controller->replayLevels().hasTarget());
    EXPECT_EQ(positions->of(*replays->getCurrentTest())->levels, (TOrderLevels{moved, missingValue}));
    // Dragged to the wrong side of the price, a level stays where it was, and the user is told why.
    display.prompt.clear();
    controller->setLevel(TLevel::stop, entryPrice + 50);
    EXPECT_EQ(controller->replayLevels().stop, moved);
    EXPECT_EQ(display.prompt, "損切りは最後に見せた足の終値より下に置いてください。");
    controller->setLevel(TLevel::target, entryPrice - 50);
    EXPECT_FALSE(controller->replayLevels().hasTarget());
    EXPECT_EQ(display.prompt, "利食いは最後に見せた足の終値より上に置いてください。");
    display.prompt.clear();
    controller->setLevel(TLevel::stop, moved - 1); // the right side: no word
    EXPECT_EQ(controller->replayLevels().stop, moved - 1);
    EXPECT_TRUE(display.prompt.empty());
    controller->setLevel(TLevel::stop, moved);

    // Cut off and started again: the levels come back with the position.
    controller = std::make_unique<TTest>(*history, display, sound.get());
    wire(*controller);
    controller->orderDistances = {1.0, 2.0};
    controller->resumeTest();
    ASSERT_EQ(controller->state, tsReplay);
    EXPECT_EQ(controller->replayLevels().stop, moved);
    // Both levels removed before the first bar: the position resumes without any, not with the orders chosen.
    controller->toggleLevel(TLevel::stop);
    controller = std::make_unique<TTest>(*history, display, sound.get());
    wire(*controller);
    controller->orderDistances = {1.0, 2.0};
    controller->resumeTest();
    ASSERT_EQ(controller->state, tsReplay);
    EXPECT_EQ(controller->replayLevels(), (TOrderLevels{missingValue, missingValue}));
    EXPECT_EQ(positions->of(*replays->getCurrentTest())->entryLevels, (TOrderLevels{missingValue, missingValue}));
    controller->toggleLevel(TLevel::stop); // and set again for what follows
    controller->moveLevel(TLevel::stop, 1);
    ASSERT_EQ(controller->replayLevels().stop, moved);

    // The minutes of the second bar ahead reach the stop at its third minute, below the five-minute bar's low.
    saveFlatMinutes(entry, 60, entryPrice, entry + 12, moved - 3);
    controller->stepReplay();
    EXPECT_EQ(controller->state, tsReplay);
    controller->stepReplay();
    ASSERT_EQ(controller->state, tsAnswer);
    const TSessionRecord& closed = session(1);
    EXPECT_EQ(closed.exitReason, TExitReason::stop);
    EXPECT_EQ(closed.exitTime, entry + 12);
    EXPECT_EQ(closed.exitPrice, moved);
    // The card: a whole R lost and the spread after it, the stop's distance gone against the position.
    ASSERT_TRUE(display.trade && display.trade->r && display.trade->maeR);
    EXPECT_EQ(display.trade->reason, TExitReason::stop);
    EXPECT_LT(*display.trade->r, -1.0);
    EXPECT_GE(*display.trade->maeR, 1.0);
    // Moved before any bar ahead: the levels it was entered with.
    EXPECT_EQ(closed.entryLevels, (TOrderLevels{moved, missingValue}));
    EXPECT_FALSE(positions->of(*replays->getCurrentTest()).has_value());
    const TQuorvaneResult read(getReplayFileName(), rates.get(), TTestKind::replay);
    EXPECT_EQ(read.tests.getTest(0).sessions[0].exitReason, TExitReason::stop);
    EXPECT_EQ(read.tests.getTest(0).sessions[0].levels.stop, moved);

    // Without levels a position closes as before: early by the user, at the horizon by itself.
    controller->orderDistances = {};
    controller->nextSession();
    controller->selectPosition(TPosition(TPosition::Short));
    EXPECT_FALSE(controller->replayLevels().hasStop());
    controller->stepReplay();
    controller->closeReplay();
    EXPECT_EQ(session(2).exitReason, TExitReason::early);
    ASSERT_TRUE(display.trade.has_value()); // no stop, no R: the excursions in pips
    EXPECT_FALSE(display.trade->r.has_value());
}

// The replays' equity: a LONG closed at its stop and a SHORT without one closed after a bar, added up in yen at
// the exits and at their horizons; only the LONG, entered with a stop, counts in R: (stop − entry − spread) over
// the risk, or held, (horizon's close − entry − spread) over it.
TEST_F(ReplayTest, TheReplaysEquityAddsThePositionsAndCountsInROnlyThoseEnteredWithAStop) {
    controller->orderDistances = {1.0, 2.0};
    controller->startReplay(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    const std::int32_t entry = session(1).entryTime, entryPrice = session(1).entryPrice;
    controller->selectPosition(TPosition(TPosition::Long));
    const std::int32_t stop = controller->replayLevels().stop, risk = entryPrice - stop;
    saveFlatMinutes(entry, 60, entryPrice, entry + 7, stop - 3);
    controller->stepReplay();
    ASSERT_EQ(session(1).exitReason, TExitReason::stop);
    controller->orderDistances = {};
    controller->nextSession();
    const std::int32_t entry2 = session(2).entryTime, entryPrice2 = session(2).entryPrice;
    controller->selectPosition(TPosition(TPosition::Short));
    controller->stepReplay();
    controller->closeReplay();
    for (int k = 3; k <= TTestResult::sessionCount; ++k) {
        controller->nextSession();
        controller->selectPosition(TPosition(TPosition::Stay));
    }
    ASSERT_TRUE(replays->getCurrentTest()->getIsFinished());

    TBarFileCache files;
    const TReplayEquity e = TEquity::ofReplays(*replays, files);
    EXPECT_EQ(e.replays, 1);
    const double yen = 0.001, spread = 10;
    const auto heldTo = [](std::int32_t from, const TSessionRecord& s) { return closeAt(from + 5 * s.getBarsAhead()); };
    ASSERT_EQ(e.yen.size(), 3u);
    EXPECT_NEAR(e.yen[1], (stop - entryPrice - spread) * yen, 1e-6);
    EXPECT_NEAR(e.yen[2] - e.yen[1], (entryPrice2 - closeAt(entry2 + 5) - spread) * yen, 1e-6);
    EXPECT_NEAR(e.holdYen[1], (heldTo(entry, session(1)) - entryPrice - spread) * yen, 1e-6);
    EXPECT_NEAR(e.holdYen[2] - e.holdYen[1], (entryPrice2 - heldTo(entry2, session(2)) - spread) * yen, 1e-6);
    ASSERT_EQ(e.r.size(), 2u);
    EXPECT_NEAR(e.r[1], -(risk + spread) / risk, 1e-12);
    EXPECT_NEAR(e.holdR[1], (heldTo(entry, session(1)) - entryPrice - spread) / risk, 1e-12);
}

// A closed position is cleared, and its context marked, only once its answer is on disk: a kill between the two
// finds either the open position or the answer, never neither, and no mark without its answer.
TEST_F(ReplayTest, AClosedPositionIsClearedAndMarkedOnlyOnceItsAnswerIsSaved) {
    TTestContexts contexts;
    controller->contexts = &contexts;
    controller->contextShown = [] { return true; };
    controller->startReplay(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    std::vector<std::function<void()>> saves;
    controller->runSave = [&saves](std::function<void()> save) { saves.push_back(std::move(save)); };
    controller->selectPosition(TPosition(TPosition::Long));
    controller->stepReplay();
    controller->stepReplay();
    controller->closeReplay();
    const TTestResult& replay = *replays->getCurrentTest();
    auto answeredOnDisk = [this] {
        return TQuorvaneResult(getReplayFileName(), rates.get(), TTestKind::replay).tests.getTest(0).getAnsweredCount();
    };
    EXPECT_EQ(answeredOnDisk(), 0);
    EXPECT_EQ(TReplayPositions().of(replay)->shown, 2);
    EXPECT_EQ(TTestContexts().of(replay, 1), TContextShown::unknown);
    for (const auto& save : saves) {
        save();
    }
    EXPECT_EQ(answeredOnDisk(), 1);
    EXPECT_FALSE(TReplayPositions().of(replay).has_value());
    EXPECT_EQ(TTestContexts().of(replay, 1), TContextShown::shown);

    // The next position opens with the context shown and the program ends; the resumed one is marked with it
    // however the chart stands now, and shows the replay's totals so far at once.
    controller->runSave = nullptr;
    controller->nextSession();
    controller->selectPosition(TPosition(TPosition::Short));
    controller->stepReplay();
    const std::string totals = TTest::answerBottomText(*replays->getCurrentTest());
    ASSERT_EQ(totals.find("   [総収支]  0円 (0円)   [勝率]  0％  0勝 0敗"), std::string::npos) << totals;
    controller = std::make_unique<TTest>(*history, display, sound.get());
    replays = std::make_unique<TQuorvaneResult>(std::string(), rates.get(), TTestKind::replay);
    positions = std::make_unique<TReplayPositions>();
    wire(*controller);
    controller->contexts = &contexts;
    controller->contextShown = [] { return false; };
    display.bottom.clear();
    controller->resumeTest();
    EXPECT_EQ(controller->state, tsReplay);
    EXPECT_EQ(display.bottom, totals);
    controller->closeReplay();
    EXPECT_EQ(TTestContexts().of(*replays->getCurrentTest(), 2), TContextShown::shown);

    // An answer that reached the file before its position was cleared: the position is stale and goes.
    controller->nextSession();
    controller->selectPosition(TPosition(TPosition::Short));
    controller->stepReplay();
    controller->closeReplay();
    positions->record(*replays->getCurrentTest(),
                      TOpenPosition{3, TPosition(TPosition::Short), 0, 1, TContextShown::unknown, {}, {}});
    controller = std::make_unique<TTest>(*history, display, sound.get());
    wire(*controller);
    controller->resumeTest();
    EXPECT_EQ(controller->state, tsQuestion);
    EXPECT_EQ(controller->sessionNumber, 4);
    EXPECT_FALSE(TReplayPositions().of(*replays->getCurrentTest()).has_value());

    // A plain test after the replay shows its own totals, not the replay's.
    controller->startTest(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    EXPECT_EQ(display.bottom, TTest::answerBottomText(*history->getCurrentTest()));
}

// A replay ended before its last question keeps what was answered, drops its open position unanswered, and is
// not taken up again.
TEST_F(ReplayTest, AnAbandonedReplayKeepsItsAnswersAndIsNotResumed) {
    TAbandonedTests abandoned;
    controller->abandoned = &abandoned;
    controller->startReplay(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    controller->selectPosition(TPosition(TPosition::Long));
    controller->stepReplay();
    controller->closeReplay();
    controller->nextSession();
    controller->selectPosition(TPosition(TPosition::Short));
    controller->stepReplay();
    display.events.clear();
    controller->abandonTest();
    EXPECT_EQ(controller->state, tsStart);
    EXPECT_EQ(display.events, (std::vector<std::string>{"page 0", "hide chart"}));
    EXPECT_FALSE(controller->isReplay());
    const TQuorvaneResult read(getReplayFileName(), rates.get(), TTestKind::replay);
    EXPECT_EQ(read.tests.getTest(0).getAnsweredCount(), 1);
    EXPECT_FALSE(TReplayPositions().of(read.tests.getTest(0)).has_value());

    TAbandonedTests known;
    controller = std::make_unique<TTest>(*history, display, sound.get());
    wire(*controller);
    controller->abandoned = &known;
    EXPECT_FALSE(controller->getHasTestToResume());
}

// Every context with every set of levels is kept and read back as it was: a line the reader refused would lose
// the open position at the next start.
TEST_F(ReplayTest, AnOpenPositionIsKeptWithItsContextAndLevelsWhateverTheyAre) {
    TTestResult replay;
    replay.pair = TPair(TPair::USDJPY);
    replay.timeStep = TTimeStep(TTimeStep::fiveMinutes);
    replay.startTime = encodeDateTime(2026, 12, 13, 9, 0, 0);
    const TOrderLevels levelSets[] = {{}, {99000, missingValue}, {99000, 101000}, {missingValue, 101000}};
    for (const TContextShown context : {TContextShown::unknown, TContextShown::shown, TContextShown::hidden}) {
        for (const TOrderLevels& levels : levelSets) {
            for (const TOrderLevels& entry : {levels, TOrderLevels{98000, 102000}}) {
                const TOpenPosition open{7, TPosition(TPosition::Short), 4321, 3, context, levels, entry};
                TReplayPositions(getReplayPositionFileName()).record(replay, open);
                const std::optional<TOpenPosition> read = TReplayPositions(getReplayPositionFileName()).of(replay);
                const std::string what = std::to_string(static_cast<int>(context)) + " " + std::to_string(levels.stop) +
                                         "/" + std::to_string(levels.target) + " " + std::to_string(entry.stop);
                ASSERT_TRUE(read.has_value()) << what;
                EXPECT_EQ(read->context, context) << what;
                EXPECT_EQ(read->levels, levels) << what;
                EXPECT_EQ(read->entryLevels, entry) << what;
                EXPECT_EQ(std::make_tuple(read->sessionNumber, read->answer.getSerial(), read->answerTime, read->shown),
                          std::make_tuple(7, static_cast<int>(TPosition::Short), 4321, 3))
                    << what;
            }
        }
    }
}

TEST_F(ReplayTest, APositionLineOutsideItsRangesIsNotRead) {
    TTestResult replay;
    replay.pair = TPair(TPair::USDJPY);
    replay.timeStep = TTimeStep(TTimeStep::fiveMinutes);
    replay.startTime = encodeDateTime(2026, 12, 13, 9, 0, 0);
    const std::string key = "2026/12/13 09:00:00,USDJPY," + std::to_string(TTimeStep::fiveMinutes) + ",";
    const struct {
        const char* value;
        bool read;
    } cases[] = {{"8:0:5231:12", true},
                 {"8:1:0:0", true},
                 {"0:0:1:1", false},
                 {"8:2:1:1", false},
                 {"8:0:1:21", false},
                 {"8:0:1", false},
                 {"8:0:1:2:3", false},
                 {"8:0:-1:2", false},
                 {"8:0:1:2x", false},
                 {"21:0:1:1", false},
                 {"8:0:1:2:1", true},
                 {"8:0:1:2:0", true},
                 {"8:0:1:2:1:1", false},
                 {"8:0:1:2:", false},
                 // With the levels: stop and target in force and at entry, each empty when none is set.
                 {"8:0:1:2:1:99000:101000:99000:101000", true},
                 {"8:0:1:2::99000:::", true},
                 {"8:0:1:2:0::101000::", true},
                 {"8:0:1:2:1:99x:::", false},
                 {"8:0:1:2:1:99000:101000:99000", false},
                 {"8:0:1:2:2::::", false}};
    std::vector<std::string> messages;
    setMessageSink([&messages](MessageKind, const std::string& text) { messages.push_back(text); });
    for (const auto& c : cases) {
        writeTextFile(getReplayPositionFileName(), key + c.value + "\r\n");
        messages.clear();
        const TReplayPositions read;
        EXPECT_EQ(read.of(replay).has_value(), c.read) << c.value;
        EXPECT_EQ(messages.size(), c.read ? 0u : 1u) << c.value;
    }
    setMessageSink({});
}

// Four positions worked by hand (USDJPY, 0.001 yen a point, spread 10): closes ahead in points from the entry
// for LONG, the other way for SHORT; the horizon is the fourth bar.
TEST_F(ReplayTest, TheExitsAgainstHoldingOnHandWorkedPositions) {
    const struct {
        int answer;
        std::vector<std::int32_t> moves; // the close of bars 1 … 4 minus the entry
        int exitBar;
        TExitReason level = TExitReason::none; // a level's exit, two minutes into its bar, at `levelMove`
        std::int32_t levelMove = 0;
    } cases[] = {
        {TPosition::Long, {50, 80, -20, 30}, 2},  // early, beat holding (+80 against +30), best +80
        {TPosition::Long, {20, 60, 40, 100}, 1},  // early, a winner cut: holding made +100
        {TPosition::Short, {30, -50, 70, 10}, 3}, // early, -70 against -10 held; +50 seen before: a loser held
        {TPosition::Long, {10, -40, 5, -25}, 4},  // held to the horizon at -25 after +10: a loser held
        // Stopped at -40 inside bar 2, whose close (+90) came after it was gone: no best close in profit, and
        // no early exit of the user's, though it made less than holding (+30).
        {TPosition::Long, {-10, 90, 20, 30}, 2, TExitReason::stop, -40},
        // A target 50 points down inside bar 3: better than holding (-10); the best close before it +30.
        {TPosition::Short, {-20, -30, -60, 10}, 3, TExitReason::target, -50},
    };
    TReplayFigures f;
    for (const auto& p : cases) {
        TSessionRecord s;
        s.pair = TPair(TPair::USDJPY);
        s.timeStep = TTimeStep(TTimeStep::fiveMinutes);
        s.sessionNumber = 1;
        s.entryPrice = 100000;
        s.entryTime = stamp2007 + 600;
        s.answer = TPosition(p.answer);
        TBarsAhead ahead;
        ahead.bars.push_back({s.entryTime, 0, 0, 0, s.entryPrice});
        for (size_t k = 0; k < p.moves.size(); ++k) {
            ahead.bars.push_back({s.entryTime + static_cast<std::int32_t>(5 * (k + 1)), 0, 0, 0, 100000 + p.moves[k]});
        }
        TSessionRecord closed = closedAt(s, ahead, p.exitBar);
        if (p.level != TExitReason::none) {
            closed.exitTime = s.entryTime + 5 * p.exitBar + 2;
            closed.exitPrice = s.entryPrice + p.levelMove;
            closed.exitReason = p.level;
        }
        TReplayFigures one; // each position's own figures, summed as the replays' are
        TReplayAnalysis::add(one, closed, ahead, rates.get());
        f += one;
    }
    EXPECT_EQ(f.positions, 6);
    EXPECT_EQ(f.closedEarly, 3); // the user's own
    EXPECT_EQ(f.earlyBetter, 1);
    EXPECT_EQ(f.earlyWorse, 2);
    EXPECT_EQ(f.winnersCutEarly, 1);
    EXPECT_EQ(f.losersHeldLong, 2);
    EXPECT_EQ(f.levelExits, 2);
    EXPECT_EQ(f.levelBetter, 1);
    EXPECT_EQ(f.levelWorse, 1);
    // After the spread: exits 70 + 10 − 80 − 35 − 50 + 40, holds 20 + 90 − 20 − 35 + 20 − 20 (the shorts' as points).
    EXPECT_NEAR(f.exitYen, -0.045, 1e-6);
    EXPECT_NEAR(f.holdYen, 0.055, 1e-6);
    // Best closes up to the exits: 80, 20, 50, 10, none, 30; taken 80 + 20 − 70 − 25 + 50.
    EXPECT_NEAR(f.bestYen, 0.190, 1e-6);
    EXPECT_NEAR(f.takenYen, 0.055, 1e-6);
    EXPECT_NEAR(f.bestShare(), 0.055 / 0.190, 1e-6);
    EXPECT_DOUBLE_EQ(f.earlyPValue(), 7.0 / 8.0); // one or more of three
}

TEST_F(ReplayTest, ABarWithoutACloseIsPassedOverWhenClosing) {
    TSessionRecord s;
    s.entryPrice = 100000;
    s.entryTime = 1000;
    s.answer = TPosition(TPosition::Long);
    TBarsAhead ahead;
    ahead.bars = {{1000, 0, 0, 0, 100000}, {1005, 0, 0, 0, 100040}, {1010}, {1015}};
    EXPECT_EQ(ahead.lastPricedUpTo(3), 1);
    const TSessionRecord closed = closedAt(s, ahead, 3);
    EXPECT_EQ(closed.exitTime, 1005);
    EXPECT_EQ(closed.exitPrice, 100040);
    ahead.bars[1].close = missingValue;
    EXPECT_EQ(ahead.lastPricedUpTo(3), 0);
    EXPECT_EQ(closedAt(s, ahead, 3).exitPrice, s.entryPrice); // none shown with a close: at the entry
}

TEST_F(ReplayTest, AFinishedReplayIsReviewedAsItsAnswerPagesWere) {
    controller->startReplay(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    for (int n = 1; n <= 20; ++n) {
        controller->selectPosition(TPosition(n % 3 == 0 ? TPosition::Stay : TPosition::Long));
        controller->stepReplay();
        controller->stepReplay();
        controller->closeReplay(); // after two bars; a STAY is answered already
        controller->nextSession();
    }
    ASSERT_TRUE(replays->getCurrentTest()->getIsFinished());
    TReviewFlow flow(*history, display, controller.get(), nullptr, replays.get());
    EXPECT_EQ(flow.newest(), std::make_pair(TTestKind::replay, 1));
    ASSERT_TRUE(flow.start(1, TTestKind::replay));
    EXPECT_EQ(display.caption, "リプレイの振り返り No.1  Session 1 / 20");
    EXPECT_EQ(display.answered.exitTime, display.answered.entryTime + 2 * 5);
    EXPECT_NE(display.top.find("[満期まで保有]"), std::string::npos) << display.top;
    flow.step(2); // session 3, a STAY: the plain answer line
    EXPECT_EQ(display.top.find("[満期まで保有]"), std::string::npos) << display.top;
}
