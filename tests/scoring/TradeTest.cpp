#include "scoring/Trade.h"

#include "data/PairList.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// USDJPY as the pair information has it: a point of 0.001 (ten to the pip), a spread of 10 points.
TPairList yenPairs() {
    return TPairList(std::vector<TPairRecord>(16, TPairRecord{3, "USDJPY", "0.000", 0.001, 3, 10}));
}

THistoricalRecord minute(std::int32_t low, std::int32_t high) {
    return THistoricalRecord{0, low, high, low, high};
}

constexpr std::int32_t entry = 60000; // the entry bar's time; five-minute bars

TSessionRecord position(TPosition answer, std::int32_t exitTime, std::int32_t exitPrice, TExitReason reason) {
    TSessionRecord s;
    s.pair = TPair(TPair::USDJPY);
    s.timeStep = TTimeStep(TTimeStep::fiveMinutes);
    s.sessionNumber = 1; // ten bars ahead
    s.answer = answer;
    s.entryTime = entry;
    s.entryPrice = 110000;
    s.exitTime = exitTime;
    s.exitPrice = exitPrice;
    s.exitReason = reason;
    return s;
}

// The five-minute bars from the entry's to the horizon, each made from `minutes` as the bar files are.
TBarsAhead aheadOf(const std::map<std::int32_t, THistoricalRecord>& minutes) {
    TBarsAhead ahead;
    for (int k = 0; k <= 10; ++k) {
        THistoricalRecord bar{entry + 5 * k, missingValue, missingValue, missingValue, missingValue};
        for (std::int32_t t = bar.time; t < bar.time + 5; ++t) {
            const auto it = minutes.find(t);
            if (it != minutes.end()) {
                bar.low = hasValue(bar.low) ? std::min(bar.low, it->second.low) : it->second.low;
                bar.high = hasValue(bar.high) ? std::max(bar.high, it->second.high) : it->second.high;
                bar.open = hasValue(bar.open) ? bar.open : it->second.open;
                bar.close = it->second.close;
            }
        }
        ahead.bars.push_back(bar);
    }
    return ahead;
}

} // namespace

// A LONG entered at 110.000 with its stop 20 pips below, closed at its target 40 pips above in the fifth minute
// after the entry bar: 40 pips, 1 pip of spread, (400 − 10) / 200 = 1.95 R; on the way it went 10 pips
// against (0.5 R) and 40 for; the exit minute's own low counts for nothing, as the target closed it first.
TEST(TradeTest, AClosedPositionInPipsAndRWithItsExcursions) {
    const std::map<std::int32_t, THistoricalRecord> minutes = {{entry + 2, minute(109000, 111000)}, // the entry bar's
                                                               {entry + 5, minute(109900, 110100)},
                                                               {entry + 7, minute(109950, 110380)},
                                                               {entry + 9, minute(109700, 110450)}};
    const TMinuteSource source = [&minutes](std::int32_t t) {
        const auto it = minutes.find(t);
        return it == minutes.end() ? THistoricalRecord{} : it->second;
    };
    const TPairList pairs = yenPairs();
    const TBarsAhead ahead = aheadOf(minutes);
    TSessionRecord target = position(TPosition(TPosition::Long), entry + 9, 110400, TExitReason::target);
    target.entryLevels = {109800, 110400};
    const TTradeFigures f = TTrade::of(target, pairs, ahead, source);
    EXPECT_EQ(f.reason, TExitReason::target);
    EXPECT_DOUBLE_EQ(f.pips, 40);
    EXPECT_DOUBLE_EQ(f.spreadPips, 1);
    ASSERT_TRUE(f.r && f.maeR && f.mfeR);
    EXPECT_DOUBLE_EQ(*f.r, 1.95);
    EXPECT_DOUBLE_EQ(f.maePips, 10);
    EXPECT_DOUBLE_EQ(*f.maeR, 0.5);
    EXPECT_DOUBLE_EQ(f.mfePips, 40);
    EXPECT_DOUBLE_EQ(*f.mfeR, 2);

    // Closed by the user at the first bar's close: the whole bar counts, its last minute's low among it. No
    // stop at entry: no R.
    TSessionRecord early = position(TPosition(TPosition::Long), entry + 5, 110200, TExitReason::early);
    const TTradeFigures e = TTrade::of(early, pairs, ahead, source);
    EXPECT_DOUBLE_EQ(e.pips, 20);
    EXPECT_DOUBLE_EQ(e.maePips, 30);
    EXPECT_DOUBLE_EQ(e.mfePips, 45);
    EXPECT_FALSE(e.r);

    // A SHORT's loss in R; a stop entered on the wrong side is no risk to measure by.
    TSessionRecord stopped = position(TPosition(TPosition::Short), entry + 7, 110300, TExitReason::stop);
    stopped.entryLevels = {110300, missingValue};
    ASSERT_TRUE(TTrade::of(stopped, pairs, ahead, source).r);
    EXPECT_DOUBLE_EQ(*TTrade::of(stopped, pairs, ahead, source).r, -310.0 / 300);
    stopped.entryLevels = {109000, missingValue};
    EXPECT_FALSE(TTrade::of(stopped, pairs, ahead, source).r);
}

