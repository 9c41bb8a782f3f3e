#pragma once
// The user's data as every program reads it: the pair information, the conversion rates with the demo's
// columns marked, and the plain, drill and replay histories with the side files kept beside them (origins,
// contexts, open replay positions, abandoned tests, the journal's notes and drawn lines). The program, quorvane-data
// and quorvane-render each open one, so that one folder gives the same tests, prices and figures in all three.
#include "data/ConversionTable.h"
#include "data/PairList.h"
#include "data/PairStates.h"
#include "scoring/AbandonedTests.h"
#include "scoring/Journal.h"
#include "scoring/Replay.h"
#include "scoring/TestContexts.h"
#include "scoring/TestOrigins.h"
#include "scoring/TotalResult.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// Where the histories and their side files are read from.
struct TDataFiles {
    // One file per kind of test (plain, drill, replay); an empty name is a history not read.
    std::array<std::string, 3> histories;
    std::string origins, contexts, positions, abandoned, journal, drawings;

    // The user's data folder: all three histories.
    static TDataFiles ofDataFolder();
    // One history, of `kind`: `file` (the data folder's when empty), with the side files beside it.
    static TDataFiles only(TTestKind kind, std::string file = {});
};

// What stopped an opening, or what the user should know of one that went on.
enum class TDataStep { none, pairs, plain, drill, replay };
enum class TDataWarning { rates, noRates, sideFiles };

struct TDataOpening {
    TDataStep failed = TDataStep::none;
    // The pair information file is missing (failed == pairs).
    bool missing = false;
    std::string reason;
    struct TNote {
        TDataWarning kind;
        std::string reason;
    };
    std::vector<TNote> warnings;

    bool ok() const { return failed == TDataStep::none; }
    bool warned(TDataWarning kind) const;
};

class TProgramData {
public:
    TProgramData() = default;
    TProgramData(const TProgramData&) = delete;
    TProgramData& operator=(const TProgramData&) = delete;

    // Reads everything in `files`: the pair information (without it nothing opens), the rates (unreadable or
    // missing, the tests that need them stay unpriced and a warning says so), the histories and their side
    // files, each history told its tests' origins and contexts. Writes nothing.
    TDataOpening open(const TDataFiles& files = TDataFiles::ofDataFolder());
    // The same, as the tools want it: a failure or unreadable rates throw FileError with the reason.
    void openOrThrow(const TDataFiles& files);
    bool isOpen() const { return pairs_ != nullptr; }

    // Each side file forgets the tests no history holds (one the program was ended before it reached its
    // history, say). The program does this once it has opened; the tools never write.
    void keepOnlyTheirSideEntries();
    // Reads the conversion rates again (after an import or the demo made them), the pairs' states first so that
    // a cross just imported is no longer taken for the demo's, and hands the histories' tests the rates of
    // their origins. Throws what reading them throws, leaving the rates as they were.
    void reloadRates();
    // Writes each history that changed since it was read or last written (the drills and replays only when
    // they hold a test). Returns, for each that could not be written, its kind and the reason.
    std::vector<std::pair<TTestKind, std::string>> save();
    // Releases everything; isOpen() is false after.
    void close();

    const TPairList& pairs() const { return *pairs_; }
    // Each pair's origin, readiness and years, read as the data opened (see TPairStates for when again).
    TPairStates& pairStates() { return pairStates_; }
    const TPairStates& pairStates() const { return pairStates_; }
    TConversionTable& rates() { return *rates_; }
    // Null for a kind `files` did not name.
    TQuorvaneResult* history(TTestKind kind) const { return histories_[static_cast<size_t>(kind)].get(); }
    TTestOrigins& origins() { return *origins_; }
    TTestContexts& contexts() { return *contexts_; }
    TReplayPositions& replayPositions() { return *positions_; }
    TAbandonedTests& abandoned() { return *abandoned_; }
    TJournal& journal() { return *journal_; }
    TChartDrawings& drawings() { return *drawings_; }

private:
    std::vector<TQuorvaneResult*> opened() const;
    // The rates as everything prices with them, demo columns marked by the pairs' states. Throws FileError.
    TConversionTable readRates() const;

    std::unique_ptr<TPairList> pairs_;
    TPairStates pairStates_;
    std::unique_ptr<TConversionTable> rates_;
    std::array<std::unique_ptr<TQuorvaneResult>, 3> histories_;
    std::unique_ptr<TTestOrigins> origins_;
    std::unique_ptr<TTestContexts> contexts_;
    std::unique_ptr<TReplayPositions> positions_;
    std::unique_ptr<TAbandonedTests> abandoned_;
    std::unique_ptr<TJournal> journal_;
    std::unique_ptr<TChartDrawings> drawings_;
};
