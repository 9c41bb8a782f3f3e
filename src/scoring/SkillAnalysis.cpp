/*
 * Measures whether a user's answers beat chance. For each finished test it walks every session and
 * counts decided answers, split into wins and losses by the sign of the outcome. These go into
 * overall totals and into kinds of question: bars ahead, shown trend, answer against that trend,
 * time scale, year and context chart. For tests a yen rate prices, it also sums the user's profit
 * beside the profits of fixed rules. The shown trend needs each session's first shown close, read
 * through TFirstCloses from a TBarFileCache that opens each bar file at most once. overview builds
 * the figures over all, the last ten and the imported tests, and turns any exception into its
 * error text.
 */
#include "scoring/SkillAnalysis.h"

#include "domain/DateTime.h"
#include "scoring/TestOrigins.h"

#include "data/HistoricalData.h"
#include "domain/Missing.h"
#include "platform/FileIo.h"

#include <algorithm>
#include <cmath>

double binomialUpperTail(int wins, int n) {
    // With no trial, or no win needed, the tail is the whole distribution; n ≤ 0 is treated the
    // same way.
    if (n <= 0 || wins <= 0) {
        return 1.0;
    }
    // More wins than trials cannot occur.
    if (wins > n) {
        return 0.0;
    }
    // The terms C(n, k) / 2^n for k = n … wins, from t_n = 2^−n down by the ratio of neighbours,
    // t_{k−1} = t_k k / (n − k + 1). Only multiplication, division and addition of long doubles, and exact
    // scalings by powers of two, so that the figure is the same on every x86-64 processor (the x87's
    // logarithm and exponential differ between makers in their last bits). The running term and sum are
    // kept as value × 2^(scale − n) and scaled down before the term could overflow.
    const int step = 4096;
    // term and sum start at t_n multiplied by 2^n, that is at 1; the 2^−n is applied once, at the
    // end.
    long double term = 1;
    long double sum = 1;
    // scale counts the powers of two divided out of term and sum so far, in steps of 2^4096.
    long scale = 0;
    // k runs from n down to wins + 1, and each pass turns t_k into t_{k−1}, so the last term added
    // is t_wins. Example: n = 3, wins = 2; at k = 3 the term becomes 1·3/1 = 3 and the sum 4; then
    // tail = 4 · 2^(0−3) = 0.5, which equals (C(3,3) + C(3,2)) / 8.
    for (int k = n; k > wins; --k) {
        term = term * k / (n - k + 1);
        sum += term;
        // Past 2^4096, term and sum are both divided by 2^4096 and scale records it, so neither
        // grows without bound as C(n, k) rises for large n.
        if (term > 0x1p4096L) {
            term = std::ldexp(term, -step);
            sum = std::ldexp(sum, -step);
            scale += step;
        }
    }
    // Both scalings are undone in one exact power-of-two step: sum × 2^(scale − n) is the tail
    // probability.
    const long double tail = std::ldexp(sum, static_cast<int>(scale - n));
    // Rounding can leave the sum a hair above 1, so it is clamped before narrowing to double.
    return static_cast<double>(std::min(tail, 1.0L));
}

TWilsonInterval wilsonInterval(int wins, int n) {
    // With no answers the result is the whole range, the same as the struct's defaults.
    if (n <= 0) {
        return {0.0, 1.0};
    }
    // The two-sided normal quantile for 95 % coverage.
    const double z = 1.959963984540054;
    const double w = wins, total = n;
    // The centre is the share pulled toward one half. Example: 7 of 10 gives centre ≈ 8.92 / 13.84
    // ≈ 0.645 and half ≈ 0.248, so about 0.40 to 0.89.
    const double centre = (w + z * z / 2) / (total + z * z);
    const double half = z / (total + z * z) * std::sqrt(w * (total - w) / total + z * z / 4);
    // Clamped to [0, 1], since the centre ± half can stray just outside at 0 or n wins.
    return {std::max(0.0, centre - half), std::min(1.0, centre + half)};
}

