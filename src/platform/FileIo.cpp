#include "platform/FileIo.h"

#include <filesystem>

#include <csetjmp>
#include <csignal>
#include <mutex>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string describe(const std::string& what, const std::string& fileName) {
    return what + " \"" + fileName + "\": " + std::strerror(errno);
}

constexpr std::size_t writeBufferSize = 1 << 20;

// A mapped file cut short by another process (a copy over it in place, a sync tool) makes a read of its lost
// pages a bus error. A copy from a mapping runs under a jump that the bus-error handler takes back, so that it
// fails as a read error; a bus error anywhere else is handled as it was before.
thread_local sigjmp_buf* volatile mappedCopy = nullptr; // volatile: the handler reads it
struct sigaction busBefore {};

void onBusError(int, siginfo_t*, void*) {
    if (mappedCopy != nullptr) {
        siglongjmp(*mappedCopy, 1);
    }
    ::sigaction(SIGBUS, &busBefore, nullptr); // not ours: the instruction runs again under the earlier handling
}

void catchBusErrors() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction a {};
        a.sa_sigaction = onBusError;
        a.sa_flags = SA_SIGINFO | SA_NODEFER; // left by a jump, the handler must not leave the signal blocked
        sigemptyset(&a.sa_mask);
        ::sigaction(SIGBUS, &a, &busBefore);
    });
}

// Copies from a mapping; false when the bytes are no longer in the file.
bool copyMapped(void* to, const char* from, std::size_t length) {
    sigjmp_buf jump;
    if (sigsetjmp(jump, 0) != 0) {
        mappedCopy = nullptr;
        return false;
    }
    mappedCopy = &jump;
    std::atomic_signal_fence(std::memory_order_seq_cst); // the copy begins only once the jump is set
    std::memcpy(to, from, length);
    std::atomic_signal_fence(std::memory_order_seq_cst);
    mappedCopy = nullptr;
    return true;
}

} // namespace

bool fileExists(const std::string& fileName) {
    struct stat st {};
    return ::stat(fileName.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string readWholeFile(const std::string& fileName) {
    ReadOnlyFile file(fileName);
    std::string bytes(file.size(), '\0');
    if (!bytes.empty()) {
        file.readAt(0, bytes.data(), bytes.size());
    }
    return bytes;
}

ReadOnlyFile::ReadOnlyFile(const std::string& fileName) : name_(fileName) {
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ < 0) {
        throw FileError(describe("Cannot open", fileName));
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        errno = EISDIR;
        throw FileError(describe("Cannot read", fileName));
    }
    size_ = static_cast<std::uint64_t>(st.st_size);
}

ReadOnlyFile::~ReadOnlyFile() {
    if (mapped_ != nullptr) {
        ::munmap(const_cast<char*>(mapped_), static_cast<std::size_t>(size_));
    }
    if (fd_ >= 0) {
        ::close(fd_);
    }
}

void ReadOnlyFile::map() {
    if (mapped_ != nullptr || size_ == 0 || size_ > std::numeric_limits<std::size_t>::max()) {
        return;
    }
    catchBusErrors();
    void* at = ::mmap(nullptr, static_cast<std::size_t>(size_), PROT_READ, MAP_PRIVATE, fd_, 0);
    if (at != MAP_FAILED) {
        mapped_ = static_cast<const char*>(at);
    }
}

void ReadOnlyFile::readAt(std::uint64_t offset, void* buffer, std::size_t length) const {
    if (mapped_ != nullptr) {
        if (offset > size_ || length > size_ - offset) {
            errno = EIO;
            throw FileError(describe("Cannot read", name_));
        }
        if (!copyMapped(buffer, mapped_ + offset, length)) {
            errno = EIO;
            throw FileError(describe("Cannot read", name_) + " (the file was cut short while it was read)");
        }
        return;
    }
    auto* out = static_cast<char*>(buffer);
    while (length > 0) {
        ssize_t got = ::pread(fd_, out, length, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            if (got == 0) {
                errno = EIO;
            }
            throw FileError(describe("Cannot read", name_));
        }
        out += got;
        offset += static_cast<std::uint64_t>(got);
        length -= static_cast<std::size_t>(got);
    }
}

namespace {
constexpr const char* temporaryMark = ".tmp-";

// Two writers of one file name in one process (two threads, say) must not share a temporary file.
unsigned long nextWriterNumber() {
    static std::atomic<unsigned long> number{0};
    return number++;
}
} // namespace

bool isTemporaryFileName(const std::string& fileName) {
    return fileName.find(temporaryMark) != std::string::npos;
}

namespace {
// "<name>.tmp-<pid>-<n>" whose writer, process <pid>, has ended; nothing else.
bool isLeftoverTemporaryName(const std::string& name) {
    const size_t mark = name.rfind(temporaryMark);
    if (mark == std::string::npos || mark == 0) {
        return false;
    }
    const std::string tail = name.substr(mark + std::strlen(temporaryMark));
    const size_t dash = tail.find('-');
    auto digits = [](const std::string& text) {
        return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
    };
    if (dash == std::string::npos || !digits(tail.substr(0, dash)) || !digits(tail.substr(dash + 1)) || dash > 9) {
        return false;
    }
    const long pid = std::stol(tail.substr(0, dash));
    return pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}
} // namespace

int removeTemporaryFiles(const std::string& folder, const std::string& ofFile) {
    const std::string own = ofFile + temporaryMark;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return 0;
    }
    int removed = 0;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const bool ours = ofFile.empty() || name.compare(0, own.size(), own) == 0;
        if (ours && isLeftoverTemporaryName(name) && fileExists(prefix + name) &&
            ::unlink((prefix + name).c_str()) == 0) {
            ++removed;
        }
    }
    ::closedir(dir);
    return removed;
}

