#include "data/BackgroundWriter.h"

#include "platform/FileIo.h"

#include <algorithm>

TBackgroundWriter::TBackgroundWriter(std::size_t maxPendingBytes)
    : maxPendingBytes_(maxPendingBytes) {
    for (int i = 0; i < 2; ++i) {
        threads_.emplace_back([this] { run(); });
    }
}

TBackgroundWriter::~TBackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& t : threads_) {
        t.join();
    }
}

void TBackgroundWriter::rethrowError() {
    if (error_) {
        std::exception_ptr e = error_;
        std::rethrow_exception(e);
    }
}

void TBackgroundWriter::write(std::string fileName, std::vector<char> bytes) {
    std::unique_lock lock(mutex_);
    // A file larger than the bound still goes, once nothing else is waiting.
    changed_.wait(lock,
                  [&] { return error_ || pendingBytes_ == 0 || pendingBytes_ + bytes.size() <= maxPendingBytes_; });
    rethrowError();
    pendingBytes_ += bytes.size();
    jobs_.push_back({std::move(fileName), std::move(bytes)});
    changed_.notify_all();
}

void TBackgroundWriter::finish() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return error_ || (jobs_.empty() && writing_.empty()); });
    rethrowError();
}

std::deque<TBackgroundWriter::Job>::iterator TBackgroundWriter::nextJob() {
    // A file queued again waits until its earlier bytes are on disk, so the last queued bytes win.
    return std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) {
        return std::find(writing_.begin(), writing_.end(), job.fileName) == writing_.end();
    });
}

void TBackgroundWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return (stopping_ && jobs_.empty()) || nextJob() != jobs_.end(); });
        if (jobs_.empty()) {
            return; // stopping with nothing left
        }
        const auto next = nextJob();
        Job job = std::move(*next);
        jobs_.erase(next);
        writing_.push_back(job.fileName);
        const bool failed = error_ != nullptr;
        lock.unlock();
        std::exception_ptr failure;
        try {
            if (!failed) {
                writeWholeFile(job.fileName, std::string_view(job.bytes.data(), job.bytes.size()));
            }
        } catch (...) {
            failure = std::current_exception();
        }
        lock.lock();
        if (failure && !error_) {
            error_ = failure;
        }
        pendingBytes_ -= job.bytes.size();
        writing_.erase(std::find(writing_.begin(), writing_.end(), job.fileName));
        changed_.notify_all();
    }
}
