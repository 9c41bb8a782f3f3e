// An answer saved by writing the score file's changed end over it, with a record that makes the write whole
// again after a kill: "<file>.pending" holds a header line
//   "quorvane-pending 1 <inode> <offset> <new size> <kept> <checksum>"
// then the `kept` bytes the file holds just before `offset` (so the record is never applied to another
// file's bytes) and the bytes from `offset` on; the checksum covers both.
#include "scoring/TotalResult.h"

#include "platform/FileIo.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr const char* recordMark = "quorvane-pending";
constexpr size_t keptBytes = 64;

std::uint64_t checksumOf(std::string_view a, std::string_view b) {
    std::uint64_t h = 1469598103934665603ULL; // FNV-1a
    for (std::string_view part : {a, b}) {
        for (const char c : part) {
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        }
    }
    return h;
}

// A descriptor closed however the scope is left.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

void writeAll(int fd, std::string_view bytes, std::uint64_t at, const std::string& fileName) {
    while (!bytes.empty()) {
        const ssize_t n = ::pwrite(fd, bytes.data(), bytes.size(), static_cast<off_t>(at));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            throw FileError("Cannot write \"" + fileName + "\": " + std::strerror(errno));
        }
        bytes.remove_prefix(static_cast<size_t>(n));
        at += static_cast<std::uint64_t>(n);
    }
}

void syncOrThrow(int fd, const std::string& fileName) {
    if (::fsync(fd) != 0) {
        throw FileError("Cannot write \"" + fileName + "\": " + std::strerror(errno));
    }
}

void syncFolderOf(const std::string& fileName) {
    const std::string folder = std::filesystem::path(fileName).parent_path().string();
    const Descriptor dir{::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)};
    if (dir.fd >= 0) {
        ::fsync(dir.fd); // the record's name on disk before the file changes
    }
}
} // namespace

std::string pendingUpdateName(const std::string& fileName) {
    return fileName + ".pending";
}

bool TScoreFileImage::writeOver(const TScoreFileImage& previous, const std::function<void()>& afterRecord) const {
    const std::string_view oldHead = previous.head ? std::string_view(*previous.head) : std::string_view();
    const std::string_view newHead = head ? std::string_view(*head) : std::string_view();
    // The common beginning: the old head whole when the new one begins with it (the same lines, or those and
    // the test finished since), then as much of the old last line as stays.
    if (previous.fileName != fileName || newHead.size() < oldHead.size() ||
        (head != previous.head && newHead.compare(0, oldHead.size(), oldHead) != 0)) {
        return false;
    }
    const std::string rest = std::string(newHead.substr(oldHead.size())) + tail;
    const std::string_view oldRest = previous.tail;
    const size_t same = static_cast<size_t>(
        std::mismatch(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(std::min(rest.size(), oldRest.size())),
                      oldRest.begin())
            .first -
        rest.begin());
    const std::uint64_t offset = oldHead.size() + same;
    const std::uint64_t newSize = newHead.size() + tail.size();
    const std::string_view changed = std::string_view(rest).substr(same);
    if (changed.empty() && newSize == oldHead.size() + oldRest.size()) {
        return true; // the file holds these bytes already
    }

    const Descriptor file{::open(fileName.c_str(), O_WRONLY | O_CLOEXEC)};
    struct stat st {};
    if (file.fd < 0 || ::fstat(file.fd, &st) != 0 ||
        static_cast<std::uint64_t>(st.st_size) != oldHead.size() + oldRest.size()) {
        return false;
    }
    // The last bytes before `offset`: the old head's end, then the old last line's beginning that stays.
    const size_t kept = static_cast<size_t>(std::min<std::uint64_t>(offset, keptBytes));
    const size_t fromLine = std::min(same, kept);
    const std::string keptText = std::string(oldHead.substr(oldHead.size() - (kept - fromLine))) +
                                 std::string(oldRest.substr(same - fromLine, fromLine));
    std::ostringstream header;
    header << recordMark << " 1 " << st.st_ino << ' ' << offset << ' ' << newSize << ' ' << kept << ' '
           << checksumOf(keptText, changed) << '\n';
    const std::string record = header.str() + keptText + std::string(changed);

    const std::string recordName = pendingUpdateName(fileName);
    {
        const Descriptor out{::open(recordName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
        if (out.fd < 0) {
            throw FileError("Cannot write \"" + recordName + "\": " + std::strerror(errno));
        }
        writeAll(out.fd, record, 0, recordName);
        syncOrThrow(out.fd, recordName);
    }
    syncFolderOf(recordName);
    if (afterRecord) {
        afterRecord();
    }
    writeAll(file.fd, changed, offset, fileName);
    if (::ftruncate(file.fd, static_cast<off_t>(newSize)) != 0) {
        throw FileError("Cannot write \"" + fileName + "\": " + std::strerror(errno));
    }
    syncOrThrow(file.fd, fileName);
    std::remove(recordName.c_str());
    return true;
}

bool applyPendingUpdate(const std::string& fileName, std::string& bytes) {
    const std::string recordName = pendingUpdateName(fileName);
    if (!fileExists(recordName)) {
        return false;
    }
    std::string record;
    try {
        record = readWholeFile(recordName);
    } catch (const FileError&) {
        return false;
    }
    const size_t end = record.find('\n');
    if (end == std::string::npos) {
        return false; // cut short by a kill: the file was not touched yet
    }
    std::istringstream header(record.substr(0, end));
    std::string mark;
    int version = 0;
    std::uint64_t inode = 0, offset = 0, newSize = 0, kept = 0, checksum = 0;
    struct stat st {};
    if (!(header >> mark >> version >> inode >> offset >> newSize >> kept >> checksum) || mark != recordMark ||
        version != 1 || kept > keptBytes || kept > offset || offset > newSize ||
        record.size() - end - 1 != kept + (newSize - offset) || ::stat(fileName.c_str(), &st) != 0 ||
        static_cast<std::uint64_t>(st.st_ino) != inode || bytes.size() < offset) {
        return false;
    }
    const std::string_view keptText = std::string_view(record).substr(end + 1, static_cast<size_t>(kept));
    const std::string_view changed = std::string_view(record).substr(end + 1 + static_cast<size_t>(kept));
    if (checksumOf(keptText, changed) != checksum ||
        std::string_view(bytes).substr(static_cast<size_t>(offset - kept), static_cast<size_t>(kept)) != keptText) {
        return false;
    }
    bytes.resize(static_cast<size_t>(offset));
    bytes += changed;
    return true;
}