std::string resolveLinks(const std::string& fileName) {
    std::string name = fileName;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(name.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return name;
        }
        std::string target(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t length = ::readlink(name.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<size_t>(length) >= target.size()) {
            return name;
        }
        target.resize(static_cast<size_t>(length));
        const size_t slash = name.rfind('/');
        name = target.front() == '/' || slash == std::string::npos ? target : name.substr(0, slash + 1) + target;
    }
    // A loop of links (or a chain too long to be one): replacing any link of it would lose the others.
    throw FileError(fileName + ": a loop of symbolic links; nothing was written");
}

AtomicFileWriter::AtomicFileWriter(std::string fileName)
    : fileName_(resolveLinks(fileName)),
      tempName_(fileName_ + temporaryMark + std::to_string(::getpid()) + "-" + std::to_string(nextWriterNumber())) {
    fd_ = ::open(tempName_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        throw FileError(describe("Cannot create", fileName_));
    }
    buffer_.reserve(writeBufferSize);
}

AtomicFileWriter::~AtomicFileWriter() {
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(tempName_.c_str());
    }
}

namespace {
// The most bytes handed to one write call. Measured on a virtual machine's ext4: calls of several
// megabytes made the kernel spend 1.5 s of CPU copying 538 MB into the page cache, calls of 256 KB 0.24 s.
constexpr std::size_t writeChunk = 256 * 1024;

void writeAll(int fd, const char* p, std::size_t left, const std::string& fileName) {
    while (left > 0) {
        ssize_t put = ::write(fd, p, std::min(left, writeChunk));
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            if (put == 0) {
                errno = ENOSPC;
            }
            throw FileError(describe("Cannot write", fileName));
        }
        p += put;
        left -= static_cast<std::size_t>(put);
    }
}
} // namespace

void AtomicFileWriter::flushBuffer() {
    writeAll(fd_, buffer_.data(), buffer_.size(), fileName_);
    buffer_.clear();
}

void AtomicFileWriter::write(const void* data, std::size_t length) {
    if (buffer_.size() + length > writeBufferSize) {
        flushBuffer();
    }
    if (length >= writeBufferSize) {
        writeAll(fd_, static_cast<const char*>(data), length, fileName_);
        return;
    }
    buffer_.append(static_cast<const char*>(data), length);
}

void AtomicFileWriter::copyFrom(const ReadOnlyFile& source) {
    flushBuffer();
    // A piece at a time, each piece's write-back started as soon as it is copied: the disk writes while the rest
    // is copied instead of after it.
    constexpr std::uint64_t piece = 4u << 20;
    std::uint64_t done = 0;
    while (done < source.size_) {
        off_t from = static_cast<off_t>(done);
        const ssize_t n = ::copy_file_range(source.fd_, &from, fd_, nullptr, std::min(piece, source.size_ - done), 0);
        if (n > 0) {
            ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE); // advice only; pages already under way are passed over
            done += static_cast<std::uint64_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
            throw FileError(describe("Cannot write", fileName_));
        } else {
            break; // not here (another file system, an old kernel): read and written below
        }
    }
    std::vector<char> buffer(static_cast<size_t>(std::min<std::uint64_t>(source.size_ - done, writeBufferSize)));
    while (done < source.size_) {
        const auto n = static_cast<size_t>(std::min<std::uint64_t>(buffer.size(), source.size_ - done));
        source.readAt(done, buffer.data(), n); // a file cut short meanwhile throws
        writeAll(fd_, buffer.data(), n, fileName_);
        done += n;
    }
}

void AtomicFileWriter::commit() {
    flushBuffer();
    if (::fsync(fd_) != 0) {
        throw FileError(describe("Cannot write", fileName_));
    }
    replaceFile(closeTemporary(), fileName_);
}

std::string AtomicFileWriter::release() {
    flushBuffer();
    // Advice only: a failure to start the write-back early shows when the file system is synced.
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    return closeTemporary();
}

std::string AtomicFileWriter::closeTemporary() {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        ::unlink(tempName_.c_str());
        throw FileError(describe("Cannot write", fileName_));
    }
    return tempName_;
}

void syncFileSystem(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        throw FileError(describe("Cannot open", path));
    }
    const int result = ::syncfs(fd);
    const int saved = errno;
    ::close(fd);
    if (result != 0) {
        errno = saved;
        throw FileError(describe("Cannot write", path));
    }
}

void replaceFile(const std::string& tempName, const std::string& fileName) {
    if (::rename(tempName.c_str(), fileName.c_str()) != 0) {
        const int saved = errno;
        ::unlink(tempName.c_str());
        errno = saved;
        throw FileError(describe("Cannot replace", fileName));
    }
}

std::string fileStamp(const std::string& fileName) {
    struct stat st {};
    if (::stat(fileName.c_str(), &st) != 0) {
        return {};
    }
    return std::to_string(st.st_ino) + ":" + std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) +
           "." + std::to_string(st.st_mtim.tv_nsec);
}

void writeWholeFile(const std::string& fileName, std::string_view content) {
    AtomicFileWriter writer(fileName);
    writer.write(content);
    writer.commit();
}

void createFolders(const std::string& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw FileError("the folder \"" + folder + "\" cannot be made: " + error.message());
    }
}