const TBarFile& TBarFileCache::of(TPair pair, TTimeStep step) {
    // There is one slot for each pair and time step, at pair serial × TTimeStep::count + step
    // serial; at() throws std::out_of_range for a serial outside the array.
    auto& file = files_.at(static_cast<size_t>(pair.getSerial() * TTimeStep::count + step.getSerial()));
    // The file is opened on first use and kept, so later calls return the same object; the
    // reference lives as long as the cache.
    if (file == nullptr) {
        const std::string name = getOhlcFileName(pair, step);
        // The file's existence is tested first, so a missing file throws FileError naming both the
        // file and the command that makes it.
        if (!fileExists(name)) {
            throw FileError("\"" + name + "\" is missing: run \"quorvane-data precalc " + pair.getToString() +
                            "\" to make it");
        }
        file = std::make_shared<const TBarFile>(name);
    }
    return *file;
}

// Reads the bar at the session's chart start from the file of that session's pair and time step. A
// missing file throws out of here and out of every caller.
std::int32_t TFirstCloses::of(const TSessionRecord& s) {
    return files_.of(s.pair, s.timeStep).barAt(s.chartStartTime).close;
}

// Keeps only the tests for which getIsConvertible holds, in the order finishedTests gives them.
std::vector<const TTestResult*> TSkillAnalysis::countedTests(const TQuorvaneResult& history) {
    std::vector<const TTestResult*> tests = history.finishedTests();
    std::erase_if(tests, [](const TTestResult* t) { return !t->getIsConvertible(); });
    return tests;
}

// A missing first close, or an entry equal to it, counts as flat (Stay). Otherwise a rise to the
// entry price gives Long and a fall gives Short.
int TSkillAnalysis::trendAnswer(const TSessionRecord& s, std::int32_t firstClose) {
    if (!hasValue(firstClose) || s.entryPrice == firstClose) {
        return TPosition::Stay;
    }
    return s.entryPrice > firstClose ? TPosition::Long : TPosition::Short;
}

namespace {
// The session is taken by value, so its answer can be swapped for a what-if profit while the
// record itself stays as it is.
double profitIf(TSessionRecord s, int answer, const TConversionTable* rates) {
    s.answer = TPosition(answer);
    return s.getProfit(rates);
}
// Swaps Long and Short; any other answer, such as Stay, comes back unchanged.
int opposite(int answer) {
    return answer == TPosition::Long ? TPosition::Short : answer == TPosition::Short ? TPosition::Long : answer;
}
void count(TDecidedAnswers& a, const TSessionRecord& s, const TConversionTable* rates);

// Counts a session under its bars ahead, its shown trend and its answer against that trend.
void countKinds(TSkillFigures& f, const TSessionRecord& s, int trend, const TConversionTable* rates) {
    // Bar groups outside 0–3 are left out of the bars-ahead split but still count in every other
    // split.
    const int group = s.getBarGroup();
    if (group >= 0 && group < 4) {
        count(f.byBarsAhead[static_cast<size_t>(group)], s, rates);
    }
    // Slot 0 is up, 1 is down, and 2 is flat, which means Stay or any other value.
    const size_t shown = trend == TPosition::Long ? 0 : trend == TPosition::Short ? 1 : 2;
    count(f.byTrend[shown], s, rates);
    // On a flat chart the answer goes to slot 2. Otherwise it goes to 0 when the answer equals the
    // trend and to 1 when it does not, so a Stay answer on a trending chart is offered to slot 1;
    // add still counts only decided answers.
    const size_t against = shown == 2 ? 2 : s.answer.getSerial() == trend ? 0 : 1;
    count(f.byAnswerToTrend[against], s, rates);
    // operator[] creates an empty entry for every year a session falls in, even when that session
    // is undecided; weakestYear counts these entries.
    count(f.byYear[yearOfStamp(s.entryTime)], s, rates);
    // Sessions with no context record stay out of byContext; slot 1 is shown and slot 0 is hidden.
    if (s.context != TContextShown::unknown) {
        count(f.byContext[s.context == TContextShown::shown ? 1 : 0], s, rates);
    }
}

void count(TDecidedAnswers& a, const TSessionRecord& s, const TConversionTable* rates) {
    a.add(s, rates);
}
} // namespace

