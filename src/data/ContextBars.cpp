/*
 * Builds the bars of the next larger step shown beside a question. makeContextBars reads whole
 * bars of that step up to the slot still forming, and reads further back while the warm-up lacks
 * priced bars. It then appends one bar that partialBar builds from the page's own bars up to
 * `upTo`.
 */
#include "data/ContextBars.h"

#include "data/BarFile.h"

#include <algorithm>

TTimeStep contextStepOf(TTimeStep step) {
    // Every step not listed, the daily one included, maps to seven days.
    switch (step.getSerial()) {
    case TTimeStep::oneMinute:
        return TTimeStep(TTimeStep::fiveMinutes);
    case TTimeStep::fiveMinutes:
        return TTimeStep(TTimeStep::thirtyMinutes);
    case TTimeStep::thirtyMinutes:
        return TTimeStep(TTimeStep::oneHour);
    case TTimeStep::oneHour:
        return TTimeStep(TTimeStep::sixHours);
    case TTimeStep::sixHours:
        return TTimeStep(TTimeStep::oneDay);
    default:
        return TTimeStep(TTimeStep::sevenDays);
    }
}

// Keeps each valid bar with slotStart <= time <= upTo. The first one sets open, high and low;
// later ones only widen the range and replace the close, so `bars` must be in time order.
THistoricalRecord partialBar(const THistoricalData& bars, std::int32_t slotStart, std::int32_t upTo) {
    THistoricalRecord out{slotStart, missingValue, missingValue, missingValue, missingValue};
    for (const THistoricalRecord& b : bars.items()) {
        if (b.time < slotStart || b.time > upTo || !b.getIsValid()) {
            continue;
        }
        if (!out.getIsValid()) {
            out.open = b.open;
            out.high = b.high;
            out.low = b.low;
        }
        out.high = std::max(out.high, b.high);
        out.low = std::min(out.low, b.low);
        out.close = b.close;
    }
    return out;
}

namespace {

// Steps for which this returns false are built by convertTo from the bars of the page's step.
bool hasOwnBarFile(TTimeStep big) {
    return quorvaneTimeStepSerialOf(big.getSerial()) >= 0;
}

// The whole bars of the context step `big` in the slots [from, to): from its own bar file where it has one,
// weeks from the daily bars of `step`.
THistoricalData loadSlots(TPair pair, TTimeStep step, TTimeStep big, std::int32_t from, std::int32_t to) {
    THistoricalData out;
    if (hasOwnBarFile(big)) {
        out.loadWindowFromFile(getOhlcFileName(pair, big), from, to);
    } else {
        THistoricalData days;
        days.loadWindowFromFile(getOhlcFileName(pair, step), from, to);
        days.convertTo(out, from, big, to);
    }
    out.pair = pair;
    out.timeStep = big;
    return out;
}

int pricedBars(const THistoricalData& bars, int count) {
    int priced = 0;
    // Counts only the first `count` bars, those before the first shown slot, and stops early if
    // fewer were loaded.
    for (int i = 0; i < count && i < bars.getCount(); ++i) {
        priced += bars.getItem(i).getIsValid() ? 1 : 0;
    }
    return priced;
}

} // namespace

THistoricalData TContextBars::shown() const {
    THistoricalData out;
    out.pair = bars.pair;
    out.timeStep = bars.timeStep;
    out.items().assign(bars.items().begin() + firstShown, bars.items().end());
    return out;
}

TContextBars makeContextBars(TPair pair, TTimeStep step, std::int32_t questionEnd, std::int32_t upTo, int warmUp) {
    const TTimeStep big = contextStepOf(step);
    const std::int64_t minutes = big.getMinute();
    const std::int32_t slot = alignTime(upTo, big);
    const std::int32_t entrySlot = alignTime(questionEnd, big);
    // Example: with a one-hour step and entrySlot 6000, first is 6000 − 39 × 60 = 3660.
    const std::int32_t first = entrySlot - static_cast<std::int32_t>((contextBarCount - 1) * minutes);
    TContextBars context;
    // The whole bars before the one still forming, read from further back in growing spans until they hold
    // the warm-up's priced bars or reach the history's start.
    std::int32_t from = first;
    // The header is opened only when a warm-up is asked for. A file without bars gives
    // missingValue, and then there is a single read.
    const std::int32_t historyStart =
        warmUp > 0 ? TBarFile(getOhlcFileName(pair, hasOwnBarFile(big) ? big : step)).firstTime() : missingValue;
    if (hasValue(historyStart) && historyStart < first) {
        const std::int64_t slotsBack = (first - alignTime(historyStart, big)) / minutes;
        // Example: warmUp 20 with 300 slots of history before `first` tries spans of 40, 80, 160
        // and then 300, stopping at the first span with 20 priced bars before `first`.
        for (std::int64_t span = 2 * static_cast<std::int64_t>(warmUp);; span *= 2) {
            from = static_cast<std::int32_t>(first - std::min(span, slotsBack) * minutes);
            context.bars = loadSlots(pair, step, big, from, slot);
            if (span >= slotsBack || pricedBars(context.bars, static_cast<int>((first - from) / minutes)) >= warmUp) {
                break;
            }
        }
    } else {
        context.bars = loadSlots(pair, step, big, from, slot);
    }
    context.firstShown = static_cast<int>((first - from) / minutes);
    context.entryBar = contextBarCount - 1;
    // The bar still forming, from the page's own bars up to its last.
    THistoricalData own;
    // Example: slot 6000, a 5-minute step and upTo 6015 ask for (6015 − 6000) / 5 + 1 = 4 bars.
    own.loadWindow(pair, step, slot, (upTo - slot) / step.getMinute() + 1);
    context.bars.append(partialBar(own, slot, upTo));
    // With a 30-minute context step that gives 6020 < 6030, so the bar is partial. For upTo 6025,
    // 6030 < 6030 is false, because that is the slot's last 5-minute bar.
    context.lastIsPartial = upTo + step.getMinute() < slot + minutes;
    return context;
}
