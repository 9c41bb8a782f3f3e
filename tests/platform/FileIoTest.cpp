#include "platform/FileIo.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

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

TEST(FileIoTest, ASaveThroughASymbolicLinkReplacesItsTargetAndKeepsTheLink) {
    FolderSandbox sandbox;
    namespace fs = std::filesystem;
    fs::create_directories(sandbox.root() + "/real");
    writeWholeFile(sandbox.root() + "/real/score.txt", "old");
    fs::create_symlink("real/score.txt", sandbox.root() + "/relative");  // relative to the link's folder
    fs::create_symlink(sandbox.root() + "/relative", sandbox.root() + "/chain"); // a link to a link
    for (const char* link : {"/relative", "/chain"}) {
        writeWholeFile(sandbox.root() + link, link);
        EXPECT_TRUE(fs::is_symlink(sandbox.root() + link)) << link;
        EXPECT_EQ(readWholeFile(sandbox.root() + "/real/score.txt"), link);
    }
    // The temporary file lay beside the target: nothing is left beside the links.
    EXPECT_EQ(std::distance(fs::directory_iterator(sandbox.root() + "/real"), {}), 1);
}

TEST(FileIoTest, OnlyOurLeftoverTemporaryFilesAreRemoved) {
    FolderSandbox sandbox;
    const std::string folder = sandbox.root() + "/user/";
    const struct {
        const char* name;
        bool removed;
    } files[] = {{"score.txt.tmp-4242-0", true}, {"config.txt.tmp-17-12", true}, {"score.txt", false},
                 {"score.txt.tmp-42", false},    {"score.txt.tmp-a-1", false},   {".tmp-1-2", false},
                 {"notes.tmp-1-2.txt", false},   {"score.txt.damaged-20261212-101010", false}};
    for (const auto& f : files) {
        writeTextFile(folder + f.name, "x");
    }
    EXPECT_EQ(removeTemporaryFiles(folder), 2);
    for (const auto& f : files) {
        EXPECT_EQ(fileExists(folder + f.name), !f.removed) << f.name;
    }
}
