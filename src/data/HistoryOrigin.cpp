#include "data/HistoryOrigin.h"

#include "data/HistoricalData.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "platform/FileIo.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <tuple>
#include <vector>

std::string getHistoryOriginFileName(TPair pair) {
    const std::string source = getSourceFileName(pair);
    return source.substr(0, source.size() - 4) + ".origin";
}

void writeHistoryOrigin(TPair pair, THistoryOrigin origin, const std::string& folder) {
    const std::string dir = folder.empty() ? getDataHistoricalDataFolder() : folder;
    createFolders(dir);
    writeWholeFile(dir + pair.getToString() + ".origin", origin == THistoryOrigin::Demo ? "demo\n" : "imported\n");
}

THistoryOrigin getHistoryOrigin(TPair pair) {
    const std::string name = getHistoryOriginFileName(pair);
    if (!fileExists(name)) {
        return THistoryOrigin::Unknown;
    }
    try {
        const std::string text = readWholeFile(name);
        return text.rfind("demo", 0) == 0       ? THistoryOrigin::Demo
               : text.rfind("imported", 0) == 0 ? THistoryOrigin::Imported
                                                : THistoryOrigin::Unknown;
    } catch (const std::exception&) {
        return THistoryOrigin::Unknown;
    }
}

namespace {
// The first bar with a price in a one-minute history file starting at 2007-01-01 (as the demo's do):
// its index and open, high, low, close; none within the first days.
std::optional<std::array<std::int32_t, 5>> firstBarOf(const std::string& fileName) {
    ReadOnlyFile file(fileName);
    constexpr std::int64_t scanned = 4 * 1440; // the demo's market opens on 2 January
    const std::int64_t records =
        std::min<std::int64_t>(scanned, (static_cast<std::int64_t>(file.size()) - hst::headerSize) / hst::recordSize);
    if (records <= 0) {
        return std::nullopt;
    }
    std::int32_t header[hst::headerRecords * 4];
    file.readAt(0, header, sizeof header);
    if (header[8] != stamp2007) {
        return std::nullopt;
    }
    std::vector<std::int32_t> raw(static_cast<size_t>(records * 4));
    file.readAt(hst::headerSize, raw.data(), raw.size() * sizeof(std::int32_t));
    for (std::int64_t i = 0; i < records; ++i) {
        const std::int32_t time = stamp2007 + static_cast<std::int32_t>(i);
        std::array<std::int32_t, 5> bar{static_cast<std::int32_t>(i)};
        for (int f = 0; f < 4; ++f) {
            bar[static_cast<size_t>(f + 1)] = hst::unmask(raw[static_cast<size_t>(i * 4 + f)], time, f);
        }
        if (bar[1] != missingValue) {
            return bar;
        }
    }
    return std::nullopt;
}

// Whether the file's first bar is the demo market's first bar of the pair.
bool startsAsTheDemo(const std::string& fileName, TPair pair, const std::array<double, TPair::count>& pointSizes) {
    const auto bar = firstBarOf(fileName);
    if (!bar) {
        return false;
    }
    TDemoMarket market(pointSizes, stamp2007);
    std::array<THistoricalRecord, TPair::count> bars;
    for (std::int32_t i = 0; i <= (*bar)[0]; ++i) {
        market.nextMinute(bars);
    }
    const THistoricalRecord& r = bars[static_cast<size_t>(pair.getSerial())];
    return r.getIsValid() && r.open == (*bar)[1] && r.high == (*bar)[2] && r.low == (*bar)[3] && r.close == (*bar)[4];
}
// `a` was modified after `b`.
bool isNewer(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) {
        return false;
    }
    return std::tie(sa.st_mtim.tv_sec, sa.st_mtim.tv_nsec) > std::tie(sb.st_mtim.tv_sec, sb.st_mtim.tv_nsec);
}
} // namespace

THistoryOrigin historyOriginOf(TPair pair, const std::array<double, TPair::count>& pointSizes) {
    // The mark is believed, but for a "demo" older than the history beside it: an import of an earlier
    // version replaced the demo's history and left its mark, which the prices then tell apart.
    const THistoryOrigin recorded = getHistoryOrigin(pair);
    if (recorded == THistoryOrigin::Imported ||
        (recorded == THistoryOrigin::Demo && !isNewer(getSourceFileName(pair), getHistoryOriginFileName(pair)))) {
        return recorded;
    }
    const std::string source = getSourceFileName(pair);
    if (!fileExists(source)) {
        return THistoryOrigin::Unknown;
    }
    // Told once per file as it is: the answer does not change while the file stays.
    // (A file replaced by a save is a new file: its inode tells it from the one before.)
    struct stat st {};
    ::stat(source.c_str(), &st);
    const std::string key = source + '|' + std::to_string(st.st_ino) + '|' + std::to_string(st.st_mtim.tv_sec) + '.' +
                            std::to_string(st.st_mtim.tv_nsec) + '|' + std::to_string(st.st_size);
    static std::mutex mutex;
    static std::map<std::string, THistoryOrigin> told;
    const std::lock_guard lock(mutex);
    auto it = told.find(key);
    if (it == told.end()) {
        THistoryOrigin origin = THistoryOrigin::Imported;
        try {
            origin = startsAsTheDemo(source, pair, pointSizes) ? THistoryOrigin::Demo : THistoryOrigin::Imported;
        } catch (const std::exception&) {
            // unreadable: taken as the user's
        }
        it = told.emplace(key, origin).first;
    }
    return it->second;
}

bool isDemoHistory(TPair pair) {
    return historyOriginOf(pair) == THistoryOrigin::Demo;
}
