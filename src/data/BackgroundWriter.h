#pragma once
// Writes whole files on two threads while the caller computes the next ones. Each file goes to a
// temporary name and its write-back starts at once; finish() waits for the disk once for all of them and
// then renames them into place in the order they were queued, so a file queued twice ends with the later
// bytes and no file under its final name is ever incomplete. One wait instead of one per file matters:
// hundreds of flushes cost more than the writing. The bytes waiting to be written are bounded, so a fast
// producer waits instead of filling memory.
#include "platform/FileIo.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TBackgroundWriter {
public:
    explicit TBackgroundWriter(std::size_t maxPendingBytes = 64u << 20);
    // Puts in place what was written; without a finish() after an error, removes it instead.
    ~TBackgroundWriter();
    TBackgroundWriter(const TBackgroundWriter&) = delete;
    TBackgroundWriter& operator=(const TBackgroundWriter&) = delete;

    // Queues a file. Throws the first error of an earlier write (nothing more is written then).
    void write(std::string fileName, TFileBytes bytes);
    // Queues a file that is a copy of the whole of `source` (kept open until it is copied).
    void copy(std::string fileName, std::shared_ptr<const ReadOnlyFile> source);
    // Returns when every queued file is on disk under its name; throws the first error of any write, and
    // then puts none of the files written since the last finish() in place.
    void finish();

private:
    struct Job {
        std::uint64_t number; // in queue order
        std::string fileName;
        TFileBytes bytes;
        std::shared_ptr<const ReadOnlyFile> source; // a copy of it instead of bytes
    };
    struct Written {
        std::uint64_t number;
        std::string fileName;
        std::string tempName;
    };
    void run();
    void rethrowError();
    // Syncs and renames the written files, or removes them after an error. Called with the queue empty.
    void putInPlace();

    std::size_t maxPendingBytes_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::uint64_t queued_ = 0;
    std::size_t pendingBytes_ = 0;
    int busy_ = 0; // threads writing a file now
    std::vector<Written> written_;
    bool stopping_ = false;
    std::exception_ptr error_;
    std::vector<std::thread> threads_;
};
