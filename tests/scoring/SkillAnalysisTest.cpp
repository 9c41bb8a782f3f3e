#include "scoring/SkillAnalysis.h"
#include "data/HistoricalData.h"
#include "platform/FileIo.h"
#include "scoring/ScoringFixture.h"

#include <cmath>

TEST(SkillAnalysisTest, TheBinomialTailIsExact) {
    const struct {
        int wins, n;
        double p;
    } cases[] = {
        {0, 0, 1.0}, // nothing decided: no evidence at all
        {0, 10, 1.0},
        {10, 10, 1.0 / 1024},
        {5, 10, 0.623046875}, // (252 + 210 + 120 + 45 + 10 + 1) / 1024
        {7, 10, 0.171875},
        {3, 10, 968.0 / 1024}, // fewer wins than half: 1 − (1 + 10 + 45) / 1024
        {11, 10, 0.0},
        {520, 1000, 0.10872414660207047}, // references summed in exact fractions
        {600, 1000, 1.3642320780330092e-10},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(binomialUpperTail(c.wins, c.n), c.p, c.p * 1e-12) << c.wins << " of " << c.n;
    }
    // Far tails neither overflow nor underflow to nonsense.
    EXPECT_GT(binomialUpperTail(12000, 20000), 0.0);
    EXPECT_LT(binomialUpperTail(12000, 20000), 1e-100);
    EXPECT_NEAR(binomialUpperTail(1, 20000), 1.0, 1e-15);
}

TEST(SkillAnalysisTest, TheWilsonIntervalOfTheWinShare) {
    const struct {
        int wins, n;
        double low, high;
    } cases[] = {{0, 0, 0.0, 1.0},
                 {5, 10, 0.236593090512564, 0.7634069094874361},
                 {10, 10, 0.7224672001371109, 1.0},
                 {600, 1000, 0.5693094295142662, 0.6299252187886226}};
    for (const auto& c : cases) {
        const TWilsonInterval w = wilsonInterval(c.wins, c.n);
        EXPECT_NEAR(w.low, c.low, 1e-12) << c.wins << " of " << c.n;
        EXPECT_NEAR(w.high, c.high, 1e-12) << c.wins << " of " << c.n;
    }
}

namespace {

// Hourly USDJPY tests whose session k starts its chart at hour 100k and enters at 100.000: the first
// shown close rose to the entry for k divisible by 3, fell to it for k = 1 mod 3 and equals it otherwise;
// the price then moved +100 points for even k and −50 for odd k (0.001 yen a point).
class SkillAnalysisFixture : public ScoringFixture {
protected:
    static constexpr std::int32_t entry = 100000;
    static std::int32_t chartStart(int k) { return stamp2007 + 60 * 100 * k; }
    static std::int32_t firstClose(int k) { return k % 3 == 0 ? entry - 1000 : k % 3 == 1 ? entry + 1000 : entry; }
    static std::int32_t move(int k) { return k % 2 == 0 ? 100 : -50; }

    void SetUp() override {
        ScoringFixture::SetUp();
        THistoricalData bars;
        bars.pair = TPair(TPair::USDJPY);
        bars.timeStep = TTimeStep(TTimeStep::oneHour);
        for (int i = 0; i < 3000; ++i) {
            bars.append({stamp2007 + 60 * i, entry - 5, entry + 5, entry, entry + 3});
        }
        for (int k = 1; k <= 20; ++k) {
            bars.getItem(100 * k).close = firstClose(k);
        }
        bars.save();
    }
    // `answer(k)` is the user's answer to session k.
    std::unique_ptr<TTestResult> test(const std::function<int(int)>& answer) const {
        auto t = std::make_unique<TTestResult>();
        t->pair = TPair(TPair::USDJPY);
        t->timeStep = TTimeStep(TTimeStep::oneHour);
        for (int k = 1; k <= 20; ++k) {
            TSessionRecord& s = t->sessions[static_cast<size_t>(k - 1)];
            s.pair = t->pair;
            s.timeStep = t->timeStep;
            s.sessionNumber = k;
            s.chartStartTime = chartStart(k);
            s.entryTime = s.chartStartTime + 60 * 19;
            s.exitTime = s.entryTime + 60 * s.getBarsAhead();
            s.entryPrice = entry;
            s.exitPrice = entry + move(k);
            s.answer = TPosition(answer(k));
        }
        t->rates = rates.get();
        t->calculate();
        return t;
    }
};

} // namespace

