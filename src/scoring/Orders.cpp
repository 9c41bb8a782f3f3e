/*
 * Works out where stop and target orders would fill for a LONG or SHORT position, and how far
 * price moved for and against it. Prices are multiplied by the position's side so that one
 * comparison serves both directions. firstHit walks minutes through a TMinuteSource, and
 * TMinuteReader serves such minutes from cached chunks; hitIn decides each minute.
 */
#include "scoring/Orders.h"

#include <algorithm>
#include <cstdio>

std::string exitReasonName(TExitReason reason) {
    switch (reason) {
    case TExitReason::stop:
        return "stop";
    case TExitReason::target:
        return "target";
    case TExitReason::early:
        return "early";
    case TExitReason::horizon:
        return "horizon";
    case TExitReason::none:
        break;
    }
    return {};
}

std::string orderDistancesText(TOrderDistances d) {
    const auto number = [](double v) {
        char text[16];
        // %g gives the shortest form, so distances 1.5 and 3 give "1.5:3"; parseOrderDistances
        // matches text against these forms and gives a default value when none match.
        std::snprintf(text, sizeof text, "%g", v);
        return std::string(text);
    };
    return number(d.stop) + ":" + number(d.target);
}

TOrderDistances parseOrderDistances(const std::string& text) {
    for (const TOrderDistances& choice : orderDistanceChoices) {
        if (orderDistancesText(choice) == text) {
            return choice;
        }
    }
    return {};
}

THistoricalRecord TMinuteReader::operator()(std::int32_t time) const {
    // A minute outside the cached window reloads chunk_ bars starting at it: with from_ 100 and 60
    // bars, 100 to 159 are served from the cache and 160 starts a new window.
    if (window_.empty() || time < from_ || time >= from_ + static_cast<std::int32_t>(window_.size())) {
        from_ = time;
        window_ = minutes_->barsAt(time, chunk_);
    }
    return window_[static_cast<size_t>(time - from_)];
}

namespace {
// The position's side: +1 for a LONG, −1 for a SHORT. Prices are compared multiplied by it, so that "below"
// is the losing side for both.
int sideOf(TPosition answer) {
    return answer.getSerial() == TPosition::Long ? 1 : answer.getSerial() == TPosition::Short ? -1 : 0;
}
} // namespace

std::optional<TLevelHit> TOrders::hitIn(TPosition answer, const TOrderLevels& levels, const THistoricalRecord& minute) {
    const int side = sideOf(answer);
    if (side == 0 || !minute.getIsValid() || (!levels.hasStop() && !levels.hasTarget())) {
        return std::nullopt;
    }
    // The minute's prices seen from the position: its worst and best reach and its open.
    const std::int64_t open = std::int64_t{side} * minute.open;
    const std::int64_t worst = side > 0 ? minute.low : -std::int64_t{minute.high};
    const std::int64_t best = side > 0 ? minute.high : -std::int64_t{minute.low};
    const std::int64_t stop = std::int64_t{side} * levels.stop, target = std::int64_t{side} * levels.target;
    // A minute opening at or past a level fills at its open, the stop tested before the target.
    if (levels.hasStop() && open <= stop) {
        return TLevelHit{minute.time, minute.open, TExitReason::stop, false};
    }
    if (levels.hasTarget() && open >= target) {
        return TLevelHit{minute.time, minute.open, TExitReason::target, false};
    }
    // When both levels are reached inside one minute the stop is taken, and the last field marks
    // that the target was reached too: a LONG with stop 100 and target 120 meeting low 99 and high
    // 121 stops at 100, flagged.
    const bool stopReached = levels.hasStop() && worst <= stop;
    const bool targetReached = levels.hasTarget() && best >= target;
    if (stopReached) {
        return TLevelHit{minute.time, levels.stop, TExitReason::stop, targetReached};
    }
    if (targetReached) {
        return TLevelHit{minute.time, levels.target, TExitReason::target, false};
    }
    return std::nullopt;
}

