// Bar files (.hst): header checks, whole-file and window loads.
#include "FuzzSupport.h"
#include "data/HistoricalData.h"
#include "domain/DateTime.h"
#include "platform/FileIo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietSandbox();
    const std::string file = inputFile(data, size, ".hst");
    try {
        THistoricalData s;
        s.loadFromFile(file);
        std::int32_t low, high;
        // getMinMax is called even when nothing loaded, with the range 0 to -1.
        s.getMinMax(low, high, 0, s.getCount() - 1);
        if (s.getCount() > 0) {
            s.calcBarStatistics(s.getCount() - 1, 5);
        }
    } catch (const FileError&) {
    }
    // There are three window starts, each loaded 60 wide into a fresh object, so a FileError on
    // one does not stop the others.
    for (std::int32_t start : {stamp2007 - 30, stamp2007 + 7, stamp2011 - 100}) {
        try {
            THistoricalData w;
            w.loadWindowFromFile(file, start, start + 60);
        } catch (const FileError&) {
        }
    }
    return 0;
}
