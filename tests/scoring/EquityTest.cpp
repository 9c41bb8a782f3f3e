// The equity curves: the tests' answers added up in order, in yen and pips after the spread, and the bins of
// the replays' R.
#include "scoring/Equity.h"
#include "ScoringFixture.h"

using EquityTest = ScoringFixture;

// Without conversion rates USDJPY still prices in yen (it is quoted in yen) and EURUSD does not: the EURUSD test
// counts in pips alone. A LONG that rose 100 points and a SHORT that fell 50, each less the 10 points of the
// spread, are 9 and 4 pips (0.09 and 0.04 yen a unit); a STAY adds nothing but is an answer; an unfinished
// test is left out.
TEST_F(EquityTest, TheTestsAddUpAnswerByAnswerAndAnUnpricedTestCountsInPipsAlone) {
    writeTextFile(getConversionRateFileName(), "");
    TConversionTable empty;
    empty.setPairs(pairs.get());
    const int L = TPosition::Long, S = TPosition::Short, N = TPosition::Stay;
    TQuorvaneResult history({}, &empty);
    // The answers given, the rest of the test STAY when it is finished.
    const auto add = [&](int pair, const std::vector<std::int32_t>& moves, std::vector<int> answers,
                         bool finished = true) {
        if (finished) {
            answers.resize(TTestResult::sessionCount, N);
        }
        auto t = makeTest(pair, TTimeStep::fiveMinutes, moves, answers);
        t->rates = &empty;
        t->calculate();
        history.addTest(std::move(t));
    };
    add(TPair::USDJPY, {100, -50}, {L, S, N});
    add(0, {100}, {L, N, N}); // EURUSD
    add(TPair::USDJPY, {100}, {L}, false);
    const TTestEquity e = TEquity::ofTests(history);
    EXPECT_EQ(e.tests, 2);
    EXPECT_EQ(e.unpricedTests, 1);
    ASSERT_EQ(e.pips.size(), 41u);
    const struct {
        size_t answer;
        double pips;
    } pips[] = {{0, 0}, {1, 9}, {2, 13}, {3, 13}, {20, 13}, {21, 22}, {40, 22}};
    for (const auto& p : pips) {
        EXPECT_NEAR(e.pips[p.answer], p.pips, 1e-9) << p.answer;
    }
    ASSERT_EQ(e.yen.size(), 21u);
    EXPECT_NEAR(e.yen[1], 0.09, 1e-6);
    EXPECT_NEAR(e.yen[2], 0.13, 1e-6);
    EXPECT_NEAR(e.yen.back(), 0.13, 1e-6);
}

TEST(HistogramTest, BinsAreCentredOnMultiplesOfTheirWidthWhichWidensToFit) {
    const struct {
        std::vector<double> values;
        double width, first;
        std::vector<std::int32_t> counts;
    } cases[] = {
        // A stop after the spread (-1.05) sits in -1's bin, a target (1.95) in 2's; a quarter goes up a bin.
        {{-1.05, -1, 1.95, 0.25, 2.2}, 0.5, -1, {2, 0, 0, 1, 0, 0, 2}},
        {{0.1}, 0.5, 0, {1}},
        // 60 half-R bins are too many for 24: whole R give 31, two R 16.
        {{-1, 29}, 2, 0, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {{-200, 200}, 20, -200, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {{}, 0.5, 0, {}},
    };
    for (const auto& c : cases) {
        const THistogram h = THistogram::of(c.values);
        EXPECT_EQ(h.width, c.width) << c.values.size();
        EXPECT_EQ(h.first, c.first) << c.values.size();
        EXPECT_EQ(h.counts, c.counts) << c.values.size();
    }
}
