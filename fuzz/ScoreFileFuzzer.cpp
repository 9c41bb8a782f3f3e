// score.txt and drill.txt: lines, totals over whatever was read.
#include "FuzzSupport.h"
#include "data/ConversionTable.h"
#include "data/PairList.h"
#include "domain/DateTime.h"
#include "platform/FileIo.h"
#include "scoring/TotalResult.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietSandbox();
    static TPairList pairs(std::vector<TPairRecord>(16, TPairRecord{0, "X", "0.000", 0.001, 0, 3}));
    static TConversionTable rates(
        std::vector<TConversionTableRecord>{{stamp2007, {100000, 150000, 200000, 90000, 80000, 70000}}});
    rates.setPairs(&pairs);
    const std::string file = inputFile(data, size, ".score");
    for (const TTestKind kind : {TTestKind::plain, TTestKind::drill}) {
        try {
            TQuorvaneResult history(file, &rates, kind); // as the program gives its rates
            history.calculate();
            // As the score board's test page does: only a test inside the tables has profits.
            if (TTestResult* t = history.getCurrentTest(); t != nullptr && t->getIsInTables()) {
                t->calculate();
            }
        } catch (const FileError&) {
        }
    }
    return 0;
}
