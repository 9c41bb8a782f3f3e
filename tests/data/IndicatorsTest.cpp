/*
 * Checks RSI, MACD and Ichimoku from indicators against values worked out by hand, and checks
 * where each line's first value falls with the standard parameters. A fixture then saves a seeded
 * hourly USDJPY history with weekend gaps. computeIndicator, run on a window loaded from that
 * file, must match the same lines computed over the whole history's valid bars and placed back on
 * the hourly grid. TIndicatorChoice::parse must accept exactly the five choices listed at the end.
 */
#include "data/Indicators.h"
#include "data/IndicatorSeries.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "support/TestSupport.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// NaN in an expected series means "no value here"; expectSeries tests such slots with isnan,
// because NaN never compares equal or near anything.
constexpr double N = std::numeric_limits<double>::quiet_NaN();

// The ASSERT on size returns only from this helper, so a length mismatch skips the element checks
// for this series but the calling test goes on.
void expectSeries(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (std::isnan(expected[i])) {
            EXPECT_TRUE(std::isnan(actual[i])) << what << " at " << i << ": " << actual[i];
        } else {
            // Values must agree within an absolute 1e-12.
            EXPECT_NEAR(actual[i], expected[i], 1e-12) << what << " at " << i;
        }
    }
}

// The index of the first value of a series.
size_t firstValue(const std::vector<double>& v) {
    // Returns v.size() when v is empty or all NaN, so a line with no value at all fails the
    // start-index checks.
    size_t i = 0;
    while (i < v.size() && std::isnan(v[i])) {
        ++i;
    }
    return i;
}

} // namespace

TEST(IndicatorsTest, RsiByHand) {
    const struct {
        const char* what;
        std::vector<double> close;
        int n;
        // In the mixed case the ratios of average gain to average loss are 0.5/0.25 = 2, then
        // 0.75/0.125 = 6, then 0.375/0.3125 = 1.2, giving 100 − 100/(1 + RS) with denominators 3,
        // 7 and 2.2. The flat, rising and falling cases pin the zero-loss and zero-gain results to
        // 50, 100 and 0.
        std::vector<double> expected;
    } cases[] = {
        {"flat: no gain, no loss", {5, 5, 5, 5}, 2, {N, N, 50, 50}},
        {"rising: no loss", {1, 2, 3, 4}, 2, {N, N, 100, 100}},
        {"falling: no gain", {4, 3, 2, 1}, 2, {N, N, 0, 0}},
        // Changes +1, −0.5, +1, −0.5: averages 0.5/0.25, then Wilder's (prev + current) / 2.
        {"mixed", {10, 11, 10.5, 11.5, 11}, 2, {N, N, 100 - 100 / 3.0, 100 - 100 / 7.0, 100 - 100 / 2.2}},
        {"too short for one value", {1, 2}, 2, {N, N}},
    };
    // Each case's first n slots have no value: with n = 2 the first RSI needs two changes, so it
    // sits at index 2.
    for (const auto& c : cases) {
        expectSeries(indicators::rsi(c.close, c.n), c.expected, c.what);
    }
}

TEST(IndicatorsTest, MacdByHand) {
    // EMA(2) from mean(1, 3) = 2; EMA(3) from mean(1, 3, 2) = 2; signal EMA(2) from mean(0, 2/3).
    const indicators::TMacdLines m = indicators::macd(std::vector<double>{1, 3, 2, 6, 4, 8}, 2, 3, 2);
    // At bar 3 the fast EMA is 2 + (2/3)(6 − 2) = 14/3 and the slow one is 2 + (1/2)(6 − 2) = 4,
    // so MACD is 2/3. The signal starts there as mean(0, 2/3) = 1/3, and the histogram is MACD
    // minus signal, 1/3.
    expectSeries(m.macd, {N, N, 0, 2.0 / 3, 2.0 / 9, 20.0 / 27}, "macd");
    expectSeries(m.signal, {N, N, N, 1.0 / 3, 7.0 / 27, 47.0 / 81}, "signal");
    expectSeries(m.histogram, {N, N, N, 1.0 / 3, -1.0 / 27, 13.0 / 81}, "histogram");
}

