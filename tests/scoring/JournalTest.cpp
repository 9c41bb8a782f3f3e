// The journal: notes and drawn lines kept per answer and per kind of test, any text surviving its file; the
// market sessions of a time; and the answers counted by tag, confidence and market.
#include "scoring/Journal.h"
#include "ScoringFixture.h"
#include "scoring/JournalAnalysis.h"

#include <filesystem>

using JournalTest = ScoringFixture;

namespace {
TTestResult takenAt(int hour) {
    TTestResult t;
    t.pair = TPair(TPair::USDJPY);
    t.timeStep = TTimeStep(TTimeStep::fiveMinutes);
    t.startTime = encodeDateTime(2026, 12, 11, hour, 0);
    return t;
}
} // namespace

// Separators, a percent sign, quotes and Japanese come back as typed, after the file is read again; a drill's
// note and a replay's on a test of the same key stay apart; an empty note removes the entry.
TEST_F(JournalTest, NotesComeBackAsWrittenAndEachKindKeepsItsOwn) {
    const TTestResult t = takenAt(9);
    const TJournalNote hostile{"上昇: \"押し目\", 50% | 戻り; 様子見", {"押し目買い", "news, 雇用統計"}, 2};
    {
        TJournal journal;
        journal.record(TTestKind::plain, t, 3, hostile);
        journal.record(TTestKind::drill, t, 3, {"drill", {}, 1});
        journal.record(TTestKind::plain, t, 20, {"", {}, 3});
        journal.record(TTestKind::plain, t, 5, {"no confidence given", {"range"}, 0});
    }
    const TJournal read;
    EXPECT_EQ(read.of(TTestKind::plain, t, 3), hostile);
    EXPECT_EQ(read.of(TTestKind::drill, t, 3), (TJournalNote{"drill", {}, 1}));
    EXPECT_TRUE(read.of(TTestKind::replay, t, 3).empty());
    EXPECT_EQ(read.of(TTestKind::plain, t, 20).confidence, 3);
    EXPECT_EQ(read.of(TTestKind::plain, t, 5), (TJournalNote{"no confidence given", {"range"}, 0}));
    EXPECT_EQ(read.tags(), (std::vector<std::string>{"news, 雇用統計", "range", "押し目買い"}));

    TJournal journal;
    journal.record(TTestKind::drill, t, 3, {});
    EXPECT_TRUE(TJournal().of(TTestKind::drill, t, 3).empty());
    EXPECT_EQ(TJournal().of(TTestKind::plain, t, 3), hostile);
    // A tag as typed loses the separators and its ends' spaces; a text its line breaks.
    EXPECT_EQ(TJournalNote::tagOf("  breakout;,\n "), "breakout");
    EXPECT_EQ(TJournalNote::textOf(" two\nlines\r\n"), "two lines");
}

TEST_F(JournalTest, DrawnLinesComeBackInTheOrderDrawnAndADamagedLineIsCopiedAside) {
    const TTestResult t = takenAt(10);
    const std::vector<TDrawnLine> lines = {TDrawnLine::level(110250),
                                           TDrawnLine::trend(stamp2007, 110000, stamp2007 + 95, -5)};
    TChartDrawings().record(TTestKind::replay, t, 7, lines);
    EXPECT_EQ(TChartDrawings().of(TTestKind::replay, t, 7), lines);
    EXPECT_TRUE(TChartDrawings().of(TTestKind::plain, t, 7).empty());
    EXPECT_TRUE(TChartDrawings().of(TTestKind::replay, t, 8).empty());

    const std::string kept = readFileBytes(getChartDrawingsFileName());
    const std::string damaged = kept + "2026/12/11 11:00:00,USDJPY,2,7:T:1:2\r\n";
    writeTextFile(getChartDrawingsFileName(), damaged);
    MessageRecorder messages;
    TChartDrawings drawings;
    ASSERT_EQ(messages.texts().size(), 1u);
    EXPECT_NE(messages.texts()[0].find("chartlines.txt"), std::string::npos) << messages.texts()[0];
    EXPECT_EQ(drawings.of(TTestKind::replay, t, 7), lines);
    drawings.record(TTestKind::plain, t, 1, {TDrawnLine::level(1)});
    int copies = 0;
    for (const auto& entry : std::filesystem::directory_iterator(getUserFolder())) {
        if (entry.path().filename().string().rfind("chartlines.txt.damaged-", 0) == 0) {
            ++copies;
            EXPECT_EQ(readFileBytes(entry.path().string()), damaged);
        }
    }
    EXPECT_EQ(copies, 1);
}

