#include "scoring/Drill.h"
#include "data/HistoricalData.h"
#include "domain/Helpers.h"
#include "platform/FileIo.h"
#include "scoring/TestControllerFixture.h"

#include <cmath>
#include <iostream>
#include <random>

namespace {

// A session of `ahead` bars ahead as a drill stores it (session 1: its number would say 10).
TSessionRecord sessionAhead(std::int32_t ahead) {
    TSessionRecord s;
    s.sessionNumber = 1;
    s.barsAhead = ahead;
    return s;
}

} // namespace

TEST(DrillKindTest, KindsByBarsAheadAndShownTrend) {
    const struct {
        std::int32_t ahead;
        int trend;
        int index; // -1: no kind
        const char* name;
    } rows[] = {
        {10, TPosition::Long, 0, "10-up"}, {10, TPosition::Short, 1, "10-down"},
        {20, TPosition::Long, 2, "20-up"}, {30, TPosition::Short, 5, "30-down"},
        {40, TPosition::Long, 6, "40-up"}, {40, TPosition::Short, 7, "40-down"},
        {20, TPosition::Stay, -1, ""}, // a flat chart is no kind of its own
    };
    for (const auto& row : rows) {
        const auto kind = drillKindOf(sessionAhead(row.ahead), row.trend);
        if (row.index < 0) {
            EXPECT_FALSE(kind.has_value()) << row.ahead;
            continue;
        }
        ASSERT_TRUE(kind.has_value()) << row.ahead;
        EXPECT_EQ(kind->index(), row.index);
        EXPECT_EQ(kind->name(), row.name);
        EXPECT_EQ(TDrillKind::ofIndex(row.index), *kind);
    }
    // A plain test's session: its number sets the bars ahead.
    TSessionRecord plain;
    plain.sessionNumber = 12;
    EXPECT_EQ(drillKindOf(plain, TPosition::Short)->index(), 5);
}

TEST(DrillSamplingTest, BetaAndGammaDrawsHaveTheirMeansAndSpreads) {
    seedRandom(11);
    const struct { double a, b; } rows[] = {{1, 1}, {3, 7}, {31, 71}, {0.5, 2}};
    for (const auto& row : rows) {
        const int n = 40000;
        double sum = 0, squares = 0;
        for (int i = 0; i < n; ++i) {
            const double x = randomBeta(row.a, row.b);
            ASSERT_GT(x, 0.0);
            ASSERT_LT(x, 1.0);
            sum += x, squares += x * x;
        }
        const double mean = sum / n, variance = squares / n - mean * mean;
        const double wantMean = row.a / (row.a + row.b);
        const double wantVariance = row.a * row.b / ((row.a + row.b) * (row.a + row.b) * (row.a + row.b + 1));
        // Five standard errors of the mean; the variance within 5 %.
        EXPECT_NEAR(mean, wantMean, 5 * std::sqrt(wantVariance / n)) << row.a << "," << row.b;
        EXPECT_NEAR(variance, wantVariance, 0.05 * wantVariance) << row.a << "," << row.b;
    }
}

TEST(DrillSamplingTest, WithNoAnswersEveryKindIsEquallyLikelyAndALostKindComesFirst) {
    seedRandom(3);
    std::array<int, TDrillKind::count> asked{};
    const int draws = 8000;
    for (int i = 0; i < draws; ++i) {
        ++asked[static_cast<size_t>(TDrillPlan::chooseKind({}).index())];
    }
    for (int k = 0; k < TDrillKind::count; ++k) {
        EXPECT_NEAR(asked[static_cast<size_t>(k)], draws / 8, 150) << k; // 4.5 standard deviations
    }
    // 30 wins of 100 against 70 of 100 everywhere else: nearly always the lost kind.
    TDrillCounts counts{};
    for (TDecidedAnswers& a : counts) {
        a = {100, 70, 30};
    }
    counts[4] = {100, 30, 70};
    int lostKind = 0;
    for (int i = 0; i < 1000; ++i) {
        lostKind += TDrillPlan::chooseKind(counts).index() == 4 ? 1 : 0;
    }
    EXPECT_GT(lostKind, 990);
}

class DrillControllerTest : public TestControllerTest {
protected:
    void SetUp() override {
        TestControllerTest::SetUp();
        drills = std::make_unique<TQuorvaneResult>(std::string(), rates.get(), TTestKind::drill);
        controller->drills = drills.get();
    }

    // The shown trend of a session, from its bar file.
    int trendOf(const TSessionRecord& s) { return TSkillAnalysis::trendAnswer(s, firstCloses.of(s)); }

