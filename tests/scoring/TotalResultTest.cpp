#include "scoring/TotalResult.h"
#include "platform/FileIo.h"
#include "platform/TextFile.h"
#include "scoring/ScoringFixture.h"
#include "scoring/SkillAnalysis.h"
#include "scoring/TestReview.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

using TotalResultTest = ScoringFixture;
constexpr int L = TPosition::Long, S = TPosition::Short;

// A finished test whose first session moved `move` points under `answer` and every other session Stayed.
std::unique_ptr<TTestResult> finishedTest(int pair, int step, std::int32_t move, int answer) {
    std::vector<int> answers(20, TPosition::Stay);
    answers[0] = answer;
    return ScoringFixture::makeTest(pair, step, {move}, answers);
}

} // namespace

TEST_F(TotalResultTest, AnEmptyHistory) {
    TQuorvaneResult history({}, rates.get());
    EXPECT_TRUE(history.tests.empty());
    EXPECT_EQ(history.testCount, 0);
    EXPECT_EQ(history.winRate, 0.0f);
    EXPECT_EQ(history.rating, 0.0f);
    EXPECT_EQ(history.profitFactor, 9.99f);
    EXPECT_EQ(history.netProfitFactor, 9.99f);
    EXPECT_EQ(history.payoffRatio, 9.99f);
    EXPECT_EQ(history.netPayoffRatio, 9.99f);
    EXPECT_EQ(history.getCurrentTest(), nullptr);
    EXPECT_FALSE(history.getHasUnfinishedTest());
}

TEST_F(TotalResultTest, OnlyFinishedTestsCount) {
    TQuorvaneResult history({}, rates.get());
    history.addTest(makeTest(3, 5, {1000, 1000}, {L, L}));
    EXPECT_EQ(history.testCount, 0);
    EXPECT_TRUE(history.getHasUnfinishedTest());
    EXPECT_EQ(history.getCurrentTest()->winCount, 2); // the test itself is computed
    EXPECT_EQ(history.totalProfit, 0.0f);
}

TEST_F(TotalResultTest, CellsTotalsAndGuards) {
    TQuorvaneResult history({}, rates.get());
    history.addTest(finishedTest(3, 5, 500, S)); // USDJPY 1 hour: −0.5
    history.addTest(finishedTest(3, 5, 200, S)); // −0.2
    EXPECT_EQ(history.scoreCells[3][3].maxProfit, 0.0f);
    EXPECT_EQ(history.scoreCells[3][3].count, 2);
    EXPECT_EQ(history.lossProfit, -0.7f);
    EXPECT_EQ(history.averageWin, 0.0f);
    EXPECT_EQ(history.profitFactor, 0.0f);
    history.addTest(finishedTest(3, 5, 300, L)); // +0.3
    EXPECT_FLOAT_EQ(history.scoreCells[3][3].maxProfit, 0.3f);
    history.addTest(finishedTest(0, 9, 100, L)); // EURUSD 1 day: +0.001 (dollars, at USDJPY's 1.000)
    EXPECT_EQ(history.testCount, 4);
    EXPECT_EQ(history.sessionCount, 80);
    EXPECT_EQ(history.winCount, 2);
    EXPECT_EQ(history.lossCount, 2);
    EXPECT_EQ(history.evenCount, 76);
    EXPECT_FLOAT_EQ(history.winRate, 2.0f / 80);
    EXPECT_FLOAT_EQ(history.averageWin, 0.301f / 2);
    EXPECT_FLOAT_EQ(history.averageLoss, -0.7f / 2);
    EXPECT_FLOAT_EQ(history.payoffRatio, 0.1505f / 0.35f);
    EXPECT_FLOAT_EQ(history.profitFactor, 0.301f / 0.7f);
    EXPECT_FLOAT_EQ(history.rating, 0.301f / 1.001f);
    EXPECT_EQ(history.pairTotals[3].count, 3);
    EXPECT_FLOAT_EQ(history.pairTotals[3].maxProfit, 0.3f);
    EXPECT_EQ(history.timeScaleTotals[5].count, 1);
    EXPECT_FLOAT_EQ(history.timeScaleTotals[5].getAverageRating(), 1.0f);
    EXPECT_FLOAT_EQ(history.scoreCells[3][3].getAverageRating(), 1.0f / 3);
    EXPECT_FLOAT_EQ(history.barRatings[0], 2.0f / 4);
    EXPECT_EQ(history.barRatings[1], 0.0f);
}

