#include "quorvane-data/ScoreCommands.h"
#include "data/ConversionTable.h"
#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include "data/PairList.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Missing.h"
#include "platform/FileIo.h"
#include "quorvane-data/Arguments.h"
#include "quorvane-data/DataCommands.h"
#include "quorvane-data/PrecalcCommand.h"
#include "scoring/AbandonedTests.h"
#include "scoring/Journal.h"
#include "scoring/ProgramData.h"
#include "scoring/Replay.h"
#include "scoring/TestContexts.h"
#include "scoring/TestOrigins.h"
#include "scoring/TotalResult.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::unique_ptr<TTestResult> finishedUsdJpyHour(std::int32_t firstMove) {
    auto test = std::make_unique<TTestResult>();
    test->pair = TPair(3);
    test->timeStep = TTimeStep(5);
    test->startTime = 46000.5;
    for (int k = 0; k < 20; ++k) {
        TSessionRecord& s = test->sessions[static_cast<size_t>(k)];
        s.pair = TPair(3);
        s.timeStep = TTimeStep(5);
        s.sessionNumber = k + 1;
        s.entryPrice = 100000;
        s.exitPrice = 100000 + (k == 0 ? firstMove : 0);
        s.answer = TPosition(k == 0 ? TPosition::Long : TPosition::Stay);
    }
    return test;
}

// The session's chart starts at the 10th hourly bar of bars rising 10 points an hour from `firstPrice`; it is
// entered at the close of the 29th and closed three bars (30 points) later.
TSessionRecord& closedThreeBarsOn(TSessionRecord& s, std::int32_t firstPrice) {
    s.chartStartTime = stamp2007 + 60 * 10;
    s.entryTime = s.chartStartTime + 60 * 19;
    s.entryPrice = firstPrice + 10 * 29;
    s.exitTime = s.entryTime + 60 * 3;
    s.exitPrice = s.entryPrice + 30;
    return s;
}

// Four pairs' information and hourly USDJPY bars made by `bar` (from the first hour of 2007).
void writeUsdJpyHours(int count, const std::function<THistoricalRecord(std::int32_t time, int i)>& bar) {
    writeTextFile(getPairInfoFileName(), "0,EURUSD,0.00000,0.00001,5,15\r\n1,GBPUSD,0.00000,0.00001,5,30\r\n"
                                         "2,USDCHF,0.00000,0.00001,5,30\r\n3,USDJPY,0.000,0.001,3,10\r\n");
    createDataFolders();
    THistoricalData bars;
    bars.pair = TPair(3);
    bars.timeStep = TTimeStep(5);
    for (int i = 0; i < count; ++i) {
        bars.append(bar(stamp2007 + 60 * i, i));
    }
    bars.save();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

} // namespace

TEST(ScoreCommandsTest, CsvTotalsAndCells) {
    FolderSandbox sandbox;
    writeTextFile(getPairInfoFileName(), "0,EURUSD,0.00000,0.00001,5,15\r\n1,GBPUSD,0.00000,0.00001,5,30\r\n"
                                         "2,USDCHF,0.00000,0.00001,5,30\r\n3,USDJPY,0.000,0.001,3,10\r\n");
    const std::string file = sandbox.root() + "/score.txt";
    writeTextFile(file, TQuorvaneResult::formatLine(*finishedUsdJpyHour(500)) + "\r\n" +
                            TQuorvaneResult::formatLine(*finishedUsdJpyHour(-250)) + "\r\n");
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--file", file, "--csv"}), 0);
    const auto out = lines(testing::internal::GetCapturedStdout());
    auto has = [&](const std::string& line) { return std::find(out.begin(), out.end(), line) != out.end(); };
    EXPECT_EQ(out.front(), "name,value");
    EXPECT_TRUE(has("testCount,2"));
    EXPECT_TRUE(has("winCount,1"));
    // Profits in yen as the screen shows them, shares and ratios with no float noise.
    EXPECT_TRUE(has("totalProfitYen,250"));
    EXPECT_TRUE(has("netTotalProfitYen,230"));
    EXPECT_TRUE(has("lossProfitYen,-250"));
    EXPECT_TRUE(has("winRate,0.025"));
    EXPECT_TRUE(has("profitFactor,2"));
    EXPECT_TRUE(has("barRatings0,0.5"));
    EXPECT_TRUE(has("pair,timeScale,count,averageRating,maxProfitYen"));
    EXPECT_EQ(out.back(), "USDJPY,1h,2,0.5,500");

    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--file", file}), 0);
    const std::string summary = testing::internal::GetCapturedStdout();
    EXPECT_NE(summary.find("Total profit:     250 yen (net 230 yen)"), std::string::npos) << summary;
    // 1 of 40 is 0.025 as a single, a hair above: 2.5000000 rounds to 3.
    EXPECT_NE(summary.find("Win rate:         3 %"), std::string::npos) << summary;

    // A cell whose best test lost: blank, as the board leaves it, not 0.
    writeTextFile(file, TQuorvaneResult::formatLine(*finishedUsdJpyHour(-250)) + "\r\n");
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--file", file, "--csv"}), 0);
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout()).back(), "USDJPY,1h,1,0,");
}

