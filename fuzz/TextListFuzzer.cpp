// The comma-text lists: pairinfo.txt (and the price formats it holds), conversionrate.txt, and the
// line-setup text of the settings. The first byte chooses which.
#include "FuzzSupport.h"
#include "chart/LineChartSetupList.h"
#include "data/ConversionTable.h"
#include "data/PairList.h"
#include "domain/DateTime.h"
#include "platform/FileIo.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietSandbox();
    if (size == 0) {
        return 0;
    }
    // The first byte picks the case; the rest becomes the file.
    const std::string file = inputFile(data + 1, size - 1, ".txt");
    try {
        switch (data[0] % 3) {
        case 0: {
            const TPairList pairs(file);
            // The min stops at whichever is shorter, the list or TPair::count, so TPair(p) is only
            // built for indexes both cover.
            for (int p = 0; p < std::min(pairs.getCount(), TPair::count); ++p) {
                // A positive and a negative price go through each pair's format.
                pairs.priceText(TPair(p), 123456);
                pairs.priceText(TPair(p), -7);
            }
            break;
        }
        case 1: {
            const TConversionTable table(file);
            for (int p = 0; p < TPair::count; ++p) {
                // out_of_range is caught for each pair, so one missing rate does not stop the
                // other pairs.
                try {
                    // Each pair asks for a rate at a time 1440 after the previous pair's.
                    table.getRateValue(TPair(p).getBaseYenCross(), stamp2007 + 1440 * p);
                    table.hasRatesFor(TPair(p));
                } catch (const std::out_of_range&) {
                }
            }
            break;
        }
        default: {
            TLineChartSetupList lines;
            // This case parses the bytes directly, not the file, and toText writes the parsed
            // entries back out.
            lines.fromText(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
            lines.toText();
            break;
        }
        }
    } catch (const FileError&) {
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
