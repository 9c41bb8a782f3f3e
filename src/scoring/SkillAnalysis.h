#pragma once
// Is the user better than chance? Over the finished tests the totals count, every session's answer
// against a coin (the exact binomial tail of the wins among the decided answers, and the Wilson interval
// of the win share), and the user's profit against fixed rules that need no skill.
#include "scoring/TotalResult.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// P(X ≥ wins) for X ~ Binomial(n, ½), summed exactly term by term (no normal approximation); 1 for n = 0.
double binomialUpperTail(int wins, int n);

struct TWilsonInterval {
    double low = 0, high = 1;
};
// The Wilson score interval of wins / n at 95 % (z = 1.959963984540054); [0, 1] for n = 0.
TWilsonInterval wilsonInterval(int wins, int n);

// Answers decided (LONG or SHORT with a profit that is not zero), their wins and losses, and what a coin
// would make of them.
struct TDecidedAnswers {
    std::int32_t decided = 0, wins = 0, losses = 0;
    // Counts the session when its answer is decided.
    void add(const TSessionRecord& session, const TConversionTable* rates);
    double winShare() const { return decided == 0 ? 0.0 : static_cast<double>(wins) / decided; }
    double pValue() const { return binomialUpperTail(wins, decided); }
    TWilsonInterval interval() const { return wilsonInterval(wins, decided); }
};

struct TSkillFigures {
    std::int32_t tests = 0;
    TDecidedAnswers answers;
    // Total plain profits (yen per unit, as the totals) over the same sessions: the user's own, and the
    // rules' that answer every session the same way whatever the chart shows. Over the tests a yen rate
    // prices; the others (`unpricedTests`) count in every figure but these.
    double you = 0, alwaysLong = 0, alwaysShort = 0, trend = 0, fade = 0, hindsight = 0;
    std::int32_t unpricedTests = 0;
    // By selectable time scale (0 = one minute … 5 = one day), with the tests of each.
    std::array<TDecidedAnswers, 6> byTimeScale{};
    std::array<std::int32_t, 6> timeScaleTests{};
    // By bars ahead (10, 20, 30, 40); by the shown trend (up, down, flat: the last shown close above,
    // below or at the first); by the answer against that trend (with it, against it, on a flat chart).
    std::array<TDecidedAnswers, 4> byBarsAhead{};
    std::array<TDecidedAnswers, 3> byTrend{};
    std::array<TDecidedAnswers, 3> byAnswerToTrend{};
    // By the calendar year of the session's last shown bar, the years present only.
    std::map<int, TDecidedAnswers> byYear;
    // Answered without the context chart beside the question [0] and with it [1], where that is recorded.
    std::array<TDecidedAnswers, 2> byContext{};
};

// How the kinds of question are told apart: by bars ahead, by shown trend, by the answer against the trend,
// by time scale, by year, by whether the context chart was beside the question.
enum class TKindGrouping { ahead, trend, against, scale, year, context };

// One kind of question and the decided answers of that kind.
struct TKindFigures {
    TKindGrouping grouping = TKindGrouping::ahead;
    // "10" … "40", "up" / "down" / "flat", "with" / "against" / "flat", a time scale's name ("1分間"), or a
    // year ("2013"), "hidden" / "shown" (the context chart).
    std::string name;
    TDecidedAnswers answers;
    // Below this many decided answers a kind is too few to tell.
    static constexpr int fewest = 10;
    bool isTooFewToTell() const { return answers.decided < fewest; }
};

// The bar files of the pairs and time steps asked for, each opened once. Throws FileError naming the command
// that makes a missing file.
class TBarFileCache {
public:
    const class TBarFile& of(TPair pair, TTimeStep step);

private:
    std::array<std::shared_ptr<const class TBarFile>, TPair::count * TTimeStep::count> files_{};
};

// The close of a session's first shown bar (at its chart start), read from the pair's bar file of the
// session's time step; each file is opened once. Throws FileError naming the command that makes a
// missing file.
class TFirstCloses {
public:
    std::int32_t of(const TSessionRecord& session);

private:
    // Kept open: a bar file is mapped, and a close read from it costs no more than a lookup would.
    TBarFileCache files_;
};

class TTestOrigins;

// The Skill figures the score board shows and `quorvane-data scores --skill` prints: over every counted test,
// over the last ten, and over those taken on imported history when others count too; each counted test's
// rating, oldest first. A bar file that cannot be read leaves the figures out and says why in `error`.
struct TSkillOverview {
    TSkillFigures all;
    TSkillFigures lastTen;
    std::optional<TSkillFigures> imported;
    std::vector<float> ratings;
    std::string error;
};

class TSkillAnalysis {
public:
    // The overview of `history`, its tests' origins read from `origins`; bar files are read through
    // `firstCloses`, which keeps what it read.
    static TSkillOverview overview(const TQuorvaneResult& history, TFirstCloses& firstCloses,
                                   const TTestOrigins& origins);
    // The tests the yen totals count (finished, inside the tables, with rates), oldest first.
    static std::vector<const TTestResult*> countedTests(const TQuorvaneResult& history);
    // The figures over `tests` (all of them, or the last `last` when positive).
    static TSkillFigures compute(const std::vector<const TTestResult*>& tests, TFirstCloses& firstCloses, int last = 0);
    // The rule's answer to a session: the trend follows the move from the first shown close to the entry
    // close (the last shown one); the fade takes the other side; STAY when they are equal.
    static int trendAnswer(const TSessionRecord& session, std::int32_t firstClose);
    // The kinds of one grouping, in their order (time scales with no test left out).
    static std::vector<TKindFigures> kinds(const TSkillFigures& figures, TKindGrouping grouping);
    // The kinds by bars ahead, trend and answer against the trend, the weakest first: by the upper end of
    // the win share's interval (a kind lost often and often enough to tell comes first), then by fewer wins.
    static std::vector<TKindFigures> weakestFirst(const TSkillFigures& figures);
    // The weakest of the years by the same order, when the sessions span more than one year.
    static std::optional<TKindFigures> weakestYear(const TSkillFigures& figures);
    // Answers without and with the context chart, when any answer of either is recorded.
    static std::vector<TKindFigures> contextComparison(const TSkillFigures& figures);
};
