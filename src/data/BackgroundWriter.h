#pragma once
// Writes whole files on two threads while the caller computes the next ones (two, so that one file's
// flush to disk overlaps the next file's write). Each file is written to a temporary name, flushed to
// disk and renamed into place. The bytes waiting to be written are bounded, so a fast producer waits
// instead of filling memory.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TBackgroundWriter {
public:
    explicit TBackgroundWriter(std::size_t maxPendingBytes = 64u << 20);
    ~TBackgroundWriter();
    TBackgroundWriter(const TBackgroundWriter&) = delete;
    TBackgroundWriter& operator=(const TBackgroundWriter&) = delete;

    // Queues a file. Throws the first error of an earlier write (nothing more is written then).
    void write(std::string fileName, std::vector<char> bytes);
    // Returns when every queued file is on disk; throws the first error of any write.
    void finish();

private:
    struct Job {
        std::string fileName;
        std::vector<char> bytes;
    };
    void run();
    // The first queued job whose file no thread is writing now; end() when none.
    std::deque<Job>::iterator nextJob();
    void rethrowError();

    std::size_t maxPendingBytes_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    std::size_t pendingBytes_ = 0;
    std::vector<std::string> writing_; // the files the threads are writing now
    bool stopping_ = false;
    std::exception_ptr error_;
    std::vector<std::thread> threads_;
};