TEST_F(SkillAnalysisFixture, RulesAndTheUsersAnswersOnRisingFallingAndFlatWindows) {
    TQuorvaneResult history({}, rates.get());
    history.addTest(test([](int k) { return k <= 10 ? TPosition::Long : TPosition::Stay; }));
    history.addTest(test([](int) { return TPosition::Long; }));
    history.getCurrentTest()->sessions[19].answer = TPosition(TPosition::Undefined); // unfinished: not counted
    const auto counted = TSkillAnalysis::countedTests(history);
    ASSERT_EQ(counted.size(), 1u);
    TFirstCloses closes;
    const TSkillFigures f = TSkillAnalysis::compute(counted, closes);
    EXPECT_EQ(f.tests, 1);
    // LONG on sessions 1–10: five rises won, five falls lost; the STAYs decide nothing.
    EXPECT_EQ(f.answers.decided, 10);
    EXPECT_EQ(f.answers.wins, 5);
    EXPECT_EQ(f.answers.losses, 5);
    EXPECT_DOUBLE_EQ(f.answers.pValue(), 0.623046875);
    EXPECT_EQ(f.byTimeScale[3].decided, 10); // the hourly scale
    EXPECT_EQ(f.byTimeScale[0].decided, 0);
    const double yen = 0.001;
    EXPECT_NEAR(f.you, (5 * 100 - 5 * 50) * yen, 1e-6);
    EXPECT_NEAR(f.alwaysLong, (10 * 100 - 10 * 50) * yen, 1e-6);
    EXPECT_NEAR(f.alwaysShort, -(10 * 100 - 10 * 50) * yen, 1e-6);
    EXPECT_NEAR(f.hindsight, (10 * 100 + 10 * 50) * yen, 1e-6);
    // Trend: LONG on 3, 6, …, 18 (−50 + 100 − 50 + 100 − 50 + 100), SHORT on 1, 4, …, 19
    // (−(−50 + 100 − 50 + 100 − 50 + 100 − 50)), STAY on the flat windows.
    EXPECT_NEAR(f.trend, (150 - 100) * yen, 1e-6);
    EXPECT_NEAR(f.fade, -(150 - 100) * yen, 1e-6);
}

TEST_F(SkillAnalysisFixture, TheLastTestsAloneAndAMissingBarFileNamesItsCommand) {
    TQuorvaneResult history({}, rates.get());
    history.addTest(test([](int) { return TPosition::Short; }));
    history.addTest(test([](int) { return TPosition::Long; }));
    TFirstCloses closes;
    const auto counted = TSkillAnalysis::countedTests(history);
    EXPECT_EQ(TSkillAnalysis::compute(counted, closes, 1).answers.wins, 10); // LONG wins the ten rises
    EXPECT_EQ(TSkillAnalysis::compute(counted, closes, 0).answers.wins, 20);
    EXPECT_EQ(TSkillAnalysis::compute(counted, closes, 5).tests, 2);

    auto other = test([](int) { return TPosition::Long; });
    for (TSessionRecord& s : other->sessions) {
        s.timeStep = TTimeStep(TTimeStep::oneDay);
    }
    other->timeStep = TTimeStep(TTimeStep::oneDay);
    TFirstCloses fresh;
    try {
        TSkillAnalysis::compute({other.get()}, fresh);
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("quorvane-data precalc USDJPY"), std::string::npos) << e.what();
    }
}

