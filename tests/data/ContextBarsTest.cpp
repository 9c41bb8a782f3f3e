#include "data/ContextBars.h"
#include "data/BarFixture.h"
#include "data/IndicatorSeries.h"
#include "data/LineSeries.h"
#include "domain/Folders.h"
#include "support/TestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
constexpr std::int32_t M = missingValue;

// The bar files of `steps` aggregated from one-minute bars, as the pre-calculation writes them.
void saveSteps(const THistoricalData& minutes, std::int32_t start, std::int32_t end, std::initializer_list<int> steps) {
    for (int step : steps) {
        THistoricalData bars;
        minutes.convertTo(bars, start, TTimeStep(step), end);
        bars.save();
    }
}
} // namespace

// The bar still forming: the open of its first bar with prices, the extremes of its bars up to the last one
// shown, and that bar's close; nothing before its slot or after the last bar shown.
TEST(ContextBarsTest, ThePartialBarIsMadeOfTheBarsUpToTheLastOneShown) {
    const std::int32_t slot = stamp2007 + 600;
    THistoricalData five;
    five.pair = TPair(3);
    five.timeStep = TTimeStep(TTimeStep::fiveMinutes);
    for (const THistoricalRecord& r : std::vector<THistoricalRecord>{{slot - 5, 50, 500, 60, 70}, // before the slot
                                                                     {slot, 98, 104, 100, 101},
                                                                     {slot + 5, 95, 103, 101, 96},
                                                                     {slot + 10, M, M, M, M},
                                                                     {slot + 15, 90, 120, 96, 110},
                                                                     {slot + 20, 10, 900, 110, 500}}) { // after
        five.append(r);
    }
    const struct {
        std::int32_t upTo;
        THistoricalRecord bar; // time, low, high, open, close
    } rows[] = {
        {slot - 1, {slot, M, M, M, M}},        // nothing of the slot shown yet
        {slot, {slot, 98, 104, 100, 101}},     // its first bar alone
        {slot + 5, {slot, 95, 104, 100, 96}},  // lowest low of two, close of the second
        {slot + 10, {slot, 95, 104, 100, 96}}, // a bar without prices adds nothing
        {slot + 15, {slot, 90, 120, 100, 110}},
    };
    for (const auto& row : rows) {
        const THistoricalRecord b = partialBar(five, slot, row.upTo);
        EXPECT_EQ(std::tie(b.time, b.low, b.high, b.open, b.close),
                  std::tie(row.bar.time, row.bar.low, row.bar.high, row.bar.open, row.bar.close))
            << row.upTo - slot;
    }
}

// No price after the last bar shown reaches the context: bar files whose later bars differ give the same
// context bars, for a five-minute page (its half-hour context) and a daily one (weeks from Monday).
TEST(ContextBarsTest, NoPriceAfterTheLastShownBarReachesTheContext) {
    FolderSandbox sandbox;
    createDataFolders();
    const std::int32_t start = stamp2007, end = stamp2007 + 400 * minutesPerDay;
    const THistoricalData minutes = fixtureSeries(TTimeStep(TTimeStep::oneMinute), start, end, 5);
    const struct {
        int step;
        std::int32_t upTo;
        int expectedStep;
    } pages[] = {{TTimeStep::fiveMinutes, stamp2007 + 200 * minutesPerDay + 9 * 60 + 10, TTimeStep::thirtyMinutes},
                 {TTimeStep::oneDay, stamp2007 + 303 * minutesPerDay, TTimeStep::sevenDays}};
    for (const auto& page : pages) {
        saveSteps(minutes, start, end, {TTimeStep::fiveMinutes, TTimeStep::thirtyMinutes, TTimeStep::oneDay});
        const THistoricalData before = makeContextBars(TPair(3), TTimeStep(page.step), page.upTo, page.upTo).shown();
        ASSERT_EQ(before.getCount(), 40);
        EXPECT_EQ(before.timeStep.getSerial(), page.expectedStep);
        // Every minute after the last shown bar's own minutes moves far away.
        THistoricalData changed = minutes;
        for (THistoricalRecord& r : changed.items()) {
            if (r.time >= page.upTo + TTimeStep(page.step).getMinute() && r.getIsValid()) {
                r = {r.time, r.low - 5000, r.high + 5000, r.open + 3000, r.close - 3000};
            }
        }
        saveSteps(changed, start, end, {TTimeStep::fiveMinutes, TTimeStep::thirtyMinutes, TTimeStep::oneDay});
        const THistoricalData after = makeContextBars(TPair(3), TTimeStep(page.step), page.upTo, page.upTo).shown();
        for (int i = 0; i < 40; ++i) {
            const THistoricalRecord &a = before.getItem(i), &b = after.getItem(i);
            EXPECT_EQ(std::tie(a.time, a.low, a.high, a.open, a.close),
                      std::tie(b.time, b.low, b.high, b.open, b.close))
                << page.step << " bar " << i;
        }
        // The last context bar holds the last shown bar and ends on its close.
        const THistoricalRecord& last = before.getItem(39);
        EXPECT_LE(last.time, page.upTo);
        EXPECT_GT(last.time + before.timeStep.getMinute(), page.upTo);
        THistoricalData shown;
        shown.loadWindow(TPair(3), TTimeStep(page.step), page.upTo, 1);
        if (shown.getItem(0).getIsValid()) {
            EXPECT_EQ(last.close, shown.getItem(0).close) << page.step;
        }
    }
    // Weeks run from Monday: 2007-01-01 was one.
    EXPECT_EQ(alignTime(stamp2007 + 9 * minutesPerDay, TTimeStep(TTimeStep::sevenDays)), stamp2007 + 7 * minutesPerDay);
}

