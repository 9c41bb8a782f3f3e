#include "data/HistoryImport.h"
#include "data/ConversionTable.h"
#include "data/HistoryOrigin.h"
#include "data/Precalculation.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "platform/FileIo.h"
#include "platform/TextFile.h"
#include "platform/ZipArchive.h"
#include "support/TestSupport.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <random>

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

    // One file that gives a minute on two rows in a row, as a corrected tick does: the later row wins.
    writeTextFile(sandbox.root() + "/fix.csv", "2007-02-01 00:00,110.000,110.010,109.990,110.005\n"
                                               "2007-02-01 00:00,113.000,113.010,112.990,113.005\n"
                                               "2007-02-01 00:01,114.000,114.010,113.990,114.005\n");
    THistoryImport fix(TPair(3), 0.001, 9);
    fix.addFile(sandbox.root() + "/fix.csv");
    const THistoricalData fixed = fix.build();
    ASSERT_EQ(fixed.getCount(), 2);
    EXPECT_EQ(fixed.getItem(0).open, 113000);
    EXPECT_EQ(fixed.getItem(0).close, 113005);
}

// Prices become the same points as from_chars and llround make of them, whatever their digits: halves of a
// point, a last digit past the point size, numbers too long for a quick read, exponents, dots at either end.
TEST(HistoryImportTest, PricesAreReadToTheNearestPointAsFromChars) {
    std::vector<std::string> prices = {"1.234565",
                                       "1.2345650",
                                       "0.000015",
                                       "1.",
                                       ".5",
                                       "0012.5",
                                       "108.4",
                                       "1.23456789012345",
                                       "1.234567890123456",
                                       "12345678901234567890.5",
                                       "1e-3",
                                       "1.5E+1",
                                       "9.999995",
                                       "21474.836465",
                                       "21474.83645", // about 2^31 points of either size, on both sides
                                       "21474.83646",
                                       "21474.83647",
                                       "21474.83648",
                                       "21474.8365",
                                       "2147483.65",
                                       "2147483.645",
                                       "2147483.646",
                                       "2147483.647",
                                       "0.00000",
                                       "0.00001",
                                       "0.0005",
                                       "00000001.5"};
    std::mt19937 random(7);
    for (int k = 0; k < 3000; ++k) { // 1 to 17 digits, the dot anywhere among them
        const int digits = 1 + static_cast<int>(random() % 17);
        std::string text;
        for (int d = 0; d < digits; ++d) {
            text += static_cast<char>('0' + random() % 10);
        }
        text.insert(random() % (text.size() + 1), ".");
        prices.push_back(text);
    }
    for (const double pointSize : {0.00001, 0.001}) { // five-digit and yen pairs
        std::string csv;
        std::vector<std::int32_t> expected;
        for (size_t i = 0; i < prices.size(); ++i) {
            const std::string& p = prices[i];
            double value = 0;
            std::from_chars(p.data(), p.data() + p.size(), value);
            TImportBar bar;
            TRowProblem problem;
            if (parseImportLine(ImportFormat::Generic, "2008-01-02 10:00," + p + "," + p + "," + p + "," + p, bar,
                                problem)) {
                EXPECT_EQ(bar.close, value) << p; // the very same double
            }
            const double points = value / pointSize;
            const bool valid = points < 2147483647.0 && std::llround(points) > 0;
            expected.push_back(valid ? static_cast<std::int32_t>(std::llround(points)) : missingValue);
            const auto two = [](size_t n) {
                return std::string{static_cast<char>('0' + n / 10 % 10), static_cast<char>('0' + n % 10)};
            };
            csv += "2008-01-" + two(2 + i / 1440) + " " + two(i / 60 % 24) + ":" + two(i % 60) + ","; // its own minute
            csv += p + "," + p + "," + p + "," + p + "\n";
        }
        THistoryImport import(TPair(0), pointSize, 9);
        import.addText(csv, "prices.csv", ImportFormat::Generic);
        const THistoricalData s = import.build();
        std::map<std::int32_t, std::int32_t> read;
        std::map<std::int32_t, std::int32_t> wanted;
        const std::int32_t first = dateTimeToMinute(encodeDateTime(2008, 1, 2, 9, 0)); // GMT + 9
        for (size_t i = 0; i < prices.size(); ++i) {
            if (expected[i] != missingValue) {
                wanted[first + static_cast<std::int32_t>(i)] = expected[i];
            }
        }
        for (const THistoricalRecord& r : s.items()) {
            if (r.getIsValid()) {
                read[r.time] = r.close;
            }
        }
        EXPECT_EQ(read, wanted) << pointSize;
    }
}