    // Answers every session of the drill on screen: right with the chance `winShare` gives its kind.
    void answerDrill(const std::function<double(TDrillKind)>& winShare, std::array<int, 8>& asked) {
        for (int n = 1; n <= 20; ++n) {
            const TSessionRecord& s = controller->getCurrentSession();
            const auto kind = drillKindOf(s, trendOf(s));
            if (kind) {
                ++asked[static_cast<size_t>(kind->index())];
            }
            const int right = s.exitPrice > s.entryPrice ? TPosition::Long : TPosition::Short;
            const bool wins = std::uniform_real_distribution<double>()(reader) < (kind ? winShare(*kind) : 0.5);
            controller->selectPosition(TPosition(wins ? right : TPosition::Long + TPosition::Short - right));
            controller->nextSession();
        }
    }

    std::unique_ptr<TQuorvaneResult> drills;
    TFirstCloses firstCloses;
    std::mt19937_64 reader{2026};
};

TEST_F(DrillControllerTest, ADrillIsKeptApartAndAsksTheKindsItDrew) {
    saveWavingBars();
    history->addTest(makeTest(TPair::USDJPY, TTimeStep::fiveMinutes, std::vector<std::int32_t>(20, 10),
                              std::vector<int>(20, TPosition::Long)));
    history->save();
    const std::string scoreBefore = readFileBytes(getScoreFileName());
    controller->startDrill(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    EXPECT_TRUE(controller->isDrill());
    EXPECT_EQ(display.caption, "弱点練習  Session 1");
    ASSERT_EQ(drills->tests.getCount(), 1);
    EXPECT_EQ(history->tests.getCount(), 1);
    for (const TSessionRecord& s : drills->getCurrentTest()->sessions) {
        // Every window shows the trend of the kind it was drawn for, and looks as far ahead.
        EXPECT_EQ(s.exitTime - s.entryTime, 5 * s.getBarsAhead());
        EXPECT_TRUE(drillKindOf(s, trendOf(s)).has_value()) << s.sessionNumber;
    }
    EXPECT_EQ(controller->drillTrendsGivenUp, 0);
    for (int n = 1; n <= 7; ++n) {
        controller->selectPosition(TPosition(TPosition::Short));
        controller->nextSession();
    }
    // A drill's answers leave the score board alone: its figures change only as the drill ends.
    EXPECT_EQ(std::count(display.events.begin(), display.events.end(), "drill scores"), 0);
    EXPECT_EQ(std::count(display.events.begin(), display.events.end(), "score page 0"), 0);
    EXPECT_EQ(readFileBytes(getScoreFileName()), scoreBefore);

    // drill.txt holds the drill, each session as far ahead as it was asked; a new controller resumes it.
    TQuorvaneResult saved({}, rates.get(), TTestKind::drill);
    ASSERT_EQ(saved.tests.getCount(), 1);
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(saved.tests.getTest(0).sessions[static_cast<size_t>(k)].getBarsAhead(),
                  drills->getCurrentTest()->sessions[static_cast<size_t>(k)].getBarsAhead());
    }
    TTest again(*history, display, nullptr);
    again.drills = &saved;
    ASSERT_TRUE(again.getHasTestToResume());
    again.resumeTest();
    EXPECT_TRUE(again.isDrill());
    EXPECT_EQ(again.sessionNumber, 8);
    EXPECT_EQ(display.caption, "弱点練習  Session 8");
}

TEST_F(DrillControllerTest, ThePlainTestStartedLastIsTheOneResumed) {
    drills->addTest(makeTest(TPair::USDJPY, TTimeStep::fiveMinutes, std::vector<std::int32_t>(20, 10), {0, 0}));
    auto plain = makeTest(TPair::USDJPY, TTimeStep::fiveMinutes, std::vector<std::int32_t>(20, 10), {0, 0, 0});
    plain->startTime += 1.0; // a day later
    history->addTest(std::move(plain));
    controller->resumeTest();
    EXPECT_FALSE(controller->isDrill());
    EXPECT_EQ(controller->sessionNumber, 4);
}

