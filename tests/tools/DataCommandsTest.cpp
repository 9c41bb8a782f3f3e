/*
 * Runs the quorvane-data import, rates, inspect and export commands against a sandboxed folder
 * tree and checks their exit codes, printed CSV, written files and thrown UsageError or FileError.
 * Before each test the fixture writes a four-pair information file and gives the commands a
 * sandbox. `input` writes a CSV under the sandbox root and returns its path for the command line.
 * Most tests build a history or value list directly, save it, then run a command with stdout
 * captured. Steps within a test depend on their order, since later commands read the files earlier
 * ones wrote.
 */
#include "quorvane-data/DataCommands.h"
#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include "data/Precalculation.h"
#include "data/ValueList.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "platform/FileIo.h"
#include "quorvane-data/Arguments.h"
#include "support/TestSupport.h"

#include <charconv>
#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>

namespace {

// USDJPY is serial 3 with a point of 0.001, which is why a price of 119.050 yen is stored and
// compared below as 119050.
const char* pairInfo = "0,EURUSD,0.00000,0.00001,5,15\r\n1,GBPUSD,0.00000,0.00001,5,30\r\n"
                       "2,USDCHF,0.00000,0.00001,5,30\r\n3,USDJPY,0.000,0.001,3,10\r\n";

class DataCommandsTest : public ::testing::Test {
protected:
    // The sandbox is a member, so it is constructed before SetUp runs and is in place when the
    // pair file is written.
    void SetUp() override { writeTextFile(getPairInfoFileName(), pairInfo); }
    // Each call writes or overwrites one file under the sandbox root, so a test can reuse a name
    // for new content.
    std::string input(const std::string& name, const std::string& content) {
        const std::string path = sandbox.root() + "/" + name;
        writeTextFile(path, content);
        return path;
    }
    FolderSandbox sandbox;
};

} // namespace

