/*
 * Settles answered sessions as trades and measures them, then gathers many of them into risk
 * figures in units of the risk taken (R). settled walks the bars ahead and asks the order levels
 * about each bar's minutes, closing at a chosen bar when no level is hit. of derives pips, spread,
 * the worst and best excursions and, when a stop on the losing side is set, R multiples;
 * ofPosition feeds it a minute source that opens the one-minute file only on first use.
 * TRiskAnalysis keeps only positions with such a stop and sums their wins, losses and drawdown,
 * with an exact binomial interval for the win share and a fixed-seed bootstrap interval for the
 * expectancy.
 */
#include "scoring/Trade.h"

#include "data/BarFile.h"
#include "data/ConversionTable.h"
#include "data/HistoricalData.h"
#include "data/PairList.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

TSessionRecord TTrade::settled(const TSessionRecord& s, const TBarsAhead& ahead, const TOrderLevels& levels,
                               int closeBar, const TMinuteSource& minuteAt) {
    const std::int32_t step = s.timeStep.getMinute();
    // Bars are checked from 1 up to the earlier of closeBar and the horizon, each over its minutes
    // [time, time + step); the first hit ends the trade and both level sets record the levels it
    // was settled with.
    for (int k = 1; k <= closeBar && k <= ahead.horizon(); ++k) {
        const std::int32_t from = ahead.bars[static_cast<size_t>(k)].time;
        if (const auto hit = TOrders::firstHit(s.answer, levels, from, from + step, minuteAt)) {
            TSessionRecord closed = s;
            closed.exitTime = hit->time;
            closed.exitPrice = hit->price;
            closed.exitReason = hit->reason;
            closed.bothInOneMinute = hit->bothInOneMinute;
            closed.levels = closed.entryLevels = levels;
            return closed;
        }
    }
    TSessionRecord closed = closedAt(s, ahead, closeBar);
    // With a horizon of 10, closeBar 10 is a horizon exit and closeBar 4 is an early one.
    closed.exitReason = closeBar >= ahead.horizon() ? TExitReason::horizon : TExitReason::early;
    closed.levels = closed.entryLevels = levels;
    return closed;
}

TExitReason TTrade::reasonOf(const TSessionRecord& s) {
    if (s.exitReason != TExitReason::none) {
        return s.exitReason;
    }
    // Records read without a stored reason get one from their times: with step 60, 5 bars ahead
    // and entry 1000, an exit before 1300 was early and one at 1300 reached the horizon.
    return s.exitTime < s.entryTime + s.getBarsAhead() * s.timeStep.getMinute() ? TExitReason::early
                                                                                : TExitReason::horizon;
}

TTradeFigures TTrade::of(const TSessionRecord& s, const TPairList& pairs, const TBarsAhead& ahead,
                         const TMinuteSource& minuteAt) {
    TTradeFigures f;
    f.reason = reasonOf(s);
    f.pips = s.getPips(pairs);
    // The spread's cost is what separates the gross pips from the net ones.
    f.spreadPips = f.pips - s.getNetPips(pairs);
    const double pipsPerPoint = pairs.pointSize(s.pair) / TSessionRecord::pipSize(s.pair);
    const std::int32_t step = s.timeStep.getMinute();
    const bool atLevel = f.reason == TExitReason::stop || f.reason == TExitReason::target;
    // Whole steps from entry to exit, kept within [0, horizon]: entry 1000, exit 1180 and step 60
    // give bar 3; a zero step gives 0.
    const int exitBar = std::clamp(step > 0 ? (s.exitTime - s.entryTime) / step : 0, 0, ahead.horizon());
    // Whole bars up to the exit's (a level's exit bar only up to the minute before its own), then the exit's price.
    TExcursion e;
    for (int k = 1; k <= (atLevel ? exitBar - 1 : exitBar); ++k) {
        e.see(s.answer, s.entryPrice, ahead.bars[static_cast<size_t>(k)]);
    }
    // A level closed the trade partway through its bar, so that bar's full high and low could
    // overstate the excursion; only its minutes before the exit count. An exit within bar 0 sees
    // only the exit price.
    if (atLevel && exitBar >= 1) {
        for (std::int32_t t = ahead.bars[static_cast<size_t>(exitBar)].time; t < s.exitTime; ++t) {
            e.see(s.answer, s.entryPrice, minuteAt(t));
        }
    }
    e.see(s.answer, s.entryPrice, s.exitPrice);
    f.maePips = static_cast<double>(e.adverse) * pipsPerPoint;
    f.mfePips = static_cast<double>(e.favourable) * pipsPerPoint;
    // R figures stay unset without a stop that fits the side: entry 15000 and stop 14950 give a
    // risk of 50 points, so a net gain of 100 points is 2 R.
    if (s.entryLevels.hasStop() && TOrders::stopFits(s.answer, s.entryPrice, s.entryLevels.stop)) {
        const auto risk = static_cast<double>(std::llabs(std::int64_t{s.entryPrice} - s.entryLevels.stop));
        f.r = static_cast<double>(s.getNetPoints(pairs)) / risk;
        f.maeR = static_cast<double>(e.adverse) / risk;
        f.mfeR = static_cast<double>(e.favourable) / risk;
    }
    return f;
}

