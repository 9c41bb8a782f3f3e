/*
 * Exercises THistoricalData, the in-memory bar series. The tests cover saving and loading its file
 * form, reading a padded window of a saved pair, laying bars on a time grid, converting to a
 * larger step, and the min/max and statistics helpers that skip missing bars. The helpers turn
 * each close c into a bar with open c-1, high c+2 and low c-3, so expected extremes follow from
 * the closes. TBarFile must read a run of slots the same as it reads each slot alone. Malformed
 * files must raise FileError naming both the file and the fault.
 */
#include "data/HistoricalData.h"
#include "data/BarFile.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "platform/FileIo.h"
#include "support/TestSupport.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

// Parameters come in open, high, low, close order; the braces list them as low, high, open, close
// after the time.
THistoricalRecord bar(std::int32_t time, std::int32_t open, std::int32_t high, std::int32_t low, std::int32_t close) {
    return {time, low, high, open, close};
}
THistoricalRecord gap(std::int32_t time) {
    // Keeps the time, so the bar still takes its grid slot, while every price is missingValue.
    return {time, missingValue, missingValue, missingValue, missingValue};
}

// A series on the grid from `first`, one bar per close; a missing close makes a missing bar.
THistoricalData seriesOfCloses(TTimeStep step, std::int32_t first, const std::vector<std::int32_t>& closes) {
    THistoricalData s;
    s.pair = TPair(3);
    s.timeStep = step;
    std::int32_t t = first;
    for (std::int32_t c : closes) {
        // A close of 100 gives open 99, high 102 and low 97; a missing close gives a gap at the
        // same time.
        s.append(isMissing(c) ? gap(t) : bar(t, c - 1, c + 2, c - 3, c));
        // TTimeStep(2) advances 5 minutes per bar, as the window test's times show.
        t += step.getMinute();
    }
    return s;
}

constexpr std::int32_t M = missingValue;

class HistoricalDataTest : public ::testing::Test {
protected:
    void SetUp() override { createDataFolders(); }
    FolderSandbox sandbox;
};

} // namespace

TEST_F(HistoricalDataTest, SaveAndLoadRoundTripWithMissingBars) {
    THistoricalData s = seriesOfCloses(TTimeStep(2), stamp2007, {100, M, 102, M, M, 105});
    s.tag = 77;
    const std::string file = sandbox.root() + "/s.hst";
    s.saveToFile(file);
    // A 320-byte header plus 16 bytes for each of the 6 bars, missing ones included: 416 bytes.
    EXPECT_EQ(std::filesystem::file_size(file), 320u + 16u * 6u);

    THistoricalData back;
    back.loadFromFile(file);
    EXPECT_EQ(back.pair.getSerial(), 3);
    EXPECT_EQ(back.timeStep.getSerial(), 2);
    EXPECT_EQ(back.tag, 77);
    ASSERT_EQ(back.getCount(), 6);
    for (int i = 0; i < 6; ++i) {
        const auto &a = s.getItem(i), &b = back.getItem(i);
        EXPECT_EQ(std::tie(a.time, a.open, a.high, a.low, a.close), std::tie(b.time, b.open, b.high, b.low, b.close));
    }
    // The prices are masked on disk: the plain close of bar 0 does not appear as stored.
    const std::string bytes = readFileBytes(file);
    std::int32_t storedClose;
    // The test reads bytes 12 to 15 of the first record as the stored close.
    std::memcpy(&storedClose, bytes.data() + 320 + 12, 4);
    EXPECT_NE(storedClose, 100);

    // An empty series also round-trips, with no bars and the first time reported as missingValue.
    THistoricalData empty;
    empty.timeStep = TTimeStep(0);
    empty.saveToFile(file);
    back.loadFromFile(file);
    EXPECT_EQ(back.getCount(), 0);
    EXPECT_EQ(back.getFirstTime(), missingValue);
}

TEST_F(HistoricalDataTest, LoadWindowPadsOutsideTheFileAndAlignsTheStart) {
    THistoricalData s = seriesOfCloses(TTimeStep(2), stamp2007 + 50, {100, 101, 102, 103});
    s.pair = TPair(0);
    s.save();
    THistoricalData w;
    // 2 steps before the first bar, through 1 step after the last, starting inside a bar.
    w.loadWindow(TPair(0), TTimeStep(2), stamp2007 + 40 + 3, 7);
    ASSERT_EQ(w.getCount(), 7);
    const std::int32_t closes[] = {M, M, 100, 101, 102, 103, M};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(w.getItem(i).time, stamp2007 + 40 + 5 * i);
        EXPECT_EQ(w.getItem(i).close, closes[i]) << i;
    }
    // A window wholly after the saved bars is still full length, with every slot missing.
    w.loadWindow(TPair(0), TTimeStep(2), stamp2011, 30);
    EXPECT_EQ(w.getCount(), 30);
    EXPECT_EQ(w.getItem(29).close, M);
    // The bar file reads the same slots at once, before, inside and after what it stores, as it reads one.
    const TBarFile file(getOhlcFileName(TPair(0), TTimeStep(2)));
    for (const auto& [from, count] :
         {std::pair{stamp2007 + 43, 7}, std::pair{stamp2007 + 60, 10}, std::pair{stamp2007, 0}}) {
        const std::vector<THistoricalRecord> read = file.barsAt(from, count);
        ASSERT_EQ(read.size(), static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) {
            const THistoricalRecord one = file.barAt(from + 5 * i);
            EXPECT_EQ(std::tie(read[i].time, read[i].close, read[i].low), std::tie(one.time, one.close, one.low)) << i;
        }
    }
}