// A position written before reasons were kept closed at its horizon, or early when its exit came sooner.
TEST(TradeTest, APositionOfAnEarlierVersionClosedByItsExitTime) {
    EXPECT_EQ(TTrade::reasonOf(position(TPosition(TPosition::Long), entry + 50, 0, TExitReason::none)),
              TExitReason::horizon);
    EXPECT_EQ(TTrade::reasonOf(position(TPosition(TPosition::Long), entry + 45, 0, TExitReason::none)),
              TExitReason::early);
    EXPECT_EQ(TTrade::reasonOf(position(TPosition(TPosition::Long), entry + 45, 0, TExitReason::target)),
              TExitReason::target);
}

// The exact interval of a share against its known values (Clopper–Pearson at 95 %).
TEST(TradeTest, TheExactIntervalOfAShare) {
    const struct {
        int wins, n;
        double low, high;
    } cases[] = {{5, 10, 0.187086, 0.812914}, {0, 10, 0, 0.308497}, {10, 10, 0.691503, 1}, {1, 2, 0.012579, 0.987421}};
    for (const auto& c : cases) {
        const TInterval i = exactShareInterval(c.wins, c.n);
        EXPECT_NEAR(i.low, c.low, 1e-6) << c.wins << "/" << c.n;
        EXPECT_NEAR(i.high, c.high, 1e-6) << c.wins << "/" << c.n;
    }
    EXPECT_EQ(exactShareInterval(0, 0).high, 1);
}