TEST_F(TotalResultTest, NoLossAfterTheSpreadGivesTheGuardValues) {
    TQuorvaneResult history({}, rates.get());
    history.addTest(finishedTest(3, 5, 500, L));
    EXPECT_EQ(history.lossProfit, 0.0f);
    EXPECT_EQ(history.averageLoss, 0.0f);
    EXPECT_EQ(history.netAverageLoss, 0.0f);
    EXPECT_EQ(history.profitFactor, 9.99f);
    EXPECT_EQ(history.payoffRatio, 9.99f);
    EXPECT_EQ(history.netPayoffRatio, 9.99f);
}

TEST_F(TotalResultTest, SaveAndLoadKeepEveryStoredField) {
    {
        TQuorvaneResult history({}, rates.get());
        history.addTest(finishedTest(3, 5, 500, L));
        history.addTest(makeTest(6, 0, {70, -30}, {S, TPosition::Stay}));
        history.save();
    }
    const std::vector<std::string> lines = loadTextLines(getScoreFileName());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind("2026/12/11,09:30:15,3,5,3,5,", 0), 0u) << lines[0];
    EXPECT_EQ(std::count(lines[1].begin(), lines[1].end(), ','), 183);
    EXPECT_NE(readFileBytes(getScoreFileName()).find("\r\n"), std::string::npos);

    TQuorvaneResult loaded({}, rates.get());
    ASSERT_EQ(loaded.tests.getCount(), 2);
    const auto original = makeTest(6, 0, {70, -30}, {S, TPosition::Stay});
    const TTestResult& t = loaded.tests.getTest(1);
    EXPECT_EQ(t.startTime, original->startTime);
    EXPECT_EQ(t.pair.getSerial(), 6);
    EXPECT_EQ(t.timeStep.getSerial(), 0);
    for (size_t k = 0; k < 20; ++k) {
        const TSessionRecord &a = t.sessions[k], &b = original->sessions[k];
        EXPECT_EQ(std::tie(a.chartStartTime, a.entryTime, a.exitTime, a.entryPrice, a.exitPrice, a.answerTime,
                           a.sessionNumber),
                  std::tie(b.chartStartTime, b.entryTime, b.exitTime, b.entryPrice, b.exitPrice, b.answerTime,
                           b.sessionNumber));
        EXPECT_EQ(a.answer.getSerial(), b.answer.getSerial());
        EXPECT_EQ(a.pair.getSerial(), 6);
    }
    EXPECT_EQ(loaded.testCount, 1);
    EXPECT_TRUE(loaded.getHasUnfinishedTest());
    EXPECT_EQ(TQuorvaneResult::formatLine(t), lines[1]);

    // A quit writes a history only when its file differs: the same bytes leave the file alone.
    const auto written = std::filesystem::last_write_time(getScoreFileName());
    std::filesystem::last_write_time(getScoreFileName(), written - std::chrono::hours(1));
    EXPECT_FALSE(loaded.saveIfChanged());
    EXPECT_EQ(std::filesystem::last_write_time(getScoreFileName()), written - std::chrono::hours(1));
    // A file another program put in its place while the history stood still (a backup restored, a copy
    // synchronised) is left as it was written; once the history changes, the quit writes it.
    writeWholeFile(getScoreFileName(), lines[0] + "\r\n");
    EXPECT_FALSE(loaded.saveIfChanged());
    EXPECT_EQ(readFileBytes(getScoreFileName()), lines[0] + "\r\n");
    loaded.tests.getTest(1).sessions[2].answer = TPosition(L);
    EXPECT_TRUE(loaded.saveIfChanged());
    EXPECT_EQ(loadTextLines(getScoreFileName())[1], TQuorvaneResult::formatLine(loaded.tests.getTest(1)));
    EXPECT_FALSE(loaded.saveIfChanged()); // written: as it was last written
}