std::optional<TTradeFigures> TTrade::ofPosition(const TSessionRecord& s, const TPairList& pairs) {
    if (!s.getIsAnswered() || s.answer.getSerial() == TPosition::Stay) {
        return std::nullopt;
    }
    // This overload reads the bars ahead itself.
    return ofPosition(s, pairs, TBarsAhead::read(s));
}

std::optional<TTradeFigures> TTrade::ofPosition(const TSessionRecord& s, const TPairList& pairs,
                                                const TBarsAhead& ahead) {
    if (!s.getIsAnswered() || s.answer.getSerial() == TPosition::Stay) {
        return std::nullopt;
    }
    std::optional<TBarFile> minutes;
    std::optional<TMinuteReader> reader;
    // The minute file is opened on the first call only, so exits that need no minutes never read
    // it; the lambda holds references to locals and is used only inside this call.
    const TMinuteSource minuteAt = [&](std::int32_t time) {
        if (!reader) {
            minutes.emplace(getOhlcFileName(s.pair, TTimeStep(TTimeStep::oneMinute)));
            reader.emplace(*minutes, s.timeStep.getMinute());
        }
        return (*reader)(time);
    };
    return of(s, pairs, ahead, minuteAt);
}

namespace {
// P(X ≥ k) for X binomial with n trials of chance p, summed in logarithms.
double upperTail(int k, int n, double p) {
    if (k <= 0) {
        return 1;
    }
    if (p <= 0) {
        return 0;
    }
    if (p >= 1) {
        return 1;
    }
    double sum = 0;
    const double lp = std::log(p), lq = std::log1p(-p);
    for (int i = k; i <= n; ++i) {
        // Each binomial term is formed in logarithms, so the binomial coefficient cannot overflow
        // for large n; the sum is capped at 1 against rounding.
        sum += std::exp(std::lgamma(n + 1.0) - std::lgamma(i + 1.0) - std::lgamma(n - i + 1.0) + i * lp + (n - i) * lq);
    }
    return std::min(sum, 1.0);
}

// The p at which `tail(p)`, rising with p, reaches `target`, by halving.
template <class Tail> double solve(const Tail& tail, double target) {
    double low = 0, high = 1;
    // Sixty halvings shrink [0, 1] below 1e-18, keeping tail(low) below the target and tail(high)
    // at or above it.
    for (int i = 0; i < 60; ++i) {
        const double mid = (low + high) / 2;
        (tail(mid) < target ? low : high) = mid;
    }
    return (low + high) / 2;
}
} // namespace

TInterval exactShareInterval(int wins, int n) {
    if (n <= 0) {
        return {0, 1};
    }
    // The exact (Clopper–Pearson) 95% bounds: low is where P(X ≥ wins) reaches 0.025, high where
    // P(X ≥ wins + 1) reaches 0.975. No wins pins low to 0, all wins pins high to 1.
    const double low = wins == 0 ? 0.0 : solve([&](double p) { return upperTail(wins, n, p); }, 0.025);
    const double high = wins == n ? 1.0 : solve([&](double p) { return upperTail(wins + 1, n, p); }, 0.975);
    return {low, high};
}

