#include "platform/FileIo.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

TEST(FileIoTest, UncommittedWriteLeavesTheOldFile) {
    FolderSandbox sandbox;
    const std::string name = sandbox.root() + "/f.txt";
    writeWholeFile(name, "old");
    {
        AtomicFileWriter writer(name);
        writer.write("new and longer");
    }
    EXPECT_EQ(readWholeFile(name), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sandbox.root()), {}), 3); // program, data, f.txt
    writeWholeFile(name, "new");
    EXPECT_EQ(readWholeFile(name), "new");
}

TEST(FileIoTest, ErrorsNameTheFile) {
    FolderSandbox sandbox;
    const std::string missing = sandbox.root() + "/nothing.bin";
    try {
        readWholeFile(missing);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(missing), std::string::npos);
    }
    EXPECT_THROW(writeWholeFile(sandbox.root() + "/no/such/folder/x", "x"), FileError);
    writeWholeFile(sandbox.root() + "/short", "abc");
    ReadOnlyFile file(sandbox.root() + "/short");
    char buffer[8];
    EXPECT_THROW(file.readAt(1, buffer, 8), FileError);
}

// Another process cuts a mapped file short in place: a read of what it lost is a read error naming the file,
// not a bus error; what is left reads as before, and a second file's reads go on.
TEST(FileIoTest, AMappedFileCutShortInPlaceGivesAReadError) {
    FolderSandbox sandbox;
    const std::string name = sandbox.root() + "/bars.hst";
    const std::string bytes(64 * 1024, 'b');
    writeWholeFile(name, bytes);
    ReadOnlyFile file(name);
    file.map();
    char buffer[16];
    file.readAt(40000, buffer, sizeof buffer);
    ASSERT_EQ(::truncate(name.c_str(), 4096), 0);
    for (int again = 0; again < 2; ++again) { // the handler is there for the next read too
        try {
            file.readAt(40000, buffer, sizeof buffer);
            FAIL() << "no error";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
        }
    }
    file.readAt(100, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, sizeof buffer), std::string(16, 'b'));
}

TEST(FileIoTest, ASaveThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
    FolderSandbox sandbox;
    namespace fs = std::filesystem;
    fs::create_directories(sandbox.root() + "/real");
    writeWholeFile(sandbox.root() + "/real/score.txt", "old");
    fs::create_symlink("real/score.txt", sandbox.root() + "/relative");          // relative to the link's folder
    fs::create_symlink(sandbox.root() + "/relative", sandbox.root() + "/chain"); // a link to a link
    for (const char* link : {"/relative", "/chain"}) {
        writeWholeFile(sandbox.root() + link, link);
        EXPECT_TRUE(fs::is_symlink(sandbox.root() + link)) << link;
        EXPECT_EQ(readWholeFile(sandbox.root() + "/real/score.txt"), link);
    }
    // The temporary file lay beside the target: nothing is left beside the links.
    EXPECT_EQ(std::distance(fs::directory_iterator(sandbox.root() + "/real"), {}), 1);
    // A loop of links is an error, and every link of it stays.
    fs::create_symlink(sandbox.root() + "/loopB", sandbox.root() + "/loopA");
    fs::create_symlink("loopA", sandbox.root() + "/loopB");
    EXPECT_THROW(writeWholeFile(sandbox.root() + "/loopA", "x"), FileError);
    EXPECT_TRUE(fs::is_symlink(sandbox.root() + "/loopA"));
    EXPECT_TRUE(fs::is_symlink(sandbox.root() + "/loopB"));
}

TEST(FileIoTest, OnlyOurLeftoverTemporaryFilesAreRemoved) {
    FolderSandbox sandbox;
    const std::string folder = sandbox.root() + "/user/";
    struct TFile {
        std::string name;
        bool removed;
    };
    // A process number no process can have (above the kernel's largest), and this process, which runs.
    const std::string ended = "99999999";
    const std::string running = std::to_string(::getpid());
    const std::vector<TFile> files = {{"score.txt.tmp-" + ended + "-0", true},
                                      {"EURUSD.hst.tmp-" + ended + "-12", true},
                                      {"score.txt.tmp-" + running + "-3", false},
                                      {"score.txt", false},
                                      {"score.txt.tmp-42", false},
                                      {"score.txt.tmp-a-1", false},
                                      {".tmp-1-2", false},
                                      {"notes.tmp-1-2.txt", false},
                                      {"score.txt.damaged-20261212-101010", false}};
    for (const auto& f : files) {
        writeTextFile(folder + f.name, "x");
    }
    EXPECT_EQ(removeTemporaryFiles(folder), 2);
    for (const auto& f : files) {
        EXPECT_EQ(fileExists(folder + f.name), !f.removed) << f.name;
    }
}
