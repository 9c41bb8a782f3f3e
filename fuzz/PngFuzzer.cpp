// Pictures: the PNG chunks we read ourselves and the decoded pixels with their transparency.
#include "FuzzSupport.h"
#include "chart/ImageUtil.h"
#include "platform/FileIo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietSandbox();
    // Pictures larger than 4096 × 4096 are refused by the decoder's own limit; keep the inputs small.
    if (size > 65536) {
        return 0;
    }
    const std::string file = inputFile(data, size, ".png");
    try {
        readPngInfo(file);
        TBitmap32 bitmap;
        loadPngImage(bitmap, file);
    } catch (const FileError&) {
    }
    return 0;
}