TEST(HistoryImportTest, BadRowsAreCountedAndReported) {
    FolderSandbox sandbox;
    const std::string file = sandbox.root() + "/bad.csv";
    writeTextFile(file, "2007-01-02 09:00,1.3201,1.3204,1.3199,1.3202\n"
                        "2007-01-02 09:01,1.3202,1.3190,1.3200,1.3195\n"   // high below low
                        "2007-01-02 09:02,0,1.3206,1.3200,1.3205\n"        // a price of zero
                        "2007-01-02 09:03,abc,1.3206,1.3200,1.3205\n"      // no number
                        "2007-02-30 09:04,1.3202,1.3206,1.3200,1.3205\n"   // no such day
                        "2007-01-02 09:05,1.3202,1.3206\n"                 // too few fields
                        "2007-01-02 09:06,1.3207,1.3206,1.3200,1.3205\n"   // open above high
                        "2007-01-02 09:07,1.3199,1.3206,1.3200,1.3205\n"   // open below low
                        "2007-01-02 09:08,1.3202,1.3206,1.3200,1.3207\n"   // close above high
                        "2007-01-02 09:09,1.3202,1.3206,1.3200,1.3199\n"); // close below low
    THistoryImport import(TPair(0), 0.00001, 0);
    import.addFile(file, ImportFormat::Generic);
    EXPECT_EQ(import.getRowsRead(), 10);
    EXPECT_EQ(import.getRowsRejected(), 9);
    ASSERT_EQ(import.getProblems().size(), 5u); // the first five are named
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

// Rows from 2000-01-01 up to the moment of the import are kept; earlier ones, and later ones (a mistyped
// year once stretched the grid to the year 2407: gigabytes of empty minutes), are counted and left out.
TEST(HistoryImportTest, RowsBefore2000OrInTheFutureAreLeftOut) {
    FolderSandbox sandbox;
    const std::int32_t tomorrow = nowProgramStamp() + minutesPerDay;
    const TCalendarTime t = decodeDateTime(minuteToDateTime(tomorrow));
    char future[32];
    std::snprintf(future, sizeof future, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
    const struct {
        const char* kept;
        std::string refused;
        TDateTime time;
    } cases[] = {
        {"2000-01-03 09:00", "1999-12-31 23:59", encodeDateTime(2000, 1, 3, 9, 0)},
        {"2015-06-01 12:00", "2407-01-02 09:00", encodeDateTime(2015, 6, 1, 12, 0)},
        {"2024-12-31 23:59", future, encodeDateTime(2024, 12, 31, 23, 59)},
    };
    for (const auto& c : cases) {
        const std::string file = sandbox.root() + "/years.csv";
        writeTextFile(file, c.refused + ",1.3201,1.3204,1.3199,1.3202\n" + c.kept + ",1.3201,1.3204,1.3199,1.3203\n");
        THistoryImport import(TPair(0), 0.00001, 0);
        import.addFile(file);
        EXPECT_EQ(import.getRowsRejected(), 0) << c.kept;
        EXPECT_EQ(import.getRowsOutsideYears(), 1) << c.refused;
        const THistoricalData s = import.build();
        ASSERT_EQ(s.getCount(), 1) << c.kept;
        EXPECT_EQ(s.getFirstTime(), dateTimeToMinute(c.time)) << c.kept;
        EXPECT_EQ(s.getItem(0).close, 132030) << c.kept;
    }
    // A shift moves a row across the first minute: 2000-01-01 08:59 moved by -9 hours is 1999-12-31 23:59.
    const std::string file = sandbox.root() + "/shift.csv";
    writeTextFile(file, "2000-01-01 08:59,1.3201,1.3204,1.3199,1.3202\n");
    THistoryImport shifted(TPair(0), 0.00001, -9);
    shifted.addFile(file);
    EXPECT_EQ(shifted.getRowsOutsideYears(), 1);
    try {
        (void)shifted.build();
        ADD_FAILURE() << "a history of nothing";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("from 2000-01-01 up to now"), std::string::npos) << e.what();
    }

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
    // A row in the hour New York skips is read with the offset before the change: 02:30 EST is 07:30 UTC,
    // 16:30 in Japan (the offset after it would make 15:30).
    THistoryImport skipped(TPair(3), 0.001, sourceZoneNamed("America/New_York"));
    skipped.addText("2008-03-09 02:30,100,100,100,100\n", "skipped");
    EXPECT_EQ(skipped.build().getFirstTime(), dateTimeToMinute(encodeDateTime(2008, 3, 9, 16, 30)));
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
    } cases[] = {{"EURUSD.csv", 0},
                 {"/x/EUR_USD_2008.txt", 0},
                 {"eurusd-m1.csv", 0},
                 {"DAT_ASCII_EURUSD_M1_2008.zip", 0},
                 {"USDJPY1.csv", 3},
                 {"gbp-jpy.csv", 8},
                 {"history.csv", -1},
                 {"EURUSD_GBPUSD.csv", -1},
                 // The file's own name, never its folders.
                 {"/data/EURUSD/USDJPY.csv", 3},
                 {"/data/EURUSD/history.csv", -1}};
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

namespace {
// One pair's files imported in one run on GMT, as the window and the tool import them.
TImportRun importFiles(TPair pair, double pointSize, const std::vector<std::string>& files,
                       TImportOptions options = {}) {
    TPairImport job{pair, pointSize, {}};
    for (const std::string& f : files) {
        job.files.push_back({f, ImportFormat::Auto});
    }
    TImportRun run;
    importHistories({job}, sourceZoneNamed("GMT"), options, run);
    return run;
}

THistoricalData sourceHistory(TPair pair) {
    THistoricalData s;
    s.loadFromFile(getSourceFileName(pair));
    return s;
}

std::int32_t at(int y, int mo, int d, int h, int mi) {
    return dateTimeToMinute(encodeDateTime(y, mo, d, h, mi));
}

// The close of the bar at `time`, missingValue where the series has none.
std::int32_t closeOf(const THistoricalData& s, std::int32_t time) {
    const std::int64_t k = static_cast<std::int64_t>(time) - s.getFirstTime();
    return k >= 0 && k < s.getCount() ? s.getItem(static_cast<int>(k)).close : missingValue;
}
} // namespace

TEST(HistoryImportTest, ACancelledImportWritesNothing) {
    FolderSandbox sandbox;
    const std::string file = sandbox.root() + "/EURUSD.csv";
    writeTextFile(file, "2008-01-02 09:00,1.46010,1.46040,1.45990,1.46020\n");
    writeTextFile(sandbox.root() + "/old.csv", "2008-01-01 09:00,1.46010,1.46040,1.45990,1.46020\n");
    importFiles(TPair(0), 0.00001, {sandbox.root() + "/old.csv"});
    const std::string old = readFileBytes(getWritableSourceFileName(TPair(0)));
    for (int askedBeforeCancel : {0, 1, 2}) { // before the first file, in its first piece, before the write
        int asked = 0;
        TImportOptions options;
        options.cancelled = [&] { return asked++ >= askedBeforeCancel; };
        EXPECT_THROW(importFiles(TPair(0), 0.00001, {file}, options), TImportCancelled);
        EXPECT_EQ(readFileBytes(getWritableSourceFileName(TPair(0))), old);
    }
    const TImportRun run = importFiles(TPair(0), 0.00001, {file});
    ASSERT_EQ(run.pairs.size(), 1u);
    EXPECT_EQ(run.pairs[0].rowsRead, 1);
    EXPECT_EQ(run.pairs[0].written, getWritableSourceFileName(TPair(0)));
}

// A second import adds to the first: importing 2009 after 2008 keeps 2008, the new rows win where both
// have a minute. Replacing is asked with the months it loses; the demo history is replaced unasked.
TEST(HistoryImportTest, ASecondImportAddsToTheFirstAndReplacingIsAsked) {
    FolderSandbox sandbox;
    const std::string dir = sandbox.root() + "/";
    writeTextFile(dir + "EURUSD_2008.csv", "2008-03-03 00:00,1.50000,1.50010,1.49990,1.50001\n"
                                           "2008-12-31 10:00,1.40000,1.40010,1.39990,1.40001\n");
    writeTextFile(dir + "EURUSD_2009.csv", "2008-12-31 10:00,1.41000,1.41010,1.40990,1.41001\n"
                                           "2009-06-01 00:00,1.42000,1.42010,1.41990,1.42001\n");
    // The demo's history of the pair, marked as the demo: replaced without a question.
    THistoricalData demo;
    demo.pair = TPair(0);
    demo.append({at(2007, 5, 1, 9, 0), 100000, 100020, 100010, 100015});
    std::filesystem::create_directories(getDataHistoricalDataFolder());
    demo.saveToFile(getWritableSourceFileName(TPair(0)));
    writeHistoryOrigin(TPair(0), THistoryOrigin::Demo);
    int asked = 0;
    TImportOptions options;
    options.confirmReplace = [&](TPair, int) { return ++asked, false; };
    TImportRun first = importFiles(TPair(0), 0.00001, {dir + "EURUSD_2008.csv"}, options);
    EXPECT_FALSE(first.pairs[0].merged);
    EXPECT_EQ(closeOf(sourceHistory(TPair(0)), at(2007, 5, 1, 9, 0)), missingValue);
    EXPECT_EQ(getHistoryOrigin(TPair(0)), THistoryOrigin::Imported);

    const TImportRun second = importFiles(TPair(0), 0.00001, {dir + "EURUSD_2009.csv"}, options);
    EXPECT_TRUE(second.pairs[0].merged);
    THistoricalData both = sourceHistory(TPair(0));
    EXPECT_EQ(closeOf(both, at(2008, 3, 3, 9, 0)), 150001);    // 2008 kept
    EXPECT_EQ(closeOf(both, at(2008, 12, 31, 19, 0)), 141001); // the new row wins the minute both have
    EXPECT_EQ(closeOf(both, at(2009, 6, 1, 9, 0)), 142001);
    EXPECT_EQ(asked, 0);

    // Replacing by 2009 alone loses March 2008 (December 2008 is in both): asked with 1 month, declined.
    options.replace = true;
    const std::string before = readFileBytes(getSourceFileName(TPair(0)));
    int months = 0;
    options.confirmReplace = [&](TPair pair, int lost) {
        EXPECT_EQ(pair.getSerial(), 0);
        months = lost;
        return false;
    };
    const TImportRun declined = importFiles(TPair(0), 0.00001, {dir + "EURUSD_2009.csv"}, options);
    EXPECT_EQ(months, 1);
    EXPECT_TRUE(declined.pairs[0].keptOld);
    EXPECT_EQ(readFileBytes(getSourceFileName(TPair(0))), before);
    options.confirmReplace = [](TPair, int) { return true; };
    const TImportRun replaced = importFiles(TPair(0), 0.00001, {dir + "EURUSD_2009.csv"}, options);
    EXPECT_EQ(replaced.pairs[0].monthsReplaced, 1);
    const THistoricalData only = sourceHistory(TPair(0));
    EXPECT_EQ(only.getFirstTime(), at(2008, 12, 31, 19, 0));
    EXPECT_EQ(closeOf(only, at(2008, 3, 3, 9, 0)), missingValue);
}

// What a row says after its time is its UTC offset or the row is refused; a price that rounds to no point
// is refused; one bad first row does not hide the format; an empty file says so.
TEST(HistoryImportTest, NothingReadIsSilentlyWrong) {
    FolderSandbox sandbox;
    const std::string file = sandbox.root() + "/in.csv";
    const std::int32_t nine = at(2008, 1, 2, 9, 0); // 00:00 UTC in the program's time
    const struct {
        const char* row;
        std::int32_t time; // missingValue: refused
    } rows[] = {
        {"2008-01-02 00:00,110.010,110.020,110.000,110.015", nine + 5 * 60}, // New York's clock
        {"2008-01-02 00:00 UTC,110.010,110.020,110.000,110.015", nine},
        {"2008-01-02 05:00+05:00,110.010,110.020,110.000,110.015", nine},
        {"2008-01-02T00:00:00Z,110.010,110.020,110.000,110.015", nine},
        {"2008-01-01 19:00:00-0500,110.010,110.020,110.000,110.015", nine},
        {"2008-01-02 00:00 oops,110.010,110.020,110.000,110.015", missingValue},
        {"2008-01-02 00:00+25:00,110.010,110.020,110.000,110.015", missingValue},
        {"2008-01-02 00:00,0.0004,0.0004,0.0004,0.0004", missingValue}, // 0.4 points of USDJPY
        {"2008.01.02,02:00:00 GMT+0200,110.010,110.020,110.000,110.015", nine},
        {"02.01.2008 02:00:00.000 GMT+0200,110.010,110.020,110.000,110.015,5", nine},
        {"20080102 000000Z;110.010;110.020;110.000;110.015;0", nine},
    };
    for (const auto& r : rows) {
        writeTextFile(file, std::string(r.row) + "\n");
        THistoryImport import(TPair(3), 0.001, sourceZoneNamed("America/New_York")); // offsets in rows win
        const std::string_view row = r.row;
        import.addFile(file, row.find(';') != std::string_view::npos ? ImportFormat::HistData
                             : row[4] == '.'                         ? ImportFormat::MetaTrader
                             : row[2] == '.'                         ? ImportFormat::Dukascopy
                                                                     : ImportFormat::Generic);
        if (r.time == missingValue) {
            EXPECT_EQ(import.getRowsRejected(), 1) << r.row;
            continue;
        }
        ASSERT_EQ(import.getRowsRejected(), 0) << r.row << " " << import.getProblems().front();
        EXPECT_EQ(import.build().getFirstTime(), r.time) << r.row;
    }
    // A bad date in the first data row: the other rows still tell the format, and it alone is refused.
    writeTextFile(file, "2008.13.02,00:00,110.010,110.020,110.000,110.015,1\n"
                        "2008.01.02,00:01,110.010,110.020,110.000,110.015,1\n"
                        "2008.01.02,00:02,110.010,110.020,110.000,110.015,1\n");
    EXPECT_EQ(inspectImportFile(file).format, ImportFormat::MetaTrader);
    EXPECT_TRUE(inspectImportFile(file).error.empty());
    THistoryImport import(TPair(3), 0.001, sourceZoneNamed("GMT"));
    import.addFile(file);
    EXPECT_EQ(import.getRowsRejected(), 1);
    EXPECT_EQ(import.getFiles().at(0).rowsImported, 2);
    writeTextFile(file, "");
    EXPECT_TRUE(inspectImportFile(file).empty);
    try {
        THistoryImport(TPair(3), 0.001, sourceZoneNamed("GMT")).addFile(file);
        ADD_FAILURE() << "an empty file was read";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("is empty"), std::string::npos) << e.what();
    }
}