// A replay's line keeps each closed position's orders after the session fields; a line without them (of an
// earlier version, or of a test without orders) reads as before, and a reason outside its table is refused.
TEST_F(TotalResultTest, AReplayLineKeepsEachPositionsOrders) {
    auto replay = finishedTest(3, 5, 500, L);
    TSessionRecord& stopped = replay->sessions[0];
    stopped.levels = {99000, 102000};
    stopped.entryLevels = {98500, 102000};
    stopped.exitReason = TExitReason::stop;
    stopped.bothInOneMinute = true;
    replay->sessions[1].exitReason = TExitReason::early;
    const std::string line = TQuorvaneResult::formatLine(*replay);
    EXPECT_EQ(std::count(line.begin(), line.end(), ','), 183 + 120);
    std::string tail = ",99000,102000,98500,102000,1,1,,,,,3,0";
    for (int s = 2; s < 20; ++s) {
        tail += ",,,,,0,0";
    }
    EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
    const auto read = TQuorvaneResult::parseLine(line, TTestKind::replay);
    const TSessionRecord& r = read->sessions[0];
    EXPECT_EQ(r.levels, (TOrderLevels{99000, 102000}));
    EXPECT_EQ(r.entryLevels, (TOrderLevels{98500, 102000}));
    EXPECT_EQ(r.exitReason, TExitReason::stop);
    EXPECT_TRUE(r.bothInOneMinute);
    EXPECT_EQ(read->sessions[1].exitReason, TExitReason::early);
    EXPECT_FALSE(read->sessions[1].levels.hasStop());
    EXPECT_EQ(read->sessions[2].exitReason, TExitReason::none);
    EXPECT_EQ(TQuorvaneResult::formatLine(*read), line);

    // The same line as an earlier version wrote it: no orders.
    size_t at = 0;
    for (int commas = 0; commas < TQuorvaneResult::fieldsPerLine; ++commas) {
        at = line.find(',', at) + 1;
    }
    const auto before = TQuorvaneResult::parseLine(line.substr(0, at - 1), TTestKind::replay);
    EXPECT_EQ(before->sessions[0].exitReason, TExitReason::none);
    EXPECT_FALSE(before->sessions[0].levels.hasStop());
    EXPECT_EQ(before->sessions[0].exitPrice, r.exitPrice);
    // A plain test without orders writes no tail.
    const std::string plain = TQuorvaneResult::formatLine(*finishedTest(3, 5, 500, L));
    EXPECT_EQ(std::count(plain.begin(), plain.end(), ','), 183);
    std::string badReason = line;
    badReason.replace(line.find(",98500,102000,1,1,") + 14, 1, "7");
    EXPECT_THROW(TQuorvaneResult::parseLine(badReason, TTestKind::replay), std::invalid_argument);
}