TEST_F(HistoricalDataTest, ExpandLaysTheSeriesOnTheGrid) {
    THistoricalData s;
    s.timeStep = TTimeStep(0);
    s.append(bar(stamp2007 - 1, 1, 2, 0, 1)); // before the origin: dropped
    s.append(bar(stamp2007 + 2, 5, 6, 4, 5));
    s.append(bar(stamp2011 - 1, 7, 8, 6, 7));
    // From stamp2007 to stamp2011 on the one-minute grid is 1461 days × 1440 = 2,103,840 slots;
    // the bar before the origin is dropped and the others land at their minute offsets, 2 and
    // 2,103,839.
    s.expand(stamp2007, stamp2011);
    ASSERT_EQ(s.getCount(), 2103840);
    EXPECT_EQ(s.getItem(0).close, M);
    EXPECT_EQ(s.getItem(2).close, 5);
    EXPECT_EQ(s.getItem(1).time, stamp2007 + 1);
    EXPECT_EQ(s.getItem(2103839).close, 7);

    // A series as long as the grid is laid out anew unless every bar already sits in its own slot.
    THistoricalData shuffled;
    shuffled.timeStep = TTimeStep(0);
    // There are three bars, as many as the grid, but their times 0, 2, 1 are out of slot order, so
    // they must be moved.
    for (const std::int32_t minute : {0, 2, 1}) {
        shuffled.append(bar(stamp2007 + minute, minute, minute, minute, minute));
    }
    shuffled.expand(stamp2007, stamp2007 + 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shuffled.getItem(i).time, stamp2007 + i);
        EXPECT_EQ(shuffled.getItem(i).close, i);
    }
}

TEST_F(HistoricalDataTest, ConvertToAggregatesIntoLargerBars) {
    const std::int32_t t0 = stamp2007 + 600; // 10:00
    THistoricalData s;
    s.timeStep = TTimeStep(0);
    s.append(bar(t0, 100, 105, 99, 101));
    s.append(bar(t0 + 1, 101, 103, 95, 102));
    s.append(gap(t0 + 2));
    s.append(bar(t0 + 3, 102, 110, 101, 108));
    s.append(bar(t0 + 5, 200, 201, 199, 200)); // the next five-minute bar, last valid bar of the series
    s.append(gap(t0 + 6));
    THistoricalData d;
    // Onto the five-minute grid there are (stamp2011 - stamp2007) / 5 slots, and t0 = stamp2007 +
    // 600 lands in slot 120.
    s.convertTo(d, stamp2007, TTimeStep(2), stamp2011);
    EXPECT_EQ(d.getCount(), (stamp2011 - stamp2007) / 5);
    const auto& b = d.getItem(120);
    EXPECT_EQ(b.time, t0);
    // Slot 120 merges minutes t0 to t0+4: open 100 from the first bar, high 110 as the max of 105,
    // 103 and 110, low 95 as the min of 99, 95 and 101, and close 108 from the last valid bar; the
    // gap at t0+2 adds nothing.
    EXPECT_EQ(std::tie(b.open, b.high, b.low, b.close), std::make_tuple(100, 110, 95, 108));
    // Slot 121 holds t0+5 and the gap at t0+6, so its close is 200; slot 122 has no source bar,
    // and slot 119 lies before the first.
    EXPECT_EQ(d.getItem(121).close, 200);
    EXPECT_EQ(d.getItem(122).open, M);
    EXPECT_EQ(d.getItem(119).high, M);

    MessageRecorder recorder;
    THistoricalData daily = seriesOfCloses(TTimeStep(9), stamp2007, {1, 2});
    // Converting daily bars to one-minute bars is refused: d, which held the earlier result, is
    // left empty and one message is recorded.
    daily.convertTo(d, stamp2007, TTimeStep(0), stamp2011);
    EXPECT_EQ(d.getCount(), 0);
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"より小さな timeScale に変換しようとしています"});
}

TEST_F(HistoricalDataTest, MinMaxSkipsMissingBars) {
    THistoricalData s = seriesOfCloses(TTimeStep(0), stamp2007, {M, 100, M, 90, M, M});
    std::int32_t low, high;
    // Indices 0 to 3 inclusive: only bars 1 (low 97, high 102) and 3 (low 87, high 92) have
    // prices, giving 87 and 102.
    s.getMinMax(low, high, 0, 3);
    EXPECT_EQ(low, 87);
    EXPECT_EQ(high, 102);
    s.getMinMax(low, high, 4, 5);
    EXPECT_EQ(low, M);
    EXPECT_EQ(high, M);
}

