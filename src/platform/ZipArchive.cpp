/*
 * Streams the CSV and TXT members of a ZIP archive through libzip to two callbacks: member gets
 * each name and declared size, and chunk gets the bytes in pieces of up to 1 MiB. A first pass
 * checks the declared sizes against the caller's limits, one by one and summed, before anything is
 * inflated. A second pass reads each text member and holds it to its declared size. Every failure
 * becomes a FileError with a text of its own, through reasonOf for libzip's codes.
 */
#include "platform/ZipArchive.h"

#include "platform/FileIo.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <zip.h>

namespace {
// Compares a lower-cased copy, so "DATA.CSV" ends with ".csv".
bool endsWith(std::string name, const std::string& ending) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// zip_discard closes the read-only archive without writing anything back.
struct ArchiveCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};
struct MemberCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
} // namespace

bool isZipArchive(const std::string& fileName) {
    std::ifstream in(fileName, std::ios::binary);
    char magic[4] = {};
    // True only when the file starts with a local file header. A file shorter than four bytes, or
    // an empty archive, gives false.
    return in.read(magic, 4) && std::string_view(magic, 4) == std::string_view("PK\x03\x04", 4);
}

namespace {
// Our own words for libzip's failures: its texts ("Zip archive inconsistent", "No error") are not ours to show.
std::string reasonOf(int code) {
    switch (code) {
    case ZIP_ER_NOZIP:
        return "it is damaged or cut short (its table of contents is missing)";
    case ZIP_ER_OPEN:
    case ZIP_ER_READ:
    case ZIP_ER_SEEK:
        return "it cannot be read";
    case ZIP_ER_CRC:
        return "its checksum does not match";
    case ZIP_ER_MEMORY:
        return "there is not enough memory";
    case ZIP_ER_COMPNOTSUPP:
        return "it is packed by a method that cannot be read";
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD:
        return "it is encrypted";
    default:
        return "it is damaged";
    }
}
std::string reasonOf(zip_t* zip) {
    return reasonOf(zip_error_code_zip(zip_get_error(zip)));
}

// Rounds down to whole units: 1.5 GiB reads "1 GiB" and 900 MiB reads "900 MiB".
std::string sizeText(std::uint64_t bytes) {
    return bytes >= (std::uint64_t{1} << 30) ? std::to_string(bytes >> 30) + " GiB"
                                             : std::to_string(bytes >> 20) + " MiB";
}
} // namespace