TEST_F(TotalResultTest, AMalformedLineCostsNoOtherLineAndTheFileIsKept) {
    const std::string good = TQuorvaneResult::formatLine(*finishedTest(3, 5, 500, L));
    const std::string content = good + "\r\n" + "2026/12/11,09:30:15,3,5,garbled\r\n" + good + "\r\n" +
                                "2026/13/45,09:30:15" + good.substr(19) + "\r\n" + good + "\r\n";
    writeTextFile(getScoreFileName(), content);
    MessageRecorder recorder;
    TQuorvaneResult history({}, rates.get());
    EXPECT_EQ(history.tests.getCount(), 3);
    EXPECT_EQ(history.testCount, 3);
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_NE(recorder.messages[0].find("2, 4 行目"), std::string::npos) << recorder.messages[0];
    EXPECT_NE(recorder.messages[0].find("score.txt"), std::string::npos);

    auto copies = [] {
        std::vector<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(getUserFolder())) {
            if (entry.path().filename().string().rfind("score.txt.damaged-", 0) == 0) {
                found.push_back(entry.path().string());
            }
        }
        return found;
    };
    EXPECT_TRUE(copies().empty()); // reading writes nothing
    history.save();
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(history.getDamagedCopy(), copies()[0]);
    EXPECT_EQ(readFileBytes(copies()[0]), content);
    EXPECT_EQ(loadTextLines(getScoreFileName()).size(), 3u);
    history.save(); // one copy is enough
    EXPECT_EQ(copies().size(), 1u);
}

TEST_F(TotalResultTest, ADamagedFileThatCannotBeCopiedIsNotReplaced) {
    const std::string good = TQuorvaneResult::formatLine(*finishedTest(3, 5, 500, L));
    const std::string content = good + "\r\ngarbled\r\n";
    writeTextFile(getScoreFileName(), content);
    MessageRecorder recorder;
    TQuorvaneResult history({}, rates.get());
    // Folders stand where the copies of the next seconds would go, so no copy can be made. Each stamp is taken
    // half a second after whole ones: a fraction landing on a second's edge once rounded to the one before and
    // left a second open.
    const TDateTime now = nowDateTime();
    for (int second = -1; second < 30; ++second) {
        const TCalendarTime t = decodeDateTime(now + (second + 0.5) / 86400.0);
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                      t.second);
        std::filesystem::create_directories(getScoreFileName() + ".damaged-" + stamp);
    }
    EXPECT_THROW(history.save(), FileError);
    EXPECT_EQ(readFileBytes(getScoreFileName()), content);
}

// A time step no test is taken at stays in the file but not in the totals; a serial outside its table (a
// pair of 20, an answer of 7) is a damaged line, reported with its number like any other.
TEST_F(TotalResultTest, ATestOutsideTheTablesStaysInTheFileButNotInTheTotals) {
    auto odd = finishedTest(3, 5, 500, L);
    odd->pair = TPair(20);
    auto oddAnswer = finishedTest(3, 5, 500, L);
    oddAnswer->sessions[3].answer = TPosition(7);
    auto tenMinutes = finishedTest(3, 3, 500, L); // a time step that is not selectable
    auto twoMinuteSession = finishedTest(3, 5, 500, L);
    twoMinuteSession->sessions[4].timeStep = TTimeStep(1); // 2分間, in one session of an hourly test
    const std::string kept = TQuorvaneResult::formatLine(*tenMinutes) + "\r\n" +
                             TQuorvaneResult::formatLine(*twoMinuteSession) + "\r\n" +
                             TQuorvaneResult::formatLine(*finishedTest(3, 5, 500, L)) + "\r\n";
    const std::string content =
        TQuorvaneResult::formatLine(*odd) + "\r\n" + kept + TQuorvaneResult::formatLine(*oddAnswer) + "\r\n";
    writeTextFile(getScoreFileName(), content);
    MessageRecorder recorder;
    TQuorvaneResult history({}, rates.get());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_NE(recorder.messages[0].find("1, 5 行目"), std::string::npos) << recorder.messages[0];
    EXPECT_EQ(history.tests.getCount(), 3);
    EXPECT_EQ(history.testCount, 1);
    EXPECT_EQ(TSkillAnalysis::countedTests(history).size(), 1u); // the Skill figures can be computed
    history.save();
    EXPECT_EQ(readFileBytes(getScoreFileName()), kept);
    EXPECT_EQ(readFileBytes(history.getDamagedCopy()), content);
}