// Five positions worked by hand: R +2 (target; holding +1), −1 (stop; −1.5), +0.5 (early; +1), −1 (stop; +0.5)
// and 0 (horizon): two wins and two losses, 2.5 R won over 2 lost, 0.1 R a position, the cumulative R falling
// 1.5 from its high of 2; the exits by reason with what holding made.
TEST(TradeTest, TheRiskFiguresOfPositionsWorkedByHand) {
    using One = TRiskAnalysis::TOne;
    const std::vector<One> positions = {{2, 1, 0.2, 2, TExitReason::target},
                                        {-1, -1.5, 1, 0.5, TExitReason::stop},
                                        {0.5, 1, 0.4, 0.8, TExitReason::early},
                                        {-1, 0.5, 1, 0.2, TExitReason::stop},
                                        {0, 0, 0.4, 0.5, TExitReason::horizon}};
    const TRiskFigures f = TRiskAnalysis::of(positions);
    EXPECT_EQ(f.positions, 5);
    EXPECT_EQ(std::make_pair(f.wins, f.losses), std::make_pair(2, 2));
    EXPECT_NEAR(f.winShare.low, 0.067586, 1e-6); // the exact interval of 2 of 4
    EXPECT_DOUBLE_EQ(f.expectancyR, 0.1);
    EXPECT_DOUBLE_EQ(f.profitFactorR, 1.25);
    EXPECT_DOUBLE_EQ(f.maxDrawdownR, 1.5);
    EXPECT_DOUBLE_EQ(f.meanMaeR, 0.6);
    EXPECT_DOUBLE_EQ(f.meanMfeR, 0.8);
    const auto& stop = f.byReason[TRiskFigures::reasonIndex(TExitReason::stop)];
    EXPECT_EQ(stop.count, 2);
    EXPECT_DOUBLE_EQ(stop.r, -2);
    EXPECT_DOUBLE_EQ(stop.holdR, -1);
    EXPECT_DOUBLE_EQ(f.byReason[TRiskFigures::reasonIndex(TExitReason::target)].holdR, 1);
    EXPECT_EQ(f.byReason[TRiskFigures::reasonIndex(TExitReason::horizon)].count, 1);
    // The bootstrap's interval holds the mean inside the positions' range, and the same positions give it again.
    EXPECT_LE(f.expectancy.low, 0.1);
    EXPECT_GE(f.expectancy.high, 0.1);
    EXPECT_GE(f.expectancy.low, -1);
    EXPECT_LE(f.expectancy.high, 2);
    EXPECT_LT(f.expectancy.low, f.expectancy.high);
    const TRiskFigures again = TRiskAnalysis::of(positions);
    EXPECT_EQ(std::make_pair(again.expectancy.low, again.expectancy.high),
              std::make_pair(f.expectancy.low, f.expectancy.high));
    EXPECT_EQ(TRiskAnalysis::of({}).positions, 0);
}

// Held with its levels to a bar: closed where the minutes first reach one on the way, else at that bar's close.
TEST(TradeTest, APositionHeldWithItsLevelsIsSettledOnTheWay) {
    const std::map<std::int32_t, THistoricalRecord> minutes = {
        {entry + 5, minute(109990, 110010)}, {entry + 7, minute(109940, 110020)}, {entry + 12, minute(110100, 110200)}};
    const TMinuteSource source = [&minutes](std::int32_t t) {
        const auto it = minutes.find(t);
        return it == minutes.end() ? THistoricalRecord{} : it->second;
    };
    const TBarsAhead ahead = aheadOf(minutes);
    const TSessionRecord open = position(TPosition(TPosition::Long), 0, 0, TExitReason::none);
    const TSessionRecord stopped = TTrade::settled(open, ahead, {109950, 110500}, 10, source);
    EXPECT_EQ(stopped.exitReason, TExitReason::stop);
    // That minute opens at its low, below the stop: the gap fills at its open.
    EXPECT_EQ(std::make_pair(stopped.exitTime, stopped.exitPrice), std::make_pair(entry + 7, 109940));
    EXPECT_EQ(stopped.entryLevels, (TOrderLevels{109950, 110500}));
    // Closed by hand at the second bar, before the stop further down was reached.
    const TSessionRecord early = TTrade::settled(open, ahead, {109000, missingValue}, 2, source);
    EXPECT_EQ(early.exitReason, TExitReason::early);
    EXPECT_EQ(std::make_pair(early.exitTime, early.exitPrice), std::make_pair(entry + 10, 110200));
    // Closed by hand in the very bar whose minutes reach the stop: the stop came first.
    const TSessionRecord sameBar = TTrade::settled(open, ahead, {109950, 110500}, 1, source);
    EXPECT_EQ(sameBar.exitReason, TExitReason::stop);
    EXPECT_EQ(sameBar.exitTime, entry + 7);
    // Held to its horizon without reaching a level: closed there, not early.
    const TSessionRecord held = TTrade::settled(open, ahead, {109000, missingValue}, ahead.horizon(), source);
    EXPECT_EQ(held.exitReason, TExitReason::horizon);
}
