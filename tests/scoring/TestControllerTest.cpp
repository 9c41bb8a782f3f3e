#include "scoring/TestController.h"
#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include "data/PairStates.h"
#include "domain/Helpers.h"
#include "platform/FileIo.h"
#include "scoring/SkillAnalysis.h"
#include "scoring/TestContexts.h"
#include "scoring/TestControllerFixture.h"
#include "scoring/TestOrigins.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

TEST_F(TestControllerTest, AWholeTestRunsFromStartToTheScoreBoard) {
    saveWavingBars();
    controller->startTest(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    EXPECT_EQ(history->tests.getCount(), 1);
    EXPECT_EQ(display.events, (std::vector<std::string>{"question 1", "prompt", "page 1"}));
    EXPECT_EQ(display.caption, "Session 1");
    const int answers[3] = {TPosition::Long, TPosition::Short, TPosition::Stay};
    for (int n = 1; n <= 20; ++n) {
        display.events.clear();
        ticks += 1500 + n;
        controller->selectPosition(TPosition(answers[n % 3]));
        const TSessionRecord& s = history->getCurrentTest()->sessions[static_cast<size_t>(n - 1)];
        EXPECT_EQ(s.answerTime, 1500 + n);
        EXPECT_EQ(s.answer.getSerial(), answers[n % 3]);
        EXPECT_EQ(display.events, (std::vector<std::string>{"answer " + std::to_string(n), "score page 0",
                                                            "card " + std::to_string(n), "page 2"}));
        const std::string expectedSound = s.getIsWin(rates.get())    ? "correct.wav"
                                          : s.getIsLoss(rates.get()) ? "wrong.wav"
                                                                     : "stay.wav";
        EXPECT_EQ(player.played.back(), expectedSound) << n;
        // Every answer reaches score.txt at once.
        TQuorvaneResult saved({}, rates.get());
        EXPECT_EQ(saved.tests.getTest(0).getAnsweredCount(), n);
        display.events.clear();
        controller->nextSession();
        if (n < 20) {
            EXPECT_EQ(display.events,
                      (std::vector<std::string>{"question " + std::to_string(n + 1), "prompt", "page 1"}));
        }
    }
    EXPECT_EQ(display.events, (std::vector<std::string>{"page 0", "score board", "hide chart"}));
    EXPECT_EQ(controller->state, tsStart);
    EXPECT_TRUE(history->getCurrentTest()->getIsFinished());
    EXPECT_EQ(history->testCount, 1);

    // A new test's first question keeps the previous totals in the bottom bar until its first answer.
    const std::string previousTotals = display.bottom;
    ASSERT_FALSE(previousTotals.empty());
    controller->startTest(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    EXPECT_EQ(display.bottom, previousTotals);
    EXPECT_EQ(history->tests.getCount(), 2);
}

TEST_F(TestControllerTest, EachTestRecordsWhetherItsHistoryWasTheDemo) {
    saveWavingBars();
    TTestOrigins origins;
    controller->origins = &origins;
    writeHistoryOrigin(TPair(TPair::USDJPY), THistoryOrigin::Demo);
    TPairStates states;
    states.refresh();
    controller->pairStates = &states;
    controller->startTest(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    EXPECT_EQ(origins.of(*history->getCurrentTest()), THistoryOrigin::Demo);
    // Another test, of imported history: both, as the file beside score.txt keeps them.
    TTestResult earlier = *history->getCurrentTest();
    earlier.startTime -= 1.0;
    origins.record(earlier, THistoryOrigin::Imported);
    const TTestOrigins read;
    EXPECT_EQ(read.of(*history->getCurrentTest()), THistoryOrigin::Demo);
    EXPECT_EQ(read.of(earlier), THistoryOrigin::Imported);
    EXPECT_EQ(read.only({history->getCurrentTest(), &earlier}, THistoryOrigin::Imported),
              (std::vector<const TTestResult*>{&earlier}));
}

// Side files know a test by its start, pair and time step, written as they always were ("%04d/%02d/%02d
// %02d:%02d:%02d,%s,%d"): files written before must still find their tests.
TEST_F(TestControllerTest, SideFileKeysAreWrittenAsTheyWere) {
    const struct {
        TDateTime start;
        int pair, step;
        const char* key;
    } rows[] = {
        {encodeDateTime(2026, 12, 1, 9, 5, 7), TPair::USDJPY, TTimeStep::fiveMinutes, "2026/12/01 09:05:07,USDJPY,"},
        {encodeDateTime(2008, 1, 2, 23, 59, 0), 0, TTimeStep::oneMinute, "2008/01/02 23:59:00,EURUSD,"},
        {encodeDateTime(999, 10, 11, 0, 0, 59), 11, TTimeStep::oneDay, "0999/10/11 00:00:59,EURCAD,"},
    };
    TTestOrigins origins;
    for (const auto& r : rows) {
        TTestResult t;
        t.startTime = r.start;
        t.pair = TPair(r.pair);
        t.timeStep = TTimeStep(r.step);
        origins.record(t, THistoryOrigin::Imported);
        const std::string key = r.key + std::to_string(r.step) + ",";
        EXPECT_NE(readFileBytes(getTestOriginFileName()).find(key), std::string::npos) << key;
    }
}

// Lines the file cannot be read by are never dropped without a word: reported, and a copy of the file is kept
// before the next write leaves them out.
TEST_F(TestControllerTest, DamagedOriginLinesAreReportedAndCopiedAside) {
    const std::string damaged = "2026/12/10 09:00:00,USDJPY,5,Imported\r\n"
                                "2026/12/10 10:00:00,USDJPY,5,demo \r\n"
                                "2026/12/10 11:00:00,USDJPY,5,demo\r\n";
    writeTextFile(getTestOriginFileName(), damaged);
    MessageRecorder messages;
    TTestOrigins origins;
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_NE(messages.texts()[0].find("1, 2"), std::string::npos) << messages.texts()[0];
    TTestResult taken;
    taken.pair = TPair(TPair::USDJPY);
    taken.startTime = encodeDateTime(2026, 12, 11, 9, 0);
    origins.record(taken, THistoryOrigin::Demo);
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(getUserFolder())) {
        if (entry.path().filename().string().rfind("testorigin.txt.damaged-", 0) == 0) {
            ++copies;
            EXPECT_EQ(readFileBytes(entry.path().string()), damaged);
        }
    }
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(TTestOrigins().of(taken), THistoryOrigin::Demo);

    // A test the program was ended before it reached score.txt leaves no origin once the start prunes.
    TTestResult lost = taken;
    lost.startTime += 1.0;
    origins.record(lost, THistoryOrigin::Imported);
    origins.keepOnly({&taken});
    EXPECT_EQ(TTestOrigins().of(lost), THistoryOrigin::Unknown);
    EXPECT_EQ(TTestOrigins().of(taken), THistoryOrigin::Demo);
}

// A score line that cannot be read costs its test none of its side-file entries: once the line is mended, the
// test comes back with its origin. A history read whole still prunes what no test holds.
TEST_F(TestControllerTest, AnUnreadableScoreLineKeepsItsTestsSideFileEntries) {
    TTestResult first, second, gone;
    for (TTestResult* t : {&first, &second, &gone}) {
        t->pair = TPair(TPair::USDJPY);
        t->timeStep = TTimeStep(TTimeStep::fiveMinutes);
    }
    first.startTime = encodeDateTime(2026, 12, 1, 9, 0);
    second.startTime = encodeDateTime(2026, 12, 2, 9, 0);
    gone.startTime = encodeDateTime(2026, 12, 3, 9, 0);
    const std::string secondLine = TQuorvaneResult::formatLine(second);
    std::string damaged = secondLine;
    damaged.replace(damaged.find(",3,"), 3, ",16,"); // the test's pair field
    writeTextFile(getScoreFileName(), TQuorvaneResult::formatLine(first) + "\r\n" + damaged + "\r\n");
    {
        TTestOrigins origins;
        for (TTestResult* t : {&first, &second, &gone}) {
            origins.record(*t, THistoryOrigin::Imported);
        }
    }
    MessageRecorder messages;
    for (const bool mended : {false, true}) {
        if (mended) {
            writeTextFile(getScoreFileName(), TQuorvaneResult::formatLine(first) + "\r\n" + secondLine + "\r\n");
        }
        const TQuorvaneResult read({}, rates.get());
        EXPECT_EQ(read.tests.getCount(), mended ? 2 : 1);
        TTestOrigins origins;
        TTestContexts contexts;
        TTestSideFile::keepOnlyTestsOf({&read}, {&origins, &contexts});
        EXPECT_EQ(TTestOrigins().of(second), THistoryOrigin::Imported) << mended;
        EXPECT_EQ(TTestOrigins().of(gone), mended ? THistoryOrigin::Unknown : THistoryOrigin::Imported);
    }
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_NE(messages.texts()[0].find("2 行目"), std::string::npos) << messages.texts()[0];
}

// A pair whose profits no rate turns into yen is practised all the same: its answers in pips (a five-digit
// quote's point is a tenth of one), the sound by their sign, and its test left out of the yen totals, which
// count it.
TEST_F(TestControllerTest, APairWithoutYenRatesIsPractisedInPips) {
    saveWavingBars(TPair(0), 130000); // EURUSD, priced through USDJPY, of which there is no rate
    TConversionTable none(std::vector<TConversionTableRecord>{});
    none.setPairs(pairs.get());
    TQuorvaneResult unpriced({}, &none);
    TTest t(unpriced, display, sound.get());
    t.startTest(TPair(0), TTimeStep(TTimeStep::fiveMinutes));
    double sum = 0;
    for (int n = 1; n <= 20; ++n) {
        const int answer = n % 3 == 0 ? TPosition::Short : TPosition::Long;
        t.selectPosition(TPosition(answer));
        const TSessionRecord& s = unpriced.getCurrentTest()->sessions[static_cast<size_t>(n - 1)];
        const double pips = (answer == TPosition::Long ? 1 : -1) * (s.exitPrice - s.entryPrice) / 10.0;
        sum += pips;
        char expected[64];
        std::snprintf(expected, sizeof expected, "   [収支]  %.1f pips (%.1f pips)", pips + 0.0, pips - 1.0);
        EXPECT_EQ(display.top.rfind(expected, 0), 0u) << display.top;
        EXPECT_EQ(player.played.back(), pips > 0 ? "correct.wav" : pips < 0 ? "wrong.wav" : "stay.wav") << n;
        t.nextSession();
    }
    EXPECT_EQ(t.state, tsStart);
    char total[64];
    std::snprintf(total, sizeof total, "   [総収支]  %.1f pips", sum);
    EXPECT_EQ(display.bottom.rfind(total, 0), 0u) << display.bottom;
    EXPECT_NE(display.bottom.find("円の集計には入りません"), std::string::npos);
    EXPECT_EQ(unpriced.testCount, 0);
    EXPECT_EQ(unpriced.unconvertibleCount, 1);
}

TEST_F(TestControllerTest, TextsOfTheQuestionAndAnswerPages) {
    const struct {
        int step;
        const char* first;
        const char* sixteenth;
    } lines[] = {
        {TTimeStep::oneMinute, "   10 Bar ( 10 分 ) 後を予想しなさい。", "   40 Bar ( 40 分 ) 後を予想しなさい。"},
        {TTimeStep::fiveMinutes, "   10 Bar ( 50 分 ) 後を予想しなさい。", "   40 Bar ( 200 分 ) 後を予想しなさい。"},
        {TTimeStep::thirtyMinutes, "   10 Bar ( 300 分 ) 後を予想しなさい。",
         "   40 Bar ( 1200 分 ) 後を予想しなさい。"},
        {TTimeStep::oneHour, "   10 Bar ( 10 時間 ) 後を予想しなさい。", "   40 Bar ( 40 時間 ) 後を予想しなさい。"},
        {TTimeStep::sixHours, "   10 Bar ( 60 時間 ) 後を予想しなさい。", "   40 Bar ( 240 時間 ) 後を予想しなさい。"},
        {TTimeStep::oneDay, "   10 Bar ( 10 日 ) 後を予想しなさい。", "   40 Bar ( 40 日 ) 後を予想しなさい。"},
    };
    for (const auto& l : lines) {
        auto t = makeTest(TPair::USDJPY, l.step, {}, {});
        EXPECT_EQ(TTest::questionLine(t->sessions[0]), l.first);
        EXPECT_EQ(TTest::questionLine(t->sessions[15]), l.sixteenth);
    }

    // Session 6 of a five-minute GBPUSD test: the caption, the top bar and the prompt without its blanks.
    history->addTest(makeTest(1, TTimeStep::fiveMinutes, {0, 0, 0, 0, 0, -40},
                              {TPosition::Stay, TPosition::Stay, TPosition::Stay, TPosition::Stay, TPosition::Stay}));
    controller->resumeTest();
    EXPECT_EQ(display.caption, "Session 6");
    EXPECT_EQ(display.top, "   20 Bar ( 100 分 ) 後を予想しなさい。");
    EXPECT_EQ(display.prompt, "20 Bar ( 100 分 ) 後を予想しなさい。");

    // −40 points × 0.00001 × 1 yen: a loss of 0.0004 yen, shown as 0 without a sign.
    controller->selectPosition(TPosition(TPosition::Long));
    auto startsWith = [](const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; };
    auto endsWith = [](const std::string& text, const std::string& tail) {
        return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
    };
    EXPECT_TRUE(startsWith(display.top, "   [収支]  0円 (")) << display.top;
    // The fills at the closes of their five-minute bars, which open at 06:00 and 16:00.
    EXPECT_TRUE(endsWith(display.top, "円)  [約定]  1.00000  07/01/01 06:05    [決済]  0.99960  07/01/01 16:05    "))
        << display.top;
    EXPECT_TRUE(startsWith(display.bottom, "   [総収支]  0円 (")) << display.bottom;
    EXPECT_TRUE(endsWith(display.bottom, "円)   [勝率]  0％  0勝 1敗 5引分    [評価]  0")) << display.bottom;
    EXPECT_EQ(player.played.back(), "wrong.wav");
}

TEST_F(TestControllerTest, AStayIsEvenAndPlaysTheStaySound) {
    history->addTest(makeTest(TPair::USDJPY, TTimeStep::oneHour, {300}, {}));
    controller->resumeTest();
    controller->selectPosition(TPosition(TPosition::Stay));
    EXPECT_EQ(history->getCurrentTest()->sessions[0].answer.getSerial(), TPosition::Stay);
    EXPECT_EQ(display.top.rfind("   [収支]  0円 (0円)  ", 0), 0u);
    EXPECT_EQ(history->getCurrentTest()->evenCount, 1);
    EXPECT_EQ(player.played, (std::vector<std::string>{"stay.wav"}));
}

TEST_F(TestControllerTest, ResumeStartsAtTheFirstUnansweredSessionAndTimesFromThere) {
    std::vector<int> seven(7, TPosition::Long);
    history->addTest(makeTest(TPair::USDJPY, TTimeStep::fiveMinutes, std::vector<std::int32_t>(20, 10), seven));
    ticks = 50000;
    controller->resumeTest();
    EXPECT_EQ(controller->sessionNumber, 8);
    EXPECT_EQ(display.caption, "Session 8");
    ticks += 777;
    controller->selectPosition(TPosition(TPosition::Short));
    EXPECT_EQ(history->getCurrentTest()->sessions[7].answerTime, 777);
    EXPECT_EQ(history->getCurrentTest()->getAnsweredCount(), 8);
    EXPECT_EQ(history->getCurrentTest()->sessions[6].answer.getSerial(), TPosition::Long); // earlier answers kept
}

TEST_F(TestControllerTest, RefreshRedrawsWithoutPromptSoundOrCard) {
    history->addTest(makeTest(TPair::USDJPY, TTimeStep::oneHour, {100}, {}));
    controller->refreshPage(); // START: nothing
    EXPECT_TRUE(display.events.empty());
    controller->resumeTest();
    display.events.clear();
    controller->refreshPage();
    EXPECT_EQ(display.events, (std::vector<std::string>{"question 1"}));
    controller->selectPosition(TPosition(TPosition::Long));
    display.events.clear();
    player.played.clear();
    controller->refreshPage();
    EXPECT_EQ(display.events, (std::vector<std::string>{"answer 1", "score page 0"}));
    EXPECT_TRUE(player.played.empty());
}

TEST_F(TestControllerTest, RefusedStartsAddNothing) {
    // No bar file: the selection fails before the test is added.
    EXPECT_THROW(controller->startTest(TPair(TPair::USDJPY), TTimeStep(TTimeStep::oneDay)), std::exception);
    EXPECT_EQ(history->tests.getCount(), 0);
    EXPECT_EQ(controller->state, tsStart);
}

TEST_F(TestControllerTest, AnUnfinishedTestThatCannotGoOnIsNotResumed) {
    auto edited = makeTest(TPair::USDJPY, TTimeStep::fiveMinutes, {}, {});
    edited->pair = TPair(40);
    history->addTest(std::move(edited));
    controller->resumeTest();
    EXPECT_EQ(controller->state, tsStart);
    EXPECT_EQ(display.events, (std::vector<std::string>{"page 0"}));

    // A EURUSD test saved while there were conversion rates, resumed without them: it goes on in pips.
    TQuorvaneResult withRates({}, rates.get());
    withRates.addTest(makeTest(0, TTimeStep::fiveMinutes, {30}, {TPosition::Long}));
    withRates.save();
    writeTextFile(sandbox.root() + "/empty.txt", "");
    TConversionTable empty(sandbox.root() + "/empty.txt");
    empty.setPairs(pairs.get());
    controller.reset();
    history = std::make_unique<TQuorvaneResult>(std::string(), &empty);
    controller = std::make_unique<TTest>(*history, display, sound.get());
    display.events.clear();
    saveWavingBars();
    controller->resumeTest();
    EXPECT_EQ(controller->state, tsQuestion);
    EXPECT_EQ(controller->sessionNumber, 2);
    EXPECT_EQ(display.bottom,
              "   [総収支]  3.0 pips (2.0 pips)   1勝 0敗 0引分    (円に換算できないため、円の集計には入りません)");
}

TEST_F(TestControllerTest, AnAnswerWhosePageCannotBeDrawnIsSavedAndHeardFirst) {
    history->addTest(makeTest(TPair::USDJPY, TTimeStep::oneHour, {100}, {}));
    controller->resumeTest();
    display.failAnswer = true;
    EXPECT_THROW(controller->selectPosition(TPosition(TPosition::Long)), FileError);
    EXPECT_EQ(player.played, (std::vector<std::string>{"correct.wav"}));
    TQuorvaneResult saved({}, rates.get());
    ASSERT_EQ(saved.tests.getCount(), 1);
    EXPECT_EQ(saved.tests.getTest(0).getAnsweredCount(), 1);
    // The answer page's commands still act: the user goes on to the next question.
    EXPECT_EQ(controller->state, tsAnswer);
    EXPECT_EQ(display.events.back(), "page 2");
}

TEST_F(TestControllerTest, AFailedSaveIsReportedOnceAndTheTestGoesOn) {
    controller.reset();
    history = std::make_unique<TQuorvaneResult>(sandbox.root() + "/no/such/folder/score.txt", rates.get());
    controller = std::make_unique<TTest>(*history, display, sound.get());
    // The side files beside it cannot be written either (a full disk): the user hears of it once, not once
    // for each file and answer.
    TTestContexts contexts(sandbox.root() + "/no/such/folder/testcontext.txt");
    controller->contexts = &contexts;
    controller->contextShown = [] { return true; };
    MessageRecorder messages;
    history->addTest(makeTest(TPair::USDJPY, TTimeStep::oneHour, std::vector<std::int32_t>(20, 5), {}));
    controller->resumeTest();
    controller->selectPosition(TPosition(TPosition::Long));
    controller->nextSession();
    controller->selectPosition(TPosition(TPosition::Long));
    int reports = 0;
    for (const std::string& e : display.events) {
        reports += e.rfind("save error", 0) == 0;
    }
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(messages.texts().size(), 0u);
    EXPECT_EQ(history->getCurrentTest()->getAnsweredCount(), 2);
}

// Each answer records whether the context chart was beside its question, session by session; a history read
// again knows it, and the skill figures set the answers with it against those without.
TEST_F(TestControllerTest, EachAnswerRecordsWhetherTheContextChartWasShown) {
    saveWavingBars();
    TTestContexts contexts;
    bool shown = false;
    controller->contexts = &contexts;
    controller->contextShown = [&shown] { return shown; };
    controller->startTest(TPair(TPair::USDJPY), TTimeStep(TTimeStep::fiveMinutes));
    for (int n = 1; n <= 20; ++n) {
        shown = n % 4 == 0; // sessions 4, 8, 12, 16 and 20 with it
        controller->selectPosition(TPosition(n % 2 == 0 ? TPosition::Long : TPosition::Short));
        controller->nextSession();
    }
    const TTestResult& taken = *history->getCurrentTest();
    EXPECT_EQ(taken.sessions[3].context, TContextShown::shown);
    EXPECT_EQ(taken.sessions[4].context, TContextShown::hidden);

    TQuorvaneResult again({}, rates.get());
    const TTestContexts read;
    EXPECT_EQ(read.of(taken, 4), TContextShown::shown);
    EXPECT_EQ(read.of(taken, 5), TContextShown::hidden);
    again.setContexts(read);
    TFirstCloses firstCloses;
    const TSkillFigures f = TSkillAnalysis::compute(TSkillAnalysis::countedTests(again), firstCloses);
    TDecidedAnswers with, without;
    for (const TSessionRecord& s : again.tests.getTest(0).sessions) {
        (s.sessionNumber % 4 == 0 ? with : without).add(s, rates.get());
    }
    EXPECT_EQ(std::tie(f.byContext[1].decided, f.byContext[1].wins), std::tie(with.decided, with.wins));
    EXPECT_EQ(std::tie(f.byContext[0].decided, f.byContext[0].wins), std::tie(without.decided, without.wins));
    EXPECT_EQ(f.byContext[0].decided + f.byContext[1].decided, f.answers.decided);
    const std::vector<TKindFigures> rows = TSkillAnalysis::contextComparison(f);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].name, "shown");
    EXPECT_TRUE(rows[1].isTooFewToTell()); // five answers at most

    // A test taken before answers were recorded is in neither.
    TQuorvaneResult unknown({}, rates.get());
    unknown.setContexts(TTestContexts(std::string{}));
    EXPECT_TRUE(
        TSkillAnalysis::contextComparison(TSkillAnalysis::compute(TSkillAnalysis::countedTests(unknown), firstCloses))
            .empty());
}