// A note or tag a spreadsheet would run as a formula is written after an apostrophe; others as they stand.
TEST(ScoreCommandsTest, NotesAndTagsThatASpreadsheetWouldRunAreWrittenAsText) {
    FolderSandbox sandbox;
    writeTextFile(getPairInfoFileName(), "0,EURUSD,0.00000,0.00001,5,15\r\n1,GBPUSD,0.00000,0.00001,5,30\r\n"
                                         "2,USDCHF,0.00000,0.00001,5,30\r\n3,USDJPY,0.000,0.001,3,10\r\n");
    const std::string file = sandbox.root() + "/score.txt";
    writeTextFile(file, TQuorvaneResult::formatLine(*finishedUsdJpyHour(500)) + "\r\n");
    const TTestResult test = TQuorvaneResult(file).tests.getTest(0);
    const struct {
        std::string note, tag, noteCell, tagCell;
    } cases[] = {{"=1+1", "=A1", "'=1+1", "'=A1"},
                 {"+cmd", "@SUM", "'+cmd", "'@SUM"},
                 {"-5 pips, cut", "-x", "\"'-5 pips, cut\"", "'-x"},
                 {"\tlead", "ok", "'\tlead", "ok"},
                 {"1=1 is fine", "a-b", "1=1 is fine", "a-b"}};
    TJournal journal(sandbox.root() + "/journal.txt");
    for (size_t i = 0; i < std::size(cases); ++i) {
        journal.record(TTestKind::plain, test, static_cast<int>(i) + 1, {cases[i].note, {cases[i].tag}, 1});
    }
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--file", file, "--sessions", "--csv"}), 0);
    const auto rows = lines(testing::internal::GetCapturedStdout());
    for (size_t i = 0; i < std::size(cases); ++i) {
        const std::string end = "," + cases[i].noteCell + "," + cases[i].tagCell + ",1";
        ASSERT_GT(rows.size(), i + 1);
        EXPECT_EQ(rows[i + 1].substr(rows[i + 1].size() - std::min(end.size(), rows[i + 1].size())), end);
    }
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--file", file, "--skill", "--by", "tag", "--csv"}), 0);
    const std::string byTag = testing::internal::GetCapturedStdout();
    EXPECT_NE(byTag.find("\n'=A1,"), std::string::npos) << byTag;
    EXPECT_NE(byTag.find("\na-b,"), std::string::npos) << byTag;
}

// Once the program has opened the folder, every side file forgets a test no history holds (its notes and lines
// too) and keeps those of a test that is there.
TEST(ScoreCommandsTest, EverySideFileForgetsTheTestsNoHistoryHolds) {
    FolderSandbox sandbox;
    writeTextFile(getPairInfoFileName(), "0,EURUSD,0.00000,0.00001,5,15\r\n1,GBPUSD,0.00000,0.00001,5,30\r\n"
                                         "2,USDCHF,0.00000,0.00001,5,30\r\n3,USDJPY,0.000,0.001,3,10\r\n");
    createDataFolders();
    const auto kept = finishedUsdJpyHour(500);
    auto gone = finishedUsdJpyHour(-250);
    gone->startTime += 1; // a day later: a test the history does not hold
    writeTextFile(getScoreFileName(), TQuorvaneResult::formatLine(*kept) + "\r\n");
    {
        TProgramData data;
        data.openOrThrow(TDataFiles::ofDataFolder());
        for (const TTestResult* t : {kept.get(), gone.get()}) {
            data.origins().record(*t, THistoryOrigin::Imported);
            data.contexts().record(*t, 1, true);
            data.replayPositions().record(*t, TOpenPosition{2, TPosition(TPosition::Long), 1, 1, {}, {}, {}});
            data.abandoned().record(*t);
            data.journal().record(TTestKind::plain, *t, 1, {"note", {"tag"}, 2});
            data.drawings().record(TTestKind::plain, *t, 1, {TDrawnLine::level(100000)});
        }
    }
    {
        TProgramData data;
        data.openOrThrow(TDataFiles::ofDataFolder());
        data.keepOnlyTheirSideEntries();
    }
    TProgramData data;
    data.openOrThrow(TDataFiles::ofDataFolder());
    const struct {
        const char* file;
        std::function<bool(const TTestResult&)> knows;
    } files[] = {
        {"origins", [&](const TTestResult& t) { return data.origins().of(t) == THistoryOrigin::Imported; }},
        {"contexts", [&](const TTestResult& t) { return data.contexts().of(t, 1) == TContextShown::shown; }},
        {"positions", [&](const TTestResult& t) { return data.replayPositions().of(t).has_value(); }},
        {"abandoned", [&](const TTestResult& t) { return data.abandoned().has(t); }},
        {"journal", [&](const TTestResult& t) { return !data.journal().of(TTestKind::plain, t, 1).empty(); }},
        {"drawings", [&](const TTestResult& t) { return !data.drawings().of(TTestKind::plain, t, 1).empty(); }},
    };
    for (const auto& f : files) {
        EXPECT_TRUE(f.knows(*kept)) << f.file;
        EXPECT_FALSE(f.knows(*gone)) << f.file;
    }
}

