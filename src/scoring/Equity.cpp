/*
 * Builds the score board's equity curves, each a running sum that starts at 0 and grows by one
 * step per answer or position through addTo. ofTests walks the answered sessions of finished
 * tests. ofReplays takes the finished tests' LONG and SHORT positions, holds a copy of each to its
 * horizon from its bar file, and adds R curves from TRiskAnalysis. steps turns a curve back into
 * its steps, and THistogram::of bins them.
 */
#include "scoring/Equity.h"

#include "data/BarFile.h"
#include "data/ConversionTable.h"
#include "scoring/SkillAnalysis.h"
#include "scoring/Trade.h"

#include <algorithm>
#include <cmath>

namespace {
// Only an answered LONG or SHORT is a position; any other answer serial is not.
bool isPosition(const TSessionRecord& s) {
    const int a = s.answer.getSerial();
    return s.getIsAnswered() && (a == TPosition::Long || a == TPosition::Short);
}

// Every curve is built from {0}, so back() always exists and each step is added to the previous
// sum.
void addTo(std::vector<double>& curve, double step) {
    curve.push_back(curve.back() + step);
}
} // namespace

TTestEquity TEquity::ofTests(const TQuorvaneResult& history) {
    TTestEquity e;
    for (int i = 0; i < history.tests.getCount(); ++i) {
        const TTestResult& t = history.tests.getTest(i);
        // An unfinished test is left out of every curve and out of the count.
        if (!t.getIsFinished()) {
            continue;
        }
        ++e.tests;
        const bool priced = t.getIsConvertible();
        e.unpricedTests += priced ? 0 : 1;
        const TPairList& pairs = pairInformationOf(t.rates);
        for (const TSessionRecord& s : t.sessions) {
            if (!s.getIsAnswered()) {
                continue;
            }
            const bool position = isPosition(s);
            // An answer that is not a position still adds a zero step, so pips holds one point per
            // answered session plus the starting 0.
            addTo(e.pips, position ? s.getNetPips(pairs) : 0.0);
            if (priced) {
                // Only priced tests add to yen, so the yen curve can be shorter than the pips
                // curve.
                addTo(e.yen, position ? s.getNetProfit(t.rates) : 0.0);
            }
        }
    }
    return e;
}

TReplayEquity TEquity::ofReplays(const TQuorvaneResult& history, TBarFileCache& files) {
    TReplayEquity e;
    const std::vector<const TTestResult*> tests = history.finishedTests();
    e.replays = static_cast<std::int32_t>(tests.size());
    for (const TTestResult* t : tests) {
        const bool priced = t->getIsConvertible();
        e.unpricedReplays += priced ? 0 : 1;
        const TPairList& pairs = pairInformationOf(t->rates);
        for (const TSessionRecord& s : t->sessions) {
            if (!isPosition(s)) {
                continue;
            }
            // files.of may throw FileError; TBarsAhead is built from the session and its pair's
            // bar file.
            const TBarsAhead ahead = TBarsAhead::of(s, files.of(s.pair, s.timeStep));
            // A position with no bar ahead is skipped before any curve is touched, so pips and
            // holdPips stay the same length.
            if (ahead.horizon() < 1) {
                continue;
            }
            // A copy of the position closed at its horizon: what holding it would have made.
            const TSessionRecord hold = closedAt(s, ahead, ahead.horizon());
            addTo(e.pips, s.getNetPips(pairs));
            addTo(e.holdPips, hold.getNetPips(pairs));
            // Yen is added only when both the test and the held copy are priced, so yen and
            // holdYen stay paired step for step.
            if (priced && hold.getIsConvertible(t->rates)) {
                addTo(e.yen, s.getNetProfit(t->rates));
                addTo(e.holdYen, hold.getNetProfit(t->rates));
            }
        }
    }
    // The R curves come from positionsOf rather than the loop above, so their length can differ
    // from that of pips.
    for (const TRiskAnalysis::TOne& one : TRiskAnalysis::positionsOf(tests, files)) {
        addTo(e.r, one.r);
        addTo(e.holdR, one.holdR);
    }
    return e;
}

// A curve of n + 1 points gives n steps. For example, {0, 1, −0.5} gives {1, −1.5}.
std::vector<double> TEquity::steps(const std::vector<double>& curve) {
    std::vector<double> steps;
    for (size_t i = 1; i < curve.size(); ++i) {
        steps.push_back(curve[i] - curve[i - 1]);
    }
    return steps;
}

THistogram THistogram::of(const std::vector<double>& values, int most) {
    THistogram h;
    // No values give the default width 0.5 and no bins.
    if (values.empty()) {
        return h;
    }
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    // Bin k holds [k - ½, k + ½) widths: the nearest multiple of the width, halves upwards.
    const auto binOf = [&h](double v) { return std::floor(v / h.width + 0.5); };
    // The candidates run 0.5, 1, 2, 5, then 5, 10, 20, 50, and so on, until the range fits. For
    // example, the values −1.2 and 3.4 at width 0.5 fall in bins −2 and 7. That is 10 bins, which
    // fits within 24, so `first` is −1.0.
    for (double scale = 1;; scale *= 10) {
        for (double width : {0.5, 1.0, 2.0, 5.0}) {
            h.width = width * scale;
            if (binOf(*high) - binOf(*low) + 1 <= most) {
                const double from = binOf(*low);
                h.first = from * h.width;
                h.counts.assign(static_cast<size_t>(binOf(*high) - from + 1), 0);
                for (double v : values) {
                    ++h.counts[static_cast<size_t>(binOf(v) - from)];
                }
                return h;
            }
        }
    }
}