void TDecidedAnswers::add(const TSessionRecord& s, const TConversionTable* rates) {
    // By the yen where a rate prices the answer, else by its points: a win needs no money to be one.
    const int outcome = s.getOutcome(rates);
    // Only the sign of the outcome matters: above 0 is a win, below 0 a loss, and 0 is not decided
    // at all.
    if (outcome > 0) {
        ++decided, ++wins;
    } else if (outcome < 0) {
        ++decided, ++losses;
    }
}

TSkillFigures TSkillAnalysis::compute(const std::vector<const TTestResult*>& tests, TFirstCloses& firstCloses,
                                      int last) {
    TSkillFigures f;
    // A positive last smaller than the test count starts at the last `last` tests; 0, a negative
    // value or last ≥ size takes every test. Example: 25 tests with last 10 start at index 15.
    const size_t from = last > 0 && static_cast<size_t>(last) < tests.size() ? tests.size() - last : 0;
    for (size_t i = from; i < tests.size(); ++i) {
        const TTestResult& t = *tests[i];
        ++f.tests;
        // Unpriced tests still count their answers; only the money totals below leave them out.
        const bool priced = t.getIsConvertible();
        f.unpricedTests += priced ? 0 : 1;
        // Maps the test's time step onto the selectable scales; a negative result means none, and
        // the test then counts in no time-scale slot.
        const int scale = quorvaneTimeStepSerialOf(t.timeStep.getSerial());
        if (scale >= 0) {
            ++f.timeScaleTests[static_cast<size_t>(scale)];
        }
        for (const TSessionRecord& s : t.sessions) {
            count(f.answers, s, t.rates);
            if (scale >= 0) {
                count(f.byTimeScale[static_cast<size_t>(scale)], s, t.rates);
            }
            // Reads one bar per session, so a missing bar file throws out of compute.
            const int trend = trendAnswer(s, firstCloses.of(s));
            countKinds(f, s, trend, t.rates);
            // With no rate, no profit is summed, and unpricedTests tells how many tests the money
            // totals lack.
            if (!priced) {
                continue;
            }
            // Each rule's profit is the same session replayed with that rule's answer.
            const double longProfit = profitIf(s, TPosition::Long, t.rates);
            f.you += s.getProfit(t.rates);
            f.alwaysLong += longProfit;
            f.alwaysShort += profitIf(s, TPosition::Short, t.rates);
            // Trend and fade add nothing on a flat chart, where they give no answer.
            f.trend += trend == TPosition::Stay ? 0.0 : profitIf(s, trend, t.rates);
            f.fade += trend == TPosition::Stay ? 0.0 : profitIf(s, opposite(trend), t.rates);
            // Hindsight adds the size of the Long answer's profit; the page uses it as the end of
            // its money scale.
            f.hindsight += std::fabs(longProfit);
        }
    }
    return f;
}

std::vector<TKindFigures> TSkillAnalysis::kinds(const TSkillFigures& f, TKindGrouping grouping) {
    std::vector<TKindFigures> rows;
    switch (grouping) {
    case TKindGrouping::ahead:
        for (size_t k = 0; k < f.byBarsAhead.size(); ++k) {
            // Slot k stands for 10·(k + 1) bars ahead: 10, 20, 30 or 40.
            rows.push_back({grouping, std::to_string(10 * (k + 1)), f.byBarsAhead[k]});
        }
        break;
    case TKindGrouping::trend:
        rows = {{grouping, "up", f.byTrend[0]}, {grouping, "down", f.byTrend[1]}, {grouping, "flat", f.byTrend[2]}};
        break;
    case TKindGrouping::against:
        rows = {{grouping, "with", f.byAnswerToTrend[0]},
                {grouping, "against", f.byAnswerToTrend[1]},
                {grouping, "flat", f.byAnswerToTrend[2]}};
        break;
    case TKindGrouping::scale:
        // Only time scales with at least one test give a row.
        for (int t = 0; t < TQuorvaneTimeStep::count; ++t) {
            if (f.timeScaleTests[static_cast<size_t>(t)] > 0) {
                rows.push_back({grouping, TQuorvaneTimeStep(t).getToString(), f.byTimeScale[static_cast<size_t>(t)]});
            }
        }
        break;
    case TKindGrouping::year:
        // Years come out of the map in ascending order.
        for (const auto& [year, answers] : f.byYear) {
            rows.push_back({grouping, std::to_string(year), answers});
        }
        break;
    case TKindGrouping::context:
        rows = {{grouping, "hidden", f.byContext[0]}, {grouping, "shown", f.byContext[1]}};
        break;
    }
    return rows;
}