TEST_F(TotalResultTest, TestsWithoutConversionRatesAreLeftOutOfTheTotalsAndCounted) {
    writeTextFile(getScoreFileName(), TQuorvaneResult::formatLine(*finishedTest(0, 5, 100, L)) + "\r\n" +
                                          TQuorvaneResult::formatLine(*finishedTest(3, 5, 500, L)) + "\r\n" +
                                          TQuorvaneResult::formatLine(*makeTest(1, 5, {20}, {S})) + "\r\n");
    writeTextFile(getConversionRateFileName(), "");
    TConversionTable empty;
    empty.setPairs(pairs.get());
    TQuorvaneResult history({}, &empty); // no throw: the EURUSD test and the unfinished GBPUSD one are not scored
    EXPECT_EQ(history.testCount, 1);
    EXPECT_EQ(history.unconvertibleCount, 1);
    EXPECT_FLOAT_EQ(history.totalProfit, 0.5f);
    EXPECT_FALSE(history.getCurrentTest()->getIsConvertible());
    // The Skill figures leave the EURUSD test out as the yen totals do; the review numbers it with the others
    // (answers, pips and notes need no rate), in the history's order, the unfinished test not at all.
    const auto counted = TSkillAnalysis::countedTests(history);
    ASSERT_EQ(counted.size(), 1u);
    EXPECT_EQ(counted[0]->pair.getSerial(), 3);
    const auto numbered = TTestReview::numberedTests(history);
    ASSERT_EQ(numbered.size(), 2u);
    EXPECT_EQ(numbered[0]->pair.getSerial(), 0);
    EXPECT_EQ(numbered[1], counted[0]);
}

TEST_F(TotalResultTest, PricesWhoseDifferenceLeaves32BitsAreComputedIn64) {
    auto edited = finishedTest(TPair::USDJPY, 5, 0, L);
    TSessionRecord& s = edited->sessions[0];
    s.entryPrice = INT32_MIN;
    s.exitPrice = INT32_MAX;
    EXPECT_EQ(s.getPoints(), 4294967295LL);
    EXPECT_GT(s.getProfit(rates.get()), 4.0e6f); // a gain, not a wrapped loss
    s.answer = TPosition(S);
    EXPECT_EQ(s.getNetPoints(*pairs), -4294967295LL - 10);
}