// An archive cannot make the import use unbounded memory or time: a lying size is refused before anything
// is allocated, a bomb as it inflates; bytes appended after the archive are no damage.
TEST(HistoryImportTest, ArchivesAreBounded) {
    FolderSandbox sandbox;
    const std::string dir = sandbox.root() + "/";
    writeTextFile(dir + "EURUSD.csv", "2008-01-02 09:00,1.46010,1.46040,1.45990,1.46020\n");
    ASSERT_EQ(std::system(("cd " + dir + " && zip -q real.zip EURUSD.csv").c_str()), 0);
    const std::string real = readFileBytes(dir + "real.zip");
    writeWholeFile(dir + "appended.zip", real + "trailing bytes a downloader left");
    // The central directory's uncompressed size (offset 24 of its header) says 4 GB.
    std::string lying = real;
    const size_t central = lying.find(std::string("PK\x01\x02", 4));
    ASSERT_NE(central, std::string::npos);
    lying.replace(central + 24, 4, std::string("\xF0\xFF\xFF\xFF", 4));
    writeWholeFile(dir + "lying.zip", lying);
    writeTextFile(dir + "newlines.csv", std::string(8 << 20, '\n'));
    ASSERT_EQ(std::system(("cd " + dir + " && zip -q -9 bomb.zip newlines.csv").c_str()), 0);

    THistoryImport appended(TPair(0), 0.00001, 9);
    appended.addFile(dir + "appended.zip");
    EXPECT_EQ(appended.getRowsRead(), 1);
    const struct {
        const char* archive;
        const char* says;
    } refused[] = {{"lying.zip", "EURUSD.csv\" inflates to more than 2 GiB"},
                   {"bomb.zip", "newlines.csv\" inflates more than 1000 times"}};
    for (const auto& r : refused) {
        try {
            THistoryImport(TPair(0), 0.00001, 9).addFile(dir + r.archive);
            ADD_FAILURE() << r.archive << " was read";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
        }
    }
}

