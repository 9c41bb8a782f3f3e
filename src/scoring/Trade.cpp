#include "scoring/Trade.h"

#include "data/PairList.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

TExitReason TTrade::reasonOf(const TSessionRecord& s) {
    if (s.exitReason != TExitReason::none) {
        return s.exitReason;
    }
    return s.exitTime < s.entryTime + s.getBarsAhead() * s.timeStep.getMinute() ? TExitReason::early
                                                                                : TExitReason::horizon;
}

TTradeFigures TTrade::of(const TSessionRecord& s, const TPairList& pairs, const TBarsAhead& ahead,
                         const TMinuteSource& minuteAt) {
    TTradeFigures f;
    f.reason = reasonOf(s);
    f.pips = s.getPips(pairs);
    f.spreadPips = f.pips - s.getNetPips(pairs);
    const double pipsPerPoint = pairs.pointSize(s.pair) / TSessionRecord::pipSize(s.pair);
    const std::int32_t step = s.timeStep.getMinute();
    const bool atLevel = f.reason == TExitReason::stop || f.reason == TExitReason::target;
    const int exitBar = std::clamp(step > 0 ? (s.exitTime - s.entryTime) / step : 0, 0, ahead.horizon());
    // Whole bars up to the exit's (a level's exit bar only up to its minute), then the exit's price.
    const int lastWhole = atLevel ? exitBar - 1 : exitBar;
    std::vector<THistoricalRecord> seen(ahead.bars.begin() + 1, ahead.bars.begin() + 1 + std::max(lastWhole, 0));
    const TMinuteSource wholeBars = [&seen](std::int32_t t) {
        return t >= 1 && t <= static_cast<std::int32_t>(seen.size()) ? seen[static_cast<size_t>(t - 1)]
                                                                     : THistoricalRecord{};
    };
    TExcursion e =
        TExcursion::over(s.answer, s.entryPrice, 1, static_cast<std::int32_t>(seen.size()), s.exitPrice, wholeBars);
    if (atLevel && exitBar >= 1) {
        const TExcursion inBar = TExcursion::over(s.answer, s.entryPrice, ahead.bars[static_cast<size_t>(exitBar)].time,
                                                  s.exitTime - 1, s.exitPrice, minuteAt);
        e.adverse = std::max(e.adverse, inBar.adverse);
        e.favourable = std::max(e.favourable, inBar.favourable);
    }
    f.maePips = static_cast<double>(e.adverse) * pipsPerPoint;
    f.mfePips = static_cast<double>(e.favourable) * pipsPerPoint;
    if (s.entryLevels.hasStop() && TOrders::stopFits(s.answer, s.entryPrice, s.entryLevels.stop)) {
        const auto risk = static_cast<double>(std::llabs(std::int64_t{s.entryPrice} - s.entryLevels.stop));
        f.r = static_cast<double>(s.getNetPoints(pairs)) / risk;
        f.maeR = static_cast<double>(e.adverse) / risk;
        f.mfeR = static_cast<double>(e.favourable) / risk;
    }
    return f;
}
