#include "data/ContextBars.h"

#include <algorithm>

TTimeStep contextStepOf(TTimeStep step) {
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

TContextBars makeContextBars(TPair pair, TTimeStep step, std::int32_t upTo, int count) {
    const TTimeStep big = contextStepOf(step);
    const std::int32_t slot = alignTime(upTo, big);
    const std::int32_t first = slot - (count - 1) * big.getMinute();
    TContextBars context;
    THistoricalData& bars = context.bars;
    // The whole bars before the one still forming: from the larger step's own file where it has one, weeks
    // from the daily bars.
    if (quorvaneTimeStepSerialOf(big.getSerial()) >= 0) {
        bars.loadWindow(pair, big, first, count - 1);
    } else {
        THistoricalData days;
        days.loadWindow(pair, step, first, (slot - first) / step.getMinute());
        days.convertTo(bars, first, big, slot);
    }
    bars.pair = pair;
    bars.timeStep = big;
    // The bar still forming, from the page's own bars up to its last.
    THistoricalData own;
    own.loadWindow(pair, step, slot, (upTo - slot) / step.getMinute() + 1);
    bars.append(partialBar(own, slot, upTo));
    context.lastIsPartial = upTo + step.getMinute() < slot + big.getMinute();
    return context;
}
