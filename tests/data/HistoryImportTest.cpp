#include "data/HistoryImport.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "platform/FileIo.h"
#include "platform/TextFile.h"
#include "support/TestSupport.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {
const std::int32_t jan2at9 = dateTimeToMinute(encodeDateTime(2007, 1, 2, 9, 0));

std::int32_t closeAt(const THistoricalData& s, std::int32_t time) {
    return s.getItem((time - s.getFirstTime())).close;
}
} // namespace

TEST(HistoryImportTest, EachFormatIsDetectedAndRead) {
    FolderSandbox sandbox;
    const std::pair<ImportFormat, std::string> files[] = {
        {ImportFormat::HistData, "20070102 090000;1.3201;1.3204;1.3199;1.3202;0\n"
                                 "20070102 090100;1.3202;1.3206;1.3200;1.3205;0\n"},
        {ImportFormat::MetaTrader, "2007.01.02,09:00,1.3201,1.3204,1.3199,1.3202,12\r\n"
                                   "2007.01.02,09:01,1.3202,1.3206,1.3200,1.3205,7\r\n"},
        {ImportFormat::Dukascopy, "Gmt time,Open,High,Low,Close,Volume\n"
                                  "02.01.2007 09:00:00.000,1.32010,1.32040,1.31990,1.32020,1234.5\n"
                                  "02.01.2007 09:01:00.000,1.32020,1.32060,1.32000,1.32050,99\n"},
        {ImportFormat::Generic, "time,open,high,low,close\n2007-01-02 09:00:00,1.3201,1.3204,1.3199,1.3202\n"
                                "2007-01-02 09:01,1.3202,1.3206,1.3200,1.3205,5\n"},
    };
    for (const auto& [format, content] : files) {
        const std::string file = sandbox.root() + "/in.csv";
        writeTextFile(file, content);
        EXPECT_EQ(detectImportFormat(loadTextLines(file)), format) << importFormatName(format);
        THistoryImport import(TPair(0), 0.00001, 0);
        import.addFile(file);
        EXPECT_EQ(import.getRowsRead(), 2) << importFormatName(format);
        EXPECT_EQ(import.getRowsRejected(), 0);
        const THistoricalData s = import.build();
        ASSERT_EQ(s.getCount(), 2) << importFormatName(format);
        EXPECT_EQ(s.getFirstTime(), jan2at9);
        EXPECT_EQ(s.getItem(0).open, 132010);
        EXPECT_EQ(s.getItem(0).low, 131990);
        EXPECT_EQ(s.getItem(1).close, 132050);
        EXPECT_EQ(s.timeStep.getSerial(), 0);
    }
}

TEST(HistoryImportTest, FilesMergeInTimeOrderAndTheLaterFileWins) {
    FolderSandbox sandbox;
    writeTextFile(sandbox.root() + "/feb.csv", "2007-02-01 00:00,110.000,110.010,109.990,110.005\n");
    writeTextFile(sandbox.root() + "/jan.csv", "2007-01-31 23:58,111.000,111.010,110.990,111.005\n"
                                               "2007-02-01 00:00,112.000,112.010,111.990,112.005\n");
    THistoryImport import(TPair(3), 0.001, 9); // GMT to Japan time
    import.addFile(sandbox.root() + "/feb.csv");
    import.addFile(sandbox.root() + "/jan.csv");
    const THistoricalData s = import.build();
    const std::int32_t first = dateTimeToMinute(encodeDateTime(2007, 2, 1, 8, 58));
    ASSERT_EQ(s.getFirstTime(), first);
    ASSERT_EQ(s.getCount(), 3); // 08:58, a missing 08:59, 09:00
    EXPECT_EQ(s.getItem(1).close, missingValue);
    EXPECT_EQ(closeAt(s, first + 2), 112005);
    EXPECT_EQ(closeAt(s, first), 111005);
}

