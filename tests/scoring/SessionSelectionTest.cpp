#include "data/HistoricalData.h"
#include "domain/Helpers.h"
#include "platform/FileIo.h"
#include "scoring/ScoringFixture.h"
#include "scoring/SessionSelector.h"

#include <deque>

namespace {

constexpr std::int32_t M = missingValue;
const std::int32_t rangeStart = stamp2007;
const std::int32_t rangeEnd = stamp2011;

class SessionSelectionTest : public ScoringFixture {
protected:
    void TearDown() override {
        setRandomSource({});
        ScoringFixture::TearDown();
    }

    // The random source yields these moments in turn (the last one for ever after) and counts draws.
    void drawMoments(std::vector<std::int32_t> moments) {
        auto queue = std::make_shared<std::deque<std::int32_t>>(moments.begin(), moments.end());
        setRandomSource([this, queue] {
            ++draws;
            const std::int32_t t = queue->front();
            if (queue->size() > 1) {
                queue->pop_front();
            }
            return (t - rangeStart + 0.5) / (static_cast<double>(rangeEnd) - rangeStart + 1);
        });
    }

    // The five-minute USDJPY bars from `first`, one per close, in a file on the grid of 2007–2010 (the span
    // the moments are drawn from).
    static void saveBars(std::int32_t first, const std::vector<std::int32_t>& closes) {
        THistoricalData s;
        s.pair = TPair(3);
        s.timeStep = TTimeStep(2);
        std::int32_t t = first;
        for (std::int32_t c : closes) {
            s.append(isMissing(c) ? THistoricalRecord{t, M, M, M, M} : THistoricalRecord{t, c - 5, c + 5, c, c});
            t += 5;
        }
        s.expand(rangeStart, rangeEnd);
        s.save();
    }

    // A window of 20 + ahead bars with closes except at the given offsets, and a moving price.
    static std::vector<std::int32_t> windowCloses(int ahead, const std::vector<int>& missingAt) {
        std::vector<std::int32_t> closes;
        for (int k = 0; k < 20 + ahead; ++k) {
            closes.push_back(110000 + k);
        }
        for (int k : missingAt) {
            closes[static_cast<size_t>(k)] = M;
        }
        return closes;
    }

    TSessionSelector selector() const {
        TSessionSelector s;
        s.pair = TPair(3);
        s.timeStep = TTimeStep(2);
        return s;
    }

    int draws = 0;
};

std::vector<int> range(int from, int count) {
    std::vector<int> v;
    for (int i = 0; i < count; ++i) {
        v.push_back(from + i);
    }
    return v;
}

} // namespace

TEST(SessionSelectionRuleTest, SixtyPercentOfTheBars) {
    const std::tuple<int, int, bool> rows[] = {{12, 20, true},  {11, 20, false}, {6, 10, true},
                                               {5, 10, false},  {12, 20, true},  {18, 30, true},
                                               {17, 30, false}, {24, 40, true},  {23, 40, false}};
    for (const auto& [k, n, pass] : rows) {
        EXPECT_EQ(isFilledEnough(k, n), pass) << k << " of " << n;
    }
}

TEST_F(SessionSelectionTest, WindowsOfEverySessionGroup) {
    const std::int32_t first = stamp2007 + 100000;
    saveBars(first, windowCloses(40, {}));
    for (int session : {1, 6, 11, 16}) {
        drawMoments({first + 3}); // inside the first bar: aligned to its start
        const TSessionRecord r = selector().chooseSession(session);
        const int ahead = getBarsAhead(session);
        EXPECT_EQ(r.chartStartTime, first) << session;
        EXPECT_EQ(r.entryTime, first + 19 * 5);
        EXPECT_EQ(r.exitTime, r.entryTime + ahead * 5);
        EXPECT_EQ(r.entryPrice, 110019);
        EXPECT_EQ(r.exitPrice, 110019 + ahead);
        EXPECT_EQ(r.answer.getSerial(), TPosition::Undefined);
        EXPECT_EQ(r.sessionNumber, session);
        EXPECT_EQ(r.pair.getSerial(), 3);
        EXPECT_EQ(r.timeStep.getSerial(), 2);
    }
}