namespace {
// A kind lost often and often enough to tell first: by the upper end of the win share's interval, then by
// the win share.
bool weaker(const TKindFigures& a, const TKindFigures& b) {
    // A kind whose upper bound is still low, meaning it lost both often and with enough answers to
    // tell, comes before one that merely lost a few. Ties fall to the lower win share.
    const double ha = a.answers.interval().high, hb = b.answers.interval().high;
    return ha != hb ? ha < hb : a.answers.winShare() < b.answers.winShare();
}
} // namespace

std::vector<TKindFigures> TSkillAnalysis::weakestFirst(const TSkillFigures& f) {
    std::vector<TKindFigures> rows;
    // Only these three groupings are ranked; year and context are shown apart.
    for (TKindGrouping g : {TKindGrouping::ahead, TKindGrouping::trend, TKindGrouping::against}) {
        for (TKindFigures& k : kinds(f, g)) {
            rows.push_back(std::move(k));
        }
    }
    // stable_sort keeps the grouping order among kinds that compare equal.
    std::stable_sort(rows.begin(), rows.end(), weaker);
    return rows;
}

std::optional<TKindFigures> TSkillAnalysis::weakestYear(const TSkillFigures& f) {
    // A single year has nothing to be compared with. The count includes years whose sessions were
    // all undecided.
    if (f.byYear.size() < 2) {
        return std::nullopt;
    }
    std::vector<TKindFigures> years = kinds(f, TKindGrouping::year);
    // On ties, min_element returns the first year found, which is the earliest.
    return *std::min_element(years.begin(), years.end(), weaker);
}

std::vector<TKindFigures> TSkillAnalysis::contextComparison(const TSkillFigures& f) {
    // Empty when neither side has a decided answer, so the page leaves out its context rows.
    if (f.byContext[0].decided == 0 && f.byContext[1].decided == 0) {
        return {};
    }
    return kinds(f, TKindGrouping::context);
}

TSkillOverview TSkillAnalysis::overview(const TQuorvaneResult& history, TFirstCloses& firstCloses,
                                        const TTestOrigins& origins) {
    TSkillOverview overview;
    // Every finished test: wins and losses need no yen rate (a rating does: only the priced have one).
    const std::vector<const TTestResult*> tests = history.finishedTests();
    for (const TTestResult* t : tests) {
        // Ratings are taken only from priced tests, in finishedTests' order.
        if (t->getIsConvertible()) {
            overview.ratings.push_back(t->rating);
        }
    }
    // Any exception, such as a missing bar file, is kept in error. Figures assigned before the
    // throw stay, and the ratings are already filled.
    try {
        overview.all = compute(tests, firstCloses);
        // The last ten are always computed; with ten or fewer tests they equal all, which the page
        // uses to skip that headline.
        overview.lastTen = compute(tests, firstCloses, 10);
        const std::vector<const TTestResult*> imported = origins.only(tests, THistoryOrigin::Imported);
        // Imported figures are made only when the imported tests are a non-empty, proper part of
        // the whole; otherwise they would be empty or repeat all.
        if (!imported.empty() && imported.size() < tests.size()) {
            overview.imported = compute(imported, firstCloses);
        }
    } catch (const std::exception& e) {
        overview.error = e.what();
    }
    return overview;
}