// Japan time in, the markets whose own clocks read 8:00–16:59 out: London and New York move with their
// daylight saving, Tokyo does not.
TEST(MarketSessionsTest, EachMarketOpensFromEightToFiveOfItsOwnClock) {
    const struct {
        int month, hour, minute;
        std::vector<TMarket> open;
    } cases[] = {
        {1, 10, 0, {TMarket::tokyo}},
        {1, 16, 30, {TMarket::tokyo}},                  // London 7:30 in winter
        {7, 16, 30, {TMarket::tokyo, TMarket::london}}, // 8:30 in summer
        {1, 17, 0, {TMarket::london}},                  // Tokyo closed at 17:00, London 8:00
        {1, 21, 30, {TMarket::london}},                 // New York 7:30 in winter
        {7, 21, 30, {TMarket::london, TMarket::newYork}},
        {1, 7, 0, {TMarket::other}}, // New York's 17:00 the day before
    };
    const TMarketSessions markets;
    for (const auto& c : cases) {
        const std::int32_t stamp = dateTimeToMinute(encodeDateTime(2024, c.month, 15, c.hour, c.minute));
        EXPECT_EQ(markets.at(stamp), c.open) << c.month << "/15 " << c.hour << ":" << c.minute;
    }
}

// Four LONG and SHORT answers, two won: the tags, confidences and markets count the decided ones each falls in.
TEST_F(JournalTest, AnswersCountByTagConfidenceAndMarket) {
    const int L = TPosition::Long, S = TPosition::Short;
    auto test = makeTest(TPair::USDJPY, TTimeStep::fiveMinutes, {100, -50, 100, -50}, {L, L, S, S});
    test->rates = rates.get();
    const std::int32_t summerAfternoon = dateTimeToMinute(encodeDateTime(2024, 7, 15, 16, 30));
    for (TSessionRecord& s : test->sessions) {
        s.entryTime = summerAfternoon; // Tokyo and London both
    }
    test->sessions[3].entryTime = dateTimeToMinute(encodeDateTime(2024, 7, 15, 7, 0)); // none
    // A bar opening at 16:55 is entered at its close, 17:00 in Tokyo: London's alone.
    test->sessions[1].entryTime = dateTimeToMinute(encodeDateTime(2024, 7, 15, 16, 55));
    TJournal journal;
    journal.record(TTestKind::plain, *test, 1, {"", {"breakout"}, 3});         // won
    journal.record(TTestKind::plain, *test, 2, {"", {"breakout", "news"}, 1}); // lost
    journal.record(TTestKind::plain, *test, 4, {"", {"news"}, 3});             // won
    const TMarketSessions markets;
    const auto rows = [&](TJournalGrouping g) {
        std::vector<std::tuple<std::string, int, int>> out;
        for (const TGroupFigures& f : TJournalAnalysis::by({test.get()}, TTestKind::plain, journal, g, markets)) {
            out.emplace_back(f.name, f.answers.decided, f.answers.wins);
        }
        return out;
    };
    using Rows = std::vector<std::tuple<std::string, int, int>>;
    EXPECT_EQ(rows(TJournalGrouping::tag), (Rows{{"breakout", 2, 1}, {"news", 2, 1}, {"(none)", 1, 0}}));
    EXPECT_EQ(rows(TJournalGrouping::confidence), (Rows{{"1", 1, 0}, {"2", 0, 0}, {"3", 2, 2}, {"(none)", 1, 0}}));
    EXPECT_EQ(rows(TJournalGrouping::market),
              (Rows{{"Tokyo", 2, 1}, {"London", 3, 1}, {"New York", 0, 0}, {"other", 1, 1}}));
    // Two wins of two: the exact interval's lower end is 0.025 ^ (1/2).
    const TGroupFigures sure =
        TJournalAnalysis::by({test.get()}, TTestKind::plain, journal, TJournalGrouping::confidence, markets)[2];
    EXPECT_NEAR(sure.exact().low, 0.158113883, 1e-6);
    EXPECT_EQ(sure.exact().high, 1.0);
}
