/*
 * Checks the demo market generator over two weeks of one-minute bars for every pair, from 22
 * December 2008 to 6 January 2009. The span is generated once with seed 2007 and shared through
 * span(). The tests check that weekend and holiday minutes are empty and most other minutes
 * traded, that candles are well formed, that EURJPY follows EURUSD times USDJPY, that closes stay
 * within 15% of the anchor level, and that the same seed repeats the bars. The last test writes a
 * history file and checks how historyOriginOf tells demo data from imported data.
 */
#include "data/DemoHistory.h"
#include "data/HistoryOrigin.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "support/TestSupport.h"

#include <filesystem>

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Two weeks around the turn of 2008/2009: Christmas, New Year and two weekends, in the crisis months.
const std::int32_t spanStart = dateTimeToMinute(encodeDateTime(2008, 12, 22));
const std::int32_t spanEnd = dateTimeToMinute(encodeDateTime(2009, 1, 6));

// Each element is one minute, in which nextMinute fills one record per pair, so the vector holds
// spanEnd − spanStart minutes in order from spanStart.
std::vector<std::array<THistoricalRecord, TPair::count>> generateSpan(std::uint64_t seed = 2007) {
    TDemoMarket market(defaultPointSizes(), spanStart, seed);
    std::vector<std::array<THistoricalRecord, TPair::count>> minutes(static_cast<size_t>(spanEnd - spanStart));
    for (auto& bars : minutes) {
        market.nextMinute(bars);
    }
    return minutes;
}

const auto& span() {
    // A function-local static means the generation runs once and every test reads the same bars.
    static const auto minutes = generateSpan();
    return minutes;
}

} // namespace

TEST(DemoHistoryTest, ClosedOnWeekendsAndHolidaysOpenOtherwise) {
    int openMinutes = 0;
    int openWithBar = 0;
    for (const auto& bars : span()) {
        const std::int32_t t = bars[0].time;
        const TCalendarTime c = decodeDateTime(minuteToDateTime(t));
        const int dow = dayOfWeek(minuteToDateTime(t)); // 1 = Sunday
        // The market is closed from Saturday 07:00 to Monday 07:00 and all of 25 December and 1
        // January; in those minutes no pair may have a valid bar.
        const bool closed = dow == 1 || (dow == 7 && c.hour >= 7) || (dow == 2 && c.hour < 7) ||
                            (c.month == 12 && c.day == 25) || (c.month == 1 && c.day == 1);
        if (closed) {
            for (const auto& bar : bars) {
                ASSERT_FALSE(bar.getIsValid()) << "a bar at " << TIDateTime{t}.getToDateTimeString();
            }
            continue;
        }
        ++openMinutes;
        openWithBar += bars[0].getIsValid() ? 1 : 0;
    }
    ASSERT_GT(openMinutes, 0);
    const double share = static_cast<double>(openWithBar) / openMinutes;
    // Open minutes may still lack a bar, so the share of EURUSD minutes with a bar must fall
    // strictly between 97% and 100%.
    EXPECT_GT(share, 0.97); // only a small share of quiet minutes lacks a trade
    EXPECT_LT(share, 1.0);
}

TEST(DemoHistoryTest, CandlesAreValidAndCrossesAgreeWithTheirLegs) {
    const TPair eurusd(0), usdjpy(3), eurjpy(6);
    for (const auto& bars : span()) {
        for (const auto& bar : bars) {
            if (!bar.getIsValid()) {
                continue;
            }
            ASSERT_LE(bar.low, std::min(bar.open, bar.close));
            ASSERT_GE(bar.high, std::max(bar.open, bar.close));
        }
        const auto &a = bars[static_cast<size_t>(eurusd.getSerial())],
                   &b = bars[static_cast<size_t>(usdjpy.getSerial())],
                   &x = bars[static_cast<size_t>(eurjpy.getSerial())];
        if (x.getIsValid()) {
            // Closes are in points, 0.00001 for EURUSD and 0.001 for USDJPY. EURUSD times USDJPY
            // in prices gives EURJPY, and dividing by 0.001 turns that back into points, with 3
            // points allowed for rounding.
            const double implied = a.close * 1e-5 * b.close * 1e-3 / 1e-3;
            ASSERT_LE(std::fabs(x.close - implied), 3.0);
        }
    }
}

