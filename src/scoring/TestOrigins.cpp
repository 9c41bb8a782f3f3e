#include "scoring/TestOrigins.h"

#include "domain/DateTime.h"
#include "platform/FileIo.h"
#include "platform/TextFile.h"

#include <cstdio>

TTestOrigins::TTestOrigins(std::string fileName) : fileName_(std::move(fileName)) {
    if (!fileExists(fileName_)) {
        return;
    }
    try {
        for (const std::string& line : loadTextLines(fileName_)) {
            const size_t comma = line.rfind(',');
            if (comma == std::string::npos) {
                continue;
            }
            const std::string kind = line.substr(comma + 1);
            if (kind == "demo" || kind == "imported") {
                origins_[line.substr(0, comma)] = kind == "demo" ? THistoryOrigin::Demo : THistoryOrigin::Imported;
            }
        }
    } catch (const std::exception&) {
        origins_.clear(); // unreadable: every test's origin is unknown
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
