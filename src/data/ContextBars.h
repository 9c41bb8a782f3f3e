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
    // The bars of the context step: `firstShown` bars of warm-up for its lines, then the bars shown, the last of
    // which holds the page's last bar and is made only of bars up to it.
    THistoricalData bars;
    int firstShown = 0;
    // Among the bars shown, the one that holds the question's last bar.
    int entryBar = 0;
    // The last bar is still forming: the page's last bar is not the last of its step inside it.
    bool lastIsPartial = false;

    int shownCount() const { return bars.getCount() - firstShown; }
    // The bars shown alone, pair and step set.
    THistoricalData shown() const;
};

// The bars a question shows beside it.
constexpr int contextBarCount = 40;

// The context of a page of `pair` at `step`: the contextBarCount bars of the context step that end with the
// one holding `questionEnd` (the question's last bar), then on an answer page the bars up to the one holding
// `upTo` (its exit; on a question page upTo is questionEnd). Before them come at least `warmUp` bars with
// prices where the history has them. Throws FileError when a bar file cannot be read.
TContextBars makeContextBars(TPair pair, TTimeStep step, std::int32_t questionEnd, std::int32_t upTo, int warmUp = 0);