// Importing a yen cross over its demo history keeps the demo's rates aside: a test taken on the demo is priced as
// before (demo rates), one taken on imported history only by real rates, and a second import keeps them too.
TEST(HistoryImportTest, ADemoCrossReplacedKeepsItsRatesForTheDemosTests) {
    FolderSandbox sandbox;
    const std::string dir = sandbox.root() + "/";
    writeTextFile(dir + "demo.csv", "2008-03-04 09:00,100.000,100.020,99.990,100.010\n");
    writeTextFile(dir + "real.csv", "2012-05-07 09:00,80.000,80.020,79.990,80.015\n");
    writeTextFile(dir + "later.csv", "2013-05-07 09:00,95.000,95.020,94.990,95.015\n");
    auto importUsdJpy = [&](const std::string& file) {
        TImportRun run;
        importHistories({{TPair(TPair::USDJPY), 0.001, {{dir + file, ImportFormat::Auto}}}},
                        sourceZoneNamed("Asia/Tokyo"), {}, run);
        EXPECT_TRUE(run.ratesWritten);
    };
    importUsdJpy("demo.csv");
    writeHistoryOrigin(TPair(TPair::USDJPY), THistoryOrigin::Demo); // as the demo maker leaves it
    const std::int32_t demoDay = dateTimeToMinute(encodeDateTime(2008, 3, 4, 12, 0));
    const std::int32_t realDay = dateTimeToMinute(encodeDateTime(2012, 5, 7, 12, 0));
    const TPair usdCad(10), usdJpy(TPair::USDJPY);
    EXPECT_EQ(loadConversionRates(nullptr, isDemoHistory).forDemoHistory()->getRateValue(usdJpy, demoDay), 100010);

    importUsdJpy("real.csv");
    const std::string keptDemoRates = readFileBytes(getKeptDemoRateFileName());
    importUsdJpy("later.csv"); // merged into the real history: the demo rates stay kept, byte for byte
    EXPECT_EQ(readFileBytes(getKeptDemoRateFileName()), keptDemoRates);
    const TConversionTable rates = loadConversionRates(nullptr, isDemoHistory);
    EXPECT_EQ(rates.forDemoHistory()->getRateValue(usdJpy, demoDay), 100010);
    EXPECT_TRUE(rates.forDemoHistory()->hasRateAt(usdCad, demoDay));
    EXPECT_FALSE(rates.forImportedHistory()->hasRateAt(usdCad, demoDay));
    EXPECT_EQ(rates.forImportedHistory()->getRateValue(usdJpy, realDay), 80015);
    EXPECT_EQ(rates.forDemoHistory()->getRateValue(usdJpy, realDay), 80015); // past the demo's days: the real
    // A test of unknown origin: the real rate where there is one, else the demo's kept one.
    EXPECT_EQ(rates.forUnknownHistory()->getRateValue(usdJpy, realDay), 80015);
    EXPECT_EQ(rates.forUnknownHistory()->getRateValue(usdJpy, demoDay), 100010);
}

