#include "scoring/ScoreWriter.h"

#include <sys/resource.h>
#include <unistd.h>

TScoreWriter::TScoreWriter(Post post) : post_(std::move(post)), thread_([this] { run(); }) {}

TScoreWriter::~TScoreWriter() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void TScoreWriter::write(TScoreFileImage image, Done done) {
    {
        const std::lock_guard lock(mutex_);
        waiting_.emplace(std::move(image), std::move(done));
    }
    changed_.notify_all();
}

void TScoreWriter::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !waiting_ && !busy_; });
}

bool TScoreWriter::idle() {
    const std::lock_guard lock(mutex_);
    return !waiting_ && !busy_;
}

void TScoreWriter::run() {
    // Below the window's thread: on a busy machine the window is served first.
    ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_) {
            return; // stopping, and nothing left to write
        }
        auto [image, done] = std::move(*waiting_);
        waiting_.reset();
        busy_ = true;
        lock.unlock();
        std::string error;
        try {
            image.write();
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (done) {
            if (post_) {
                post_([done = std::move(done), error] { done(error); });
            } else {
                done(error);
            }
        }
        lock.lock();
        busy_ = false;
        changed_.notify_all();
    }
}
