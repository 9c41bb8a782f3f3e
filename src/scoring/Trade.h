#pragma once
// One replay position as a trader counts it: its result and the spread in pips, its result in R (after the
// spread, over the risk it was entered with), and how far it went against and for the user on the way
// (MAE and MFE), read from the one-minute history.
#include "scoring/Orders.h"
#include "scoring/Replay.h"
#include "scoring/SessionRecord.h"
#include "scoring/SkillAnalysis.h"
#include "scoring/TestResult.h"

#include <array>
#include <optional>
#include <vector>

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
    // `session` entered with `levels` and held to bar `closeBar` ahead: closed at the first level its minutes
    // reach on the way (bar by bar, as a replay settles them), else at that bar's close (early, or the
    // horizon). The session keeps its levels and how it closed.
    static TSessionRecord settled(const TSessionRecord& session, const TBarsAhead& ahead, const TOrderLevels& levels,
                                  int closeBar, const TMinuteSource& minuteAt);
    // Why a position closed; for one written before reasons were kept, at its horizon or early by its exit.
    static TExitReason reasonOf(const TSessionRecord& session);
    // The figures of a closed LONG or SHORT position (`ahead`: its bars from the entry to the horizon), its
    // excursions over the minutes after the entry bar through the exit (a level's exit: the minutes before its
    // own, and its price): the whole bars' highs and lows, which their minutes make, and the minutes of a
    // level's exit bar up to the exit, read from `minuteAt` (nothing else is read from it).
    static TTradeFigures of(const TSessionRecord& session, const TPairList& pairs, const TBarsAhead& ahead,
                            const TMinuteSource& minuteAt);
    // The same for an answered LONG or SHORT, its bars and minutes read from the pair's bar files (the minutes
    // only when a level closed it); none for a STAY or an unanswered session. Throws FileError.
    static std::optional<TTradeFigures> ofPosition(const TSessionRecord& session, const TPairList& pairs);
    // The same over its bars ahead, already read.
    static std::optional<TTradeFigures> ofPosition(const TSessionRecord& session, const TPairList& pairs,
                                                   const TBarsAhead& ahead);
};

// An interval of a figure, both ends included.
struct TInterval {
    double low = 0, high = 0;
};

// The exact (Clopper–Pearson) 95 % interval of a share `wins` of `n`: the shares at which as few, or as many,
// wins are each no likelier than 2.5 %; [0, 1] for n = 0.
TInterval exactShareInterval(int wins, int n);

// Over the replay positions entered with a stop: what their R says. Every figure is exact but the
// expectancy's interval, a 95 % percentile bootstrap of the mean (bootstrapResamples resamples drawn with a
// generator seeded with bootstrapSeed, so that the same positions always give the same interval).
struct TRiskFigures {
    static constexpr int bootstrapResamples = 2000;
    static constexpr unsigned bootstrapSeed = 1;

    std::int32_t positions = 0;
    // R above zero and below (an even one is neither).
    std::int32_t wins = 0, losses = 0;
    TInterval winShare{0, 1};
    double expectancyR = 0;
    TInterval expectancy;
    // The R won over the R lost (0 when nothing was lost).
    double profitFactorR = 0;
    // The largest fall of the cumulative R from a high before it, in the positions' order.
    double maxDrawdownR = 0;
    double meanMaeR = 0, meanMfeR = 0;
    // Positions closed at their stop, target, early and at the horizon: how many, their R, and the R of holding
    // each to its horizon.
    struct TExits {
        std::int32_t count = 0;
        double r = 0, holdR = 0;
    };
    std::array<TExits, 4> byReason{};

    static size_t reasonIndex(TExitReason reason) { return static_cast<size_t>(reason) - 1; }
};

class TRiskAnalysis {
public:
    // The figures of the positions entered with a stop among `tests`, in order, their bars read from `files`.
    // Throws FileError when a bar file cannot be read.
    static TRiskFigures compute(const std::vector<const TTestResult*>& tests, TBarFileCache& files);
    // The same over the R, excursions and reasons of such positions, given.
    struct TOne {
        double r = 0, holdR = 0, maeR = 0, mfeR = 0;
        TExitReason reason = TExitReason::horizon;
    };
    static TRiskFigures of(const std::vector<TOne>& positions);
    // Those positions' R, excursions and reasons, in order.
    static std::vector<TOne> positionsOf(const std::vector<const TTestResult*>& tests, TBarFileCache& files);
};
