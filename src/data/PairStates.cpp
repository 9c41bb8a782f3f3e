/*
 * Keeps each pair's state as read from the data folder: where its history came from, whether its
 * finished marker exists, and the years its daily bars span. refresh() stores a file stamp and
 * then the state, and refreshChanged() reads again only the pairs whose fresh stamp differs from
 * the stored one. All the queries answer from the stored states without touching the disk, so
 * until refresh() has run every pair reads as not ready.
 */
#include "data/PairStates.h"

#include "data/BarFile.h"
#include "data/HistoricalData.h"
#include "data/Precalculation.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Helpers.h"
#include "domain/Missing.h"

#include <sys/stat.h>

#include <algorithm>

namespace {
// A daily file whose first time is missing holds no years. Any exception while reading it also
// gives none, so a broken file leaves the pair ready but without years.
std::optional<TYearSpan> readYears(TPair pair) {
    try {
        const TBarFile daily(getOhlcFileName(pair, TTimeStep(TTimeStep::oneDay)));
        if (isMissing(daily.firstTime())) {
            return std::nullopt;
        }
        return TYearSpan{yearOfStamp(daily.firstTime()), yearOfStamp(daily.lastTime())};
    } catch (const std::exception&) {
        return std::nullopt; // its start will say what is wrong with the file
    }
}

// Years are read only for ready pairs; the others keep none.
TPairState read(TPair pair) {
    TPairState state;
    state.origin = historyOriginOf(pair);
    state.ready = isPrecalculated(pair);
    if (state.ready) {
        state.years = readYears(pair);
    }
    return state;
}
} // namespace

// A file that cannot be stat'ed adds "-|", so a file that appears or vanishes also changes the
// stamp.
std::string TPairStates::stampOf(TPair pair) {
    std::string stamp;
    for (const std::string& file :
         {getSourceFileName(pair), getHistoryOriginFileName(pair), getFinishedMarkerFileName(pair),
          getOhlcFileName(pair, TTimeStep(TTimeStep::oneDay))}) {
        struct stat st {};
        if (::stat(file.c_str(), &st) != 0) {
            stamp += "-|";
            continue;
        }
        // A file replaced by a rename is a new inode, one rewritten in place a new time or size.
        stamp += std::to_string(st.st_ino) + ':' + std::to_string(st.st_mtim.tv_sec) + '.' +
                 std::to_string(st.st_mtim.tv_nsec) + ':' + std::to_string(st.st_size) + '|';
    }
    return stamp;
}

void TPairStates::refresh() {
    for (int p = 0; p < TPair::count; ++p) {
        refresh(TPair(p));
    }
}

void TPairStates::refresh(TPair pair) {
    const auto k = static_cast<size_t>(pair.getSerial());
    // The stamp before the state: a change while it is read is seen by the next refreshChanged.
    stamps_.at(k) = stampOf(pair);
    states_.at(k) = read(pair);
}

bool TPairStates::refreshChanged() {
    bool changed = false;
    for (int p = 0; p < TPair::count; ++p) {
        if (stampOf(TPair(p)) != stamps_[static_cast<size_t>(p)]) {
            refresh(TPair(p));
            changed = true;
        }
    }
    return changed;
}

std::vector<TPair> TPairStates::ready() const {
    std::vector<TPair> pairs;
    for (int p = 0; p < TPair::count; ++p) {
        if (states_[static_cast<size_t>(p)].ready) {
            pairs.push_back(TPair(p));
        }
    }
    return pairs;
}

bool TPairStates::anyReady() const {
    return std::any_of(states_.begin(), states_.end(), [](const TPairState& s) { return s.ready; });
}

// With years 2010..2020, asking 2021..2023 gives yearsNotHeld because 2021 is after 2020. Asking
// 2018..2025 overlaps and gives none. Unknown years never refuse.
TStartRefusal TPairStates::startRefusal(TPair pair, int firstYear, int lastYear) const {
    const TPairState& state = of(pair);
    if (!state.ready) {
        return TStartRefusal::notReady;
    }
    const bool all = firstYear == 0;
    if (!all && state.years && (firstYear > state.years->last || lastYear < state.years->first)) {
        return TStartRefusal::yearsNotHeld;
    }
    return TStartRefusal::none;
}

// With no pair, the span covers every ready pair. When no years are known, it falls back to the
// year of firstHistoryStamp through the current year.
TYearSpan TPairStates::offeredYears(std::optional<TPair> pair) const {
    const std::optional<TYearSpan> years = pair ? of(*pair).years : yearsOf(ready());
    return years ? *years : TYearSpan{yearOfStamp(firstHistoryStamp), yearOfStamp(nowProgramStamp())};
}

// Spans of 2005–2015 and 2010–2022 merge to 2005–2022. Pairs without years are skipped.
std::optional<TYearSpan> TPairStates::yearsOf(const std::vector<TPair>& pairs) const {
    std::optional<TYearSpan> all;
    for (TPair p : pairs) {
        if (const std::optional<TYearSpan>& years = of(p).years) {
            all = all ? TYearSpan{std::min(all->first, years->first), std::max(all->last, years->last)} : *years;
        }
    }
    return all;
}

TPair TPairStates::offered() const {
    const TPair usdjpy(TPair::USDJPY);
    if (of(usdjpy).ready) {
        return usdjpy;
    }
    const std::vector<TPair> pairs = ready();
    return pairs.empty() ? firstStartPair() : pairs.front();
}

// The index is drawn with bounds 0 and size − 1 of the ready list.
TPair TPairStates::drawReady() const {
    const std::vector<TPair> pairs = ready();
    if (pairs.empty()) {
        return TPair(randomRange(0, TPair::count - 1));
    }
    return pairs[static_cast<size_t>(randomRange(0, static_cast<int>(pairs.size()) - 1))];
}
