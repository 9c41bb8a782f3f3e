#pragma once
// The score board's Skill page: whether the user beats chance, over all finished tests and over the
// last ten; the user's profit beside the rules that need no skill, on one scale that ends at hindsight;
// and every test's rating in order with a moving average over ten and the 50 % line.
#include "platform/Bitmap32.h"
#include "scoring/Drill.h"
#include "scoring/JournalAnalysis.h"
#include "scoring/Replay.h"
#include "scoring/SkillAnalysis.h"
#include "scoring/TestOrigins.h"
#include "scoring/Trade.h"

#include <QString>
#include <optional>
#include <vector>

// The page's figures: the overview of the plain tests.
using TSkillPageData = TSkillOverview;

// The Skill page's view of the drills: their own headline, and for each kind they asked, how the plain
// tests went before the first drill of that kind and after it.
struct TDrillPageData {
    TSkillFigures drills;
    std::vector<TDrillProgress> progress;
    QString error;
};

// The Skill page's view of the replays: what the user's exits made against holding to the horizon, over all
// finished replays and the last ten.
struct TReplayPageData {
    TReplayFigures all;
    std::optional<TReplayFigures> lastTen; // when there are more than ten
    // Each replay's profit at the user's exits less holding's (after the spread), oldest first: in yen, or in
    // pips when a position of a pair no yen rate prices is among them (`inPips`).
    std::vector<double> exitOverHold;
    bool inPips = false;
    // The positions entered with a stop, in R.
    TRiskFigures risk;
    QString error;
};

// The Skill page's view of the journal: the plain tests' decided answers by the tags of their notes, by the
// confidence given, and by the market sessions open as each position was entered.
struct TJournalPageData {
    std::int32_t tests = 0;
    std::vector<TGroupFigures> byTag, byConfidence, byMarket;
    QString error;
};

class TSkillPage {
public:
    static constexpr int width = 770, height = 410;

    static void draw(TBitmap32& page, const TSkillPageData& data);
    static TDrillPageData collectDrills(const TQuorvaneResult& plain, const TQuorvaneResult& drills,
                                        TFirstCloses& firstCloses);
    static void drawDrills(TBitmap32& page, const TDrillPageData& data);
    static TReplayPageData collectReplays(const TQuorvaneResult& replays, TBarFileCache& files);
    static void drawReplays(TBitmap32& page, const TReplayPageData& data);
    static TJournalPageData collectJournal(const TQuorvaneResult& plain, const TJournal& journal);
    static void drawJournal(TBitmap32& page, const TJournalPageData& data);
    // The replay figures in plain words, a line each: exits against holding, early exits, the best close's
    // share, winners cut early and losers held.
    static QStringList replayLines(const TReplayFigures& figures);
    // The positions entered with a stop in plain words: expectancy, wins, profit factor and drawdown in R,
    // excursions, and the exits at a level against holding.
    static QStringList riskLines(const TRiskFigures& figures);
    // "20 Bar 先・上昇したチャート".
    static QString drillKindLabel(const TDrillKind& kind);
    // "勝率 55.0%  (40 問)", or a dash for no decided answer.
    static QString shareText(const TDecidedAnswers& answers);

    // Yen as the board shows them (per 1,000 units), with thousands separated: "-1,234円".
    static QString yenText(double profit);
    // "12.3%", "0.1% 未満": the chance in words a user reads at a glance.
    static QString chanceText(double pValue);
    // The headline of a set of tests: decided answers, wins and losses, win share and its interval, chance.
    static QStringList headline(const QString& over, const TSkillFigures& figures);
    // The page's headlines: over all tests, then over the tests of imported history when some are and some
    // are not, else over the last ten when there are more than ten.
    static QStringList headlines(const TSkillPageData& data);
    // A kind of question as the page names it: "30 Bar 先", "下降したチャート", "トレンドに逆らう答え".
    static QString kindLabel(const TKindFigures& kind);
    // The moving average over the last `window` ratings at each test (fewer at the start).
    static std::vector<double> movingAverage(const std::vector<float>& values, int window);
};