TEST(IndicatorsTest, IchimokuByHand) {
    const std::vector<double> high{5, 7, 6, 9, 8, 10, 9, 11}, low{1, 2, 3, 2, 4, 5, 6, 7},
        close{3, 4, 5, 6, 7, 8, 8, 9};
    const indicators::TIchimokuLines m = indicators::ichimoku(high, low, close, 2, 3, 4);
    // Tenkan is the midpoint of the highest high and lowest low over 2 bars. At bar 1 that is (7 +
    // 1) / 2 = 4. Kijun does the same over 3 bars, so at bar 2 it is also (7 + 1) / 2.
    expectSeries(m.tenkan, {N, 4, 4.5, 5.5, 5.5, 7, 7.5, 8.5}, "tenkan");
    expectSeries(m.kijun, {N, N, 4, 5.5, 5.5, 6, 7, 8}, "kijun");
    // (tenkan + kijun) / 2 from bar 2 on, placed 3 bars ahead; the midpoint over 4 bars from bar 3 on, too.
    expectSeries(m.senkouA, {N, N, N, N, N, 4.25, 5.5, 5.5}, "senkouA");
    // SenkouB at bar 6 comes from bar 3: the highest high of 5, 7, 6, 9 is 9 and the lowest low is
    // 1, giving 5, shifted 3 bars ahead.
    expectSeries(m.senkouB, {N, N, N, N, N, N, 5, 5.5}, "senkouB");
    // Chikou at bar i is close[i + 3], the close shifted back by the kijun period. The last 3 bars
    // have no later close to take.
    expectSeries(m.chikou, {6, 7, 8, 8, 9, N, N, N}, "chikou");

    // Falling highs: the highest of each window is the bar about to leave it, which must leave on time.
    const std::vector<double> falling{9, 8, 7, 6, 5, 4, 3, 2}, floor(8, 0), flat(8, 1);
    // With a floor of zero each tenkan is half the window's highest high. At bar 1 that is 9 / 2 =
    // 4.5. If the leaving bar's 9 were kept, bar 2 would wrongly show 4.5 instead of 4.
    const indicators::TIchimokuLines f = indicators::ichimoku(falling, floor, flat, 2, 3, 4);
    expectSeries(f.tenkan, {N, 4.5, 4, 3.5, 3, 2.5, 2, 1.5}, "tenkan, falling");
    expectSeries(f.kijun, {N, N, 4.5, 4, 3.5, 3, 2.5, 2}, "kijun, falling");
    expectSeries(f.senkouA, {N, N, N, N, N, 4.25, 3.75, 3.25}, "senkouA, falling");
    expectSeries(f.senkouB, {N, N, N, N, N, N, 4.5, 4}, "senkouB, falling");
}

TEST(IndicatorsTest, TheStandardParametersStartWhereTheirDefinitionsAllow) {
    std::vector<double> close, high, low;
    for (int i = 0; i < 120; ++i) {
        close.push_back(100 + 10 * std::sin(i / 5.0));
        high.push_back(close.back() + 1);
        low.push_back(close.back() - 1);
    }
    // RSI(14) first shows at index 14, so a first value at index n holds for n = 2 and n = 14.
    EXPECT_EQ(firstValue(indicators::rsi(close, 14)), 14u); // after 14 changes
    const indicators::TMacdLines m = indicators::macd(close, 12, 26, 9);
    // MACD starts when the slow EMA does, at index 26 − 1. The signal needs 9 MACD values, so it
    // starts at 25 + 9 − 1 = 33.
    EXPECT_EQ(firstValue(m.macd), 25u);   // the 26th bar
    EXPECT_EQ(firstValue(m.signal), 33u); // the 9th MACD value
    EXPECT_EQ(firstValue(m.histogram), 33u);
    const indicators::TIchimokuLines k = indicators::ichimoku(high, low, close, 9, 26, 52);
    EXPECT_EQ(firstValue(k.tenkan), 8u);
    EXPECT_EQ(firstValue(k.kijun), 25u);
    // Both senkou lines are shifted ahead by 26, the kijun period: kijun's start 25 and the 52-bar
    // midpoint's start 51, each plus 26.
    EXPECT_EQ(firstValue(k.senkouA), 25u + 26);
    EXPECT_EQ(firstValue(k.senkouB), 51u + 26);
    EXPECT_TRUE(std::isnan(k.chikou[120 - 26]));
    // Chikou at index 93 is close[93 + 26] = close[119], the last bar. Index 94 would need
    // close[120], which is past the end.
    EXPECT_EQ(k.chikou[120 - 27], close[119]);
}

