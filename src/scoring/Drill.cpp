/*
 * Sorts answered sessions into the drill's eight kinds and turns them into the drill's choices and
 * its report. The shared walk `forEachKind` takes each answered session, finds its first close
 * through TFirstCloses, reads its trend with TSkillAnalysis::trendAnswer and keeps it only when
 * drillKindOf gives a kind. `count` keeps a sliding window of each kind's latest wins and losses,
 * and `chooseKind` makes one Thompson draw over those counts. That draw uses Beta draws built from
 * two Gamma draws, and each Gamma draw comes from standard normals. `progress` puts the plain
 * tests' answers of each drilled kind on either side of that kind's first drill.
 */
#include "scoring/Drill.h"

#include "domain/Helpers.h"
#include "platform/FileIo.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numbers>

TDrillKind TDrillKind::ofIndex(int index) {
    // Inverse of index(): even indices are up and odd ones down, and each pair steps 10 bars, so 0
    // gives {10, up}, 5 gives {30, down} and 7 gives {40, down}.
    return {10 * (index / 2 + 1), index % 2 == 0 ? TPosition::Long : TPosition::Short};
}

std::string TDrillKind::name() const {
    // For example, {20, Short} is named "20-down".
    return std::to_string(barsAhead) + (trend == TPosition::Long ? "-up" : "-down");
}

std::optional<TDrillKind> drillKindOf(const TSessionRecord& s, int trend) {
    const std::int32_t ahead = s.getBarsAhead();
    // A flat trend gives none, as does a bars-ahead value off the four: 25 fails the multiple of
    // 10, 0 fails the lower bound and 50 fails the upper.
    if ((trend != TPosition::Long && trend != TPosition::Short) || ahead % 10 != 0 || ahead < 10 || ahead > 40) {
        return std::nullopt;
    }
    return TDrillKind{ahead, trend};
}

namespace {
// Box–Muller: two uniforms give one standard normal, and the sine partner is not used.
double standardNormal() {
    const double u1 = 1.0 - randomReal(); // (0, 1]: the logarithm stays finite
    const double u2 = randomReal();
    return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
}

// Calls `each` with every answered session of `tests` that has a kind, and the kind. A session whose bar
// file is missing throws FileError, or is passed over when `skipUnreadable`.
template <typename Each>
void forEachKind(const std::vector<const TTestResult*>& tests, TFirstCloses& firstCloses, Each each,
                 bool skipUnreadable = false) {
    for (const TTestResult* t : tests) {
        for (const TSessionRecord& s : t->sessions) {
            if (!s.getIsAnswered()) {
                continue;
            }
            // firstCloses.of may throw FileError when the session's bar file cannot be found; it
            // is rethrown unless unreadable sessions are to be skipped.
            std::int32_t firstClose = 0;
            try {
                firstClose = firstCloses.of(s);
            } catch (const FileError&) {
                if (!skipUnreadable) {
                    throw;
                }
                continue;
            }
            if (const auto kind = drillKindOf(s, TSkillAnalysis::trendAnswer(s, firstClose))) {
                each(*t, s, *kind);
            }
        }
    }
}
} // namespace

double randomGamma(double shape) {
    // Marsaglia–Tsang needs a shape of at least 1, so smaller shapes draw at shape + 1 and scale
    // by a uniform power. For example, shape 0.5 draws Gamma(1.5) times U².
    if (shape < 1.0) { // Gamma(a) = Gamma(a + 1) · U^(1/a)
        return randomGamma(shape + 1.0) * std::pow(1.0 - randomReal(), 1.0 / shape);
    }
    // From here d = shape − 1/3 and c = 1/√(9d). A candidate is d·v with v = (1 + c·x)³.
    const double d = shape - 1.0 / 3.0;
    const double c = 1.0 / std::sqrt(9.0 * d);
    for (;;) {
        const double x = standardNormal();
        const double v = std::pow(1.0 + c * x, 3);
        // If 1 + c·x ≤ 0, then v ≤ 0 and log(v) would be undefined, so the normal is redrawn.
        if (v <= 0) {
            continue;
        }
        const double u = 1.0 - randomReal();
        // Acceptance test in log form. It uses 1 − randomReal() so that log(u) stays finite, and
        // the loop repeats until a candidate passes.
        if (std::log(u) < 0.5 * x * x + d - d * v + d * std::log(v)) {
            return d * v;
        }
    }
}