// An answer page's context starts with the question's first context bar and runs on to the bar holding the
// exit; its lines are computed on the bars in memory, and at every whole bar they are the larger step's own
// (what a page of that step draws), the warm-up included.
TEST(ContextBarsTest, TheAnswerPageRunsOnToTheExitWithTheLargerStepsOwnLines) {
    FolderSandbox sandbox;
    createDataFolders();
    const std::int32_t start = stamp2007, end = stamp2007 + 400 * minutesPerDay;
    saveSteps(fixtureSeries(TTimeStep(TTimeStep::oneMinute), start, end, 7), start, end,
              {TTimeStep::oneHour, TTimeStep::sixHours, TTimeStep::oneDay});
    const TTimeStep hour(TTimeStep::oneHour), six(TTimeStep::sixHours);
    const std::int32_t questionEnd = stamp2007 + 300 * minutesPerDay + 14 * 60; // a Friday
    const std::int32_t exit = questionEnd + 30 * 60;
    const TContextBars question = makeContextBars(TPair(3), hour, questionEnd, questionEnd, 500);
    const TContextBars answer = makeContextBars(TPair(3), hour, questionEnd, exit, 500);
    ASSERT_EQ(question.shownCount(), contextBarCount);
    ASSERT_EQ(answer.shownCount(), contextBarCount + (alignTime(exit, six) - alignTime(questionEnd, six)) / 360);
    EXPECT_EQ(answer.shown().getFirstTime(), question.shown().getFirstTime());
    EXPECT_EQ(answer.entryBar, contextBarCount - 1);
    EXPECT_TRUE(question.lastIsPartial);
    // The hour that closes its six-hour bar (17:00 of 12:00-18:00) leaves that bar whole; the hour before does not.
    for (const auto& [lastHour, partial] : {std::pair{17, false}, std::pair{16, true}}) {
        const std::int32_t last = questionEnd - 14 * 60 + lastHour * 60;
        ASSERT_EQ(alignTime(last, six), questionEnd - 2 * 60);
        EXPECT_EQ(makeContextBars(TPair(3), hour, last, last, 0).lastIsPartial, partial) << lastHour;
    }

    const int whole = answer.shownCount() - 1;
    THistoricalData window;
    window.loadWindow(TPair(3), six, answer.shown().getFirstTime(), whole);
    for (const char* text : {"rsi:14", "macd:12,26,9"}) {
        const TIndicatorChoice choice = *TIndicatorChoice::parse(text);
        const auto fromFile = computeIndicator(choice, window);
        const auto inMemory = computeIndicatorOnSeries(choice, answer.bars, answer.firstShown);
        for (size_t k = 0; k < fromFile.size(); ++k) {
            ASSERT_EQ(inMemory[k].size(), static_cast<size_t>(whole + 1));
            for (int i = 0; i < whole; ++i) {
                EXPECT_TRUE(std::isnan(fromFile[k][i]) ? std::isnan(inMemory[k][i]) : inMemory[k][i] == fromFile[k][i])
                    << inMemory[k][i] << " " << fromFile[k][i] << " " << text << " line " << k << " bar " << i;
            }
        }
    }
    const struct {
        int kind, period;
    } lines[] = {{TCalcValueType::closeMinusMean, 2},
                 {TCalcValueType::standardDeviation, 5},
                 {TCalcValueType::closeMinusMax, 9}};
    for (const auto& line : lines) {
        const auto fromFile = computeValueList(TPair(3), six, TCalcValueType(line.kind), TCalcPeriod(line.period),
                                               window.getFirstTime(), whole);
        const auto inMemory = computeValueListOnSeries(answer.bars, answer.firstShown, TCalcValueType(line.kind),
                                                       TCalcPeriod(line.period));
        for (int i = 0; i < whole; ++i) {
            EXPECT_EQ(inMemory[i], fromFile[i]) << line.kind << "/" << line.period << " bar " << i;
        }
    }
}
