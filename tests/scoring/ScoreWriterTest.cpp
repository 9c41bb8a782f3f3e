#include "scoring/ScoreWriter.h"
#include "platform/FileIo.h"
#include "scoring/ScoringFixture.h"
#include "scoring/TotalResult.h"

#include <chrono>
#include <future>
#include <mutex>
#include <thread>

namespace {
using ScoreWriterTest = ScoringFixture;
} // namespace

TEST_F(ScoreWriterTest, TheWriterWritesInOrderKeepsOnlyTheNewestWaitingImageAndReportsFailures) {
    TScoreWriter writer;
    std::vector<std::string> outcomes;
    std::vector<int> handedBack; // which images' outcomes came back, in order
    std::mutex m;
    auto record = [&](const std::string& error) {
        const std::lock_guard lock(m);
        outcomes.push_back(error);
    };
    // The writer is held on its first image (its outcome waits to be let go) while 49 more come: they wait,
    // each replacing the one before, so exactly two images are written, the first and the newest.
    std::promise<void> started, letGo;
    std::shared_future<void> released = letGo.get_future().share();
    writer.write({getScoreFileName(), nullptr, "line 0\r\n"}, [&](const std::string& error) {
        started.set_value();
        released.wait();
        record(error);
        const std::lock_guard lock(m);
        handedBack.push_back(0);
    });
    started.get_future().wait();
    EXPECT_EQ(readFileBytes(getScoreFileName()), "line 0\r\n");
    for (int n = 1; n < 50; ++n) {
        writer.write({getScoreFileName(), nullptr, "line " + std::to_string(n) + "\r\n"},
                     [&, n](const std::string& error) {
                         record(error);
                         const std::lock_guard lock(m);
                         handedBack.push_back(n);
                     });
    }
    letGo.set_value();
    writer.wait();
    EXPECT_EQ(readFileBytes(getScoreFileName()), "line 49\r\n"); // the last image given wins
    EXPECT_EQ(handedBack, (std::vector<int>{0, 49}));
    EXPECT_EQ(outcomes, (std::vector<std::string>{"", ""}));
    outcomes.clear();
    // wait() returns only once the outcome has been handed back, however long that takes.
    auto slowRecord = [&](const std::string& error) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        record(error);
    };
    writer.write({getScoreFileName() + "/not/a/folder/score.txt", nullptr, "x"}, slowRecord);
    writer.wait();
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_NE(outcomes[0].find("not/a/folder"), std::string::npos) << outcomes[0];
    EXPECT_EQ(readFileBytes(getScoreFileName()), "line 49\r\n");
}

// score.txt and drill.txt share the writer: an image of one never stands in for the other's.
TEST_F(ScoreWriterTest, ImagesOfTwoFilesAreBothWritten) {
    TScoreWriter writer;
    for (int n = 0; n < 50; ++n) {
        writer.write({getScoreFileName(), nullptr, "score " + std::to_string(n) + "\r\n"}, {});
        writer.write({getDrillFileName(), nullptr, "drill " + std::to_string(n) + "\r\n"}, {});
    }
    writer.wait();
    EXPECT_EQ(readFileBytes(getScoreFileName()), "score 49\r\n");
    EXPECT_EQ(readFileBytes(getDrillFileName()), "drill 49\r\n");
}