TEST_F(TotalResultTest, AFileImageKeepsTheLinesBeforeTheLastTestAndFormatsTheLastAnew) {
    TQuorvaneResult history({}, rates.get());
    history.addTest(finishedTest(3, 5, 500, L));
    history.addTest(makeTest(3, 5, {100, 200}, {L}));
    auto expected = [&history] {
        std::string text;
        for (int i = 0; i < history.tests.getCount(); ++i) {
            text += TQuorvaneResult::formatLine(history.tests.getTest(i)) + "\r\n";
        }
        return text;
    };
    const TScoreFileImage first = history.makeFileImage();
    EXPECT_EQ(*first.head + first.tail, expected());
    history.getCurrentTest()->sessions[1].answer = TPosition(S); // an answer to the last test
    const TScoreFileImage second = history.makeFileImage();
    EXPECT_EQ(second.head, first.head); // the earlier lines are shared, not formatted again
    EXPECT_EQ(*second.head + second.tail, expected());
    history.addTest(makeTest(0, 5, {}, {})); // a new test: the one before it joins the kept lines
    const TScoreFileImage third = history.makeFileImage();
    EXPECT_EQ(*third.head + third.tail, expected());
    third.write();
    EXPECT_EQ(readFileBytes(getScoreFileName()), expected());
    history.load(); // a reloaded history keeps nothing of the lines before
    EXPECT_EQ(readFileBytes(getScoreFileName()), *history.makeFileImage().head + history.makeFileImage().tail);

    // The lines read stand for their tests as they were read (a first save formats only the last one).
    std::string edited = TQuorvaneResult::formatLine(*finishedTest(3, 5, 500, L));
    edited.insert(edited.find(",3,5,") + 1, "+"); // "+3": read as 3
    const std::string last = TQuorvaneResult::formatLine(*makeTest(3, 5, {100}, {L}));
    writeTextFile(getScoreFileName(), edited + "\r\n" + last + "\r\n");
    history.load();
    ASSERT_EQ(history.tests.getCount(), 2);
    EXPECT_EQ(history.tests.getTest(0).pair.getSerial(), 3);
    history.getCurrentTest()->sessions[1].answer = TPosition(S);
    history.save();
    EXPECT_EQ(readFileBytes(getScoreFileName()),
              edited + "\r\n" + TQuorvaneResult::formatLine(*history.getCurrentTest()) + "\r\n");

    // However the file's lines were ended (by this program's CR LF the kept lines are its own bytes), a save
    // writes them back one a line with CR LF: no empty line, mark or other ending survives, and no line is lost.
    const std::string other = TQuorvaneResult::formatLine(*finishedTest(0, 5, -50, S));
    const std::string files[] = {
        edited + "\r\n" + other + "\r\n" + last + "\r\n", edited + "\n" + other + "\n" + last + "\n",
        edited + "\r\n\r\n" + other + "\r\n" + last,      "\xEF\xBB\xBF" + edited + "\r\n" + other + "\r\n" + last,
        edited + "\r" + other + "\r" + last + "\r",       edited + "\r\n" + other + "\n" + last + "\r\n",
    };
    for (const std::string& file : files) {
        writeTextFile(getScoreFileName(), file);
        history.load();
        ASSERT_EQ(history.tests.getCount(), 3);
        history.getCurrentTest()->sessions[1].answer = TPosition(S);
        history.save();
        EXPECT_EQ(readFileBytes(getScoreFileName()),
                  edited + "\r\n" + other + "\r\n" + TQuorvaneResult::formatLine(*history.getCurrentTest()) + "\r\n")
            << file;
    }
}

TEST_F(TotalResultTest, TestsAppendedManyAtOnceAreScoredWithTheHistorysRates) {
    TQuorvaneResult history({}, rates.get());
    history.appendTest(finishedTest(0, 5, 100, L)); // EURUSD, not quoted in yen: needs the rates
    history.appendTest(finishedTest(TPair::USDJPY, 5, 100, L));
    history.calculate();
    EXPECT_EQ(history.testCount, 2);
    EXPECT_EQ(history.unconvertibleCount, 0);
    EXPECT_GT(history.tests.getTest(0).totalProfit, 0.0f); // the EURUSD test's 100 points, in yen
}

// A drill's session looks as far ahead as its entry and exit span; a plain test's as its number says.
TEST_F(TotalResultTest, ADrillsSessionsLookAsFarAheadAsTheirTimesSpan) {
    auto drill = makeTest(TPair::USDJPY, TTimeStep::oneHour, {10}, {L});
    const struct {
        std::int32_t span; // minutes from entry to exit
        std::int32_t drill, plain;
    } rows[] = {
        {40 * 60, 40, 10},     {10 * 60, 10, 10},
        {20 * 60, 20, 10},     {50 * 60, 10, 10}, // no drill looks 50 bars ahead: by the number
        {30 * 60 + 5, 10, 10},                    // off the grid: by the number
    };
    for (const auto& row : rows) {
        drill->sessions[0].exitTime = drill->sessions[0].entryTime + row.span;
        const std::string line = TQuorvaneResult::formatLine(*drill);
        EXPECT_EQ(TQuorvaneResult::parseLine(line, TTestKind::drill)->sessions[0].getBarsAhead(), row.drill)
            << row.span;
        EXPECT_EQ(TQuorvaneResult::parseLine(line)->sessions[0].getBarsAhead(), row.plain) << row.span;
    }
}