// A reader who wins 70 % of every kind but one, 30 % there: the drills ask that kind far more than the
// eighth a blind choice would; once the reader wins 70 % there too, they ask it less.
TEST_F(DrillControllerTest, DrillsAskMoreOfTheKindTheReaderLoses) {
    saveWavingBars();
    const TDrillKind weak = TDrillKind::ofIndex(3); // 20 bars ahead, a falling chart
    auto share = [&weak](const std::array<int, 8>& asked) {
        int all = 0;
        for (int a : asked) {
            all += a;
        }
        return static_cast<double>(asked[static_cast<size_t>(weak.index())]) / all;
    };
    std::array<int, 8> losing{};
    for (int d = 0; d < 50; ++d) {
        controller->startDrill(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
        answerDrill([&weak](TDrillKind k) { return k == weak ? 0.3 : 0.7; }, losing);
    }
    std::array<int, 8> learnt{};
    for (int d = 0; d < 50; ++d) {
        controller->startDrill(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
        answerDrill([](TDrillKind) { return 0.7; }, learnt);
    }
    std::cout << "weak kind's share: " << share(losing) << " while lost, " << share(learnt)
              << " once learnt; trends given up: " << controller->drillTrendsGivenUp << " of 2000 questions\n";
    EXPECT_GE(share(losing), 0.40);
    EXPECT_LT(share(learnt), share(losing));
    // Weighing each kind's latest answers, the plan follows the reader within a few drills: counted over
    // every answer ever given, the kind would still fill nine questions in ten.
    EXPECT_LT(share(learnt), 0.25);
    EXPECT_EQ(drills->tests.getCount(), 100);
    EXPECT_EQ(std::count(display.events.begin(), display.events.end(), "drill scores"), 100); // one as each ends
    EXPECT_EQ(history->tests.getCount(), 0);
}

TEST_F(DrillControllerTest, PlainWinSharesBeforeAndAfterTheFirstDrillOfAKind) {
    // Session k of makeTest starts at stamp2007 + 60k − 19 on the five-minute grid; its first close is read
    // from these bars: a rising chart for every session (entry 100000 above a first close of 99000).
    THistoricalData bars;
    bars.pair = TPair(TPair::USDJPY);
    bars.timeStep = TTimeStep(TTimeStep::fiveMinutes);
    bars.expand(stamp2007 - 100, stamp2007 + 2000);
    for (THistoricalRecord& r : bars.items()) {
        r = {r.time, 99000, 99000, 99000, 99000};
    }
    bars.save();
    const std::vector<std::int32_t> up(20, 10);
    // Plain: one test before the drill (sessions 1–5, 10 bars ahead: 3 wins, 2 losses), one after (4 wins).
    auto before = makeTest(TPair::USDJPY, TTimeStep::fiveMinutes, up,
                           {TPosition::Long, TPosition::Long, TPosition::Long, TPosition::Short, TPosition::Short});
    auto after = makeTest(TPair::USDJPY, TTimeStep::fiveMinutes, up, std::vector<int>(4, TPosition::Long));
    after->startTime += 2.0;
    auto drill = makeTest(TPair::USDJPY, TTimeStep::fiveMinutes, up, {TPosition::Short});
    drill->startTime += 1.0;
    for (TTestResult* t : {before.get(), after.get(), drill.get()}) {
        t->rates = rates.get();
    }
    std::vector<const TTestResult*> plain = {before.get(), after.get()};
    const std::vector<TDrillProgress> rows = TDrillPlan::progress(plain, {drill.get()}, firstCloses);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].kind, TDrillKind::ofIndex(0)); // 10 bars ahead, rising
    EXPECT_EQ(rows[0].drilled.losses, 1);
    EXPECT_EQ(rows[0].before.wins, 3);
    EXPECT_EQ(rows[0].before.losses, 2);
    EXPECT_EQ(rows[0].after.wins, 4);
    EXPECT_EQ(rows[0].after.losses, 0);

    // The plan weighs the same answers, and passes over those of a pair whose bar file is gone.
    auto gone = makeTest(TPair::USDJPY + 1, TTimeStep::fiveMinutes, up, std::vector<int>(20, TPosition::Long));
    gone->rates = rates.get();
    const TDrillCounts counts = TDrillPlan::count(
        std::vector<const TTestResult*>{before.get(), after.get(), drill.get(), gone.get()}, firstCloses);
    EXPECT_EQ(counts[0].wins, 7);
    EXPECT_EQ(counts[0].losses, 3);
    EXPECT_EQ(counts[1].decided + counts[2].decided, 0);
    EXPECT_THROW(TDrillPlan::progress({gone.get()}, {drill.get()}, firstCloses), FileError);

    // Only each kind's latest 50 decided answers weigh: with nine later tests of five wins the oldest test's
    // answers (3 wins, 2 losses) make the fifty; a tenth pushes them out.
    std::vector<std::unique_ptr<TTestResult>> later;
    std::vector<const TTestResult*> weighed = {before.get()};
    for (int t = 1; t <= 10; ++t) {
        later.push_back(makeTest(TPair::USDJPY, TTimeStep::fiveMinutes, up, std::vector<int>(5, TPosition::Long)));
        later.back()->rates = rates.get();
        later.back()->startTime += 10.0 + t;
        weighed.push_back(later.back().get());
        if (t == 9) {
            const TDrillCounts nine = TDrillPlan::count(weighed, firstCloses);
            EXPECT_EQ(nine[0].wins, 48);
            EXPECT_EQ(nine[0].losses, 2);
        }
    }
    const TDrillCounts ten = TDrillPlan::count(weighed, firstCloses);
    EXPECT_EQ(ten[0].wins, 50);
    EXPECT_EQ(ten[0].losses, 0);
}