std::optional<TLevelHit> TOrders::firstHit(TPosition answer, const TOrderLevels& levels, std::int32_t from,
                                           std::int32_t to, const TMinuteSource& minuteAt) {
    if (!levels.hasStop() && !levels.hasTarget()) {
        return std::nullopt;
    }
    for (std::int32_t t = from; t < to; ++t) {
        THistoricalRecord minute = minuteAt(t);
        // The time is set from the loop, so the hit reports the minute scanned.
        minute.time = t;
        if (auto hit = hitIn(answer, levels, minute)) {
            return hit;
        }
    }
    return std::nullopt;
}

bool TOrders::stopFits(TPosition answer, std::int32_t price, std::int32_t stop) {
    const int side = sideOf(answer);
    // The product is widened to 64 bits so that multiplying by −1 cannot overflow; the stop must
    // lie strictly on the losing side of price.
    return side != 0 && hasValue(stop) && std::int64_t{side} * stop < std::int64_t{side} * price;
}

bool TOrders::targetFits(TPosition answer, std::int32_t price, std::int32_t target) {
    const int side = sideOf(answer);
    return side != 0 && hasValue(target) && std::int64_t{side} * target > std::int64_t{side} * price;
}

std::int32_t TOrders::levelAt(TLevel level, TPosition answer, std::int32_t price, std::int64_t distance) {
    // The stop's side is flipped: a LONG at 10000 with distance 50 gets a stop at 9950 and a
    // target at 10050, and a SHORT the reverse.
    const int side = sideOf(answer) * (level == TLevel::stop ? -1 : 1);
    return static_cast<std::int32_t>(std::int64_t{price} + side * distance);
}

double TOrders::averageTrueRange(const std::vector<THistoricalRecord>& bars) {
    double sum = 0;
    int count = 0;
    std::int32_t closeBefore = missingValue;
    // Each range is stretched to the previous valid close, so a close of 105 before a bar from 100
    // to 103 gives 5; invalid bars are skipped without clearing that close, and no valid bar gives
    // 0.
    for (const THistoricalRecord& bar : bars) {
        if (!bar.getIsValid()) {
            continue;
        }
        std::int64_t high = bar.high, low = bar.low;
        if (hasValue(closeBefore)) {
            high = std::max<std::int64_t>(high, closeBefore);
            low = std::min<std::int64_t>(low, closeBefore);
        }
        sum += static_cast<double>(high - low);
        ++count;
        closeBefore = bar.close;
    }
    return count == 0 ? 0.0 : sum / count;
}

void TExcursion::see(TPosition answer, std::int32_t entryPrice, std::int32_t price) {
    const int side = sideOf(answer);
    // Adverse keeps the largest move seen against the position from entry, favourable the largest
    // move with it.
    adverse = std::max(adverse, (std::int64_t{entryPrice} - price) * side);
    favourable = std::max(favourable, (std::int64_t{price} - entryPrice) * side);
}

void TExcursion::see(TPosition answer, std::int32_t entryPrice, const THistoricalRecord& bar) {
    if (bar.getIsValid()) {
        see(answer, entryPrice, bar.low);
        see(answer, entryPrice, bar.high);
    }
}

TExcursion TExcursion::over(TPosition answer, std::int32_t entryPrice, std::int32_t entryBarEnd,
                            std::int32_t lastMinute, std::int32_t exitPrice, const TMinuteSource& minuteAt) {
    TExcursion e;
    if (sideOf(answer) == 0) {
        return e;
    }
    // Every minute from entryBarEnd through lastMinute is read, then the exit price itself.
    for (std::int32_t t = entryBarEnd; t <= lastMinute; ++t) {
        e.see(answer, entryPrice, minuteAt(t));
    }
    e.see(answer, entryPrice, exitPrice);
    return e;
}