namespace {
// The archive with every member's uncompressed size, in the central directory and the local headers, set to
// `claimed`: a directory that lies.
std::string withClaimedSizes(std::string zip, std::uint32_t claimed) {
    const std::string bytes = {static_cast<char>(claimed & 0xff), static_cast<char>((claimed >> 8) & 0xff),
                               static_cast<char>((claimed >> 16) & 0xff), static_cast<char>(claimed >> 24)};
    for (const auto& [magic, offset] :
         {std::pair{std::string("PK\x01\x02", 4), 24}, {std::string("PK\x03\x04", 4), 22}}) {
        for (size_t at = zip.find(magic); at != std::string::npos; at = zip.find(magic, at + 4)) {
            zip.replace(at + static_cast<size_t>(offset), 4, bytes);
        }
    }
    return zip;
}
} // namespace

// Members are bounded together, not only one by one: many members, each small enough alone, cannot inflate
// past the bounds between them; a member whose directory claims less than it holds is stopped as it
// inflates, not read to its end.
TEST(HistoryImportTest, AnArchivesMembersAreBoundedTogether) {
    FolderSandbox sandbox;
    const std::string dir = sandbox.root() + "/";
    std::string row = "2008-01-02 09:00,1.46010,1.46040,1.45990,1.46020\n", megabyte;
    while (megabyte.size() + row.size() <= (size_t{1} << 20)) {
        megabyte += row;
    }
    megabyte.resize(size_t{1} << 20, '\n'); // each member exactly at the floor of the ratio check
    std::string members;
    for (int i = 0; i < 8; ++i) {
        writeTextFile(dir + "m" + std::to_string(i) + ".csv", megabyte);
        members += " m" + std::to_string(i) + ".csv";
    }
    ASSERT_EQ(std::system(("cd " + dir + " && zip -q -Z bzip2 many.zip" + members).c_str()), 0);
    writeTextFile(dir + "newlines.csv", std::string(8 << 20, '\n'));
    ASSERT_EQ(std::system(("cd " + dir + " && zip -q -9 newlines.zip newlines.csv").c_str()), 0);
    writeWholeFile(dir + "lying.zip", withClaimedSizes(readFileBytes(dir + "newlines.zip"), 100));

    const struct {
        const char* archive;
        const char* says;
    } refused[] = {{"many.zip", "members inflate to more than 1000 times the archive's size together"},
                   {"lying.zip", "newlines.csv\" is damaged: it is longer than its archive says"}};
    for (const auto& r : refused) {
        size_t handed = 0;
        try {
            forEachZipTextMember(
                dir + r.archive, [](const std::string&, std::uint64_t) {},
                [&handed](std::string_view bytes) { handed += bytes.size(); });
            ADD_FAILURE() << r.archive << " was read";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(r.says), std::string::npos) << e.what();
        }
        EXPECT_LE(handed, size_t{1} << 20) << r.archive << ": read on past the bound";
    }
    // The import refuses it as the reader does, and keeps nothing.
    EXPECT_THROW(THistoryImport(TPair(0), 0.00001, 9).addFile(dir + "many.zip"), FileError);
}