TEST(HistoryImportTest, BadRowsAreCountedAndReported) {
    FolderSandbox sandbox;
    const std::string file = sandbox.root() + "/bad.csv";
    writeTextFile(file, "2007-01-02 09:00,1.3201,1.3204,1.3199,1.3202\n"
                        "2007-01-02 09:01,1.3202,1.3190,1.3200,1.3195\n" // high below low
                        "2007-01-02 09:02,0,1.3206,1.3200,1.3205\n"      // a price of zero
                        "2007-01-02 09:03,abc,1.3206,1.3200,1.3205\n"    // no number
                        "2007-02-30 09:04,1.3202,1.3206,1.3200,1.3205\n" // no such day
                        "2007-01-02 09:05,1.3202,1.3206\n");             // too few fields
    THistoryImport import(TPair(0), 0.00001, 0);
    import.addFile(file, ImportFormat::Generic);
    EXPECT_EQ(import.getRowsRead(), 6);
    EXPECT_EQ(import.getRowsRejected(), 5);
    ASSERT_EQ(import.getProblems().size(), 5u);
    EXPECT_EQ(import.getProblems()[0], file + ":2: high below low");
    EXPECT_NE(import.getProblems()[1].find("zero or negative"), std::string::npos);
    EXPECT_EQ(import.build().getCount(), 1);

    writeTextFile(file, "2007-01-02 09:01,1.3202,1.3190,1.3200,1.3195\n");
    THistoryImport nothing(TPair(0), 0.00001, 0);
    nothing.addFile(file);
    EXPECT_THROW(nothing.build(), FileError);
    writeTextFile(file, "hello\nworld\n");
    EXPECT_THROW(nothing.addFile(file), FileError); // the format cannot be told
}

TEST(HistoryImportTest, OnlyTheFirstLineMayBeAHeaderAndHugePricesAreRejected) {
    FolderSandbox sandbox;
    const std::string file = sandbox.root() + "/dukascopy.csv";
    writeTextFile(file, "Gmt time,Open,High,Low,Close,Volume\n"
                        "02.01.2007 09:00:00.000,1.3201,1.3204,1.3199,1.3202,10\n"
                        ",,,,,\n"                                         // separators only: skipped
                        "garbage,row\n"                                   // once taken for a header
                        "02.01.2007 09:02:00.000,1e10,1e10,1e10,1e10,1\n" // 1e15 points
                        "02.01.2007 09:03:00.000,1.3201,1.3204,1.3199,1.3202,10\n");
    THistoryImport import(TPair(0), 0.00001, 0);
    import.addFile(file);
    EXPECT_EQ(import.getRowsRead(), 4);
    EXPECT_EQ(import.getRowsRejected(), 2);
    ASSERT_EQ(import.getProblems().size(), 2u);
    EXPECT_EQ(import.getProblems()[0].rfind(file + ":4: ", 0), 0u) << import.getProblems()[0];
    EXPECT_EQ(import.getProblems()[1], file + ":5: a price too large for the point size of EURUSD");
}

TEST(HistoryImportTest, RowsOutsideTheProgramsYearsAreLeftOut) {
    FolderSandbox sandbox;
    const std::string file = sandbox.root() + "/years.csv";
    // A mistyped year once stretched the grid to the year 2407 (gigabytes of empty minutes). The shift of
    // -9 hours moves the first row back into 2006 and the last row's 2011 into 2010.
    writeTextFile(file, "2007-01-01 08:59,1.3201,1.3204,1.3199,1.3202\n"
                        "2007-01-02 09:00,1.3201,1.3204,1.3199,1.3202\n"
                        "2407-01-02 09:00,1.3201,1.3204,1.3199,1.3202\n"
                        "2011-01-01 08:59,1.3201,1.3204,1.3199,1.3203\n"
                        "2011-01-01 09:00,1.3201,1.3204,1.3199,1.3202\n");
    THistoryImport import(TPair(0), 0.00001, -9);
    import.addFile(file);
    EXPECT_EQ(import.getRowsRead(), 5);
    EXPECT_EQ(import.getRowsRejected(), 0);
    EXPECT_EQ(import.getRowsOutsideYears(), 3);
    const THistoricalData s = import.build();
    EXPECT_EQ(s.getFirstTime(), jan2at9 - 9 * 60);
    EXPECT_EQ(s.getLastTime(), stamp2011 - 1);
    EXPECT_EQ(s.getItem(s.getCount() - 1).close, 132030);

    EXPECT_THROW(THistoryImport(TPair(0), 0.00001, 25), std::invalid_argument);
}

