#pragma once
// Reads the text members of a ZIP archive into memory, one at a time: an archive of exported history is
// read without unpacking it to disk.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// True for a file that begins as a ZIP archive does.
bool isZipArchive(const std::string& fileName);

// Bounds on the members, so that an archive cannot make the reader use unbounded memory or time: a member
// may inflate to at most `maxInflated` bytes, and past `ratioFloor` bytes to at most `maxRatio` times its
// packed size (history compresses some 5 to 10 times; a bomb a thousand); the text members together to at
// most `maxInflated` bytes, and past `ratioFloor` to at most `maxRatio` times the archive's size (a thousand
// small members, each under the floor, are no way around the bound).
struct ZipLimits {
    std::uint64_t maxInflated = std::uint64_t{2} << 30;
    std::uint64_t maxRatio = 1000;
    std::uint64_t ratioFloor = std::uint64_t{1} << 20;
};

// Hands `member` the name of each member whose name ends in .csv or .txt (any case), in the archive's
// order, with the size it declares (held to the limits: a hint, as a member is never read past it and one that holds
// less is refused), then `chunk` its bytes a piece at a time (never more than 1 MiB at once). Throws FileError naming
// the archive, and the member where one is at fault, for an archive that cannot be read or is damaged or cut short, an
// encrypted member, an archive inside the archive, members beyond the limits (the sizes they declare are checked before
// any is read, what they inflate to as they are read), or an archive without a CSV or TXT member. What the callbacks
// throw passes through.
void forEachZipTextMember(const std::string& archive,
                          const std::function<void(const std::string& member, std::uint64_t declared)>& member,
                          const std::function<void(std::string_view bytes)>& chunk, const ZipLimits& limits = {});
