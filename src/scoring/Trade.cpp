#include "scoring/Trade.h"

#include "data/PairList.h"

#include <cstdlib>

TExitReason TTrade::reasonOf(const TSessionRecord& s) {
    if (s.exitReason != TExitReason::none) {
        return s.exitReason;
    }
    return s.exitTime < s.entryTime + s.getBarsAhead() * s.timeStep.getMinute() ? TExitReason::early
                                                                                : TExitReason::horizon;
}

TTradeFigures TTrade::of(const TSessionRecord& s, const TPairList& pairs, const TMinuteSource& minuteAt) {
    TTradeFigures f;
    f.reason = reasonOf(s);
    f.pips = s.getPips(pairs);
    f.spreadPips = f.pips - s.getNetPips(pairs);
    const double pipsPerPoint = pairs.pointSize(s.pair) / TSessionRecord::pipSize(s.pair);
    const std::int32_t step = s.timeStep.getMinute();
    const bool atLevel = f.reason == TExitReason::stop || f.reason == TExitReason::target;
    const std::int32_t lastMinute = atLevel ? s.exitTime - 1 : s.exitTime + step - 1;
    const TExcursion e = TExcursion::over(s.answer, s.entryPrice, s.entryTime + step, lastMinute, s.exitPrice, minuteAt);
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
