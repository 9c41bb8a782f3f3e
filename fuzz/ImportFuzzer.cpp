// The four import formats (and their detection); the first byte chooses the format. Each line of the input is
// also read both ways a row can be: whole points taken at once must be what the general reading gives.
#include "FuzzSupport.h"
#include "data/HistoryImport.h"
#include "platform/FileIo.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

namespace {
// For each line that parseUsualPoints accepts, parseImportLine must accept it too, with the same
// time and UTC offset, and each price divided by the point size must round to the same whole
// points; any difference aborts, so the fuzzer reports it.
void pointsAsTheGeneralReadingGives(ImportFormat format, std::string_view text, int pointDecimals) {
    // For example, 3 decimals give a point size of 0.001.
    const double pointSize = 1 / std::pow(10.0, pointDecimals);
    // Using start <= size still reads a last line with no newline, and an empty last line; start =
    // end + 1 then goes past size and ends the loop.
    for (size_t start = 0; start <= text.size();) {
        // find returns npos when there is no newline, and min turns that into the text's end.
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        TImportBar quick;
        std::array<std::int32_t, 4> points{};
        if (!parseUsualPoints(format, line, pointDecimals, quick, points)) {
            continue;
        }
        TImportBar bar;
        TRowProblem problem;
        if (!parseImportLine(format, line, bar, problem) || bar.time != quick.time ||
            bar.utcOffset != quick.utcOffset) {
            std::abort();
        }
        const double prices[] = {bar.open, bar.high, bar.low, bar.close};
        for (size_t i = 0; i < 4; ++i) {
            const double p = prices[i] / pointSize;
            // !(p < 2147483647.0) also catches NaN and values too large for an int32 point count;
            // for example, 1.234 at 3 decimals gives about 1234, which must equal points[i].
            if (!(p < 2147483647.0) || std::llround(p) != points[i]) {
                std::abort();
            }
        }
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietSandbox();
    if (size == 0) {
        return 0;
    }
    const ImportFormat formats[] = {ImportFormat::Auto, ImportFormat::HistData, ImportFormat::MetaTrader,
                                    ImportFormat::Dukascopy, ImportFormat::Generic};
    // The first byte picks the format with % 5, and 0 (Auto) skips the check; data[0] / 5 % 10
    // gives 0 to 9 decimals. For example, byte 17 gives MetaTrader, 3 decimals, and 17 % 25 - 12 =
    // 5 below.
    if (data[0] % 5 != 0) {
        pointsAsTheGeneralReadingGives(formats[data[0] % 5], {reinterpret_cast<const char*>(data) + 1, size - 1},
                                       data[0] / 5 % 10);
    }
    // Only the bytes after the first one become the csv file.
    const std::string file = inputFile(data + 1, size - 1, ".csv");
    try {
        inspectImportFile(file, formats[data[0] % 5]);
        // data[0] % 25 - 12 gives the third argument a range from -12 to 12.
        THistoryImport import(TPair(3), 0.001, data[0] % 25 - 12);
        import.addFile(file, formats[data[0] % 5]);
        // The result of build goes straight to weekdayCoverage.
        THistoryImport::weekdayCoverage(import.build());
    } catch (const FileError&) {
    }
    return 0;
}