void forEachZipTextMember(const std::string& archive,
                          const std::function<void(const std::string& member, std::uint64_t declared)>& member,
                          const std::function<void(std::string_view bytes)>& chunk, const ZipLimits& limits) {
    int error = 0;
    const std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open(archive.c_str(), ZIP_RDONLY, &error));
    if (!zip) {
        throw FileError("\"" + archive + "\" cannot be read as a ZIP archive: " + reasonOf(error));
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    std::error_code sizeError;
    // On failure file_size gives the largest uintmax_t, so the ratio test in checkTotal cannot
    // fire.
    const std::uint64_t archiveSize = std::filesystem::file_size(archive, sizeError);
    // What the text members inflate to together.
    auto checkTotal = [&](std::uint64_t inflated) {
        if (inflated > limits.maxInflated) {
            throw FileError("\"" + archive + "\": its CSV and TXT members inflate to more than " +
                            sizeText(limits.maxInflated) + " together: too large for a history export");
        }
        // Totals up to ratioFloor skip the ratio test, and dividing rather than multiplying keeps
        // the test from overflowing. Example: with maxRatio 100 and a 1 MiB archive, 200 MiB
        // inflated past the floor gives 2 MiB > 1 MiB and fails.
        if (inflated > limits.ratioFloor && inflated / limits.maxRatio > archiveSize) {
            throw FileError("\"" + archive + "\": its CSV and TXT members inflate to more than " +
                            std::to_string(limits.maxRatio) +
                            " times the archive's size together: it is no history export");
        }
    };
    auto statOf = [&](zip_int64_t i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            throw FileError("\"" + archive + "\": member " + std::to_string(i + 1) +
                            " cannot be read: " + reasonOf(zip.get()));
        }
        return stat;
    };
    auto isText = [](const std::string& name) { return endsWith(name, ".csv") || endsWith(name, ".txt"); };
    auto whereOf = [&](const zip_stat_t& stat) {
        return "\"" + archive + "\", member \"" + (stat.name != nullptr ? stat.name : "") + "\"";
    };
    auto packedOf = [](const zip_stat_t& stat) -> std::uint64_t {
        // An unknown packed size counts as 0, so any member above ratioFloor then fails the ratio
        // test.
        return (stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? stat.comp_size : 0;
    };
    // A member's own bounds: what it inflates to, and that over its packed size.
    auto checkMember = [&](const zip_stat_t& stat, std::uint64_t inflated) {
        if (inflated > limits.maxInflated) {
            throw FileError(whereOf(stat) + " inflates to more than " + sizeText(limits.maxInflated) +
                            ": too large for a history export");
        }
        if (inflated > limits.ratioFloor && inflated / limits.maxRatio > packedOf(stat)) {
            throw FileError(whereOf(stat) + " inflates more than " + std::to_string(limits.maxRatio) +
                            " times its packed size: it is no history export");
        }
    };
    // The bounds hold for the sizes the directory declares, before anything is read; a member is then never
    // read past its declared size, so a directory that lies is stopped at once.
    std::uint64_t declared = 0;
    // First pass: only text members are checked. Their sizes add up as the loop goes, so the total
    // fails at the first member that pushes it over.
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_stat_t stat = statOf(i);
        if (stat.name == nullptr || !isText(stat.name)) {
            continue;
        }
        // Without a declared size, nothing would bound the read below.
        if ((stat.valid & ZIP_STAT_SIZE) == 0) {
            throw FileError(whereOf(stat) + " is damaged: its size is not given");
        }
        checkMember(stat, stat.size);
        declared += stat.size;
        checkTotal(declared);
    }
    int texts = 0;
    // One 1 MiB buffer serves every member, so chunk sees a view whose bytes are overwritten by
    // the next read.
    std::string buffer(std::size_t{1} << 20, '\0');
    for (zip_int64_t i = 0; i < count; ++i) {
        const zip_stat_t stat = statOf(i);
        const std::string name = stat.name != nullptr ? stat.name : "";
        const std::string where = whereOf(stat);
        // Nested archives are refused wherever they sit, before the text filter would skip them.
        if (endsWith(name, ".zip")) {
            throw FileError(where + " is an archive inside the archive: unpack it and give its files");
        }
        if (!isText(name)) {
            continue; // a read-me or a folder
        }
        // An encrypted member is refused from its directory entry, before it is opened.
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
            throw FileError(where + " is encrypted");
        }
        const std::unique_ptr<zip_file_t, MemberCloser> file(
            zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file) {
            throw FileError(where + " cannot be opened: " + reasonOf(zip.get()));
        }
        // member is called after the open succeeds and before the first chunk.
        member(name, stat.size);
        std::uint64_t got = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
            if (n < 0) {
                // Only a checksum mismatch keeps its own reason; every other read failure reads as
                // unpackable data.
                const int code = zip_error_code_zip(zip_file_get_error(file.get()));
                throw FileError(where + " is damaged: " +
                                (code == ZIP_ER_CRC ? reasonOf(code) : std::string("its data cannot be unpacked")));
            }
            if (n == 0) {
                break;
            }
            got += static_cast<std::uint64_t>(n);
            if (got > stat.size) { // it claims less than it holds: stopped here, not read to its end
                throw FileError(where + " is damaged: it is longer than its archive says");
            }
            chunk(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        }
        // A member that ends early fails after its chunks have been passed on, so callers have
        // received partial data before the error.
        if (got < stat.size) {
            throw FileError(where + " is damaged: it is shorter than its archive says");
        }
        ++texts;
    }
    // An archive with no text member fails after both passes, even if it held other files.
    if (texts == 0) {
        throw FileError("\"" + archive + "\" holds no CSV or TXT file");
    }
}
