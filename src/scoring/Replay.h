#pragma once
// A replay: after LONG or SHORT the bars ahead appear one at a time and the user may close the position
// before the question's horizon (its bars ahead), where it closes by itself. Here: the closes ahead of an
// entry, a session closed at one of them, the position a replay has open (kept across a restart), and what
// the user's exits were worth against holding to the horizon.
#include "data/HistoricalData.h"
#include "domain/Folders.h"
#include "scoring/Orders.h"
#include "scoring/SkillAnalysis.h"
#include "scoring/TestSideFile.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// A session's bars from its entry to its horizon: [0] the entry's, [k] the bar k bars after it.
struct TBarsAhead {
    std::vector<THistoricalRecord> bars;

    // The bars of `session` read by `barAt` (the bar of the grid slot holding a time).
    static TBarsAhead of(const TSessionRecord& session,
                         const std::function<THistoricalRecord(std::int32_t time)>& barAt);
    // The bars of `session` read from its bar file. Throws FileError when the file cannot be read.
    static TBarsAhead read(const TSessionRecord& session);
    // The bars of `session` from `file`, its time step's bar file, read at once.
    static TBarsAhead of(const TSessionRecord& session, const TBarFile& file);
    int horizon() const { return static_cast<int>(bars.size()) - 1; }
    // The last bar from 1 to k that has a close; 0 when none has.
    int lastPricedUpTo(int k) const;
};

// `session` closed at bar k after its entry: its exit at the last bar up to k with a close (at the entry
// itself when none has). Nothing else of the session changes.
TSessionRecord closedAt(const TSessionRecord& session, const TBarsAhead& ahead, int k);

// A replay's open position: the session, its answer and answer time, and the bars ahead shown so far.
struct TOpenPosition {
    std::int32_t sessionNumber = 0;
    TPosition answer{TPosition::Undefined};
    std::int32_t answerTime = 0;
    std::int32_t shown = 0;
    // Whether the context chart stood beside the question when the position opened.
    TContextShown context = TContextShown::unknown;
    // The stop and target in force, and those the position was entered with (its stop is the risk an R
    // measures).
    TOrderLevels levels;
    TOrderLevels entryLevels;
};

// replayposition.txt: the position each unfinished replay has open, one line a replay, its value
// "SESSION:ANSWER:ANSWER_TIME:SHOWN:CONTEXT[:STOP:TARGET:ENTRY_STOP:ENTRY_TARGET]" (CONTEXT 1 or 0; the levels in
// points, empty where none is set, written once a position has one; lines of earlier versions end sooner). A replay
// whose line is gone has none open.
class TReplayPositions : public TTestSideFile {
public:
    explicit TReplayPositions(std::string fileName = getReplayPositionFileName());

    std::optional<TOpenPosition> of(const TTestResult& test) const;
    void record(const TTestResult& test, const TOpenPosition& open);
    void clear(const TTestResult& test) { erase(test); }
};

// What the exits of finished replays were worth, in pips for every position and in yen for those a rate
// prices. Yen are per unit, as the totals; `exit` and `hold` after the spread, the rest before it.
struct TReplayFigures {
    std::int32_t tests = 0;
    // LONG and SHORT answers, and those the user closed before their horizon.
    std::int32_t positions = 0, closedEarly = 0;
    // Those a stop or a target closed, and of them the ones that made more, and less, than holding.
    std::int32_t levelExits = 0, levelBetter = 0, levelWorse = 0;
    // The profits at the user's exits and at the horizons of the same positions: in pips, and in yen over the
    // positions priced (those of pairs no yen rate prices are counted in `unpriced`).
    double exitPips = 0, holdPips = 0;
    double exitYen = 0, holdYen = 0;
    std::int32_t unpriced = 0;
    // The user's early exits that made more, and less, than holding to the horizon (equal ones in neither).
    std::int32_t earlyBetter = 0, earlyWorse = 0;
    // Over the positions whose best close up to the exit showed a profit: the profits taken at the exits and
    // those of the best closes.
    double takenPips = 0, bestPips = 0;
    double takenYen = 0, bestYen = 0;
    // Closed early by the user with a profit where holding made more; closed at a loss after a close that
    // showed a profit.
    std::int32_t winnersCutEarly = 0, losersHeldLong = 0;

    TReplayFigures& operator+=(const TReplayFigures& o) {
        tests += o.tests, positions += o.positions, closedEarly += o.closedEarly;
        levelExits += o.levelExits, levelBetter += o.levelBetter, levelWorse += o.levelWorse;
        exitPips += o.exitPips, holdPips += o.holdPips, exitYen += o.exitYen, holdYen += o.holdYen;
        unpriced += o.unpriced, earlyBetter += o.earlyBetter, earlyWorse += o.earlyWorse;
        takenPips += o.takenPips, bestPips += o.bestPips, takenYen += o.takenYen, bestYen += o.bestYen;
        winnersCutEarly += o.winnersCutEarly, losersHeldLong += o.losersHeldLong;
        return *this;
    }
    // The pips taken at the exits over the best closes' (0 without a best close in profit): every pair's.
    double bestShare() const { return bestPips > 0 ? takenPips / bestPips : 0.0; }
    // The chance that early exits, each as likely to beat holding as not, beat it at least this often.
    double earlyPValue() const { return binomialUpperTail(earlyBetter, earlyBetter + earlyWorse); }
};

class TReplayAnalysis {
public:
    // The figures of finished replays `tests` (the last `last` when positive), their bars ahead read from
    // the bar files. Throws FileError when a bar file cannot be read.
    static TReplayFigures compute(const std::vector<const TTestResult*>& tests, TBarFileCache& files, int last = 0);
    // Each replay's own figures, in the order of `tests`: summed, they are compute's.
    static std::vector<TReplayFigures> eachOf(const std::vector<const TTestResult*>& tests, TBarFileCache& files);
    // The sum of the last `last` of `each` (all when not positive).
    static TReplayFigures sum(const std::vector<TReplayFigures>& each, int last = 0);
    // One position's share in them (`ahead` from its entry to its horizon).
    static void add(TReplayFigures& figures, const TSessionRecord& session, const TBarsAhead& ahead,
                    const TConversionTable* rates);
};