TEST_F(HistoricalDataTest, MalformedFilesAreRejectedWithTheirName) {
    THistoricalData good = seriesOfCloses(TTimeStep(0), stamp2007, {100, 101, 102});
    const std::string file = sandbox.root() + "/bad.hst";
    good.saveToFile(file);
    const std::string bytes = readFileBytes(file);
    auto withInt = [&](size_t offset, std::int32_t v) {
        std::string b = bytes;
        std::memcpy(b.data() + offset, &v, 4);
        return b;
    };
    const std::pair<std::string, const char*> cases[] = {
        {bytes.substr(0, 100), "shorter than a bar file header"},
        {bytes.substr(0, bytes.size() - 5), "partial bar record"},
        {withInt(16, 14), "time step 14"},
        {withInt(0, 16), "pair 16"},
        {withInt(48, stamp2007 + 5), "do not match"},
        {withInt(32, missingValue), "do not match"},
        // Five-minute bars from 00:01: consistent, but off the grid, so every window would be a bar short.
        {[&] {
             // Offset 16 holds the time step, and offsets 32 and 48 hold times the loader checks
             // against the bars; +1 and +11 stay ten minutes apart but fall off the five-minute
             // grid.
             std::string b = withInt(16, TTimeStep::fiveMinutes);
             const std::int32_t times[2] = {stamp2007 + 1, stamp2007 + 11};
             std::memcpy(b.data() + 32, &times[0], 4);
             std::memcpy(b.data() + 48, &times[1], 4);
             return b;
         }(),
         "grid"},
    };
    // Each damaged copy must raise FileError whose text holds both the expected phrase and the
    // file's path.
    for (const auto& [content, message] : cases) {
        writeTextFile(file, content);
        THistoricalData s;
        try {
            s.loadFromFile(file);
            ADD_FAILURE() << "accepted: " << message;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
        // The windowed loader must refuse the same file as well.
        EXPECT_THROW(s.loadWindowFromFile(file, stamp2007, stamp2007 + 2), FileError) << message;
    }
    THistoricalData s;
    EXPECT_THROW(s.loadFromFile(sandbox.root() + "/absent.hst"), FileError);
}

TEST_F(HistoricalDataTest, BarStatisticsOverTheValidBars) {
    THistoricalData s = seriesOfCloses(TTimeStep(0), stamp2007, {100, 101, 102, 103, 104});
    // A five-bar window ending at index 3 would need index -1, so the result is missing.
    EXPECT_EQ(s.calcBarStatistics(3, 5).mean, missingValueF);
    const TBarStatistics st = s.calcBarStatistics(4, 5);
    // Bars 0 to 4 have closes 100 to 104: the mean is 102, the sample deviation is sqrt(10/4) ≈
    // 1.5811, and the close of 104 minus the mean is 2; the highest, 106, is 104 + 2 and the
    // lowest, 97, is 100 - 3.
    EXPECT_EQ(st.mean, 102.0f);
    EXPECT_NEAR(st.standardDeviation, 1.5811f, 1e-4);
    EXPECT_EQ(st.closeMinusMean, 2.0f);
    EXPECT_EQ(st.highest, 106);
    EXPECT_EQ(st.lowest, 97);
    EXPECT_EQ(st.closeMinusHighest, -2.0f);
    EXPECT_EQ(st.closeMinusLowest, 7.0f);

    // A missing bar inside the window stretches it one bar further back.
    THistoricalData g = seriesOfCloses(TTimeStep(0), stamp2007, {90, 100, 101, M, 102, 103, 104});
    // Five valid bars ending at index 6 reach back past the gap to index 1, with closes 100 to 104
    // and mean 102; six reach index 0 and add 90, giving 600 / 6 = 100.
    EXPECT_EQ(g.calcBarStatistics(6, 5).mean, 102.0f);
    EXPECT_EQ(g.calcBarStatistics(6, 6).mean, static_cast<float>(600.0L / 6));
    EXPECT_EQ(g.calcBarStatistics(3, 2).closeMinusMean, missingValueF); // bar without prices
}

TEST_F(HistoricalDataTest, DayMinMaxUsesTheDaysBefore) {
    // Fri 2007-01-05 .. Mon 2007-01-08 as daily bars, the weekend missing.
    THistoricalData d = seriesOfCloses(TTimeStep(9), stamp2007, {100, 110, 120, 130, 140, M, M, 150});
    std::int32_t low, high;
    d.calcDayMinMax(7, 1, low, high); // Monday uses Friday
    // Friday's close of 140 gives low 137 and high 142.
    EXPECT_EQ(std::tie(low, high), std::make_tuple(137, 142));
    // Two days add Thursday's bar (close 130, range 127 to 132), which lowers the low to 127.
    d.calcDayMinMax(7, 2, low, high);
    EXPECT_EQ(std::tie(low, high), std::make_tuple(127, 142));
    d.calcDayMinMax(2, 3, low, high); // not enough days before
    EXPECT_EQ(low, M);
    d.calcDayMinMax(5, 1, low, high); // a day without a bar
    EXPECT_EQ(high, M);
}
