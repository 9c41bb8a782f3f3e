#include "platform/ZipArchive.h"

#include "platform/FileIo.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <memory>
#include <zip.h>

namespace {
bool endsWith(std::string name, const std::string& ending) {
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name.size() >= ending.size() && name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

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
    return in.read(magic, 4) && std::string_view(magic, 4) == std::string_view("PK\x03\x04", 4);
}

namespace {
// Our own words for libzip's failures: its texts ("Zip archive inconsistent", "No error") are not ours to show.
std::string reasonOf(int code) {
    switch (code) {
    case ZIP_ER_NOZIP:
        return "it is not a ZIP archive";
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

std::string sizeText(std::uint64_t bytes) {
    return bytes >= (std::uint64_t{1} << 30) ? std::to_string(bytes >> 30) + " GiB"
                                             : std::to_string(bytes >> 20) + " MiB";
}
} // namespace

void forEachZipTextMember(const std::string& archive, const std::function<void(const std::string& member)>& member,
                          const std::function<void(std::string_view bytes)>& chunk, const ZipLimits& limits) {
    int error = 0;
    const std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open(archive.c_str(), ZIP_RDONLY, &error));
    if (!zip) {
        throw FileError("\"" + archive + "\" cannot be read as a ZIP archive: " + reasonOf(error));
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    int texts = 0;
    std::string buffer(std::size_t{1} << 20, '\0');
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            throw FileError("\"" + archive + "\": member " + std::to_string(i + 1) +
                            " cannot be read: " + reasonOf(zip.get()));
        }
        const std::string name = stat.name != nullptr ? stat.name : "";
        const std::string where = "\"" + archive + "\", member \"" + name + "\"";
        if (endsWith(name, ".zip")) {
            throw FileError(where + " is an archive inside the archive: unpack it and give its files");
        }
        if (!endsWith(name, ".csv") && !endsWith(name, ".txt")) {
            continue; // a read-me or a folder
        }
        if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) != 0 && stat.encryption_method != ZIP_EM_NONE) {
            throw FileError(where + " is encrypted");
        }
        const std::uint64_t packed = (stat.valid & ZIP_STAT_COMP_SIZE) != 0 ? stat.comp_size : 0;
        auto checkSize = [&](std::uint64_t inflated) {
            if (inflated > limits.maxInflated) {
                throw FileError(where + " inflates to more than " + sizeText(limits.maxInflated) +
                                ": too large for a history export");
            }
            if (inflated > limits.ratioFloor && inflated / limits.maxRatio > packed) {
                throw FileError(where + " inflates more than " + std::to_string(limits.maxRatio) +
                                " times its packed size: it is no history export");
            }
        };
        if ((stat.valid & ZIP_STAT_SIZE) != 0) {
            checkSize(stat.size); // a declared size refused at once; one that lies is caught as it is read
        }
        const std::unique_ptr<zip_file_t, MemberCloser> file(
            zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file) {
            throw FileError(where + " cannot be opened: " + reasonOf(zip.get()));
        }
        member(name);
        std::uint64_t got = 0;
        for (;;) {
            const zip_int64_t n = zip_fread(file.get(), buffer.data(), buffer.size());
            if (n < 0) {
                const int code = zip_error_code_zip(zip_file_get_error(file.get()));
                throw FileError(where + " is damaged: " +
                                (code == ZIP_ER_CRC ? reasonOf(code) : std::string("its data cannot be unpacked")));
            }
            if (n == 0) {
                break;
            }
            got += static_cast<std::uint64_t>(n);
            checkSize(got);
            chunk(std::string_view(buffer.data(), static_cast<std::size_t>(n)));
        }
        if ((stat.valid & ZIP_STAT_SIZE) != 0 && got != stat.size) {
            throw FileError(where + " is damaged: it is " + (got < stat.size ? "shorter" : "longer") +
                            " than its archive says");
        }
        ++texts;
    }
    if (texts == 0) {
        throw FileError("\"" + archive + "\" holds no CSV or TXT file");
    }
}
