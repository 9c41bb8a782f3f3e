#pragma once
// What each pair is now: where its history came from (demo or imported), whether its bar files are ready to
// be tested, and the years they span. Read from the data folder once and kept; read again for a pair the
// program has just written (the demo, an import, a pre-calculation), and for every pair whose files another
// process changed (quorvane-data importing while the program runs), which refreshChanged() notices by the
// files' stamps. The windows, the chart, a test's start and the tools ask it; nothing else reads origins or
// checks bar files.
#include "data/HistoryOrigin.h"
#include "domain/Pair.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// A span of whole years, first to last.
struct TYearSpan {
    int first = 0, last = 0;
};

// Why a test cannot start on a pair: not pre-calculated, or none of the years asked for is in its history.
enum class TStartRefusal { none, notReady, yearsNotHeld };

struct TPairState {
    THistoryOrigin origin = THistoryOrigin::Unknown;
    // Pre-calculated: its marker written.
    bool ready = false;
    // The years its daily bars span; none when it is not ready or the file cannot be read.
    std::optional<TYearSpan> years;

    bool demo() const { return origin == THistoryOrigin::Demo; }
};

class TPairStates {
public:
    // Every pair as the data folder holds it now.
    void refresh();
    // One pair, after the program wrote its files.
    void refresh(TPair pair);
    // Reads again every pair whose history, origin mark, marker or daily bars changed on disk since they were
    // read (stamps of four files a pair: cheap enough to ask whenever the user comes back to a window).
    // Returns whether any did.
    bool refreshChanged();

    const TPairState& of(TPair pair) const { return states_.at(static_cast<size_t>(pair.getSerial())); }
    // The pairs ready to be tested, in pair order.
    std::vector<TPair> ready() const;
    bool anyReady() const;
    // The years any of `pairs` spans, from the first of them to the last; none when none is ready.
    std::optional<TYearSpan> yearsOf(const std::vector<TPair>& pairs) const;
    // The pair offered while not every pair is ready: USDJPY, else the first ready; with none ready, the pair
    // the first start pre-calculates.
    TPair offered() const;
    // Whether a test can start on `pair` over the years first..last (first 0: all of them).
    TStartRefusal startRefusal(TPair pair, int firstYear, int lastYear) const;
    // The years a start offers for `pair` (none: the random choice, which draws among the ready pairs): those
    // its history spans; every year history may have when that is not known.
    TYearSpan offeredYears(std::optional<TPair> pair) const;
    // A pair drawn at random among the ready ones (any pair when none is: its start says what is missing).
    TPair drawReady() const;

private:
    // The stamps of a pair's files that decide its state.
    static std::string stampOf(TPair pair);

    std::array<TPairState, TPair::count> states_{};
    std::array<std::string, TPair::count> stamps_{};
};