TEST(ScoreCommandsTest, AScoreFileNamedButMissingOrAFolderIsAnError) {
    FolderSandbox sandbox;
    for (const std::string& file : {sandbox.root() + "/none.txt", sandbox.root()}) {
        try {
            runScores({"--file", file});
            ADD_FAILURE() << "no error for " << file;
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }
}

TEST(ScoreCommandsTest, SkillAndSessionsReports) {
    FolderSandbox sandbox;
    // Hourly bars whose close at every session's chart start is below the entry: the trend says LONG.
    writeUsdJpyHours(200, [](std::int32_t time, int) { return THistoricalRecord{time, 99990, 100010, 99995, 99000}; });
    int started = 0;
    auto withCharts = [&started](std::int32_t firstMove, int answered = 20) {
        auto t = finishedUsdJpyHour(firstMove);
        t->startTime += started++ / 86400.0; // each test a second after the one before
        for (TSessionRecord& s : t->sessions) {
            s.chartStartTime = stamp2007 + 60 * 10;
            s.entryTime = s.chartStartTime + 60 * 19;
            s.exitTime = s.entryTime + 60 * s.getBarsAhead();
            if (s.sessionNumber > answered) {
                s.answer = TPosition(TPosition::Undefined);
            }
        }
        return TQuorvaneResult::formatLine(*t) + "\r\n";
    };
    const std::string file = sandbox.root() + "/score.txt";
    // Two finished tests and one in progress with three answers.
    writeTextFile(file, withCharts(500) + withCharts(-250) + withCharts(100, 3));
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--file", file, "--skill", "--csv"}), 0);
    const auto out = lines(testing::internal::GetCapturedStdout());
    // One win of 500 points and one loss of 250 at 0.001 yen; the trend says LONG for every session.
    const std::vector<std::string> expected = {
        "name,value",   "tests,2",      "decided,2",         "wins,1",
        "losses,1",     "winShare,0.5", "wilsonLow,",        "wilsonHigh,",
        "pValue,0.75",  "youYen,250",   "alwaysLongYen,250", "alwaysShortYen,-250",
        "trendYen,250", "fadeYen,-250", "hindsightYen,750",  "timeScale,decided,wins,losses,pValue",
        "1h,2,1,1,0.75"};
    ASSERT_EQ(out.size(), expected.size());
    for (size_t i = 0; i < out.size(); ++i) {
        if (expected[i].back() == ',') { // the interval, to the last places of a double
            ASSERT_EQ(out[i].rfind(expected[i], 0), 0u) << out[i];
            EXPECT_NEAR(std::stod(out[i].substr(expected[i].size())), i == 6 ? 0.0945312057342307 : 0.905468794265769,
                        1e-13);
        } else {
            EXPECT_EQ(out[i], expected[i]);
        }
    }
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--file", file, "--skill", "--csv", "--last", "1"}), 0);
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout())[1], "tests,1");
    EXPECT_THROW(runScores({"--file", file, "--skill", "--last", "0"}), UsageError);
    // The first test on imported history, the second on the demo, as testorigin.txt beside the file says.
    {
        const TQuorvaneResult read(file); // unpriced: only its tests are read
        TTestOrigins origins(sandbox.root() + "/testorigin.txt");
        origins.record(read.tests.getTest(0), THistoryOrigin::Imported);
        origins.record(read.tests.getTest(1), THistoryOrigin::Demo);
    }
    for (const auto& [history, wins] : {std::pair{"real", "wins,1"}, std::pair{"demo", "wins,0"}}) {
        testing::internal::CaptureStdout();
        ASSERT_EQ(runScores({"--file", file, "--skill", "--csv", "--history", history}), 0);
        const auto figures = lines(testing::internal::GetCapturedStdout());
        EXPECT_EQ(figures[1], "tests,1") << history;
        EXPECT_EQ(figures[3], wins) << history;
    }
    EXPECT_THROW(runScores({"--file", file, "--skill", "--history", "market"}), UsageError);
    // Alone, --skill prints what the score board's Skill page shows: all tests, then those on imported
    // history, as other tests count too.
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--file", file, "--skill"}), 0);
    const std::string page = testing::internal::GetCapturedStdout();
    const size_t imported = page.find("On imported history");
    ASSERT_NE(imported, std::string::npos) << page;
    EXPECT_NE(page.find("Tests:            2"), std::string::npos) << page;
    EXPECT_NE(page.find("Tests:            1", imported), std::string::npos) << page;
    EXPECT_EQ(page.find("The last ten tests"), std::string::npos) << page;
    // By kind: both decided answers were LONG 10 bars ahead on rising charts, with the trend.
    const std::pair<const char*, std::vector<std::string>> byKind[] = {
        {"against", {"with,2,1,1,0.5,", "against,0,0,0,0,0,1", "flat,0,0,0,0,0,1"}},
        {"trend", {"up,2,1,1,0.5,", "down,0,0,0,0,0,1", "flat,0,0,0,0,0,1"}},
        {"ahead", {"10,2,1,1,0.5,", "20,0,0,0,0,0,1", "30,0,0,0,0,0,1", "40,0,0,0,0,0,1"}},
        {"scale", {"1h,2,1,1,0.5,"}}};
    for (const auto& [by, expectedRows] : byKind) {
        testing::internal::CaptureStdout();
        ASSERT_EQ(runScores({"--file", file, "--skill", "--by", by, "--csv"}), 0);
        const auto kindRows = lines(testing::internal::GetCapturedStdout());
        ASSERT_EQ(kindRows.size(), expectedRows.size() + 1) << by;
        EXPECT_EQ(kindRows[0], "kind,decided,wins,losses,winShare,wilsonLow,wilsonHigh");
        for (size_t i = 0; i < expectedRows.size(); ++i) {
            EXPECT_EQ(kindRows[i + 1].rfind(expectedRows[i], 0), 0u) << kindRows[i + 1];
        }
    }
    // By context: testcontext.txt beside the file says the winning test had the larger time scale shown
    // and the losing one not.
    {
        const TQuorvaneResult read(file);
        TTestContexts contexts(sandbox.root() + "/testcontext.txt");
        for (int number = 1; number <= TTestResult::sessionCount; ++number) {
            contexts.record(read.tests.getTest(0), number, true);
            contexts.record(read.tests.getTest(1), number, false);
        }
    }
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--file", file, "--skill", "--by", "context", "--csv"}), 0);
    const auto contextRows = lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(contextRows.size(), 3u);
    EXPECT_EQ(contextRows[1].rfind("hidden,1,0,1,0,", 0), 0u) << contextRows[1];
    EXPECT_EQ(contextRows[2].rfind("shown,1,1,0,1,", 0), 0u) << contextRows[2];
    EXPECT_THROW(runScores({"--file", file, "--skill", "--by", "weekday"}), UsageError);
    EXPECT_THROW(runScores({"--file", file, "--by", "ahead"}), UsageError);

    // The first test's first answer has a note, its text quoted as CSV quotes it.
    TJournal(sandbox.root() + "/journal.txt")
        .record(TTestKind::plain, TQuorvaneResult(file).tests.getTest(0), 1,
                {"say \"hi\", then\nwait", {"押し目", "news"}, 2});
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--file", file, "--sessions", "--csv"}), 0);
    const std::string sessions = testing::internal::GetCapturedStdout();
    EXPECT_NE(sessions.find(",\"say \"\"hi\"\", then\nwait\",押し目;news,2\n"), std::string::npos) << sessions;
    std::string flat = sessions; // the note's line break is inside its quotes: one row still
    flat.replace(flat.find("then\nwait"), 9, "then wait");
    const auto rows = lines(flat);
    ASSERT_EQ(rows.size(), 44u); // the header, 20 sessions of each finished test and the 3 answered of the last
    EXPECT_EQ(rows[0], "test,testStart,pair,timeScale,session,barsAhead,chartStart,entryTime,exitTime,entryPrice,"
                       "exitPrice,answer,answerMs,profitYen,netProfitYen,pips,spreadPips,note,tags,confidence");
    EXPECT_EQ(rows[2].substr(rows[2].size() - 3), ",,,") << rows[2]; // no note
    EXPECT_EQ(rows[1].substr(0, rows[1].find(",", rows[1].find(",") + 1)), "1,2025-12-09 12:00");
    // 500 points of 0.001 yen: 50 pips, and the spread of 10 points one pip.
    EXPECT_NE(rows[1].find(",USDJPY,1h,1,10,2007-01-01 10:00,2007-01-02 05:00,2007-01-02 15:00,100.000,100.500,LONG,0,"
                           "500,490,50,1"),
              std::string::npos)
        << rows[1];
    EXPECT_NE(rows[2].find(",STAY,"), std::string::npos) << rows[2];
    EXPECT_EQ(rows[21].substr(0, 2), "2,");
    EXPECT_EQ(rows[43].substr(0, 2), "3,");
    EXPECT_THROW(runScores({"--file", file, "--sessions"}), UsageError);

    // By the notes' tags: the first test's won answer under both of its tags, the second's lost one under none.
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--file", file, "--skill", "--by", "tag", "--csv"}), 0);
    const auto byTag = lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(byTag.size(), 4u);
    EXPECT_EQ(byTag[0], "group,decided,wins,losses,winShare,exactLow,exactHigh");
    EXPECT_EQ(byTag[1].rfind("news,1,1,0,1,0.02", 0), 0u) << byTag[1];
    EXPECT_EQ(byTag[2].rfind("押し目,1,1,0,1,", 0), 0u) << byTag[2];
    EXPECT_EQ(byTag[3].rfind("(none),1,0,1,0,0,0.97", 0), 0u) << byTag[3];
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--file", file, "--replays", "--skill", "--by", "market", "--csv"}), 0);
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout()).size(), 5u); // Tokyo, London, New York, other
    EXPECT_THROW(runScores({"--file", file, "--replays", "--skill", "--by", "ahead"}), UsageError);

    // Drills: drill.txt by default; each session as far ahead as its times span (40 bars here).
    auto drill = finishedUsdJpyHour(500);
    for (TSessionRecord& s : drill->sessions) {
        s.chartStartTime = stamp2007 + 60 * 10;
        s.entryTime = s.chartStartTime + 60 * 19;
        s.exitTime = s.entryTime + 60 * 40;
    }
    writeTextFile(getDrillFileName(), TQuorvaneResult::formatLine(*drill) + "\r\n");
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--drills", "--skill", "--by", "ahead", "--csv"}), 0);
    const auto byAhead = lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(byAhead.size(), 5u);
    EXPECT_EQ(byAhead[1].substr(0, 5), "10,0,");
    EXPECT_EQ(byAhead[4].substr(0, 7), "40,1,1,") << byAhead[4];
}