double randomBeta(double a, double b) {
    const double x = randomGamma(a);
    const double y = randomGamma(b);
    // With X ~ Gamma(a) and Y ~ Gamma(b), X/(X+Y) ~ Beta(a, b).
    return x / (x + y);
}

TDrillCounts TDrillPlan::count(std::vector<const TTestResult*> tests, TFirstCloses& firstCloses) {
    // The vector is taken by value, so this sort leaves the caller's order untouched. The stable
    // sort keeps tests with equal starts in their given order, so each window's back is the newest
    // answer.
    std::stable_sort(tests.begin(), tests.end(),
                     [](const TTestResult* a, const TTestResult* b) { return a->startTime < b->startTime; });
    // Each kind's decided answers, newest last: won or lost.
    std::array<std::deque<bool>, TDrillKind::count> latest{};
    forEachKind(
        tests, firstCloses,
        [&latest](const TTestResult& t, const TSessionRecord& s, TDrillKind kind) {
            auto& answers = latest[static_cast<size_t>(kind.index())];
            // An outcome of 0 is neither a win nor a loss and never enters the window. Once a
            // window passes recentAnswers, its oldest answer is dropped from the front.
            if (const int outcome = s.getOutcome(t.rates); outcome != 0) { // yen where priced, else points
                answers.push_back(outcome > 0);
                if (answers.size() > static_cast<size_t>(recentAnswers)) {
                    answers.pop_front();
                }
            }
        },
        true);
    TDrillCounts counts{};
    // For example, a window holding 30 wins and 20 losses gives decided 50, wins 30 and losses 20.
    for (size_t k = 0; k < counts.size(); ++k) {
        for (const bool won : latest[k]) {
            ++counts[k].decided;
            ++(won ? counts[k].wins : counts[k].losses);
        }
    }
    return counts;
}

// Every Beta draw lies in [0, 1], so the 2.0 start makes the first kind's draw always taken. The
// strict < keeps the earlier index on a tie. A kind with no answers draws from Beta(1, 1), which
// is uniform.
TDrillKind TDrillPlan::chooseKind(const TDrillCounts& counts) {
    int lowest = 0;
    double lowestShare = 2.0;
    for (int k = 0; k < TDrillKind::count; ++k) {
        const TDecidedAnswers& a = counts[static_cast<size_t>(k)];
        // For example, 5 wins and 15 losses draw from Beta(6, 16), which has mean 6/22 ≈ 0.27, so
        // that kind usually beats one at 15 wins and 5 losses.
        const double share = randomBeta(a.wins + 1.0, a.losses + 1.0);
        if (share < lowestShare) {
            lowest = k;
            lowestShare = share;
        }
    }
    return TDrillKind::ofIndex(lowest);
}

std::vector<TDrillProgress> TDrillPlan::progress(const std::vector<const TTestResult*>& plain,
                                                 const std::vector<const TTestResult*>& drills,
                                                 TFirstCloses& firstCloses) {
    // Each kind's earliest drill start. Starts are compared rather than the order of `drills`
    // being trusted.
    std::array<std::optional<TDateTime>, TDrillKind::count> firstDrill{};
    std::array<TDrillProgress, TDrillKind::count> rows{};
    forEachKind(drills, firstCloses, [&](const TTestResult& t, const TSessionRecord& s, TDrillKind kind) {
        const auto k = static_cast<size_t>(kind.index());
        if (!firstDrill[k] || t.startTime < *firstDrill[k]) {
            firstDrill[k] = t.startTime;
        }
        rows[k].drilled.add(s, t.rates);
    });
    // This pass must follow the drills pass, because it needs firstDrill. A plain answer of a kind
    // never drilled is ignored, and one starting at the same time as the first drill counts as
    // after.
    forEachKind(plain, firstCloses, [&](const TTestResult& t, const TSessionRecord& s, TDrillKind kind) {
        const auto k = static_cast<size_t>(kind.index());
        if (firstDrill[k]) {
            (t.startTime < *firstDrill[k] ? rows[k].before : rows[k].after).add(s, t.rates);
        }
    });
    // Rows come out in kind-index order and only for drilled kinds. Their kind is set here because
    // a row's default kind is {10, up}.
    std::vector<TDrillProgress> drilled;
    for (int k = 0; k < TDrillKind::count; ++k) {
        if (firstDrill[static_cast<size_t>(k)]) {
            rows[static_cast<size_t>(k)].kind = TDrillKind::ofIndex(k);
            drilled.push_back(rows[static_cast<size_t>(k)]);
        }
    }
    return drilled;
}
