#pragma once
// The bigger picture beside a question: bars of the next larger selectable time scale, ending with the bar
// that holds the question's last bar. That last bar is partial, made only of the question's own bars up to
// its last one, so no price after the question reaches it.
#include "data/HistoricalData.h"

#include <cstdint>

// 1 min → 5 min → 30 min → 1 hour → 6 hours → 1 day → 7 days (weeks from Monday, made from the daily bars).
TTimeStep contextStepOf(TTimeStep step);

// The larger bar of `bars` (one step, in time order) that starts at `slotStart`, made of its bars up to and
// including `upTo`: the first one's open, the highest high, the lowest low and the last one's close; wholly
// missing when none of them has prices.
THistoricalRecord partialBar(const THistoricalData& bars, std::int32_t slotStart, std::int32_t upTo);

struct TContextBars {
    // `count` bars of the context step; the last one holds `upTo` and is made only of bars up to it.
    THistoricalData bars;
    // The last bar is still forming: `upTo` is not the last bar of the step inside it.
    bool lastIsPartial = false;
};

// The context of a page of `pair` at `step` whose last shown bar is the one at `upTo` (the question's last
// bar, or on an answer page the exit's). Throws FileError when a bar file cannot be read.
TContextBars makeContextBars(TPair pair, TTimeStep step, std::int32_t upTo, int count = 40);