TRiskFigures TRiskAnalysis::of(const std::vector<TOne>& positions) {
    TRiskFigures f;
    f.positions = static_cast<std::int32_t>(positions.size());
    if (positions.empty()) {
        return f;
    }
    double won = 0, lost = 0, sum = 0, cumulative = 0, high = 0;
    for (const TOne& one : positions) {
        // An r of exactly 0 is neither a win nor a loss and is left out of the win share's trials.
        f.wins += one.r > 0 ? 1 : 0;
        f.losses += one.r < 0 ? 1 : 0;
        (one.r > 0 ? won : lost) += std::fabs(one.r);
        sum += one.r;
        cumulative += one.r;
        high = std::max(high, cumulative);
        // The peak starts at 0: r of 1, −2, 0.5 gives running sums 1, −1, −0.5 and a drawdown of 2
        // R.
        f.maxDrawdownR = std::max(f.maxDrawdownR, high - cumulative);
        f.meanMaeR += one.maeR / static_cast<double>(positions.size());
        f.meanMfeR += one.mfeR / static_cast<double>(positions.size());
        TRiskFigures::TExits& exits = f.byReason[TRiskFigures::reasonIndex(one.reason)];
        ++exits.count;
        exits.r += one.r;
        exits.holdR += one.holdR;
    }
    const auto n = static_cast<double>(positions.size());
    f.expectancyR = sum / n;
    // Nothing lost gives a profit factor of 0.
    f.profitFactorR = lost > 0 ? won / lost : 0.0;
    f.winShare = exactShareInterval(f.wins, f.wins + f.losses);
    // Each draw scales the generator's top 53 bits, a fraction in [0, 1), by the count: no division.
    std::mt19937_64 random(TRiskFigures::bootstrapSeed);
    const auto count = static_cast<double>(positions.size());
    // Resampling with replacement under a fixed seed gives the same interval for the same
    // positions on every run.
    std::vector<double> means(TRiskFigures::bootstrapResamples);
    for (double& mean : means) {
        double resampled = 0;
        for (size_t i = 0; i < positions.size(); ++i) {
            resampled += positions[static_cast<size_t>(static_cast<double>(random() >> 11) * 0x1.0p-53 * count)].r;
        }
        mean = resampled / n;
    }
    std::sort(means.begin(), means.end());
    const auto at = [&means](double q) {
        // The quantile's index is truncated: with 1000 resamples, 0.025 × 999 = 24.975 picks index
        // 24.
        return means[static_cast<size_t>(
            std::clamp(q * static_cast<double>(means.size() - 1), 0.0, static_cast<double>(means.size() - 1)))];
    };
    f.expectancy = {at(0.025), at(0.975)};
    return f;
}

TRiskFigures TRiskAnalysis::compute(const std::vector<const TTestResult*>& tests, TBarFileCache& files) {
    return of(positionsOf(tests, files));
}

std::vector<TRiskAnalysis::TOne> TRiskAnalysis::positionsOf(const std::vector<const TTestResult*>& tests,
                                                            TBarFileCache& files) {
    std::vector<TOne> positions;
    for (const TTestResult* t : tests) {
        const TPairList& pairs = pairInformationOf(t->rates);
        for (const TSessionRecord& s : t->sessions) {
            // Only positions whose stop fits have a nonzero risk and set R figures, which the
            // dereferences below rely on.
            if (!s.getIsAnswered() || s.answer.getSerial() == TPosition::Stay || !s.entryLevels.hasStop() ||
                !TOrders::stopFits(s.answer, s.entryPrice, s.entryLevels.stop)) {
                continue;
            }
            const TBarFile& bars = files.of(s.pair, s.timeStep);
            const TBarFile& minutes = files.of(s.pair, TTimeStep(TTimeStep::oneMinute));
            const TBarsAhead ahead = TBarsAhead::of(s, bars);
            const TTradeFigures trade = TTrade::of(s, pairs, ahead, TMinuteReader(minutes));
            // holdR is what the same position would have made held to the horizon, in the same
            // units of risk.
            const TSessionRecord held = closedAt(s, ahead, ahead.horizon());
            const auto risk = static_cast<double>(std::llabs(std::int64_t{s.entryPrice} - s.entryLevels.stop));
            positions.push_back({*trade.r, static_cast<double>(held.getNetPoints(pairs)) / risk, *trade.maeR,
                                 *trade.mfeR, trade.reason});
        }
    }
    return positions;
}