TEST_F(DataCommandsTest, ImportWritesTheSourceHistoryAndAFailedImportKeepsTheOldOne) {
    // A history that came with the program, in a program folder nobody may write.
    THistoricalData installed;
    installed.pair = TPair(3);
    installed.timeStep = TTimeStep(0);
    installed.append({stamp2007, 100000, 100000, 100000, 100000});
    std::filesystem::create_directories(getHistoricalDataFolder());
    installed.saveToFile(getHistoricalDataFolder() + "USDJPY.hst");
    // Before any import, the source history of USDJPY resolves to the copy in the program folder.
    EXPECT_EQ(getSourceFileName(TPair(3)), getHistoricalDataFolder() + "USDJPY.hst");
    std::filesystem::permissions(sandbox.programDir(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);

    const std::string good = input("good.csv", "2007.01.02,09:00,119.010,119.040,118.990,119.020,3\n"
                                               "2007.01.02,09:02,119.020,119.060,119.000,119.050,3\n");
    // No clock named: MetaTrader's usual one, the broker's (UTC+2 in winter), as the window takes it; said.
    testing::internal::CaptureStdout();
    ASSERT_EQ(runImport({"--pair", "USDJPY", good}), 0);
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find("clock: broker, the usual clock of metatrader files"), std::string::npos) << said;
    EXPECT_TRUE(isPrecalculated(TPair(3))) << "pre-calculated after the import";
    const std::string target = getSourceFileName(TPair(3));
    EXPECT_EQ(target, getDataFolder() + "historicaldata/USDJPY.hst"); // the imported history wins
    THistoricalData s;
    s.loadFromFile(target);
    ASSERT_EQ(s.getCount(), 3);
    EXPECT_EQ(s.getItem(2).close, 119050);
    // This byte snapshot shows that each refused import below leaves the written history
    // untouched.
    const std::string before = readFileBytes(target);

    // The high of 118.040 lies below the open of 119.010, so the file is refused as a FileError,
    // not a usage error.
    const std::string bad = input("bad.csv", "2007.01.02,09:00,119.010,118.040,118.990,119.020,3\n");
    EXPECT_THROW(runImport({"--pair", "USDJPY", bad}), FileError);
    EXPECT_EQ(readFileBytes(target), before);
    EXPECT_THROW(runImport({"--pair", "XXXYYY", good}), UsageError);
    EXPECT_THROW(runImport({"--pair", "USDJPY", "--format", "csv", good}), UsageError);
    // The source's clock: a zone, or a fixed shift, not both; a zone the tz database lacks is refused.
    EXPECT_THROW(runImport({"--pair", "USDJPY", "--source-zone", "GMT", "--shift-hours", "9", good}), UsageError);
    // An unknown zone counts as a FileError, unlike the clashing options just above, which are a
    // UsageError.
    EXPECT_THROW(runImport({"--pair", "USDJPY", "--source-zone", "Mars/Olympus", good}), FileError);
    EXPECT_EQ(readFileBytes(target), before);
    // A second import adds its rows to the first; --replace puts them in its place. Not pre-calculated, the pair
    // is not ready: its bar files hold the history before.
    ASSERT_EQ(runImport({"--pair", "USDJPY", "--no-precalc",
                         input("next.csv", "2007.01.03,09:00,119.510,119.540,119.490,119.520,3\n")}),
              0);
    // With --no-precalc the history is appended but the pair reads as not pre-calculated.
    EXPECT_FALSE(isPrecalculated(TPair(3)));
    s.loadFromFile(target);
    // The first time stays the same after an append. 09:00 at the broker's UTC+2 is 07:00 UTC, and
    // the expected 16:00 puts stored times nine hours ahead of UTC.
    EXPECT_EQ(s.getFirstTime(), dateTimeToMinute(encodeDateTime(2007, 1, 2, 16, 0)));
    // The last bar is now next.csv's single row, whose close of 119.520 becomes 119520 points.
    EXPECT_EQ(s.getItem(s.getCount() - 1).close, 119520);
    EXPECT_EQ(getHistoryOrigin(TPair(3)), THistoryOrigin::Imported);
    // The pair name is matched without regard to case, and naming the broker zone gives the same
    // times as the default, while --replace brings the count back to three.
    ASSERT_EQ(runImport({"--pair", "usdjpy", "--source-zone", "broker", "--replace", good}), 0); // winter: UTC+2
    s.loadFromFile(target);
    EXPECT_EQ(s.getFirstTime(), dateTimeToMinute(encodeDateTime(2007, 1, 2, 16, 0)));
    EXPECT_EQ(s.getCount(), 3);
    std::filesystem::permissions(sandbox.programDir(), std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// The rates file holds one row per day, with USDJPY's last close of that day first and -999999 in
// every other column.
TEST_F(DataCommandsTest, RatesTakeTheLastCloseOfEachDay) {
    const std::string usdjpy = input("usdjpy.csv", "2007-01-02 10:00,119.000,119.000,119.000,119.000\n"
                                                   "2007-01-02 23:59,119.500,119.500,119.500,119.500\n"
                                                   "2007-01-04 00:00,120.000,120.000,120.000,120.000\n");
    // Reading the rows in Asia/Tokyo keeps each one on the date it is written with, matching the
    // nine-hour stored clock seen in the first test.
    ASSERT_EQ(runImport({"--pair", "USDJPY", "--source-zone", "Asia/Tokyo", usdjpy}), 0);
    ASSERT_EQ(runRates({}), 0);
    const std::int32_t day = dateTimeToMinute(encodeDateTime(2007, 1, 2));
    // 2007-01-02 takes the 23:59 close of 119500 rather than the 10:00 one, 2007-01-03 has no bar
    // and is all missing, and each following row adds 1440 minutes.
    const std::string expected = std::to_string(day) + ",119500,-999999,-999999,-999999,-999999,-999999\r\n" +
                                 std::to_string(day + 1440) + ",-999999,-999999,-999999,-999999,-999999,-999999\r\n" +
                                 std::to_string(day + 2880) + ",120000,-999999,-999999,-999999,-999999,-999999\r\n";
    EXPECT_EQ(readFileBytes(getConversionRateFileName()), expected);

    // Rates that cannot be written fail the import (exit 1), though its history is in.
    std::filesystem::remove(getWritableConversionRateFileName());
    // A directory holding a file now sits at the rates path, so writing the rates fails.
    std::filesystem::create_directories(getWritableConversionRateFileName() + "/in-the-way");
    EXPECT_EQ(runImport({"--pair", "USDJPY", "--replace", "--no-precalc",
                         input("later.csv", "2007-01-05 10:00,121,121,121,121\n")}),
              1);
    THistoricalData written;
    written.loadFromFile(getSourceFileName(TPair(3)));
    EXPECT_EQ(written.getItem(written.getCount() - 1).close, 121000);
}

TEST_F(DataCommandsTest, InspectPrintsBarsAsCsv) {
    createDataFolders();
    THistoricalData s;
    s.pair = TPair(3);
    s.timeStep = TTimeStep(2);
    const std::int32_t t0 = dateTimeToMinute(encodeDateTime(2007, 1, 2, 9, 0));
    // Comparing with the printed row shows that the record's fields after the time are low, high,
    // open and close.
    s.append({t0, 118990, 119040, 119010, 119020});
    s.append({t0 + 5, missingValue, missingValue, missingValue, missingValue});
    s.save();
    testing::internal::CaptureStdout();
    // 09:03 falls inside the 09:00 bar, so output starts there. The 09:05 bar is missing and 09:10
    // lies past the stored bars, and both print as empty cells.
    ASSERT_EQ(runInspect({"bars", "USDJPY", "5m", "--from", "2007-01-02 09:03", "--count", "3"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "time,open,high,low,close\n"
                                                      "2007-01-02 09:00,119.010,119.040,118.990,119.020\n"
                                                      "2007-01-02 09:05,,,,\n"
                                                      "2007-01-02 09:10,,,,\n");
    testing::internal::CaptureStdout();
    // --points prints the stored integers instead of prices with the pair's three decimals.
    ASSERT_EQ(runInspect({"bars", "USDJPY", "5m", "--from", "2007-01-02 09:00", "--count", "1", "--points"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "time,open,high,low,close\n"
                                                      "2007-01-02 09:00,119010,119040,118990,119020\n");
    EXPECT_THROW(runInspect({"bars", "USDJPY", "7m", "--from", "2007-01-02 09:00", "--count", "1"}), UsageError);
    // Times outside the years history can hold: wrapped or overflowed once.
    for (const char* from : {"1990-01-01", "1999-12-31 23:59", "9999-12-31", "6083-01-23"}) {
        EXPECT_THROW(runInspect({"bars", "USDJPY", "5m", "--from", from, "--count", "1"}), UsageError) << from;
    }
    testing::internal::CaptureStdout();
    // A time past the stored bars but inside the allowed years is accepted; its output is
    // discarded.
    EXPECT_EQ(runInspect({"bars", "USDJPY", "5m", "--from", "2010-12-31 23:55", "--count", "1"}), 0);
    testing::internal::GetCapturedStdout();
    // A count past the stored range (its minutes would overflow 32 bits), and a file not pre-calculated.
    EXPECT_THROW(runInspect({"bars", "USDJPY", "5m", "--from", "2007-01-02 09:00", "--count", "2000000000"}),
                 UsageError);
    try {
        // EURUSD was never saved, so the error names the precalc command to run.
        runInspect({"bars", "EURUSD", "5m", "--from", "2007-01-02 09:00", "--count", "1"});
        ADD_FAILURE() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("quorvane-data precalc EURUSD"), std::string::npos) << e.what();
    }
}

TEST_F(DataCommandsTest, InspectPrintsValuesInFullSinglePrecision) {
    createDataFolders();
    TValueList list;
    list.pair = TPair(3);
    list.timeStep = TTimeStep(5);
    list.calcValueType = TCalcValueType(4);
    list.calcPeriod = TCalcPeriod(2);
    list.firstTime = dateTimeToMinute(encodeDateTime(2007, 1, 2, 9, 0));
    list.lastTime = list.firstTime + 60;
    list.addValue(0.1);
    list.addValue(missingValueF);
    list.save();
    testing::internal::CaptureStdout();
    // 09:30 falls inside the hourly 09:00 slot. Values print with nine significant digits, enough
    // to tell any two singles apart, so 0.1f shows as 0.100000001. 11:00 lies past lastTime and
    // prints empty.
    ASSERT_EQ(runInspect({"values", list.getFileName(), "--from", "2007-01-02 09:30", "--count", "3"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "time,value\n"
                                                      "2007-01-02 09:00,0.100000001\n"
                                                      "2007-01-02 10:00,\n"
                                                      "2007-01-02 11:00,\n");
}

// A classic line as the chart draws it, and the value lists exported for those who read them.
TEST_F(DataCommandsTest, InspectLineAndExportValueLists) {
    createDataFolders();
    const std::int32_t t0 = dateTimeToMinute(encodeDateTime(2007, 1, 2, 9, 0));
    // Hourly and daily histories get the same twelve closes; the daily one starts at midnight of
    // t0's day.
    for (int step : {TTimeStep::oneHour, TTimeStep::oneDay}) {
        THistoricalData s;
        s.pair = TPair(3);
        s.timeStep = TTimeStep(step);
        const std::int32_t minutes = s.timeStep.getMinute();
        const std::int32_t first = step == TTimeStep::oneDay ? dateStampOf(t0) : t0;
        for (int slot = 0; slot < 12; ++slot) {
            // For example, slot 1 gives 119010, slot 2 gives 119040, slot 3 gives 119000 and slot
            // 4 gives 119040.
            const std::int32_t close = 119000 + 10 * slot * (slot % 3);
            s.append(slot == 6 ? THistoricalRecord{first + minutes * slot, missingValue, missingValue, missingValue,
                                                   missingValue}
                               : THistoricalRecord{first + minutes * slot, close - 20, close + 20, close - 5, close});
        }
        s.save();
    }
    testing::internal::CaptureStdout();
    // 12:00 is slot 3, with fewer than five bars behind it, so its value is empty. 15:00 is the
    // missing slot 6, and 16:00 averages slots 2 to 5 with slot 7, skipping slot 6.
    ASSERT_EQ(
        runInspect({"line", "USDJPY", "1h", "average:5", "--from", "2007-01-02 12:00", "--count", "5", "--points"}), 0);
    // Closes of slots 0–11: 119000 + 10 × slot × (slot mod 3); slot 6 missing. The average of 5 begins at slot 4.
    const auto close = [](int slot) { return 119000.0 + 10 * slot * (slot % 3); };
    // As the chart rebuilds it: the close minus the single (close − mean), printed as the shortest single.
    const auto average = [&](std::initializer_list<int> slots) {
        double sum = 0;
        for (int k : slots) {
            sum += close(k);
        }
        const auto last = static_cast<float>(close(*(slots.end() - 1)));
        // The difference is rounded to a single before it is subtracted, then the result is
        // rounded again. For slots 0 to 4 that is 119040 − 22 = 119018.
        const auto value = static_cast<float>(static_cast<double>(last) - static_cast<float>(last - sum / 5));
        char text[32];
        // to_chars with no precision writes the shortest text that reads back as the same float.
        return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
    };
    std::ostringstream expected;
    expected << "time,value\n2007-01-02 12:00,\n2007-01-02 13:00," << average({0, 1, 2, 3, 4}) << "\n"
             << "2007-01-02 14:00," << average({1, 2, 3, 4, 5}) << "\n2007-01-02 15:00,\n"
             << "2007-01-02 16:00," << average({2, 3, 4, 5, 7}) << "\n";
    EXPECT_EQ(testing::internal::GetCapturedStdout(), expected.str());
    // Without --points, prices as inspect bars prints them, two digits finer: the mean of slots 0-4 is
    // 119000 + (0 + 10 + 40 + 0 + 40) / 5 = 119018 points, 119.018 yen.
    testing::internal::CaptureStdout();
    ASSERT_EQ(runInspect({"line", "USDJPY", "1h", "average:5", "--from", "2007-01-02 13:00", "--count", "1"}), 0);
    // 119018 points prints with five decimals, the pair's three plus two.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "time,value\n2007-01-02 13:00,119.01800\n");
    // A period given in days is refused on an hourly line.
    EXPECT_THROW(runInspect({"line", "USDJPY", "1h", "average:30d", "--from", "2007-01-02", "--count", "2"}),
                 UsageError);

    const std::string out = sandbox.root() + "/lists";
    std::filesystem::create_directories(out);
    ASSERT_EQ(runExport({"value-lists", "USDJPY", "--step", "1h", "--out", out}), 0);
    // The export writes 47 files into the out folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 47);
    TValueList average20;
    // Only the twelve hours from t0 are loaded, one value for each slot.
    average20.loadFromFile(out + "/3_5_4_2.vll", t0, t0 + 12 * 60); // close minus mean of 20 bars
    EXPECT_EQ(average20.getCount(), 12);
    EXPECT_FALSE(hasValueF(average20.getItem(11).value)); // eleven priced bars: fewer than 20
    // Without --out and --step the export is refused.
    EXPECT_THROW(runExport({"value-lists", "USDJPY"}), UsageError);
}

TEST_F(DataCommandsTest, InspectPrintsIndicatorsAsDrawnInFullPrecision) {
    createDataFolders();
    THistoricalData s;
    s.pair = TPair(3);
    s.timeStep = TTimeStep(2);
    const std::int32_t t0 = dateTimeToMinute(encodeDateTime(2007, 1, 2, 9, 0));
    // Even slots rise 5 points per slot, and odd slots add 7 on top: 119000, 119012, 119010,
    // 119022, and so on.
    auto closeAt = [](int slot) { return 119000 + 5 * slot + (slot % 2) * 7; };
    for (int slot = 0; slot < 40; ++slot) {
        if (slot == 4) {
            s.append({t0 + 5 * slot, missingValue, missingValue, missingValue, missingValue});
        } else {
            s.append({t0 + 5 * slot, closeAt(slot) - 10, closeAt(slot) + 10, closeAt(slot) - 3, closeAt(slot)});
        }
    }
    s.save();
    testing::internal::CaptureStdout();
    // Of the eight rows from 09:15 (slot 3) to 09:50 (slot 10), only slot 10, the tenth valid bar,
    // has a value.
    ASSERT_EQ(runInspect({"indicator", "usdjpy", "5m", "rsi:9", "--from", "2007-01-02 09:15", "--count", "8"}), 0);
    const std::string rsi = testing::internal::GetCapturedStdout();
    // Slot 4 is missing; RSI(9) starts at the tenth valid bar (slot 10). Changes +12, −2, +12, +10 (over the
    // missing slot), −2, …: the first averages 58/9 and 8/9, then Wilder's with +12.
    const double first = 100 - 100 / (1 + (58.0 / 9) / (8.0 / 9));
    // At slot 11 the change is +12 and there is no loss, so the gain average becomes (58/9·8+12)/9
    // and the loss average becomes (8/9·8)/9.
    const double second = 100 - 100 / (1 + ((58.0 / 9 * 8 + 12) / 9) / ((8.0 / 9 * 8) / 9));
    EXPECT_EQ(rsi, "time,rsi\n2007-01-02 09:15,\n2007-01-02 09:20,\n2007-01-02 09:25,\n2007-01-02 09:30,\n"
                   "2007-01-02 09:35,\n2007-01-02 09:40,\n2007-01-02 09:45,\n2007-01-02 09:50," +
                       shortest(first) + "\n");
    testing::internal::CaptureStdout();
    ASSERT_EQ(runInspect({"indicator", "USDJPY", "5m", "rsi:9", "--from", "2007-01-02 09:55", "--count", "1"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "time,rsi\n2007-01-02 09:55," + shortest(second) + "\n");
    // Ichimoku in points; the chikou is the close 26 valid bars on, read past the window, empty past the file.
    testing::internal::CaptureStdout();
    // At slot 0 the other four lines have too few bars and print empty. The chikou is slot 27's
    // close, because with slot 4 missing that is 26 valid bars on.
    ASSERT_EQ(
        runInspect({"indicator", "USDJPY", "5m", "ichimoku:9,26,52", "--from", "2007-01-02 09:00", "--count", "1"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "time,tenkan,kijun,senkouA,senkouB,chikou\n2007-01-02 09:00,,,,," + std::to_string(closeAt(27)) + "\n");
    testing::internal::CaptureStdout();
    // 11:55 is slot 35, since 35 × 5 minutes after 09:00.
    ASSERT_EQ(
        runInspect({"indicator", "USDJPY", "5m", "ichimoku:9,26,52", "--from", "2007-01-02 11:55", "--count", "1"}), 0);
    // Slot 35: tenkan and kijun over slots 27-35 and 10-35 (their lowest lows are slot 28's and slot 10's).
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "time,tenkan,kijun,senkouA,senkouB,chikou\n2007-01-02 11:55," +
                                                          shortest((closeAt(35) + 10 + closeAt(28) - 10) / 2.0) + "," +
                                                          shortest((closeAt(35) + 10 + closeAt(10) - 10) / 2.0) +
                                                          ",,,\n");
    testing::internal::CaptureStdout();
    ASSERT_EQ(runInspect({"indicator", "USDJPY", "5m", "macd:12,26,9", "--from", "2007-01-02 09:00", "--count", "1"}),
              0);
    // At the first bar MACD, signal and histogram all print empty.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "time,macd,signal,histogram\n2007-01-02 09:00,,,\n");
    EXPECT_THROW(runInspect({"indicator", "USDJPY", "5m", "rsi:10", "--from", "2007-01-02 09:00", "--count", "1"}),
                 UsageError);
    // With no indicator named, the command is refused as a usage error.
    EXPECT_THROW(runInspect({"indicator", "USDJPY", "5m", "--from", "2007-01-02 09:00", "--count", "1"}), UsageError);
}