TEST(HistoryImportTest, WeekdayCoverage) {
    THistoricalData s;
    const std::int32_t friday = dateTimeToMinute(encodeDateTime(2007, 1, 5, 23, 58));
    s.append({friday, 1, 2, 1, 1});
    s.append({friday + 3 * 1440, 1, 2, 1, 1}); // Monday 23:58
    s.timeStep = TTimeStep(0);
    s.expand(friday, friday + 3 * 1440 + 1);
    // Weekday minutes: Friday 23:58, 23:59 and Monday 00:00 to 23:58; two of them have a bar.
    EXPECT_DOUBLE_EQ(THistoryImport::weekdayCoverage(s), 2.0 / (2 + 1439));
}

namespace {
// Minutes across both of 2008's and 2010's clock changes in New York, as UTC minutes with a close that
// rises by one point a minute.
std::vector<std::int64_t> minutesAcrossTheChanges() {
    std::vector<std::int64_t> minutes;
    for (const auto& [y, mo, d] :
         {std::array{2008, 3, 9}, std::array{2008, 11, 2}, std::array{2010, 3, 14}, std::array{2010, 11, 7}}) {
        const std::int64_t day = daysFromCivil(y, mo, d) * 1440;
        for (std::int64_t m = day + 3 * 60; m < day + 9 * 60; ++m) { // 03:00–09:00 UTC
            minutes.push_back(m);
        }
    }
    return minutes;
}

// A UTC minute on a clock `offset` minutes east, as "YYYY MM DD hh mm" parts.
TCalendarTime wallClock(std::int64_t utcMinute, int offset) {
    const std::int64_t stamp = utcMinute + offset - daysFromCivil(2000, 1, 1) * 1440;
    return decodeDateTime(minuteToDateTime(static_cast<std::int32_t>(stamp)));
}
} // namespace

// The same bars exported in GMT (Dukascopy), in broker time with daylight saving (MetaTrader) and in EST
// without it (HistData) give byte-identical histories.
TEST(HistoryImportTest, TheSameBarsFromThreeClocksGiveTheSameHistory) {
    FolderSandbox sandbox;
    const TTimeZone broker = sourceZoneNamed("broker");
    std::string gmt = "Gmt time,Open,High,Low,Close,Volume\n", mt, est;
    int n = 0;
    char line[128];
    for (std::int64_t m : minutesAcrossTheChanges()) {
        const double price = 1.3 + 0.00001 * ++n;
        const TCalendarTime g = wallClock(m, 0), b = wallClock(m, broker.offsetAt(m)), e = wallClock(m, -300);
        std::snprintf(line, sizeof line, "%02d.%02d.%04d %02d:%02d:00.000,%.5f,%.5f,%.5f,%.5f,1\n", g.day, g.month,
                      g.year, g.hour, g.minute, price, price, price, price);
        gmt += line;
        std::snprintf(line, sizeof line, "%04d.%02d.%02d,%02d:%02d,%.5f,%.5f,%.5f,%.5f,1\n", b.year, b.month, b.day,
                      b.hour, b.minute, price, price, price, price);
        mt += line;
        std::snprintf(line, sizeof line, "%04d%02d%02d %02d%02d00;%.5f;%.5f;%.5f;%.5f;0\n", e.year, e.month, e.day,
                      e.hour, e.minute, price, price, price, price);
        est += line;
    }
    const std::pair<const char*, std::string> sources[] = {{"GMT", gmt}, {"broker", mt}, {"EST", est}};
    std::vector<std::string> histories;
    for (const auto& [zone, content] : sources) {
        const std::string file = sandbox.root() + "/" + zone + ".csv";
        writeTextFile(file, content);
        THistoryImport import(TPair(0), 0.00001, sourceZoneNamed(zone));
        import.addFile(file);
        EXPECT_EQ(import.getRowsRejected(), 0) << zone;
        import.build().saveToFile(file + ".hst");
        histories.push_back(readFileBytes(file + ".hst"));
    }
    EXPECT_EQ(histories[1], histories[0]) << "broker time";
    EXPECT_EQ(histories[2], histories[0]) << "EST";
    // And GMT is Japan time less nine hours: the first row, 03:00 UTC, is 12:00 in the program.
    THistoryImport import(TPair(0), 0.00001, sourceZoneNamed("GMT"));
    import.addFile(sandbox.root() + "/GMT.csv");
    EXPECT_EQ(import.build().getFirstTime(), dateTimeToMinute(encodeDateTime(2008, 3, 9, 12, 0)));
}

