// The side files of the tests and the history: testorigin.txt, testcontext.txt, replayposition.txt, journal.txt
// and chartlines.txt (read, a test recorded, written again) and a pair's PAIR.origin. The first byte chooses
// which.
#include "FuzzSupport.h"
#include "data/DemoHistory.h"
#include "data/HistoryOrigin.h"
#include "domain/Folders.h"
#include "platform/FileIo.h"
#include "scoring/Journal.h"
#include "scoring/Replay.h"
#include "scoring/TestContexts.h"
#include "scoring/TestOrigins.h"

#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietSandbox();
    if (size == 0) {
        return 0;
    }
    // Only the bytes after the first one become the side file's contents.
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        TTestResult test;
        test.pair = TPair(3);
        // Every case uses the same pair and start time, so all side files are keyed by one test.
        test.startTime = 46000.5;
        // Values 0, 2, 3, 4 and 5 have their own branches; 1 reaches the final branch, the pair's
        // origin file.
        const int which = data[0] % 6;
        if (which == 4) {
            // Each branch writes the bytes over its file, reads it, records, then removes it; if a
            // FileError skips the removal, the next input's write replaces the file.
            writeWholeFile(getJournalFileName(), bytes);
            TJournal journal;
            journal.of(TTestKind::replay, test, 1);
            journal.tags();
            // The note holds commas, bars, colons, semicolons and percent signs, so any separator
            // the file format uses must pass through record and of unchanged.
            journal.record(TTestKind::replay, test, 2, {"a,b|c:d;e%", {"x;y", "z"}, 3});
            // A second TJournal object does the reading, not the one that recorded the note.
            if (!(TJournal().of(TTestKind::replay, test, 2) == TJournalNote{"a,b|c:d;e%", {"x;y", "z"}, 3})) {
                __builtin_trap(); // a note written must read back as it was
            }
            std::filesystem::remove(getJournalFileName());
        } else if (which == 5) {
            writeWholeFile(getChartDrawingsFileName(), bytes);
            TChartDrawings drawings;
            drawings.of(TTestKind::plain, test, 1);
            // Both a level line and a trend line are recorded, so each kind is written.
            drawings.record(TTestKind::plain, test, 3, {TDrawnLine::level(-5), TDrawnLine::trend(1, 2, 3, 4)});
            std::filesystem::remove(getChartDrawingsFileName());
        } else if (which == 0) {
            writeWholeFile(getTestOriginFileName(), bytes);
            TTestOrigins origins;
            origins.of(test);
            origins.record(test, THistoryOrigin::Imported);
            std::filesystem::remove(getTestOriginFileName());
        } else if (which == 2) {
            writeWholeFile(getTestContextFileName(), bytes);
            TTestContexts contexts;
            contexts.of(test, 1);
            contexts.record(test, 7, true);
            std::filesystem::remove(getTestContextFileName());
        } else if (which == 3) {
            writeWholeFile(getReplayPositionFileName(), bytes);
            TReplayPositions positions;
            positions.of(test);
            // Both price pairs hold missingValue, so the writer meets absent values.
            positions.record(test, TOpenPosition{3,
                                                 TPosition(TPosition::Short),
                                                 1200,
                                                 4,
                                                 TContextShown::shown,
                                                 {99000, missingValue},
                                                 {99000, missingValue}});
            // clear runs right after record on the same test.
            positions.clear(test);
            std::filesystem::remove(getReplayPositionFileName());
        } else {
            // The history folder is created before the origin file is written into it.
            std::filesystem::create_directories(getDataHistoricalDataFolder());
            // The bytes go to EURUSD.origin, and both lookups then ask for TPair(0).
            writeWholeFile(getDataHistoricalDataFolder() + "EURUSD.origin", bytes);
            getHistoryOrigin(TPair(0));
            historyOriginOf(TPair(0));
        }
    } catch (const FileError&) {
    }
    return 0;
}
