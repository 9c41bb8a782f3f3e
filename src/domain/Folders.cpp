/*
 * Builds every path the program uses from two roots. One is the program folder: beside the
 * executable, or in a share folder beside its bin, unless it is overridden. The other is the data
 * folder under the system's common application data. Each getter builds its path on every call, so
 * an override or a language set later changes every path returned afterwards. The file also
 * creates the data folders, sweeps temporary files left by interrupted saves, keeps copies of
 * damaged files, and removes valueList/.
 */
#include "domain/Folders.h"

#include "domain/DateTime.h"

#include "platform/FileIo.h"
#include "platform/SpecialFolders.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {
// A function-local static, so it is initialised on first use; empty means no override.
std::string& programFolderOverride() {
    static std::string folder;
    return folder;
}
std::string withSeparator(std::string path) {
    // The separator is added only when missing, so "a" and "a/" both give "a/".
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}
} // namespace

std::string getProgramFolder() {
    const std::string& over = programFolderOverride();
    if (!over.empty()) {
        return withSeparator(over);
    }
    // A build tree keeps the program's files beside the executable; an installation keeps them in
    // share/quorvane/ beside the executable's bin/, whatever the prefix.
    const std::string beside = withSeparator(getExecutableFolder());
    std::error_code ec;
    // The marker is etc/pairinfo.txt. The share folder is chosen only when the marker is missing
    // beside the executable and present there; when both lack it, the executable's folder is still
    // returned. weakly_canonical folds the ".." away.
    if (!std::filesystem::exists(beside + "etc/pairinfo.txt", ec)) {
        const std::string shared = beside + "../share/quorvane/";
        if (std::filesystem::exists(shared + "etc/pairinfo.txt", ec)) {
            return withSeparator(std::filesystem::weakly_canonical(shared, ec).string());
        }
    }
    return beside;
}

void setProgramFolder(const std::string& folder) {
    // The folder is made absolute at once, so a later change of the working directory does not
    // move it.
    programFolderOverride() = folder.empty() ? std::string() : std::filesystem::absolute(folder).string();
}

std::string getEtcFolder() {
    return getProgramFolder() + "etc/";
}
std::string getHistoricalDataFolder() {
    return getProgramFolder() + "historicaldata/";
}
namespace {
// "" for Japanese, the language's folder ("en/") for another.
std::string languageFolder;
} // namespace
void setLanguageFolders(const std::string& language) {
    // Any language other than "en" uses the base folders.
    languageFolder = language == "en" ? "en/" : "";
}
std::string getImageFolder() {
    return getProgramFolder() + "image/" + languageFolder;
}
std::string getSoundFolder() {
    return getProgramFolder() + "sound/";
}
std::string getHelpFolder() {
    return getProgramFolder() + "help/" + languageFolder;
}

std::string getDataFolder() {
    return getSpecialFolderPath(csidlCommonAppData) + "/dellmoor/quorvane/";
}
std::string getOhlcFolder() {
    return getDataFolder() + "ohlc/";
}
std::string getValueListFolder() {
    return getDataFolder() + "valueList/";
}
std::string getUserFolder() {
    return getDataFolder() + "user/";
}

std::string getPairInfoFileName() {
    return getEtcFolder() + "pairinfo.txt";
}
std::string getDataHistoricalDataFolder() {
    return getDataFolder() + "historicaldata/";
}
std::string getDataEtcFolder() {
    return getDataFolder() + "etc/";
}

std::string getConversionRateFileName() {
    const std::string own = getWritableConversionRateFileName();
    const std::string installed = getEtcFolder() + "conversionrate.txt";
    std::error_code ec;
    // The installed file is read only while the data folder has none of its own. Once one exists,
    // or when neither exists, the writable name is returned.
    return !std::filesystem::exists(own, ec) && std::filesystem::exists(installed, ec) ? installed : own;
}
std::string getWritableConversionRateFileName() {
    return getDataEtcFolder() + "conversionrate.txt";
}
std::string getKeptDemoRateFileName() {
    return getDataEtcFolder() + "conversionrate-demo.txt";
}
std::string getScoreFileName() {
    return getUserFolder() + "score.txt";
}
std::string getDrillFileName() {
    return getUserFolder() + "drill.txt";
}
std::string getReplayFileName() {
    return getUserFolder() + "replay.txt";
}
std::string getReplayPositionFileName() {
    return getUserFolder() + "replayposition.txt";
}
std::string getTestOriginFileName() {
    return getUserFolder() + "testorigin.txt";
}

std::string getTestContextFileName() {
    return getUserFolder() + "testcontext.txt";
}
std::string getJournalFileName() {
    return getUserFolder() + "journal.txt";
}
std::string getChartDrawingsFileName() {
    return getUserFolder() + "chartlines.txt";
}
std::string getAbandonedTestFileName() {
    return getUserFolder() + "abandoned.txt";
}

std::string getConfigFileName() {
    return getUserFolder() + "config.txt";
}

void createDataFolders() {
    for (const std::string& folder : {getDataFolder(), getOhlcFolder(), getUserFolder()}) {
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            // create_directories also makes missing parents; failures stay in ec and are ignored
            // here.
            std::filesystem::create_directories(folder, ec);
        }
    }
}

int removeLeftoverTemporaryFiles() {
    int removed = 0;
    for (const std::string& folder :
         {getDataHistoricalDataFolder(), getDataEtcFolder(), getOhlcFolder(), getValueListFolder(), getUserFolder()}) {
        removed += removeTemporaryFiles(folder);
    }
    // A user file linked into a folder of the user's own: there only that file's own leftovers go.
    for (const std::string& file :
         {getScoreFileName(), getDrillFileName(), getConfigFileName(), getTestOriginFileName(),
          getTestContextFileName(), getReplayFileName(), getReplayPositionFileName(), getAbandonedTestFileName(),
          getJournalFileName(), getChartDrawingsFileName()}) {
        try {
            const std::filesystem::path target = resolveLinks(file);
            // resolveLinks returns the name unchanged for a file that is not a link, so only
            // linked files are swept here. Only their own leftovers are removed, since the target
            // folder belongs to the user.
            if (target.string() != file) {
                removed += removeTemporaryFiles(target.parent_path().string(), target.filename().string());
            }
        } catch (const std::exception&) {
            // a loop of links is reported when the file is saved
        }
    }
    return removed;
}

std::string keepDamagedCopy(const std::string& fileName) {
    const TCalendarTime now = decodeDateTime(nowDateTime());
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour, now.minute,
                  now.second);
    const std::string copy = fileName + ".damaged-" + stamp;
    std::error_code ec;
    // skip_existing leaves a copy already made within the same second in place without an error,
    // and that copy's name is still returned.
    std::filesystem::copy_file(fileName, copy, std::filesystem::copy_options::skip_existing, ec);
    if (ec) {
        throw FileError("\"" + fileName + "\" has lines that could not be read, and no copy of it could be kept (" +
                        ec.message() + "); it is not replaced");
    }
    return copy;
}

bool removeValueListFolder() {
    std::error_code ec;
    if (!std::filesystem::exists(getValueListFolder(), ec)) {
        return false;
    }
    // remove_all returns the number of entries removed; an error makes the result false even when
    // some entries went.
    return std::filesystem::remove_all(getValueListFolder(), ec) > 0 && !ec;
}
