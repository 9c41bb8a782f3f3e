#include "scoring/ScoreWriter.h"
#include "platform/FileIo.h"
#include "scoring/ScoringFixture.h"
#include "scoring/TotalResult.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

namespace {
ino_t inodeOf(const std::string& fileName) {
    struct stat st {};
    EXPECT_EQ(::stat(fileName.c_str(), &st), 0) << fileName;
    return st.st_ino;
}
} // namespace

// After a first write, an answer (the last line changed) and a finished test (its line joins the kept ones)
// are written over the file's end, not as a new file; a file replaced by another program meanwhile is
// written whole.
TEST_F(ScoreWriterTest, AnAnswerIsWrittenOverTheFilesEndAndAReplacedFileWhole) {
    const std::string file = getScoreFileName();
    const auto head = std::make_shared<const std::string>("test 1 finished\r\ntest 2 finished\r\n");
    const auto longer = std::make_shared<const std::string>(*head + "test 3 at 20\r\n");
    const struct {
        std::shared_ptr<const std::string> head;
        std::string tail;
        bool inPlace;
    } steps[] = {
        {head, "test 3 at 1\r\n", false}, // the first write knows nothing of the file
        {head, "test 3 at 2, longer\r\n", true}, {head, "test 3 at 3\r\n", true},  // shorter: the end is cut
        {longer, "test 4 at 1\r\n", true},       {nullptr, "reloaded\r\n", false}, // shares no beginning with the file
    };
    TScoreWriter writer;
    ino_t inode = 0;
    for (const auto& step : steps) {
        writer.write({file, step.head, step.tail}, {});
        writer.wait();
        const std::string expected = (step.head ? *step.head : std::string()) + step.tail;
        EXPECT_EQ(readFileBytes(file), expected);
        EXPECT_EQ(inodeOf(file) == inode, step.inPlace) << step.tail;
        EXPECT_FALSE(fileExists(pendingUpdateName(file)));
        inode = inodeOf(file);
    }
    writeWholeFile(file, "another program's\r\n"); // replaced: a new inode, its own bytes
    writer.write({file, head, "test 3 at 4\r\n"}, {});
    writer.wait();
    EXPECT_EQ(readFileBytes(file), *head + "test 3 at 4\r\n");
}

// A kill after the record of an update reached the disk, before or while the file's end was written, or
// before the record went: the history reads the new bytes. A record that does not belong to the file's
// bytes (left beside a file written whole since) is not applied.
TEST_F(ScoreWriterTest, AnUpdateCutShortByAKillIsReadWhole) {
    const std::string file = getScoreFileName();
    const auto first = makeTest(3, 2, {100}, std::vector<int>(20, TPosition::Long));
    const auto head = std::make_shared<const std::string>(TQuorvaneResult::formatLine(*first) + "\r\n");
    const TScoreFileImage before{file, head, TQuorvaneResult::formatLine(*makeTest(3, 2, {50}, {})) + "\r\n"};
    const TScoreFileImage after{
        file, head, TQuorvaneResult::formatLine(*makeTest(3, 2, {50}, {TPosition::Long, TPosition::Short})) + "\r\n"};
    struct Killed {};
    const std::string old = *head + before.tail, now = *head + after.tail;
    const size_t same = static_cast<size_t>(std::mismatch(old.begin(), old.end(), now.begin()).first - old.begin());
    const std::string cuts[] = {
        old,                                            // before the file was touched
        now.substr(0, same + 5) + old.substr(same + 5), // while its end was written: five bytes of it
        now,                                            // before the record went
    };
    for (const std::string& bytes : cuts) {
        before.write();
        try {
            after.writeOver(before, [] { throw Killed{}; });
            ADD_FAILURE() << "the update was not stopped";
        } catch (const Killed&) {
        }
        std::FILE* f = std::fopen(file.c_str(), "r+b"); // the same file (inode), its bytes as the kill left them
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        ASSERT_EQ(::truncate(file.c_str(), static_cast<off_t>(bytes.size())), 0);
        ASSERT_TRUE(fileExists(pendingUpdateName(file)));
        const TQuorvaneResult read(file);
        ASSERT_EQ(read.tests.getCount(), 2);
        EXPECT_EQ(read.tests.getTest(1).getAnsweredCount(), 2);
        EXPECT_EQ(readFileBytes(file), bytes); // reading writes nothing
    }
    // The next whole write takes the record away; one put back beside other bytes is not applied.
    const std::string record = readFileBytes(pendingUpdateName(file));
    before.write();
    EXPECT_FALSE(fileExists(pendingUpdateName(file)));
    writeWholeFile(pendingUpdateName(file), record);
    const TScoreFileImage other{file, nullptr, *head};
    other.write();
    writeWholeFile(pendingUpdateName(file), record);
    const TQuorvaneResult read(file);
    EXPECT_EQ(read.tests.getCount(), 1);
}

// A history read from its file tells the writer what the file holds: the first answer after a start is
// written over the file's end too. A file changed since it was read is not known, and is written whole.
TEST_F(ScoreWriterTest, TheFirstAnswerAfterAStartIsWrittenOverTheFilesEnd) {
    const std::string file = getScoreFileName();
    for (const bool changedSinceRead : {false, true}) {
        writeTextFile(file, TQuorvaneResult::formatLine(*makeTest(3, 2, {100}, std::vector<int>(20, TPosition::Long))) +
                                "\r\n" + TQuorvaneResult::formatLine(*makeTest(3, 2, {50}, {TPosition::Long})) +
                                "\r\n");
        TQuorvaneResult history(file);
        if (changedSinceRead) {
            writeWholeFile(file, readFileBytes(file)); // the same bytes, another file
        }
        const ino_t inode = inodeOf(file);
        history.getCurrentTest()->sessions[1].answer = TPosition(TPosition::Short);
        const TScoreFileImage image = history.makeFileImage();
        TScoreWriter writer;
        writer.write(image, {}, history.fileAsRead());
        writer.wait();
        EXPECT_EQ(readFileBytes(file), *image.head + image.tail);
        EXPECT_EQ(inodeOf(file) == inode, !changedSinceRead);
    }
}