// The same file read again on another clock lands at other minutes of the days already held: the merge says so.
// A pair whose history changed is no longer taken as pre-calculated.
TEST(HistoryImportTest, AMergeOnAnotherClockIsToldAndThePairIsNoLongerReady) {
    FolderSandbox sandbox;
    const std::string dir = sandbox.root() + "/";
    std::string day;
    for (int minute = 0; minute < 60; ++minute) {
        char row[80];
        std::snprintf(row, sizeof row, "2008-01-02 10:%02d,1.46010,1.46040,1.45990,1.46020\n", minute);
        day += row;
    }
    writeTextFile(dir + "EURUSD.csv", day);
    std::vector<int> asked; // the days at other minutes each question named
    auto import = [&](const char* zone, std::optional<bool> answer = std::nullopt) {
        TImportOptions options;
        if (answer) {
            options.confirmMerge = [&asked, answer](TPair, int days) {
                asked.push_back(days);
                return *answer;
            };
        }
        TImportRun run;
        importHistories({{TPair(0), 0.00001, {{dir + "EURUSD.csv", ImportFormat::Auto}}}}, sourceZoneNamed(zone),
                        options, run);
        return run.pairs.front();
    };
    EXPECT_EQ(import("GMT").daysAtOtherMinutes, 0);
    writeTextFile(getFinishedMarkerFileName(TPair(0)), "");
    EXPECT_EQ(import("GMT").daysAtOtherMinutes, 0); // the same minutes again: merged without a question
    EXPECT_FALSE(isPrecalculated(TPair(0)));
    EXPECT_TRUE(asked.empty());
    // Two hours earlier, the same day in Japan: nothing is written unless the user agrees.
    const std::string held = readFileBytes(getWritableSourceFileName(TPair(0)));
    writeTextFile(getFinishedMarkerFileName(TPair(0)), "");
    for (const std::optional<bool> answer : {std::optional<bool>{}, std::optional<bool>{false}}) {
        const TPairImportResult declined = import("Europe/Athens", answer);
        EXPECT_TRUE(declined.keptOld);
        EXPECT_FALSE(declined.merged);
        EXPECT_EQ(declined.daysAtOtherMinutes, 1);
        EXPECT_EQ(readFileBytes(getWritableSourceFileName(TPair(0))), held);
        EXPECT_TRUE(isPrecalculated(TPair(0))) << "a history kept as it was stays ready";
    }
    const TPairImportResult shifted = import("Europe/Athens", true);
    EXPECT_TRUE(shifted.merged);
    EXPECT_EQ(shifted.daysAtOtherMinutes, 1);
    EXPECT_EQ(asked, (std::vector<int>{1, 1}));
    EXPECT_NE(readFileBytes(getWritableSourceFileName(TPair(0))), held);
}