TEST_F(SessionSelectionTest, FillRulesDecideBetweenTwoCandidates) {
    const std::int32_t candidate = stamp2007 + 100000;
    const std::int32_t fallback = stamp2007 + 200000;
    struct Row {
        int session;
        std::vector<int> missingAt;
        bool taken;
    };
    const Row rows[] = {
        {1, range(1, 8), true},     // 12 of 20 shown bars
        {1, range(1, 9), false},    // 11 of 20
        {11, range(20, 12), true},  // 18 of 30 ahead
        {11, range(20, 13), false}, // 17 of 30
    };
    saveBars(fallback, windowCloses(40, {}));
    for (const Row& row : rows) {
        const int ahead = getBarsAhead(row.session);
        std::vector<std::int32_t> closes = windowCloses(ahead, row.missingAt);
        // Both windows in one file: the candidate, a gap, the fallback.
        std::vector<std::int32_t> all = closes;
        all.resize(static_cast<size_t>((fallback - candidate) / 5), M);
        const auto rest = windowCloses(40, {});
        all.insert(all.end(), rest.begin(), rest.end());
        saveBars(candidate, all);
        drawMoments({candidate, fallback});
        const TSessionRecord r = selector().chooseSession(row.session);
        EXPECT_EQ(r.chartStartTime, row.taken ? candidate : fallback) << row.session << " " << row.missingAt.size();
    }
}

TEST_F(SessionSelectionTest, AnUnchangedExitCloseIsRejected) {
    const std::int32_t candidate = stamp2007 + 100000;
    std::vector<std::int32_t> closes = windowCloses(10, {});
    closes[29] = closes[19];
    closes.resize(20000, M);
    const auto good = windowCloses(40, {});
    std::copy(good.begin(), good.end(), closes.begin() + 10000);
    saveBars(candidate, closes);
    drawMoments({candidate, candidate + 50000});
    EXPECT_EQ(selector().chooseSession(1).chartStartTime, candidate + 50000);
}

TEST_F(SessionSelectionTest, AfterTheBudgetTheLastCandidateIsTaken) {
    // A flat price everywhere: every candidate has closes but no price change.
    const std::int32_t first = stamp2007 + 100000;
    saveBars(first, std::vector<std::int32_t>(100, 110000));
    std::vector<std::int32_t> moments;
    moments.push_back(first - 5000); // key bars without closes: redrawn, not counted
    for (int i = 0; i < TSessionSelector::attemptBudget; ++i) {
        moments.push_back(first + 5 * (i % 40));
    }
    drawMoments(moments);
    const TSessionRecord r = selector().chooseSession(1);
    EXPECT_EQ(draws, 1 + TSessionSelector::attemptBudget);
    EXPECT_EQ(r.chartStartTime, first + 5 * ((TSessionSelector::attemptBudget - 1) % 40));
    EXPECT_EQ(r.entryPrice, 110000);
    EXPECT_EQ(r.exitPrice, 110000);
}

