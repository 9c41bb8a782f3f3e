// The four import formats (and their detection); the first byte chooses the format.
#include "FuzzSupport.h"
#include "data/HistoryImport.h"
#include "platform/FileIo.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietSandbox();
    if (size == 0) {
        return 0;
    }
    const ImportFormat formats[] = {ImportFormat::Auto, ImportFormat::HistData, ImportFormat::MetaTrader,
                                    ImportFormat::Dukascopy, ImportFormat::Generic};
    const std::string file = inputFile(data + 1, size - 1, ".csv");
    try {
        inspectImportFile(file, formats[data[0] % 5]);
        THistoryImport import(TPair(3), 0.001, data[0] % 25 - 12);
        import.addFile(file, formats[data[0] % 5]);
        THistoryImport::weekdayCoverage(import.build());
    } catch (const FileError&) {
    }
    return 0;
}
