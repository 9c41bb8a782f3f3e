#pragma once
// What can be practised: the pairs whose bar files are ready, and the years each one's history spans. The
// START page offers these, and a random pair is drawn among them.
#include "domain/Pair.h"

#include <optional>
#include <vector>

// A span of whole years, first to last.
struct TYearSpan {
    int first = 0, last = 0;
};

// The pairs pre-calculated (their marker written), in pair order.
std::vector<TPair> readyPairs();
// The years the pair's bar files span (read from its daily bars); none for a pair not ready or whose file
// cannot be read.
std::optional<TYearSpan> yearsOf(TPair pair);
// The years any of `pairs` spans, from the first of them to the last; none when none is ready.
std::optional<TYearSpan> yearsOf(const std::vector<TPair>& pairs);
// The pair offered while not every pair is ready: USDJPY, else the first ready; with none ready, the pair the
// first start pre-calculates.
TPair offeredPair();
// A pair drawn at random among the ready ones (any pair when none is: its start says what is missing).
TPair drawReadyPair();
