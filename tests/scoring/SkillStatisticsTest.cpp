#include "scoring/SkillStatistics.h"
#include "data/HistoricalData.h"
#include "platform/FileIo.h"
#include "scoring/ScoringFixture.h"

#include <cmath>

TEST(SkillStatisticsTest, TheBinomialTailIsExact) {
    const struct {
        int wins, n;
        double p;
    } cases[] = {
        {0, 0, 1.0},                 // nothing decided: no evidence at all
        {0, 10, 1.0},
        {10, 10, 1.0 / 1024},
        {5, 10, 0.623046875},        // (252 + 210 + 120 + 45 + 10 + 1) / 1024
        {7, 10, 0.171875},
        {11, 10, 0.0},
        {520, 1000, 0.10872414660207047},   // references summed in exact fractions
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

TEST(SkillStatisticsTest, TheWilsonIntervalOfTheWinShare) {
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
class SkillStatisticsFixture : public ScoringFixture {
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
    static std::unique_ptr<TTestResult> test(const std::function<int(int)>& answer) {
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
        t->calculate();
        return t;
    }
};

} // namespace

TEST_F(SkillStatisticsFixture, RulesAndTheUsersAnswersOnRisingFallingAndFlatWindows) {
    TQuorvaneResult history;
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

TEST_F(SkillStatisticsFixture, TheLastTestsAloneAndAMissingBarFileNamesItsCommand) {
    TQuorvaneResult history;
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