// The origin and, for a yen cross, the rates follow every import, also when a later pair of the run fails.
TEST(HistoryImportTest, OriginsAndRatesFollowEveryImport) {
    FolderSandbox sandbox;
    const std::string dir = sandbox.root() + "/";
    writeTextFile(dir + "USDJPY.csv", "2008-01-02 09:00,110.010,110.020,110.000,110.015\n");
    writeTextFile(dir + "EURUSD.csv", "2008-01-02 09:00,1.46010,1.46040,1.45990,1.46020\n");
    writeTextFile(dir + "broken.csv", "2008-01-02 09:00,1.46010,1.46040\n");
    writeHistoryOrigin(TPair(3), THistoryOrigin::Demo); // as the demo left it beside the data folder's history
    TImportRun run;
    EXPECT_THROW(importHistories({{TPair(3), 0.001, {{dir + "USDJPY.csv", ImportFormat::Auto}}},
                                  {TPair(0), 0.00001, {{dir + "broken.csv", ImportFormat::Auto}}}},
                                 sourceZoneNamed("GMT"), {}, run),
                 FileError);
    EXPECT_EQ(getHistoryOrigin(TPair(3)), THistoryOrigin::Imported);
    EXPECT_TRUE(run.ratesWritten);
    EXPECT_NE(readFileBytes(getWritableConversionRateFileName()).find("110015"), std::string::npos);

    // EURUSD is priced through USDJPY, now real; GBPUSD's USD cross is real too, but EURCAD's CAD has no
    // cross, and its base's (EURJPY) is not imported.
    TImportRun priced;
    importHistories({{TPair(0), 0.00001, {{dir + "EURUSD.csv", ImportFormat::Auto}}},
                     {TPair(11), 0.00001, {{dir + "EURUSD.csv", ImportFormat::Auto}}}},
                    sourceZoneNamed("GMT"), {}, priced);
    EXPECT_FALSE(priced.ratesWritten); // no yen cross came in
    ASSERT_EQ(priced.unpriced.size(), 1u);
    EXPECT_EQ(priced.unpriced[0].pair.getSerial(), 11);
    EXPECT_EQ(priced.unpriced[0].needs.getToString(), "EURJPY");
}