TEST_F(SkillAnalysisFixture, WhatDecidesAnAnswerAndWhichFirstCloseARuleReads) {
    // Session 3 rose to its entry from 99.000; session 2 is flat. Their exits are set case by case.
    const struct {
        const char* name;
        int session;
        std::int32_t exit;
        int decided, wins;
        double trendYen; // the trend rule's profit on that session alone
    } cases[] = {
        {"a rise that ends below the first shown close is still LONG for the trend", 3, entry - 1500, 1, 0, -1.5},
        {"an exit equal to the entry decides nothing", 3, entry, 0, 0, 0.0},
        {"a flat chart: the trend stays out", 2, entry + 100, 1, 1, 0.0},
    };
    for (const auto& c : cases) {
        auto t = test([&c](int k) { return k == c.session ? TPosition::Long : TPosition::Stay; });
        for (TSessionRecord& s : t->sessions) {
            if (s.sessionNumber != c.session) {
                s.exitPrice = s.entryPrice; // every other session moves nothing
            }
        }
        t->sessions[static_cast<size_t>(c.session - 1)].exitPrice = c.exit;
        t->rates = rates.get();
        t->calculate();
        TFirstCloses closes;
        const TSkillFigures f = TSkillAnalysis::compute({t.get()}, closes);
        EXPECT_EQ(f.answers.decided, c.decided) << c.name;
        EXPECT_EQ(f.answers.wins, c.wins) << c.name;
        EXPECT_EQ(f.answers.losses, c.decided - c.wins) << c.name;
        EXPECT_NEAR(f.trend, c.trendYen, 1e-6) << c.name;
    }
}

TEST_F(SkillAnalysisFixture, ChartsStartingAtTheSameMinuteOnTwoScalesReadTheirOwnFirstClose) {
    // The hourly chart starting at hour 300 opens at 99.000 (below the entry: the trend says LONG); six-hour
    // bars open above the entry there (the trend says SHORT). Session 1 of each rises 100 points.
    THistoricalData bars;
    bars.pair = TPair(TPair::USDJPY);
    bars.timeStep = TTimeStep(TTimeStep::sixHours);
    for (int i = 0; i < 600; ++i) {
        bars.append({stamp2007 + 360 * i, entry - 5, entry + 5, entry, entry + 2000});
    }
    bars.save();
    auto oneScale = [this](int step) {
        auto t = test([](int k) { return k == 1 ? TPosition::Long : TPosition::Stay; });
        t->timeStep = TTimeStep(step);
        for (TSessionRecord& s : t->sessions) {
            s.timeStep = t->timeStep;
            s.chartStartTime = chartStart(3); // the same minute on either scale
            s.exitPrice = s.sessionNumber == 1 ? entry + 100 : entry;
        }
        t->rates = rates.get();
        t->calculate();
        return t;
    };
    const auto hourly = oneScale(TTimeStep::oneHour);
    const auto sixHourly = oneScale(TTimeStep::sixHours);
    TFirstCloses closes;
    EXPECT_NEAR(TSkillAnalysis::compute({hourly.get()}, closes).trend, 0.1, 1e-6);     // LONG won
    EXPECT_NEAR(TSkillAnalysis::compute({sixHourly.get()}, closes).trend, -0.1, 1e-6); // SHORT lost
}

