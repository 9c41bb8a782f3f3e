#pragma once
// Chooses the window of one session: a random moment of the pair's history (of the years asked for) snapped
// to the bar grid, accepted when enough of its bars have prices and the price moved.
#include "scoring/SessionRecord.h"

#include <cstdint>
#include <stdexcept>

class SessionSelectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TSessionSelector {
public:
    static constexpr int questionBars = 20;
    static constexpr int attemptBudget = 500;
    TPair pair;
    TTimeStep timeStep;
    // Candidates without closes at their key bars are redrawn; this many in a row mean the bar file has
    // no usable window at all.
    int maxRedrawsInARow = 100000;
    // A drill's question: its bars ahead (0: by the session number) and the shown trend it wants (LONG for
    // a rise from the first shown close to the last, SHORT for a fall; Undefined: any).
    std::int32_t barsAhead = 0;
    int trend = TPosition::Undefined;
    // The years drawn from, both included; 0 leaves that end open (every year the pair covers).
    int firstYear = 0, lastYear = 0;
    // Windows of another trend are drawn again up to this many times; then the next usable one is taken.
    static constexpr int trendDrawLimit = 50;

    // Throws FileError when the bar file cannot be read, SessionSelectionError when the years hold no bar or
    // no window has closes at its key bars. `gaveUp`, when given, tells whether the wanted trend was given up.
    TSessionRecord chooseSession(std::int32_t sessionNumber, bool* gaveUp = nullptr) const;
};

// The 60 % rule: k of n bars have a close. The share is a single; the comparison is made against 0.6 in
// extended precision, so exactly three fifths passes.
bool isFilledEnough(std::int32_t withClose, std::int32_t bars);
