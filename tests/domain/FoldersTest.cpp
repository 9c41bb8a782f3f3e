/*
 * Checks where the program's folders lie under a sandboxed data home and program folder, and which
 * conversion-rate file is chosen. It also checks what createDataFolders and removeValueListFolder
 * change in the data folder. removeLeftoverTemporaryFiles should remove files named after a
 * written file plus ".tmp-<process number>-<count>", but only when that process no longer runs.
 */
#include "domain/Folders.h"
#include "domain/Pair.h"
#include "platform/FileIo.h"
#include "support/TestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace fs = std::filesystem;

TEST(FoldersTest, LayoutUnderTheDataHome) {
    // Each test builds its own FolderSandbox, and every path checked here is made from that
    // sandbox's data home, program folder or root.
    FolderSandbox sandbox;
    EXPECT_EQ(getDataFolder(), sandbox.dataHome() + "/dellmoor/quorvane/");
    EXPECT_EQ(getScoreFileName(), sandbox.dataHome() + "/dellmoor/quorvane/user/score.txt");
    EXPECT_EQ(getValueListFolder(), getDataFolder() + "valueList/");
    EXPECT_EQ(getOhlcFolder(), getDataFolder() + "ohlc/");
    EXPECT_EQ(getHistoricalDataFolder(), sandbox.programDir() + "historicaldata/");
    // There are two historicaldata folders: one under the program folder and one under the data
    // folder.
    EXPECT_EQ(getDataHistoricalDataFolder(), getDataFolder() + "historicaldata/");
}

TEST(FoldersTest, ConversionRatesAreReadFromTheDataFolderFirst) {
    FolderSandbox sandbox;
    const std::string own = getDataFolder() + "etc/conversionrate.txt";
    const std::string installed = sandbox.programDir() + "etc/conversionrate.txt";
    EXPECT_EQ(getConversionRateFileName(), own); // neither: where quorvane-data rates makes them
    writeTextFile(installed, "");
    // With only the program folder's copy present, that copy is the one read.
    EXPECT_EQ(getConversionRateFileName(), installed);
    writeTextFile(own, "");
    // Once the data folder's own copy exists, it is preferred over the installed one.
    EXPECT_EQ(getConversionRateFileName(), own);
    // Writes go to the data folder's copy.
    EXPECT_EQ(getWritableConversionRateFileName(), own);
}

TEST(FoldersTest, CreateDataFoldersMakesOnlyWhatIsMissing) {
    FolderSandbox sandbox;
    // The first call makes the ohlc and user folders.
    createDataFolders();
    for (const auto& folder : {getOhlcFolder(), getUserFolder()}) {
        EXPECT_TRUE(fs::is_directory(folder)) << folder;
    }
    EXPECT_FALSE(fs::exists(getValueListFolder())); // derived data the charts compute now
    writeTextFile(getOhlcFolder() + "keep.txt", "x");
    fs::remove_all(getUserFolder());
    // The second call recreates only the removed user folder. The ohlc folder and the file in it
    // are left as they were, and the program folder gets no historicaldata.
    createDataFolders();
    EXPECT_TRUE(fs::is_directory(getUserFolder()));
    EXPECT_TRUE(fs::exists(getOhlcFolder() + "keep.txt"));
    EXPECT_FALSE(fs::exists(sandbox.programDir() + "historicaldata"));
    // An earlier version's value lists go at the start; nothing else of the data folder does.
    writeTextFile(getValueListFolder() + "3_0_0.vll", "values");
    // Returns true when the folder existed and was removed. On a second call, with nothing left to
    // remove, it returns false.
    EXPECT_TRUE(removeValueListFolder());
    EXPECT_FALSE(fs::exists(getValueListFolder()));
    EXPECT_TRUE(fs::exists(getOhlcFolder() + "keep.txt"));
    EXPECT_FALSE(removeValueListFolder());
}

TEST(FoldersTest, LeftoversOfKilledWritersAreRemovedWhereverTheProgramWrites) {
    FolderSandbox sandbox;
    createDataFolders();
    // score.txt is a link to a file in a folder of the user's own.
    const std::string elsewhere = sandbox.root() + "/mine/";
    fs::create_directories(elsewhere);
    writeTextFile(elsewhere + "score.txt", "");
    // The leftover next to the link's target must be found by following the link from the user
    // folder.
    fs::create_symlink(elsewhere + "score.txt", getScoreFileName());
    fs::create_directories(getDataHistoricalDataFolder());
    const std::string left = ".tmp-99999999-0"; // no process has this number
    // This process is running, so a file carrying its number counts as a write in progress and
    // must be kept.
    const std::string kept = ".tmp-" + std::to_string(::getpid()) + "-0";
    const std::vector<std::string> leftovers = {getDataHistoricalDataFolder() + "EURUSD.hst" + left,
                                                getOhlcFolder() + "USDJPY_60.hst" + left,
                                                getUserFolder() + "config.txt" + left, elsewhere + "score.txt" + left};
    for (const std::string& f : leftovers) {
        writeTextFile(f, "partial");
    }
    writeTextFile(getDataHistoricalDataFolder() + "GBPUSD.hst" + kept, "being written");
    // Beside the linked file, what looks like a leftover of someone else's is not ours to remove.
    const std::vector<std::string> others = {elsewhere + "thesis.tex" + left, elsewhere + "photo.tmp-12345678-0"};
    for (const std::string& f : others) {
        writeTextFile(f, "the user's");
    }
    // Four files go: the leftovers in the data folder's historicaldata, ohlc and user folders, and
    // the one beside score.txt's link target.
    EXPECT_EQ(removeLeftoverTemporaryFiles(), 4);
    for (const std::string& f : others) {
        EXPECT_TRUE(fileExists(f)) << f;
    }
    for (const std::string& f : leftovers) {
        EXPECT_FALSE(fileExists(f)) << f;
    }
    EXPECT_TRUE(fileExists(getDataHistoricalDataFolder() + "GBPUSD.hst" + kept));
    // The linked file itself survives; only its leftover goes.
    EXPECT_TRUE(fileExists(elsewhere + "score.txt"));
}