// New York wall-clock rows through the hour skipped in spring and the hour repeated in autumn: every row
// lands on its own minute, in order, with nothing lost or doubled.
TEST(HistoryImportTest, NewYorkRowsThroughTheSkippedAndTheRepeatedHour) {
    const struct {
        const char* name;
        std::array<int, 3> day;
        std::vector<std::pair<int, int>> hours; // local hours given, in order
    } cases[] = {
        {"spring 2008: 01:xx then 03:xx", {2008, 3, 9}, {{0, 60}, {1, 60}, {3, 60}}},
        {"autumn 2008: 01:xx twice", {2008, 11, 2}, {{0, 60}, {1, 60}, {1, 60}, {2, 60}}},
        {"autumn 2010: 01:xx twice", {2010, 11, 7}, {{1, 60}, {1, 60}}},
    };
    for (const auto& c : cases) {
        std::string lines;
        char line[96];
        int n = 0;
        for (const auto& [hour, count] : c.hours) {
            for (int minute = 0; minute < count; ++minute) {
                ++n;
                std::snprintf(line, sizeof line, "%04d-%02d-%02d %02d:%02d,%d,%d,%d,%d", c.day[0], c.day[1], c.day[2],
                              hour, minute, 100 + n, 100 + n, 100 + n, 100 + n);
                lines += std::string(line) + "\n";
            }
        }
        THistoryImport import(TPair(3), 0.001, sourceZoneNamed("America/New_York"));
        import.addText(lines, c.name);
        const THistoricalData s = import.build();
        ASSERT_EQ(s.getCount(), n) << c.name; // one minute each, no gap between them
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(s.getItem(i).close, (100 + i + 1) * 1000) << c.name << " row " << i;
        }
    }
}

// A ZIP of two monthly files imports as the two files do; a damaged, encrypted or nested archive is
// refused naming the archive and member, and nothing is imported.
TEST(HistoryImportTest, ArchivesAreReadWithoutUnpacking) {
    FolderSandbox sandbox;
    const std::string dir = sandbox.root() + "/";
    writeTextFile(dir + "DAT_ASCII_EURUSD_M1_200801.csv", "20080102 090000;1.4601;1.4604;1.4599;1.4602;0\n"
                                                          "20080102 090100;1.4602;1.4606;1.4600;1.4605;0\n");
    writeTextFile(dir + "DAT_ASCII_EURUSD_M1_200802.csv", "20080201 120000;1.4801;1.4804;1.4799;1.4802;0\n");
    writeTextFile(dir + "readme.md", "not history");
    auto zip = [&](const std::string& archive, const std::string& options, const std::string& members) {
        ASSERT_EQ(std::system(("cd " + dir + " && zip -q " + options + " " + archive + " " + members).c_str()), 0);
    };
    zip("two.zip", "", "DAT_ASCII_EURUSD_M1_200801.csv DAT_ASCII_EURUSD_M1_200802.csv readme.md");
    auto imported = [&](const std::vector<std::string>& files) {
        THistoryImport import(TPair(0), 0.00001, sourceZoneNamed("EST"));
        for (const std::string& f : files) {
            import.addFile(dir + f);
        }
        EXPECT_EQ(import.getRowsRead(), 3);
        const std::string out = dir + "out.hst";
        import.build().saveToFile(out);
        return readFileBytes(out);
    };
    EXPECT_EQ(imported({"two.zip"}), imported({"DAT_ASCII_EURUSD_M1_200801.csv", "DAT_ASCII_EURUSD_M1_200802.csv"}));

    zip("locked.zip", "-P secret", "DAT_ASCII_EURUSD_M1_200801.csv");
    zip("nested.zip", "", "two.zip");
    writeWholeFile(dir + "damaged.zip", readFileBytes(dir + "two.zip").substr(0, 120));
    std::string flipped = readFileBytes(dir + "two.zip");
    // A byte of the first member's data (after its local header, name and extra field): its checksum fails.
    auto u16 = [&](size_t at) {
        return static_cast<size_t>(static_cast<unsigned char>(flipped[at])) |
               static_cast<size_t>(static_cast<unsigned char>(flipped[at + 1])) << 8;
    };
    const size_t data = 30 + u16(26) + u16(28);
    flipped[data + 2] = static_cast<char>(flipped[data + 2] ^ 0x55);
    writeWholeFile(dir + "corrupt.zip", flipped);
    const struct {
        const char* archive;
        const char* says;
    } refused[] = {{"locked.zip", "DAT_ASCII_EURUSD_M1_200801.csv\" is encrypted"},
                   {"nested.zip", "two.zip\" is an archive inside the archive"},
                   {"damaged.zip", "damaged.zip\" cannot be read as a ZIP archive"},
                   {"corrupt.zip", "DAT_ASCII_EURUSD_M1_200801.csv\" is damaged"}};
    for (const auto& r : refused) {
        THistoryImport import(TPair(0), 0.00001, sourceZoneNamed("EST"));
        try {
            import.addFile(dir + r.archive);
            ADD_FAILURE() << r.archive << " was read";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
        }
    }
}