namespace {
std::uint64_t fnv1a(const std::string& bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) {
        h = (h ^ c) * 0x100000001b3ULL;
    }
    return h;
}
} // namespace

// A replay whose one position (LONG, horizon 10 hourly bars on closes rising 10 points a bar) was closed
// after 3 bars: 30 points at the exit against 100 held, 10 points of spread each.
TEST(ScoreCommandsTest, ReplaysAreReadApartAndTheirExitsWeighedAgainstHolding) {
    FolderSandbox sandbox;
    writeUsdJpyHours(60, [](std::int32_t time, int i) {
        const std::int32_t price = 99000 + 10 * i;
        return THistoricalRecord{time, price, price, price, price};
    });
    auto replay = finishedUsdJpyHour(0);
    TSessionRecord& s = closedThreeBarsOn(replay->sessions[0], 99000);
    writeTextFile(getReplayFileName(), TQuorvaneResult::formatLine(*replay) + "\r\n");

    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--replays", "--skill", "--csv"}), 0);
    const auto rows = lines(testing::internal::GetCapturedStdout());
    const std::vector<std::string> expected = {
        "name,value",        "tests,1",          "positions,1",  "closedEarly,1",      "earlyBetter,0", "earlyWorse,1",
        "winnersCutEarly,1", "losersHeldLong,0", "levelExits,0", "levelBetter,0",      "levelWorse,0",  "exitYen,20",
        "holdYen,90",        "bestYen,30",       "takenYen,30",  "bestShare,1",        "earlyPValue,1", "exitPips,2",
        "holdPips,9",        "bestPips,3",       "takenPips,3",  "unpricedPositions,0"};
    ASSERT_GE(rows.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(expected.size())),
              expected);
    EXPECT_EQ(rows[expected.size()], "stopPositions,0"); // entered without a stop: nothing in R

    // score.txt knows none of it.
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--csv"}), 0);
    EXPECT_EQ(lines(testing::internal::GetCapturedStdout())[1], "testCount,0");
    EXPECT_THROW(runScores({"--replays", "--drills"}), UsageError);
    EXPECT_THROW(runScores({"--replays", "--skill", "--by", "ahead"}), UsageError);

    // The export: a row per position with its orders, how it closed and its trade figures. Without the minute
    // bars its excursions cannot be told: an error naming the file, as --skill gives, not empty cells.
    {
        std::string error;
        testing::internal::CaptureStdout();
        try {
            runScores({"--replays", "--sessions", "--csv"});
        } catch (const FileError& e) {
            error = e.what();
        }
        testing::internal::GetCapturedStdout();
        EXPECT_NE(error.find(getOhlcFileName(TPair(3), TTimeStep(TTimeStep::oneMinute))), std::string::npos) << error;
    }
    THistoricalData minutes;
    minutes.pair = TPair(3);
    minutes.timeStep = TTimeStep(TTimeStep::oneMinute);
    minutes.expand(s.entryTime, s.exitTime + 60);
    for (THistoricalRecord& r : minutes.items()) {
        r = {r.time, s.entryPrice, s.entryPrice, s.entryPrice, s.entryPrice};
    }
    minutes.save();
    // This line was written before reasons were kept: early by its exit time; no stop, no R.
    const auto sessionRow = [] {
        testing::internal::CaptureStdout();
        EXPECT_EQ(runScores({"--replays", "--sessions", "--csv"}), 0);
        const auto csv = lines(testing::internal::GetCapturedStdout());
        EXPECT_EQ(csv[0].substr(csv[0].find(",profitYen")),
                  ",profitYen,netProfitYen,pips,spreadPips,stop,target,exitStop,exitTarget,exitReason,"
                  "bothInOneMinute,r,maePips,mfePips,note,tags,confidence");
        const std::string profits = ",LONG,0,30,20,"; // the answer, its time and the profit before and after the spread
        return csv.at(1).substr(csv.at(1).find(profits) + profits.size());
    };
    EXPECT_EQ(sessionRow(), "3,1,,,,,early,0,,0,3,,,");
    // Entered with a stop 10 pips away and a target, closed at the target: (30 − 10) / 100 = 0.2 R; over the
    // flat minutes the exit's price is the best it saw and the entry the worst.
    s.entryLevels = {s.entryPrice - 100, s.entryPrice + 30};
    s.levels = s.entryLevels;
    s.exitReason = TExitReason::target;
    writeTextFile(getReplayFileName(), TQuorvaneResult::formatLine(*replay) + "\r\n");
    EXPECT_EQ(sessionRow(), "3,1,99.190,99.320,99.190,99.320,target,0,0.2,0,3,,,");
    // In R: the one position made 0.2 at its target; held to its horizon (seven more bars of 10 points) it
    // would have made (100 − 10) / 100.
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--replays", "--skill", "--csv"}), 0);
    const auto risk = lines(testing::internal::GetCapturedStdout());
    for (const char* row : {"stopPositions,1", "winsR,1", "expectancyR,0.2", "targetExits,1", "targetR,0.2",
                            "targetHoldR,0.9", "stopExits,0"}) {
        EXPECT_NE(std::find(risk.begin(), risk.end(), row), risk.end()) << row;
    }

    // The trade list: the position as filled, with the levels it was entered with, closed at its target, 2 pips
    // after the spread, 20 yen for its 1,000 units.
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--trades", "--csv"}), 0);
    const auto trades = lines(testing::internal::GetCapturedStdout());
    ASSERT_EQ(trades.size(), 2u);
    EXPECT_EQ(trades[0], "pair,side,entryTime,entryPrice,exitTime,exitPrice,units,stop,target,exitReason,pips,r,"
                         "accountCurrency,accountPL,balance,tags");
    EXPECT_EQ(trades[1],
              "USDJPY,LONG,2007-01-02 05:00,99.290,2007-01-02 08:00,99.320,1000,99.190,99.320,target,2,0.2,JPY,20,20,");
    EXPECT_THROW(runScores({"--trades"}), UsageError);
}