TEST_F(SessionSelectionTest, ABarFileWithoutAnyUsableWindowFailsClearly) {
    saveBars(stamp2007, {110000, M, M});
    seedRandom(5);
    TSessionSelector hopeless = selector();
    hopeless.maxRedrawsInARow = 40; // the program's limit reads the file 100,000 times
    int randomDraws = 0;
    setRandomSource([&] { return ++randomDraws * 1e-6; });
    try {
        hopeless.chooseSession(1);
        FAIL() << "no error";
    } catch (const SessionSelectionError& e) {
        EXPECT_NE(std::string(e.what()).find("USDJPY 5分間"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("40 回"), std::string::npos) << e.what();
    }
    EXPECT_EQ(randomDraws, 40);
    const TSessionSelector noFile{TPair(0), TTimeStep(2)};
    EXPECT_THROW(noFile.chooseSession(1), FileError);
}

// A history of a few days (imported months, say) is drawn from the days its daily bars cover: a draw the
// whole of 2007–2010 would put there only now and then lands in them at once.
TEST_F(SessionSelectionTest, AShortHistoryIsDrawnFromTheDaysItCovers) {
    const std::int32_t day = stamp2007 + 400 * minutesPerDay; // 2008-02-05
    std::vector<std::int32_t> closes;
    for (int k = 0; k < 3 * 288; ++k) {
        closes.push_back(110000 + k % 97);
    }
    saveBars(day, closes);
    THistoricalData daily;
    daily.pair = TPair(3);
    daily.timeStep = TTimeStep(TTimeStep::oneDay);
    for (int d = 0; d < 3; ++d) {
        daily.append({day + d * minutesPerDay, 110000, 110100, 110050, 110050});
    }
    daily.save();
    // The first draw, at the middle of the range, lands on the first covered day's middle.
    drawMoments({rangeStart + (rangeEnd - rangeStart) / 2});
    TSessionSelector s = selector();
    s.maxRedrawsInARow = 1;
    const TSessionRecord session = s.chooseSession(1);
    EXPECT_GE(session.chartStartTime, day);
    EXPECT_LT(session.chartStartTime, day + 3 * minutesPerDay);
    EXPECT_EQ(draws, 1);
}

// A pair whose history covers 2012–2014 only is drawn from those years; a range of years from inside it,
// whole windows and all; a range it does not cover is refused.
TEST_F(SessionSelectionTest, WindowsComeFromThePairsYearsAndTheRangeChosen) {
    setRandomSource({});
    const std::int32_t from = yearStartStamp(2012);
    const std::int32_t to = yearStartStamp(2015);
    THistoricalData hourly, daily;
    hourly.pair = daily.pair = TPair(3);
    hourly.timeStep = TTimeStep(TTimeStep::oneHour);
    daily.timeStep = TTimeStep(TTimeStep::oneDay);
    for (std::int32_t t = from; t < to; t += 60) {
        const std::int32_t c = 80000 + (t / 60) % 211;
        hourly.append({t, c - 30, c + 30, c - 10, c});
        if (t % minutesPerDay == 0) {
            daily.append({t, c - 300, c + 300, c - 10, c});
        }
    }
    hourly.save();
    daily.save();
    TSessionSelector s;
    s.pair = TPair(3);
    s.timeStep = hourly.timeStep;
    const struct {
        int firstYear, lastYear;
        std::int32_t start, end;
    } ranges[] = {{0, 0, from, to},
                  {2013, 2013, yearStartStamp(2013), yearStartStamp(2014)},
                  {2000, 2012, from, yearStartStamp(2013)}};
    for (const auto& range : ranges) {
        s.firstYear = range.firstYear;
        s.lastYear = range.lastYear;
        for (std::int32_t n = 1; n <= 20; ++n) {
            const TSessionRecord r = s.chooseSession(n);
            EXPECT_GE(r.chartStartTime, range.start) << range.firstYear << " " << n;
            EXPECT_LT(r.exitTime, range.end) << range.firstYear << " " << n;
        }
    }
    // A moment drawn at the very end of a range still gives a window wholly inside it, bars ahead too.
    setRandomSource([] { return 0.9999999; });
    s.firstYear = s.lastYear = 2013;
    for (std::int32_t n : {1, 20}) {
        const TSessionRecord r = s.chooseSession(n);
        EXPECT_LT(r.exitTime, yearStartStamp(2014)) << n;
        EXPECT_GE(r.exitTime, yearStartStamp(2014) - 24 * 60) << n; // and near its end, as drawn
    }
    setRandomSource({});
    s.firstYear = 2016;
    s.lastYear = 2020;
    EXPECT_THROW(s.chooseSession(1), SessionSelectionError);
}

// A drill wants a trend: windows of the other are drawn again, up to a bound, then any usable one is taken.
TEST_F(SessionSelectionTest, ADrillsWindowShowsTheTrendItWantsUntilTheBound) {
    const std::int32_t rising = stamp2007 + 100000;
    const std::int32_t falling = stamp2007 + 200000;
    std::vector<std::int32_t> closes = windowCloses(40, {}); // rising by a point a bar
    closes.resize(static_cast<size_t>((falling - rising) / 5), M);
    for (int k = 0; k < 60; ++k) {
        closes.push_back(120000 - k);
    }
    saveBars(rising, closes);
    const struct {
        int trend;
        std::int32_t taken;
        int draws;
    } rows[] = {{TPosition::Long, rising, 1}, {TPosition::Short, falling, 2}};
    for (const auto& row : rows) {
        draws = 0;
        drawMoments({rising, falling});
        TSessionSelector drill = selector();
        drill.trend = row.trend;
        drill.barsAhead = 30;
        bool gaveUp = true;
        const TSessionRecord r = drill.chooseSession(1, &gaveUp);
        EXPECT_EQ(r.chartStartTime, row.taken) << row.trend;
        EXPECT_EQ(draws, row.draws);
        EXPECT_FALSE(gaveUp);
        EXPECT_EQ(r.exitTime - r.entryTime, 30 * 5); // session 1, yet 30 bars ahead
        EXPECT_EQ(r.getBarsAhead(), 30);
    }
    // Only rising windows: a falling one is given up after the bound.
    draws = 0;
    drawMoments({rising});
    TSessionSelector drill = selector();
    drill.trend = TPosition::Short;
    bool gaveUp = false;
    EXPECT_EQ(drill.chooseSession(1, &gaveUp).chartStartTime, rising);
    EXPECT_TRUE(gaveUp);
    EXPECT_EQ(draws, TSessionSelector::trendDrawLimit + 1);
}