namespace {

// An hourly USDJPY history that looks like a market's: a random walk in points, no bars on weekends.
class IndicatorSeriesTest : public ::testing::Test {
protected:
    // One slot per hour, weekend slots included, so window slot i is grid slot first + i.
    static constexpr int hours = 4000;
    const TPair pair{TPair::USDJPY};
    const TTimeStep hour{5};

    void SetUp() override {
        createDataFolders();
        THistoricalData data;
        data.pair = pair;
        data.timeStep = hour;
        std::uint32_t seed = 12345;
        // A fixed-seed linear congruential generator, shifted right by 8, so every run builds the
        // same history.
        auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 8; };
        std::int32_t close = 117000;
        for (int i = 0; i < hours; ++i) {
            // Slot i is stamped 60 minutes after slot i − 1, counting from stamp2007.
            const std::int32_t t = stamp2007 + 60 * i;
            const int day = dayOfWeekOfStamp(t);
            if (day == 1 || day == 7) { // Sunday, Saturday
                // Weekend slots are written with missingValue so the grid stays unbroken while
                // those bars count as invalid.
                data.append({t, missingValue, missingValue, missingValue, missingValue});
                continue;
            }
            const std::int32_t open = close;
            // Each close moves by −100 to +100 points from the previous one, and the wicks reach
            // up to 39 points beyond the bar's open and close.
            close += static_cast<std::int32_t>(next() % 201) - 100;
            const std::int32_t high = std::max(open, close) + static_cast<std::int32_t>(next() % 40);
            const std::int32_t low = std::min(open, close) - static_cast<std::int32_t>(next() % 40);
            data.append({t, low, high, open, close});
        }
        // Saved to disk because window() reads its bars back through loadWindow; whole keeps the
        // same bars in memory for the expected lines.
        data.saveToFile(getOhlcFileName(pair, hour));
        whole = data;
    }

    THistoricalData window(int first, int count) const {
        THistoricalData w;
        // Reads count slots of the saved hourly file starting at slot first.
        w.loadWindow(pair, hour, stamp2007 + 60 * first, count);
        w.pair = pair;
        w.timeStep = hour;
        return w;
    }

    // The lines over the whole file's valid bars, then placed on its grid.
    std::vector<std::vector<double>> wholeHistory(const TIndicatorChoice& choice) const {
        // Only valid bars are fed to the indicators, so weekend slots never count toward a period.
        // slot[j] records which grid slot compact value j belongs to.
        std::vector<double> high, low, close;
        std::vector<size_t> slot;
        for (int i = 0; i < whole.getCount(); ++i) {
            const THistoricalRecord& r = whole.getItem(i);
            if (r.getIsValid()) {
                high.push_back(r.high);
                low.push_back(r.low);
                close.push_back(r.close);
                slot.push_back(static_cast<size_t>(i));
            }
        }
        std::vector<std::vector<double>> compact;
        const std::vector<int>& p = choice.parameters;
        if (choice.kind == TIndicatorChoice::Kind::Rsi) {
            compact = {indicators::rsi(close, p[0])};
        } else if (choice.kind == TIndicatorChoice::Kind::Macd) {
            const auto m = indicators::macd(close, p[0], p[1], p[2]);
            compact = {m.macd, m.signal, m.histogram};
        } else {
            const auto m = indicators::ichimoku(high, low, close, p[0], p[1], p[2]);
            compact = {m.tenkan, m.kijun, m.senkouA, m.senkouB, m.chikou};
        }
        // Grid slots of invalid bars keep NaN, which is what computeIndicator must give for them.
        std::vector<std::vector<double>> onGrid(compact.size(), std::vector<double>(static_cast<size_t>(hours), N));
        for (size_t k = 0; k < compact.size(); ++k) {
            for (size_t j = 0; j < slot.size(); ++j) {
                onGrid[k][slot[j]] = compact[k][j];
            }
        }
        return onGrid;
    }

    FolderSandbox sandbox;
    THistoricalData whole;
};

} // namespace

