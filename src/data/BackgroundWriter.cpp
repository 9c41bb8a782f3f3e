/*
 * Writes files on two worker threads through AtomicFileWriter, each into a temporary file, and
 * only finish or the destructor moves them to their final names, in the order they were queued.
 * write blocks while the queued bytes would pass maxPendingBytes; copy adds nothing to that count.
 * One mutex guards the queue, the counters, the finished list and the first error, and changed_
 * wakes both the workers and the callers waiting on them. After the first error, jobs not yet
 * started are skipped, putInPlace deletes the temporary files instead of placing them, and write,
 * copy and finish rethrow it.
 */
#include "data/BackgroundWriter.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string folderOf(const std::string& fileName) {
    const size_t slash = fileName.rfind('/');
    // Keeps the trailing slash: "a/b.txt" gives "a/", and a name without a slash gives ".".
    return slash == std::string::npos ? "." : fileName.substr(0, slash + 1);
}

} // namespace

TBackgroundWriter::TBackgroundWriter(std::size_t maxPendingBytes) : maxPendingBytes_(maxPendingBytes) {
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
    // A worker returns only once the queue is empty, so every queued job is run or skipped before
    // the files are placed.
    for (std::thread& t : threads_) {
        t.join();
    }
    try {
        putInPlace();
    } catch (...) {
        // A destructor reports nothing; finish() is where errors are seen.
    }
}

void TBackgroundWriter::rethrowError() {
    if (error_) {
        std::exception_ptr e = error_;
        std::rethrow_exception(e);
    }
}

void TBackgroundWriter::write(std::string fileName, TFileBytes bytes) {
    std::unique_lock lock(mutex_);
    // A file larger than the bound still goes, once nothing else is waiting.
    changed_.wait(lock,
                  [&] { return error_ || pendingBytes_ == 0 || pendingBytes_ + bytes.size() <= maxPendingBytes_; });
    rethrowError();
    pendingBytes_ += bytes.size();
    // queued_ numbers each job, so that putInPlace can restore the queue order after the workers
    // finish out of order.
    jobs_.push_back({queued_++, std::move(fileName), std::move(bytes), nullptr});
    changed_.notify_all();
}

void TBackgroundWriter::copy(std::string fileName, std::shared_ptr<const ReadOnlyFile> source) {
    const std::lock_guard lock(mutex_);
    rethrowError();
    jobs_.push_back({queued_++, std::move(fileName), {}, std::move(source)});
    changed_.notify_all();
}

void TBackgroundWriter::finish() {
    {
        std::unique_lock lock(mutex_);
        // Waits for the busy count as well: a job a worker has taken is no longer in the queue but
        // has not reached written_ yet.
        changed_.wait(lock, [&] { return jobs_.empty() && busy_ == 0; });
    }
    putInPlace();
    std::lock_guard lock(mutex_);
    rethrowError();
}

void TBackgroundWriter::putInPlace() {
    std::vector<Written> files;
    bool failed = false;
    {
        std::lock_guard lock(mutex_);
        files.swap(written_);
        failed = error_ != nullptr;
    }
    if (files.empty()) {
        return;
    }
    std::sort(files.begin(), files.end(), [](const Written& a, const Written& b) { return a.number < b.number; });
    std::vector<std::string> folders;
    for (const Written& f : files) {
        if (std::find(folders.begin(), folders.end(), folderOf(f.fileName)) == folders.end()) {
            folders.push_back(folderOf(f.fileName));
        }
    }
    size_t placed = 0;
    try {
        if (!failed) {
            for (const std::string& folder : folders) {
                // Syncs each folder before the renames, and again after them for the new names.
                syncFileSystem(folder);
            }
            // In queue order: of a file queued twice, the later bytes win.
            for (; placed < files.size(); ++placed) {
                replaceFile(files[placed].tempName, files[placed].fileName);
            }
            for (const std::string& folder : folders) {
                syncFileSystem(folder); // the new names
            }
        }
    } catch (...) {
        std::lock_guard lock(mutex_);
        if (!error_) {
            error_ = std::current_exception();
        }
    }
    // Any file not placed, whether after an earlier error or after the rename that threw, has its
    // temporary file removed.
    for (size_t k = placed; k < files.size(); ++k) {
        std::remove(files[k].tempName.c_str());
    }
}

void TBackgroundWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            return; // stopping with nothing left
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        // The error is read under the lock when the job is taken; an error raised after that does
        // not stop this job.
        const bool failed = error_ != nullptr;
        // The lock is released for the disk work, so the other worker and the callers can go on.
        lock.unlock();
        std::exception_ptr failure;
        std::string tempName;
        try {
            if (!failed) {
                AtomicFileWriter file(job.fileName);
                if (job.source) {
                    file.copyFrom(*job.source);
                } else {
                    file.write(job.bytes.data(), job.bytes.size());
                }
                // tempName stays empty when the job was skipped or threw, so only finished files
                // reach written_.
                tempName = file.release();
            }
        } catch (...) {
            failure = std::current_exception();
        }
        const size_t size = job.bytes.size();
        job.bytes = {}; // freed before the lock is taken
        job.source.reset();
        lock.lock();
        if (failure && !error_) {
            error_ = failure;
        }
        if (!tempName.empty()) {
            written_.push_back({job.number, std::move(job.fileName), std::move(tempName)});
        }
        // Drops this job's bytes (none for a copy); the notify wakes a write waiting for room and
        // finish waiting for idle workers.
        pendingBytes_ -= size;
        --busy_;
        changed_.notify_all();
    }
}