// A run's files are read side by side: each pair still gets what reading its files one after another gives
// (a minute in two files takes the later file's row), progress comes in the run's order, and of two files
// that fail, the first in order is reported, with the pairs before it written and none after.
TEST(HistoryImportTest, FilesReadSideBySideJoinAsReadOneAfterAnother) {
    FolderSandbox sandbox;
    const std::string dir = sandbox.root() + "/";
    const auto writeFile = [&](const std::string& name, int firstMinute, int price) {
        std::string text;
        for (int m = firstMinute; m < firstMinute + 3000; ++m) { // overlapping the next file by 1,000 minutes
            char row[96];
            const int tenths = 100 + m % 900;
            std::snprintf(row, sizeof row, "2008-01-%02d %02d:%02d,%d.%d,%d.%d,%d.%d,%d.%d\n", 2 + m / 1440,
                          m % 1440 / 60, m % 60, price, tenths, price, tenths + 3, price, tenths - 3, price, tenths);
            text += row;
        }
        writeTextFile(dir + name, text);
        return dir + name;
    };
    const std::vector<TPairImport> pairs = {
        {TPair(3),
         0.001,
         {{writeFile("j0.csv", 0, 110)}, {writeFile("j1.csv", 2000, 111)}, {writeFile("j2.csv", 4000, 112)}}},
        {TPair(0), 0.001, {{writeFile("e0.csv", 500, 1)}, {writeFile("e1.csv", 100, 2)}}}};
    std::vector<std::pair<size_t, size_t>> heard;
    TImportOptions options;
    options.progress = [&](size_t p, size_t f) { heard.emplace_back(p, f); };
    TImportRun run;
    importHistories(pairs, sourceZoneNamed("GMT"), options, run);
    EXPECT_EQ(heard, (std::vector<std::pair<size_t, size_t>>{{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}}));
    ASSERT_EQ(run.pairs.size(), 2u);
    for (size_t p = 0; p < pairs.size(); ++p) {
        THistoryImport alone(pairs[p].pair, pairs[p].pointSize, sourceZoneNamed("GMT"));
        for (const TImportFile& f : pairs[p].files) {
            alone.addFile(f.path);
        }
        const auto bars = [](const THistoricalData& s) {
            std::vector<std::array<std::int32_t, 5>> all;
            for (const THistoricalRecord& r : s.items()) {
                all.push_back({r.time, r.open, r.high, r.low, r.close});
            }
            return all;
        };
        EXPECT_EQ(bars(sourceHistory(pairs[p].pair)), bars(alone.build())) << p;
        ASSERT_EQ(run.pairs[p].files.size(), pairs[p].files.size());
        EXPECT_EQ(run.pairs[p].files.back().file, pairs[p].files.back().path);
    }

    writeTextFile(dir + "bad1.csv", "hello\nworld\n");
    writeTextFile(dir + "bad2.csv", "what\nis\nthis\n");
    const std::string eurusdBefore = readFileBytes(getWritableSourceFileName(TPair(0)));
    TImportRun failed;
    try {
        importHistories({{TPair(3), 0.001, {{dir + "j0.csv"}}},
                         {TPair(5), 0.001, {{dir + "j1.csv"}, {dir + "bad1.csv"}, {dir + "bad2.csv"}}},
                         {TPair(0), 0.001, {{dir + "e0.csv"}}}},
                        sourceZoneNamed("GMT"), {}, failed);
        ADD_FAILURE() << "a file that cannot be read was imported";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find("bad1.csv"), std::string::npos) << e.what();
    }
    ASSERT_EQ(failed.pairs.size(), 1u);
    EXPECT_EQ(failed.pairs[0].pair.getSerial(), 3);
    EXPECT_FALSE(fileExists(getWritableSourceFileName(TPair(5))));
    EXPECT_EQ(readFileBytes(getWritableSourceFileName(TPair(0))), eurusdBefore);
}
