/*
 * Runs a single background thread that writes queued score-file images and reports each outcome.
 * write() queues an image or replaces a queued one of the same file; run() takes the oldest,
 * writes it with the lock released, and records what was written. The per-file records in written_
 * let the next image be written over what differs while the file is unchanged. The destructor lets
 * the thread drain the queue before joining it.
 */
#include "scoring/ScoreWriter.h"

#include <algorithm>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

// thread_ is the last member, so the mutex, queue and maps already exist when run() starts.
TScoreWriter::TScoreWriter(Post post) : post_(std::move(post)), thread_([this] { run(); }) {}

TScoreWriter::~TScoreWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void TScoreWriter::write(TScoreFileImage image, Done done, std::optional<TScoreFileWritten> known) {
    {
        const std::lock_guard lock(mutex_);
        // A `known` naming another file is dropped, and try_emplace keeps the first one told for a
        // file.
        if (known && known->image.fileName == image.fileName) {
            known_.try_emplace(image.fileName, std::move(*known));
        }
        const auto same = std::find_if(waiting_.begin(), waiting_.end(),
                                       [&image](const auto& w) { return w.first.fileName == image.fileName; });
        if (same != waiting_.end()) {
            *same = {std::move(image), std::move(done)};
        } else {
            waiting_.emplace_back(std::move(image), std::move(done));
        }
    }
    changed_.notify_all();
}

void TScoreWriter::wait() {
    std::unique_lock lock(mutex_);
    // Both conditions are needed: an image taken off the queue is still being written until busy_
    // drops.
    changed_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

bool TScoreWriter::idle() {
    const std::lock_guard lock(mutex_);
    return waiting_.empty() && !busy_;
}

void TScoreWriter::run() {
    // Below the window's thread: on a busy machine the window is served first.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return !waiting_.empty() || stopping_; });
        if (waiting_.empty()) {
            return; // stopping, and nothing left to write
        }
        auto [image, done] = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        busy_ = true;
        if (const auto told = known_.find(image.fileName); told != known_.end()) {
            // If this thread already has a record of the file, try_emplace leaves it and the told
            // one is discarded.
            written_.try_emplace(image.fileName, std::move(told->second)); // what the writer knows wins
            known_.erase(told);
        }
        // written_ is touched only on this thread, so the write and its bookkeeping run unlocked
        // while write() keeps queueing.
        lock.unlock();
        std::string error;
        try {
            const auto known = written_.find(image.fileName);
            // A partial write happens only if the file's stamp still matches the one taken after
            // the last write; any outside change forces a full write.
            const bool over = known != written_.end() && known->second.stamp == fileStamp(image.fileName) &&
                              image.writeOver(known->second.image);
            if (!over) {
                image.write();
            }
            written_[image.fileName] = {image, fileStamp(image.fileName)};
        } catch (const std::exception& e) {
            written_.erase(image.fileName); // what the file holds now is not known
            error = e.what();
        }
        if (done) {
            if (post_) {
                // done is moved into the posted call and error copied, since both locals end with
                // this pass.
                post_([done = std::move(done), error] { done(error); });
            } else {
                done(error);
            }
        }
        lock.lock();
        busy_ = false;
        // Wakes wait() and the destructor's drain once busy_ is false.
        changed_.notify_all();
    }
}
