#include "scoring/TestOrigins.h"

#include "data/HistoryOrigin.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Messages.h"
#include "domain/Translate.h"
#include "platform/FileIo.h"
#include "platform/TextFile.h"

#include <cstdio>
#include <set>

TTestOrigins::TTestOrigins(std::string fileName) : fileName_(std::move(fileName)) {
    if (!fileExists(fileName_)) {
        return;
    }
    std::string badLines;
    try {
        const std::vector<std::string> lines = loadTextLines(fileName_);
        for (size_t n = 0; n < lines.size(); ++n) {
            const std::string& line = lines[n];
            const size_t comma = line.rfind(',');
            const std::string kind = comma == std::string::npos ? std::string() : line.substr(comma + 1);
            if (kind == "demo" || kind == "imported") {
                origins_[line.substr(0, comma)] = kind == "demo" ? THistoryOrigin::Demo : THistoryOrigin::Imported;
            } else if (!line.empty()) {
                badLines += (badLines.empty() ? "" : ", ") + std::to_string(n + 1);
            }
        }
    } catch (const std::exception&) {
        origins_.clear(); // unreadable: every test's origin is unknown, and a copy comes before a write
        badLines = "1";
    }
    if (!badLines.empty()) {
        damaged_ = true;
        showMessage(
            MessageKind::Error,
            formatText(translate("TTestOrigins", "履歴の種類のファイル \"%1\" の %2 行目を読み込めませんでした。"
                                                 "次に書き込む前に、元のファイルの写しを \"%1.damaged-(日時)\" "
                                                 "として残します。"),
                       {fileName_, badLines}));
    }
}

std::string TTestOrigins::keyOf(const TTestResult& test) {
    const TCalendarTime t = decodeDateTime(test.startTime);
    char key[80];
    std::snprintf(key, sizeof key, "%04d/%02d/%02d %02d:%02d:%02d,%s,%d", t.year, t.month, t.day, t.hour, t.minute,
                  t.second, test.pair.getToString().c_str(), test.timeStep.getSerial());
    return key;
}

THistoryOrigin TTestOrigins::of(const TTestResult& test) const {
    const auto it = origins_.find(keyOf(test));
    return it == origins_.end() ? THistoryOrigin::Unknown : it->second;
}

void TTestOrigins::record(const TTestResult& test, THistoryOrigin origin) {
    if (origin == THistoryOrigin::Unknown) {
        return;
    }
    origins_[keyOf(test)] = origin;
    write();
}

void TTestOrigins::keepOnly(const std::vector<const TTestResult*>& tests) {
    std::set<std::string> kept;
    for (const TTestResult* t : tests) {
        kept.insert(keyOf(*t));
    }
    const size_t before = origins_.size();
    std::erase_if(origins_, [&kept](const auto& entry) { return kept.count(entry.first) == 0; });
    if (origins_.size() != before) {
        write();
    }
}

void TTestOrigins::write() {
    if (damaged_) { // the lines it could not read would be lost: a copy first, and without one no write
        keepDamagedCopy(fileName_);
        damaged_ = false;
    }
    std::string text;
    for (const auto& [key, kind] : origins_) {
        text += key + (kind == THistoryOrigin::Demo ? ",demo\r\n" : ",imported\r\n");
    }
    writeWholeFile(fileName_, text);
}

std::vector<const TTestResult*> TTestOrigins::only(const std::vector<const TTestResult*>& tests,
                                                   THistoryOrigin origin) const {
    std::vector<const TTestResult*> kept;
    for (const TTestResult* t : tests) {
        if (of(*t) == origin) {
            kept.push_back(t);
        }
    }
    return kept;
}
