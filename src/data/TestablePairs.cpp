/*
 * Lists the pairs whose pre-calculation is finished (getIsFinished), reads the years each one's
 * daily bar file spans, and picks the pair to offer or draw. Every other function here starts from
 * readyPairs or from the single-pair yearsOf, so a pair that is not finished never adds years and
 * is never offered while any other pair is ready.
 */
#include "data/TestablePairs.h"

#include "data/BarFile.h"
#include "data/HistoricalData.h"
#include "data/Precalculation.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Helpers.h"
#include "domain/Missing.h"

#include <algorithm>

std::vector<TPair> readyPairs() {
    std::vector<TPair> ready;
    for (int p = 0; p < TPair::count; ++p) {
        if (TPair(p).getIsFinished()) {
            ready.push_back(TPair(p));
        }
    }
    return ready;
}

std::optional<TYearSpan> yearsOf(TPair pair) {
    if (!pair.getIsFinished()) {
        return std::nullopt;
    }
    try {
        const TBarFile daily(getOhlcFileName(pair, TTimeStep(TTimeStep::oneDay)));
        // A daily file whose first time is missing has no span to give.
        if (isMissing(daily.firstTime())) {
            return std::nullopt;
        }
        return TYearSpan{yearOfStamp(daily.firstTime()), yearOfStamp(daily.lastTime())};
    } catch (const std::exception&) {
        return std::nullopt; // its start will say what is wrong with the file
    }
}

std::optional<TYearSpan> yearsOf(const std::vector<TPair>& pairs) {
    std::optional<TYearSpan> all;
    for (TPair p : pairs) {
        if (const std::optional<TYearSpan> years = yearsOf(p)) {
            // Each ready pair widens the span: 2007–2010 and 2009–2012 merge to 2007–2012; pairs
            // without a span leave it as it was.
            all = all ? TYearSpan{std::min(all->first, years->first), std::max(all->last, years->last)} : *years;
        }
    }
    return all;
}

TPair drawReadyPair() {
    const std::vector<TPair> ready = readyPairs();
    if (ready.empty()) {
        // With none ready, the draw is over the whole pair table.
        return TPair(randomRange(0, TPair::count - 1));
    }
    return ready[static_cast<size_t>(randomRange(0, static_cast<int>(ready.size()) - 1))];
}

TPair offeredPair() {
    const std::vector<TPair> ready = readyPairs();
    const TPair usdjpy(TPair::USDJPY);
    if (std::find(ready.begin(), ready.end(), usdjpy) != ready.end()) {
        return usdjpy;
    }
    // USDJPY wins whenever it is ready; otherwise the lowest ready pair, or firstStartPair when
    // none is.
    return ready.empty() ? firstStartPair() : ready.front();
}
