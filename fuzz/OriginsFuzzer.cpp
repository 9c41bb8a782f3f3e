// The side files of the tests and the history: testorigin.txt, testcontext.txt and replayposition.txt (read,
// a test recorded, written again) and a pair's PAIR.origin. The first byte chooses which.
#include "FuzzSupport.h"
#include "data/DemoHistory.h"
#include "data/HistoryOrigin.h"
#include "domain/Folders.h"
#include "platform/FileIo.h"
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
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    try {
        TTestResult test;
        test.pair = TPair(3);
        test.startTime = 46000.5;
        if (data[0] % 4 == 0) {
            writeWholeFile(getTestOriginFileName(), bytes);
            TTestOrigins origins;
            origins.of(test);
            origins.record(test, THistoryOrigin::Imported);
            std::filesystem::remove(getTestOriginFileName());
        } else if (data[0] % 4 == 2) {
            writeWholeFile(getTestContextFileName(), bytes);
            TTestContexts contexts;
            contexts.of(test, 1);
            contexts.record(test, 7, true);
            std::filesystem::remove(getTestContextFileName());
        } else if (data[0] % 4 == 3) {
            writeWholeFile(getReplayPositionFileName(), bytes);
            TReplayPositions positions;
            positions.of(test);
            positions.record(test, TOpenPosition{3,
                                                 TPosition(TPosition::Short),
                                                 1200,
                                                 4,
                                                 TContextShown::shown,
                                                 {99000, missingValue},
                                                 {99000, missingValue}});
            positions.clear(test);
            std::filesystem::remove(getReplayPositionFileName());
        } else {
            std::filesystem::create_directories(getDataHistoricalDataFolder());
            writeWholeFile(getDataHistoricalDataFolder() + "EURUSD.origin", bytes);
            getHistoryOrigin(TPair(0));
            historyOriginOf(TPair(0));
        }
    } catch (const FileError&) {
    }
    return 0;
}
