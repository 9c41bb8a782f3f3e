#pragma once
// Plain file input and output for the pure code: whole-file reads, positioned reads, and writes that
// never leave a half-written file under the final name.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Any failure to open, read or write a file, or a file whose content is not what its format requires.
// The message names the file.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Creates the folder and those above it where missing. Throws FileError naming the folder and why (a read-only
// data folder, say).
void createFolders(const std::string& folder);

// Reads a whole file. Throws FileError.
std::string readWholeFile(const std::string& fileName);

bool fileExists(const std::string& fileName);

// A file opened for positioned reads. Throws FileError on open and on short reads.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& fileName);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    std::uint64_t size() const { return size_; }
    const std::string& name() const { return name_; }
    // Reads exactly length bytes at offset.
    void readAt(std::uint64_t offset, void* buffer, std::size_t length) const;
    // Maps the file into memory, so that many small reads at scattered places cost no call each (a bar file's
    // bars, read one by one for many sessions); reads go on with pread when it cannot be mapped. The program's
    // writers replace a file by renaming a new one over it, which leaves a mapping of the old one whole; a file
    // cut short in place by another process makes a read of what it lost a FileError, not a bus error.
    void map();

private:
    friend class AtomicFileWriter; // copies a whole file from its descriptor
    std::string name_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    const char* mapped_ = nullptr;
};

// Writes a file under a temporary name in the same folder; commit() flushes it to disk and renames it
// into place. A symbolic link is followed: its target is replaced and the link stays. Destroyed without commit, it
// removes the temporary file and leaves any existing file as it was.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string fileName);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(const void* data, std::size_t length);
    void write(std::string_view text) { write(text.data(), text.size()); }
    // Appends the whole of `source`, copied by the kernel where it can (no pass through this process).
    void copyFrom(const ReadOnlyFile& source);
    void commit();
    // Closes the temporary file without waiting for the disk (its write-back is started) and returns its
    // name: the caller makes it durable (syncFileSystem) and puts it in place (replaceFile). Many files
    // written this way cost one wait for the disk instead of one each.
    std::string release();
    const std::string& fileName() const { return fileName_; }

private:
    void flushBuffer();
    // Closes the temporary file (removed when that fails) and returns its name.
    std::string closeTemporary();

    std::string fileName_;
    std::string tempName_;
    int fd_ = -1;
    std::string buffer_;
};

// True for the name of a temporary file of AtomicFileWriter (left behind when a process was killed).
bool isTemporaryFileName(const std::string& fileName);
// Removes the temporary files of AtomicFileWriter in `folder` (names "<file>.tmp-<pid>-<n>" only) that
// were left by a process that has ended (killed while it wrote), and returns how many. A file whose
// writer still runs is kept, so any process may call this for any folder. With `ofFile`, only that file's
// own temporary names go ("score.txt.tmp-…"): in a folder that is not ours, nothing of anyone else's.
int removeTemporaryFiles(const std::string& folder, const std::string& ofFile = {});

// The file a name finally stands for: symbolic links are followed (a relative target against the
// link's folder), so that a save replaces the target and keeps the link. Other names come back as given.
// A loop of links throws FileError.
std::string resolveLinks(const std::string& fileName);

// The file as it stands: its inode, size and time of last change, as one text; empty when it cannot be
// told. Two equal stamps mean the file was neither replaced nor written between them.
std::string fileStamp(const std::string& fileName);

// Writes the whole content atomically (AtomicFileWriter).
void writeWholeFile(const std::string& fileName, std::string_view content);

// Returns when everything written to the file system that holds `path` is on disk. Throws FileError.
void syncFileSystem(const std::string& path);
// Renames a released temporary file over fileName; on failure removes it and throws FileError.
void replaceFile(const std::string& tempName, const std::string& fileName);

// An allocator that leaves new elements uninitialised, for buffers whose producer writes every byte:
// zeroing hundreds of megabytes only to overwrite them costs measurable time.
template <class T> struct UninitializedAllocator : std::allocator<T> {
    template <class U> struct rebind { using other = UninitializedAllocator<U>; };
    UninitializedAllocator() = default;
    template <class U> UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... Args> void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

// The bytes of a whole file as built in memory; sized without zeroing.
using TFileBytes = std::vector<char, UninitializedAllocator<char>>;
