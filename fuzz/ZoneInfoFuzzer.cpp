// The zone files of the tz database: the transitions, the types and the footer rule, then a year of
// offsets and wall-clock minutes read through them.
#include "FuzzSupport.h"
#include "platform/FileIo.h"
#include "platform/TimeZone.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietSandbox();
    try {
        const TTimeZone zone = TTimeZone::fromZoneFile(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
        const std::int64_t from = daysFromCivil(2008, 1, 1) * 1440;
        for (std::int64_t m = from; m < from + 366 * 1440; m += 7 * 60 + 13) {
            zone.offsetAt(m);
            zone.toUtc(m);
        }
    } catch (const FileError&) {
    }
    return 0;
}
