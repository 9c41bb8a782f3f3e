#pragma once
// The drill: a test whose questions favour the kinds the user loses most. A kind is how far a question
// looks ahead (10, 20, 30 or 40 bars) and which way its shown chart went (up or down): eight in all. Each
// session's kind is drawn by Thompson sampling: a win share θ_k ~ Beta(wins_k + 1, losses_k + 1) for every
// kind, and a question of the kind with the smallest is asked. A kind lost often is asked often; one with
// few answers is asked now and then, as its wide Beta sometimes draws low. The wins and losses are those of
// each kind's latest decided answers, so that a kind the user has learnt stops being drilled within a few
// drills rather than after hundreds of answers.
#include "scoring/SkillAnalysis.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct TDrillKind {
    static constexpr int count = 8;
    std::int32_t barsAhead = 10;
    int trend = TPosition::Long; // LONG: the shown chart went up; SHORT: down

    int index() const { return (barsAhead / 10 - 1) * 2 + (trend == TPosition::Long ? 0 : 1); }
    static TDrillKind ofIndex(int index);
    // "10-up" … "40-down", as files and tools name it.
    std::string name() const;
    bool operator==(const TDrillKind&) const = default;
};

// The kind of a session whose shown trend is `trend` (as TSkillAnalysis::trendAnswer tells it); none for a
// flat chart or bars ahead outside the four.
std::optional<TDrillKind> drillKindOf(const TSessionRecord& session, int trend);

using TDrillCounts = std::array<TDecidedAnswers, TDrillKind::count>;

// Draws from Gamma(shape, 1) (Marsaglia and Tsang) and Beta(a, b), shapes above zero, with the
// process-wide generator: seedRandom makes them repeatable.
double randomGamma(double shape);
double randomBeta(double a, double b);

// What one kind's drills did: its questions in drills, and the plain tests' decided answers of that kind
// before the first drill that asked it and after it.
struct TDrillProgress {
    TDrillKind kind;
    TDecidedAnswers drilled, before, after;
};

class TDrillPlan {
public:
    // How many of each kind's latest decided answers the plan weighs.
    static constexpr int recentAnswers = 50;
    // The latest decided answers of `tests` (by their starts) by kind, at most recentAnswers each. Answers
    // whose bar file is missing (a pair's history removed since) are left out: they never stop a drill.
    static TDrillCounts count(std::vector<const TTestResult*> tests, TFirstCloses& firstCloses);
    // One Thompson draw over the kinds.
    static TDrillKind chooseKind(const TDrillCounts& counts);
    // The kinds drills asked, in their order, with what they did: `plain` and `drills` are counted tests,
    // oldest first. Throws FileError when a bar file is missing.
    static std::vector<TDrillProgress> progress(const std::vector<const TTestResult*>& plain,
                                                const std::vector<const TTestResult*>& drills,
                                                TFirstCloses& firstCloses);
};
