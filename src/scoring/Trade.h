#pragma once
// One replay position as a trader counts it: its result and the spread in pips, its result in R (after the
// spread, over the risk it was entered with), and how far it went against and for the user on the way
// (MAE and MFE), read from the one-minute history.
#include "scoring/Orders.h"
#include "scoring/Replay.h"
#include "scoring/SessionRecord.h"

#include <optional>

class TPairList;

struct TTradeFigures {
    TExitReason reason = TExitReason::none;
    // Before the spread, signed by the answer; and the spread.
    double pips = 0, spreadPips = 0;
    // With a stop entered on the losing side of the entry.
    std::optional<double> r;
    double maePips = 0, mfePips = 0;
    std::optional<double> maeR, mfeR;
};

class TTrade {
public:
    // Why a position closed; for one written before reasons were kept, at its horizon or early by its exit.
    static TExitReason reasonOf(const TSessionRecord& session);
    // The figures of a closed LONG or SHORT position (`ahead`: its bars from the entry to the horizon), its
    // excursions over the minutes after the entry bar through the exit (a level's exit: the minutes before its
    // own, and its price): the whole bars' highs and lows, which their minutes make, and the minutes of a
    // level's exit bar up to the exit, read from `minuteAt` (nothing else is read from it).
    static TTradeFigures of(const TSessionRecord& session, const TPairList& pairs, const TBarsAhead& ahead,
                            const TMinuteSource& minuteAt);
};