// A replay on EURUSD with no yen rate at all (real EURUSD imported alone) is counted like any other: its
// positions, exits and pips; only the yen leave it out, and say how many.
TEST(ScoreCommandsTest, AReplayNoYenRatePricesIsCountedInPips) {
    FolderSandbox sandbox;
    writeUsdJpyHours(0, {}); // the pair information; no bars of USDJPY, no conversion rates
    THistoricalData bars;
    bars.pair = TPair(0);
    bars.timeStep = TTimeStep(5);
    for (int i = 0; i < 60; ++i) {
        const std::int32_t price = 130000 + 10 * i; // a pip a bar
        bars.append({stamp2007 + 60 * i, price, price, price, price});
    }
    bars.save();
    auto replay = finishedUsdJpyHour(0);
    replay->pair = TPair(0);
    for (TSessionRecord& s : replay->sessions) {
        s.pair = TPair(0);
    }
    TSessionRecord& s = closedThreeBarsOn(replay->sessions[0], 130000);
    for (size_t k = 1; k < replay->sessions.size(); ++k) {
        replay->sessions[k].entryPrice = replay->sessions[k].exitPrice = s.entryPrice;
    }
    writeTextFile(getReplayFileName(), TQuorvaneResult::formatLine(*replay) + "\r\n");

    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--replays", "--skill", "--csv"}), 0);
    const auto rows = lines(testing::internal::GetCapturedStdout());
    const auto has = [&rows](const std::string& row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); };
    // 3 pips at the exit and 10 held, each less the 1.5-pip spread.
    for (const char* row : {"tests,1", "positions,1", "closedEarly,1", "exitYen,0", "exitPips,1.5", "holdPips,8.5",
                            "bestPips,3", "takenPips,3", "unpricedPositions,1"}) {
        EXPECT_TRUE(has(row)) << row;
    }
    // The same answers as a plain test: out of the yen, in the pips.
    writeTextFile(getScoreFileName(), TQuorvaneResult::formatLine(*replay) + "\r\n");
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({}), 0);
    const std::string summary = testing::internal::GetCapturedStdout();
    EXPECT_NE(summary.find("Tests finished:   0 (0 sessions), and 1 of pairs no yen rate prices"), std::string::npos)
        << summary;
    EXPECT_NE(
        summary.find("In pips:          3.0 (net 1.5) over all 1 finished tests; won/lost/even by points 1 / 0 / 19"),
        std::string::npos)
        << summary;
    EXPECT_NE(summary.find("by points 1 / 0 / 19 (net 1 / 0 / 19)"), std::string::npos) << summary; // STAY: even

    // Its skill: the answer won counts; only the yen leave the test out, and say so.
    testing::internal::CaptureStdout();
    ASSERT_EQ(runScores({"--skill", "--csv"}), 0);
    const auto skill = lines(testing::internal::GetCapturedStdout());
    for (const char* row : {"tests,1", "decided,1", "wins,1", "youYen,0", "unpricedTests,1"}) {
        EXPECT_NE(std::find(skill.begin(), skill.end(), row), skill.end()) << row;
    }
}

