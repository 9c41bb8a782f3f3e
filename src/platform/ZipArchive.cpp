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

void forEachZipTextMember(const std::string& archive,
                          const std::function<void(const std::string& member, std::string_view bytes)>& read) {
    int error = 0;
    const std::unique_ptr<zip_t, ArchiveCloser> zip(zip_open(archive.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) {
        zip_error_t e;
        zip_error_init_with_code(&e, error);
        const std::string reason = zip_error_strerror(&e);
        zip_error_fini(&e);
        throw FileError("\"" + archive + "\" cannot be read as a ZIP archive: " + reason);
    }
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    int texts = 0;
    std::string bytes;
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(zip.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            throw FileError("\"" + archive + "\": member " + std::to_string(i + 1) +
                            " cannot be read: " + zip_strerror(zip.get()));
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
        const std::unique_ptr<zip_file_t, MemberCloser> file(
            zip_fopen_index(zip.get(), static_cast<zip_uint64_t>(i), 0));
        if (!file) {
            throw FileError(where + " cannot be opened: " + zip_strerror(zip.get()));
        }
        bytes.resize(static_cast<size_t>(stat.size));
        zip_int64_t got = 0;
        while (got < static_cast<zip_int64_t>(stat.size)) {
            const zip_int64_t n = zip_fread(file.get(), bytes.data() + got, stat.size - static_cast<zip_uint64_t>(got));
            if (n <= 0) {
                throw FileError(where + " is damaged: " + zip_file_strerror(file.get()));
            }
            got += n;
        }
        char extra;
        if (zip_fread(file.get(), &extra, 1) != 0) {
            throw FileError(where + " is damaged: it is longer than its archive says");
        }
        ++texts;
        read(name, bytes);
    }
    if (texts == 0) {
        throw FileError("\"" + archive + "\" holds no CSV or TXT file");
    }
}