TEST_F(SkillAnalysisFixture, DecidedAnswersByBarsAheadShownTrendAndAnswerAgainstTheTrend) {
    // Every session answered one way; windows k = 0 mod 3 rose (up), 1 mod 3 fell (down), 2 mod 3 are
    // flat; the price then rose on even k and fell on odd k.
    using Rows = std::vector<std::tuple<std::string, int, int>>; // name, wins, losses
    const struct {
        int answer;
        TKindGrouping grouping;
        Rows rows;
    } cases[] = {
        {TPosition::Long, TKindGrouping::ahead, {{"10", 2, 3}, {"20", 3, 2}, {"30", 2, 3}, {"40", 3, 2}}},
        {TPosition::Long, TKindGrouping::trend, {{"up", 3, 3}, {"down", 3, 4}, {"flat", 4, 3}}},
        {TPosition::Long, TKindGrouping::against, {{"with", 3, 3}, {"against", 3, 4}, {"flat", 4, 3}}},
        {TPosition::Short, TKindGrouping::trend, {{"up", 3, 3}, {"down", 4, 3}, {"flat", 3, 4}}},
        {TPosition::Short, TKindGrouping::against, {{"with", 4, 3}, {"against", 3, 3}, {"flat", 3, 4}}},
        {TPosition::Short, TKindGrouping::scale, {{"1時間", 10, 10}}},
    };
    for (const auto& c : cases) {
        TQuorvaneResult history({}, rates.get());
        history.addTest(test([&c](int) { return c.answer; }));
        TFirstCloses closes;
        const TSkillFigures f = TSkillAnalysis::compute(TSkillAnalysis::countedTests(history), closes);
        Rows rows;
        for (const TKindFigures& k : TSkillAnalysis::kinds(f, c.grouping)) {
            EXPECT_EQ(k.answers.decided, k.answers.wins + k.answers.losses);
            rows.emplace_back(k.name, k.answers.wins, k.answers.losses);
        }
        EXPECT_EQ(rows, c.rows) << c.answer << " " << static_cast<int>(c.grouping);
    }
    // The weakest first: by the upper end of the interval, a kind lost 4 of 7 before one lost 3 of 5.
    TQuorvaneResult history({}, rates.get());
    history.addTest(test([](int) { return TPosition::Long; }));
    TFirstCloses closes;
    const std::vector<TKindFigures> weakest =
        TSkillAnalysis::weakestFirst(TSkillAnalysis::compute(TSkillAnalysis::countedTests(history), closes));
    ASSERT_EQ(weakest.size(), 10u);
    EXPECT_EQ(weakest[0].name, "down");
    EXPECT_EQ(weakest[1].name, "against");
    for (size_t i = 1; i < weakest.size(); ++i) {
        EXPECT_LE(weakest[i - 1].answers.interval().high, weakest[i].answers.interval().high);
    }
    EXPECT_TRUE(weakest[0].isTooFewToTell()); // 7 decided answers
}

// Sessions count under the year of their last shown bar; the weakest year is named only when there are two.
TEST_F(SkillAnalysisFixture, DecidedAnswersByYearAndTheWeakestYear) {
    constexpr int yearHours = 365 * 24; // 2007 has 365 days
    THistoricalData bars;
    bars.pair = TPair(TPair::USDJPY);
    bars.timeStep = TTimeStep(TTimeStep::oneHour);
    for (int i = 0; i < yearHours + 3000; ++i) {
        bars.append({stamp2007 + 60 * i, entry - 5, entry + 5, entry, entry + 3});
    }
    for (int k = 1; k <= 20; ++k) {
        bars.getItem(100 * k).close = bars.getItem(yearHours + 100 * k).close = firstClose(k);
    }
    bars.save();
    TQuorvaneResult history({}, rates.get());
    // 2007: right every time (LONG before a rise, SHORT before a fall); 2008: always LONG, 10 of 20.
    history.addTest(test([](int k) { return move(k) > 0 ? TPosition::Long : TPosition::Short; }));
    TFirstCloses closes;
    EXPECT_FALSE(TSkillAnalysis::weakestYear(
        TSkillAnalysis::compute(TSkillAnalysis::countedTests(history), closes))); // one year alone
    auto later = test([](int) { return TPosition::Long; });
    for (TSessionRecord& s : later->sessions) {
        for (std::int32_t* time : {&s.chartStartTime, &s.entryTime, &s.exitTime}) {
            *time += 60 * yearHours;
        }
    }
    later->rates = rates.get();
    later->calculate();
    history.addTest(std::move(later));
    const TSkillFigures f = TSkillAnalysis::compute(TSkillAnalysis::countedTests(history), closes);
    std::vector<std::tuple<std::string, int, int>> rows;
    for (const TKindFigures& k : TSkillAnalysis::kinds(f, TKindGrouping::year)) {
        rows.emplace_back(k.name, k.answers.wins, k.answers.losses);
    }
    EXPECT_EQ(rows, (std::vector<std::tuple<std::string, int, int>>{{"2007", 20, 0}, {"2008", 10, 10}}));
    const std::optional<TKindFigures> weakest = TSkillAnalysis::weakestYear(f);
    ASSERT_TRUE(weakest);
    EXPECT_EQ(weakest->name, "2008");
    EXPECT_EQ(weakest->grouping, TKindGrouping::year);
}