// The demo history and its bar files are byte for byte what they were before pairs had grids of their own
// years, and a score history written then (40 tests of a simulated reader on the demo history of USDJPY,
// EURUSD and GBPCHF, with the reports that version printed) loads and scores the same: the same totals,
// the same yen per session, the same skill figures.
TEST(ScoreCommandsTest, TheDemoAndAScoreFileOfAnEarlierVersionComeOutTheSame) {
#ifndef QUORVANE_TEST_DEMO_HISTORY
    GTEST_SKIP() << "built without the demo history beside the programs";
#endif
    FolderSandbox sandbox;
    const std::string fixture = QUORVANE_TEST_SOURCE_DIR "/tools/scores-before-years/";
    const std::string program = QUORVANE_TEST_PROGRAM_DIR;
    testing::internal::CaptureStdout();
    ASSERT_EQ(runPrecalc({"--program-dir", program, "USDJPY", "EURUSD", "GBPCHF"}), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(fnv1a(readFileBytes(program + "/historicaldata/USDJPY.hst")), 0xb0516bc8ea5ad9d0ULL);
    const std::vector<std::pair<int, std::uint64_t>> barFiles = {
        {TTimeStep::oneMinute, 0xb0516bc8ea5ad9d0ULL},     {TTimeStep::fiveMinutes, 0x9beea84f98998bfeULL},
        {TTimeStep::thirtyMinutes, 0x9db5ff8024b874e0ULL}, {TTimeStep::oneHour, 0x84ff1f7ea0281393ULL},
        {TTimeStep::sixHours, 0x52e87f3ca083288aULL},      {TTimeStep::oneDay, 0x24e375539727f8a9ULL}};
    for (const auto& [step, hash] : barFiles) {
        EXPECT_EQ(fnv1a(readFileBytes(getOhlcFileName(TPair(TPair::USDJPY), TTimeStep(step)))), hash) << step;
    }
    const std::vector<std::pair<std::vector<std::string>, std::string>> reports = {
        {{"--csv"}, "scores.csv"}, {{"--skill", "--csv"}, "skill.csv"}, {{"--sessions", "--csv"}, "sessions.csv"}};
    for (const auto& [options, expected] : reports) {
        std::vector<std::string> args = {"--program-dir", program, "--file", fixture + "score.txt"};
        args.insert(args.end(), options.begin(), options.end());
        testing::internal::CaptureStdout();
        ASSERT_EQ(runScores(args), 0) << expected;
        std::string out = testing::internal::GetCapturedStdout();
        if (expected == "sessions.csv") { // its rows have gained pips, spreadPips and the journal's columns since
            std::string before;
            for (std::string row : lines(out)) {
                for (int column = 0; column < 5; ++column) { // pips, spreadPips, note, tags, confidence
                    row.erase(row.rfind(','));
                }
                before += row + "\n";
            }
            out = before;
        }
        EXPECT_EQ(out, readFileBytes(fixture + expected)) << expected;
    }

    // Demo tests written without their origins, as earlier versions wrote them, stay priced after a week of real
    // USDJPY is imported (its yen rates then hold only that week): by the demo rates kept for their days. A USDCAD
    // test has no other way to yen than USDJPY.
    testing::internal::CaptureStdout();
    ASSERT_EQ(runPrecalc({"--program-dir", program, "USDCAD"}), 0);
    testing::internal::GetCapturedStdout();
    const std::string demo = sandbox.root() + "/demo.txt";
    const auto testCount = [&] {
        testing::internal::CaptureStdout();
        EXPECT_EQ(runScores({"--program-dir", program, "--file", demo, "--csv"}), 0);
        const auto rows = lines(testing::internal::GetCapturedStdout());
        return rows.size() > 1 ? rows[1] : std::string();
    };
    testing::internal::CaptureStdout();
    ASSERT_EQ(runDemoScores({"--program-dir", program, "--tests", "12", "--file", demo}), 0);
    testing::internal::GetCapturedStdout();
    const std::string origins = readFileBytes(sandbox.root() + "/testorigin.txt"); // demo-scores records them
    EXPECT_EQ(std::count(origins.begin(), origins.end(), '\n'), 12) << origins;
    EXPECT_EQ(origins.find("imported"), std::string::npos) << origins;
    const TQuorvaneResult written(demo);
    bool onlyByUsdJpy = false;
    for (int i = 0; i < written.tests.getCount(); ++i) {
        onlyByUsdJpy = onlyByUsdJpy || written.tests.getTest(i).pair.getSerial() == 10;
    }
    ASSERT_TRUE(onlyByUsdJpy) << "no USDCAD test";
    std::filesystem::remove(sandbox.root() + "/testorigin.txt");
    ASSERT_EQ(testCount(), "testCount,12");
    writeTextFile(sandbox.root() + "/week.csv", "2012-05-07 09:00,80.000,80.020,79.990,80.015\n"
                                                "2012-05-08 09:00,80.100,80.120,80.090,80.115\n");
    testing::internal::CaptureStdout();
    ASSERT_EQ(
        runImport({"--program-dir", program, "--pair", "USDJPY", "--source-zone", "GMT", sandbox.root() + "/week.csv"}),
        0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(testCount(), "testCount,12");
}

// One folder, every reader, one answer: the program's data (TProgramData, as the program and quorvane-render
// open it) and `scores` agree on which tests count and what they made. Two USDCAD tests of the same day, one
// taken on the demo history and one on imported history: USDJPY has since been imported, so only the demo
// rates kept for that day price the demo test, and the imported test stays unpriced.
TEST(ScoreCommandsTest, OneFolderGivesTheProgramAndTheToolsOneAnswer) {
    FolderSandbox sandbox;
    writeTextFile(getPairInfoFileName(), readWholeFile(QUORVANE_TEST_SOURCE_DIR "/../assets/etc/pairinfo.txt"));
    createDataFolders();
    writeHistoryOrigin(TPair(TPair::USDJPY), THistoryOrigin::Imported);
    const std::int32_t demoDay = dateTimeToMinute(encodeDateTime(2008, 3, 4));
    const std::int32_t realDay = dateTimeToMinute(encodeDateTime(2012, 5, 7));
    const auto ratesOf = [](std::int32_t day, std::int32_t usdJpy) {
        TConversionTableRecord r{day, {}};
        r.rates.fill(missingValue);
        r.rates[0] = usdJpy;
        return TConversionTable(std::vector<TConversionTableRecord>{r}).toText();
    };
    writeTextFile(getWritableConversionRateFileName(), ratesOf(realDay, 80000));
    writeTextFile(getKeptDemoRateFileName(), ratesOf(demoDay, 100000));
    TQuorvaneResult written(getScoreFileName());
    for (int n = 0; n < 2; ++n) {
        auto test = finishedUsdJpyHour(500);
        test->pair = TPair(10);
        test->startTime += n;
        for (TSessionRecord& s : test->sessions) {
            s.pair = test->pair;
            s.entryTime = demoDay + 9 * 60;
            s.exitTime = demoDay + 10 * 60;
        }
        written.addTest(std::move(test));
    }
    written.save();
    TTestOrigins origins;
    origins.record(written.tests.getTest(0), THistoryOrigin::Demo);
    origins.record(written.tests.getTest(1), THistoryOrigin::Imported);

    TProgramData program;
    ASSERT_TRUE(program.open().ok());
    const TQuorvaneResult& scores = *program.history(TTestKind::plain);
    EXPECT_EQ(scores.testCount, 1);
    EXPECT_EQ(scores.unconvertibleCount, 1);
    EXPECT_GT(scores.totalProfit, 0);

    const auto csv = [](const std::vector<std::string>& words) {
        testing::internal::CaptureStdout();
        EXPECT_EQ(runScores(words), 0);
        return lines(testing::internal::GetCapturedStdout());
    };
    const std::string profit =
        "totalProfitYen," + std::to_string(std::lround(static_cast<double>(scores.totalProfit) * 1000));
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--csv"}, std::vector<std::string>{"--csv", "--file", getScoreFileName()}}) {
        const auto out = csv(words);
        EXPECT_NE(std::find(out.begin(), out.end(), "testCount,1"), out.end());
        EXPECT_NE(std::find(out.begin(), out.end(), profit), out.end()) << profit;
    }
    TProgramData render;
    render.openOrThrow(TDataFiles::only(TTestKind::plain, getScoreFileName()));
    EXPECT_EQ(render.history(TTestKind::plain)->testCount, 1);
    EXPECT_EQ(render.history(TTestKind::plain)->totalProfit, scores.totalProfit);
}
