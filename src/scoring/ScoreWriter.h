#pragma once
// Writes score-file images on a thread of its own, so that the window that made them never waits for
// the disk. Images are written in the order given; one still waiting when a newer one of the same file
// comes is replaced by it (the newer holds everything the older did). Each image's outcome is handed back
// through `post`, which runs it on the owner's thread.
#include "scoring/TotalResult.h"

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class TScoreWriter {
public:
    // Called with an empty text when a write succeeded, with the reason when it failed.
    using Done = std::function<void(const std::string& error)>;
    // Runs a function on the owner's thread; unset, outcomes are handed back on the writer's thread.
    using Post = std::function<void(std::function<void()>)>;

    explicit TScoreWriter(Post post = {});
    // Writes what is still waiting, then ends the thread.
    ~TScoreWriter();
    TScoreWriter(const TScoreWriter&) = delete;
    TScoreWriter& operator=(const TScoreWriter&) = delete;

    // `known`: what the file holds, as its history read it, for the first image of a file the writer has
    // not written yet (that image is then written over what differs, too).
    void write(TScoreFileImage image, Done done, std::optional<TScoreFileWritten> known = std::nullopt);
    // Returns once every image given so far has been written (or has failed).
    void wait();
    // Nothing waiting and nothing being written.
    bool idle();

private:
    void run();

    Post post_;
    std::mutex mutex_;
    std::condition_variable changed_;
    // At most one image a file, in the order their files were first given.
    std::vector<std::pair<TScoreFileImage, Done>> waiting_;
    // The image each file was last written with, and the file as it stood then (inode, size, change time):
    // while the file stands so, the next image is written over what differs (writeOver).
    std::map<std::string, TScoreFileWritten> written_; // the writer's thread's own
    std::map<std::string, TScoreFileWritten> known_;   // told by write(), taken by the thread
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};
