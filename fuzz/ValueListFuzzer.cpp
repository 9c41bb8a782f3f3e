// Value-list files (.vll): header checks and window loads.
#include "FuzzSupport.h"
#include "data/ValueList.h"
#include "domain/DateTime.h"
#include "platform/FileIo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietSandbox();
    const std::string file = inputFile(data, size, ".vll");
    // There are three windows, each 300 wide and in a fresh list; on an empty load, getMinMax gets
    // the range 0 to -1.
    for (std::int32_t start : {stamp2007 - 30, stamp2007 + 5, stamp2011 - 100}) {
        try {
            TValueList list;
            list.loadFromFile(file, start, start + 300);
            float low, high;
            list.getMinMax(low, high, 0, list.getCount() - 1);
        } catch (const FileError&) {
        }
    }
    return 0;
}
