#pragma once
// The pre-calculation: a pair's installed one-minute history is laid onto the grid of its own months,
// aggregated into the six selectable time steps, whose bar files are all it writes (the lines are computed
// from them as a chart is drawn); a marker written last says the pair is complete. Status texts and progress reach the
// caller through callbacks, so the window and the command-line tool share this engine.
#include "data/BackgroundWriter.h"
#include "data/HistoricalData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct TPrecalculationProgress {
    std::function<void(const std::string& status)> setStatus;
    std::function<void(double progress)> setProgress;
    // Asked before each pair of a run of several: when it answers true the run stops there, the pairs done
    // keeping their markers (a pair is never left half written).
    std::function<bool()> cancelled;
    // Heard as each pair begins (a tool names it in its own words; the window shows setStatus's text).
    std::function<void(TPair pair)> pairStarted;
};

// A run of several pairs stopped between two of them, as asked.
struct PrecalculationCancelled : std::runtime_error {
    PrecalculationCancelled() : std::runtime_error("the pre-calculation was stopped") {}
};

// Too little free space on the data folder's disk for the results of the pairs a run would compute: the run
// checks before it starts, and nothing was written.
struct PrecalculationNoSpace : std::runtime_error {
    PrecalculationNoSpace(std::int64_t neededMebibytes, int pairCount);
    std::int64_t mebibytes;
    int pairs;
};

// A failure while computing a pair; the message names the pair and the file.
class PrecalculationError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Computing a pair lets the process's threads share one malloc arena from then on (glibc cannot lift that
// limit again): buffers freed by one thread are reused by the next instead of lying idle. The program and
// the command-line tool run little else on other threads; a caller for which that matters should compute
// in a process of its own.
// The span of a pair's bar files: from the first month with a bar of its source history up to the end of
// the last month with one (2007-01-01 to 2011-01-01 for the demo history).
struct TBarGrid {
    std::int32_t start = 0, end = 0;
};
// Throws FileError when no bar of the history has its prices.
TBarGrid barGridOf(const THistoricalData& source);

class TPrecalculation {
public:
    // Each pair on the grid of its own history; tests fix a narrow one to keep their files small.
    explicit TPrecalculation(TPrecalculationProgress progress = {}, std::optional<TBarGrid> grid = std::nullopt);

    // The all-pairs run over `pairs` (every pair when empty) in serial order. A pair with a marker is
    // skipped without a word, unless `force`. Throws PrecalculationError; pairs done before keep their
    // markers.
    void runAllPairs(const std::vector<TPair>& pairs = {}, bool force = false);
    // The first-start run: one pair alone (firstStartPair), unless it has its marker.
    void runFirstStart(TPair pair);

    // The steps of one pair: the six bar files (the classic lines are computed from them as a chart is
    // drawn, data/LineSeries), then the marker.
    void expandPair(TPair pair);
    // Waits until every file of the pair is on disk, then writes the marker.
    void writeFinishedMarker(TPair pair);

private:
    // A source stored as its one-minute file would be written (on its grid from its first month to its last,
    // each bar whole or wholly missing, the header as written) becomes that file by a copy, and is read once,
    // a slice at a time, into the five-minute series: the minute history is never held whole in memory.
    // False, having queued nothing, for any other source (expandPair then takes the whole way).
    bool expandStored(TPair pair);
    void status(const std::string& text);
    void progress(double value);
    void computePair(TPair pair, double expandProgress, double barsWritten);
    void releaseSeries();

    TPrecalculationProgress callbacks_;
    std::optional<TBarGrid> grid_;
    TBackgroundWriter writer_;
    // The series of the pair being expanded, by selectable step, until its files are queued.
    std::array<THistoricalData, TQuorvaneTimeStep::count> cachedSeries_;
};

// The 47 value lists of one pair and time step, in file order, queued on `writer`: into `folder` (ending
// with its separator) when given, else the data folder's valueList/. The pre-calculation writes them no more;
// they are exported for those who read the format.
void buildValueLists(const THistoricalData& series, const THistoricalData& daySeries, TBackgroundWriter& writer,
                     const std::string& folder = {});
// The value lists of `pair` at each of `steps`, from its pre-calculated bar files, written into `folder`
// byte for byte as the pre-calculation wrote them. Throws FileError.
void exportValueLists(TPair pair, const std::vector<TTimeStep>& steps, const std::string& folder);

// The pair the first start pre-calculates: USDJPY, or where its history is missing the first pair that has
// history (USDJPY when none has).
TPair firstStartPair();
// The pair is pre-calculated: its marker is written (the last step of a pre-calculation). Only the
// pre-calculation, the import and TPairStates ask; everything else asks TPairStates.
bool isPrecalculated(TPair pair);
// Every pair has its finished marker (getFinishedMarkerFileName).
bool getIsAllPairsFinished();
// At least one pair has its finished marker.
bool getIsAnyPairFinished();
// What the pre-calculation of `pairs` pairs writes, in MiB: its six bar files, measured 40.3 MiB a pair
// with the demo history, rounded up.
constexpr std::int64_t precalculatedMebibytesPerPair = 41;
std::int64_t precalculationMebibytes(int pairs);