TEST_F(IndicatorSeriesTest, AWindowsValuesAreTheWholeHistorysWithinAMillionthOfTheirScale) {
    const struct {
        const char* choice;
        // Ichimoku's scale of 0 makes the tolerance zero: its midpoints of prices must match
        // exactly.
        double scale; // RSI's 0-100; MACD and Ichimoku in points of a price near 117000
    } specs[] = {{"rsi:9", 100}, {"rsi:14", 100}, {"rsi:21", 100}, {"macd:12,26,9", 117000}, {"ichimoku:9,26,52", 0}};
    // Windows at the file's start (shorter warm-up), in the middle, across a weekend, and at the file's end.
    const int firsts[] = {0, 40, 900, 1700, hours - 200};
    for (const auto& s : specs) {
        const TIndicatorChoice choice = *TIndicatorChoice::parse(s.choice);
        const std::vector<std::vector<double>> expected = wholeHistory(choice);
        for (int first : firsts) {
            const THistoricalData w = window(first, 200);
            const std::vector<std::vector<double>> lines = computeIndicator(choice, w);
            ASSERT_EQ(lines.size(), expected.size());
            for (size_t k = 0; k < lines.size(); ++k) {
                for (int i = 0; i < 200; ++i) {
                    const size_t slot = static_cast<size_t>(first + i);
                    double want = expected[k][slot];
                    // Without bars after the window, a chikou is drawn only where its close is in it.
                    if (choice.kind == TIndicatorChoice::Kind::Ichimoku && k == 4 && !std::isnan(want)) {
                        int validAfter = 0;
                        for (int j = i + 1; j < 200; ++j) {
                            validAfter += w.getItem(j).getIsValid() ? 1 : 0;
                        }
                        if (validAfter < choice.parameters[1]) {
                            want = N;
                        }
                    }
                    const double got = lines[k][static_cast<size_t>(i)];
                    // Presence of a value must match first. Only then are values compared within a
                    // millionth of the line's scale.
                    ASSERT_EQ(std::isnan(got), std::isnan(want)) << s.choice << " line " << k << " bar " << slot;
                    if (!std::isnan(want)) {
                        EXPECT_NEAR(got, want, 1e-6 * s.scale) << s.choice << " line " << k << " bar " << slot;
                    }
                }
            }
        }
    }
}

TEST_F(IndicatorSeriesTest, MissingBarsHaveNoValueAndAnInspectionReadsTheChikouAfterTheWindow) {
    const TIndicatorChoice ichimoku = *TIndicatorChoice::parse("ichimoku:9,26,52");
    const std::vector<std::vector<double>> expected = wholeHistory(ichimoku);
    const int first = 1000;
    const THistoricalData w = window(first, 100);
    // With 26 as the third argument, every valid bar's chikou must equal the whole history's
    // exactly, even near the window's end where the needed close lies past it.
    const std::vector<std::vector<double>> lines = computeIndicator(ichimoku, w, 26);
    int missing = 0;
    for (int i = 0; i < 100; ++i) {
        const double chikou = lines[4][static_cast<size_t>(i)];
        if (!w.getItem(i).getIsValid()) {
            ++missing;
            for (const auto& line : lines) {
                EXPECT_TRUE(std::isnan(line[static_cast<size_t>(i)])) << "bar " << i;
            }
        } else {
            EXPECT_EQ(chikou, expected[4][static_cast<size_t>(first + i)]) << "bar " << i;
        }
    }
    EXPECT_GT(missing, 0) << "the window crosses a weekend";
    // The file's last bars have no close 26 bars on.
    const std::vector<std::vector<double>> atEnd = computeIndicator(ichimoku, window(hours - 10, 10), 26);
    // The last 10 slots of the file are followed by no bars at all, so none of them can have a
    // chikou.
    for (double chikou : atEnd[4]) {
        EXPECT_TRUE(std::isnan(chikou));
    }
}

TEST(IndicatorSpecTest, OnlyTheKindsAndParametersAChartOffersAreNamed) {
    for (const char* good : {"rsi:9", "rsi:14", "rsi:21", "macd:12,26,9", "ichimoku:9,26,52"}) {
        EXPECT_TRUE(TIndicatorChoice::parse(good).has_value()) << good;
    }
    // Names are case-sensitive. A wrong number of parameters, any other parameter value, an
    // unknown kind or an empty text all give no choice.
    for (const char* bad : {"rsi:10", "rsi", "macd:12,26", "ichimoku:9,26,51", "RSI:14", "sma:20", ""}) {
        EXPECT_FALSE(TIndicatorChoice::parse(bad).has_value()) << bad;
    }
}