TEST(HistoryImportTest, ThePairIsToldFromTheFileName) {
    const struct {
        const char* name;
        int pair; // -1: none
    } cases[] = {
        {"EURUSD.csv", 0},  {"/x/EUR_USD_2008.txt", 0}, {"eurusd-m1.csv", 0}, {"DAT_ASCII_EURUSD_M1_2008.zip", 0},
        {"USDJPY1.csv", 3}, {"gbp-jpy.csv", 8},         {"history.csv", -1},  {"EURUSD_GBPUSD.csv", -1}};
    for (const auto& c : cases) {
        const std::optional<TPair> pair = pairOfFileName(c.name);
        EXPECT_EQ(pair ? pair->getSerial() : -1, c.pair) << c.name;
    }
}

TEST(HistoryImportTest, AFileIsInspectedBeforeItIsImported) {
    FolderSandbox sandbox;
    const std::string file = sandbox.root() + "/USDJPY1.csv";
    writeTextFile(file, "2008.03.09,01:59,101.010,101.040,100.990,101.020,3\n"
                        "2008.03.09,03:00,101.020,101.060,101.000,101.050,3\n");
    const TImportFileInfo info = inspectImportFile(file);
    EXPECT_EQ(info.format, ImportFormat::MetaTrader);
    EXPECT_EQ(info.rows, 2);
    ASSERT_TRUE(info.firstTime && info.lastTime);
    // New York's clock jumped an hour between the two: one minute apart in the program's time.
    const TTimeZone newYork = sourceZoneNamed("America/New_York");
    EXPECT_EQ(THistoryImport::programTimeOf(newYork, *info.lastTime) -
                  THistoryImport::programTimeOf(newYork, *info.firstTime),
              1);
    EXPECT_EQ(THistoryImport::programTimeOf(newYork, *info.firstTime),
              dateTimeToMinute(encodeDateTime(2008, 3, 9, 15, 59)));
    writeTextFile(file, "no history here\n");
    EXPECT_FALSE(inspectImportFile(file).error.empty());
    EXPECT_FALSE(inspectImportFile(sandbox.root() + "/missing.csv").error.empty());
}

TEST(HistoryImportTest, ACancelledImportWritesNothing) {
    FolderSandbox sandbox;
    const std::string file = sandbox.root() + "/EURUSD.csv";
    writeTextFile(file, "2008-01-02 09:00,1.46010,1.46040,1.45990,1.46020\n");
    writeTextFile(getWritableSourceFileName(TPair(0)), "the old history");
    for (int askedBeforeCancel : {0, 1}) { // before the first file, or after the last one before the write
        int asked = 0;
        EXPECT_THROW(importPairHistory(TPair(0), 0.00001, sourceZoneNamed("GMT"), {file}, ImportFormat::Auto, {},
                                       [&] { return asked++ >= askedBeforeCancel; }),
                     TImportCancelled);
        EXPECT_EQ(readFileBytes(getWritableSourceFileName(TPair(0))), "the old history");
    }
    const TImportResult r = importPairHistory(TPair(0), 0.00001, sourceZoneNamed("GMT"), {file});
    EXPECT_EQ(r.rowsRead, 1);
    EXPECT_EQ(r.written, getWritableSourceFileName(TPair(0)));
    EXPECT_NE(readFileBytes(r.written), "the old history");
}