TEST(DemoHistoryTest, LevelsStayNearThePathAndMovesLookLikeTheCrisis) {
    std::vector<std::int32_t> ranges;
    for (const auto& bars : span()) {
        for (int p = 0; p < TPair::count; ++p) {
            const auto& bar = bars[static_cast<size_t>(p)];
            if (!bar.getIsValid()) {
                continue;
            }
            const double point = TPair(p).getQuoteCurrency() == "JPY" ? 0.001 : 0.00001;
            const double anchor = TDemoMarket::anchorLevel(TPair(p), bar.time);
            ASSERT_LT(std::fabs(bar.close * point / anchor - 1), 0.15) << TPair(p).getToString();
            if (p == 0) {
                ranges.push_back(bar.high - bar.low);
            }
        }
    }
    // nth_element places the median EURUSD high-low range at the middle index without sorting the
    // rest.
    std::nth_element(ranges.begin(), ranges.begin() + static_cast<long>(ranges.size() / 2), ranges.end());
    const std::int32_t median = ranges[ranges.size() / 2];
    EXPECT_GT(median, 30); // EURUSD one-minute ranges of several pips in late 2008
    EXPECT_LT(median, 200);
}

TEST(DemoHistoryTest, SameSeedSameBars) {
    const auto again = generateSpan();
    ASSERT_EQ(again.size(), span().size());
    // Every 97th minute is compared for every pair.
    for (size_t i = 0; i < again.size(); i += 97) {
        for (size_t p = 0; p < TPair::count; ++p) {
            const auto &a = again[i][p], &b = span()[i][p];
            ASSERT_EQ(std::tie(a.open, a.high, a.low, a.close), std::tie(b.open, b.high, b.low, b.close));
        }
    }
    const auto other = generateSpan(99);
    EXPECT_NE(other[3000][0].close, span()[3000][0].close);
}

// The origin recorded beside a history wins; a history made before origins were recorded is told by its
// first bar: the demo's (as the demo writes it), or a point off it.
TEST(DemoHistoryTest, TheOriginIsRecordedAndOtherwiseToldByTheFirstBar) {
    FolderSandbox sandbox;
    const TPair pair(0);
    EXPECT_EQ(historyOriginOf(pair), THistoryOrigin::Unknown); // no history
    TDemoMarket market(defaultPointSizes(), stamp2007);
    std::array<THistoricalRecord, TPair::count> bars;
    THistoricalData days;
    days.pair = pair;
    days.timeStep = TTimeStep(TTimeStep::oneMinute);
    for (std::int32_t i = 0; i < 3 * 1440; ++i) {
        market.nextMinute(bars);
        days.append(bars[0]);
    }
    std::filesystem::create_directories(getDataHistoricalDataFolder());
    // With moved 0, the file holds exactly the demo's bars and must read as Demo. Raising the
    // first valid bar's high by one point must make it read as Imported.
    for (int moved : {0, 1}) {
        THistoricalData saved = days;
        for (std::int32_t i = 0; i < saved.getCount(); ++i) {
            if (saved.getItem(i).getIsValid()) {
                saved.getItem(i).high += moved; // the first bar only
                break;
            }
        }
        saved.saveToFile(getWritableSourceFileName(pair));
        EXPECT_EQ(historyOriginOf(pair), moved == 0 ? THistoryOrigin::Demo : THistoryOrigin::Imported) << moved;
    }
    // The recorded origin decides even though the file on disk still holds the altered first bar
    // from the moved = 1 pass.
    writeHistoryOrigin(pair, THistoryOrigin::Demo);
    EXPECT_EQ(historyOriginOf(pair), THistoryOrigin::Demo); // the record wins
}
