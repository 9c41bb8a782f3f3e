/*
 * Keeps one value per test in a text file of "key,value" lines, the key made from the test's
 * start, pair and time step and, in files for every kind, a "drill " or "replay " prefix. The
 * constructor loads the lines into an ordered map and flags lines whose value the subclass's
 * filter refuses. Every set, setAll, erase or keepOnly that changes the map rewrites the whole
 * file from it, and the first write after a damaged read keeps a copy of the old file.
 * keepOnlyTestsOf prunes several files against all histories at once.
 */
#include "scoring/TestSideFile.h"

#include "scoring/TotalResult.h"

#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Messages.h"
#include "domain/Translate.h"
#include "platform/FileIo.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

TTestSideFile::TTestSideFile(std::string fileName, const std::function<bool(const std::string&)>& readable,
                             const std::string& description)
    : fileName_(std::move(fileName)) {
    // A missing file leaves the map empty and is not reported.
    if (!fileExists(fileName_)) {
        return;
    }
    std::string badLines;
    try {
        const std::vector<std::string> lines = loadTextLines(fileName_);
        for (size_t n = 0; n < lines.size(); ++n) {
            const std::string& line = lines[n];
            // The value is what follows the last comma, so the key keeps its own commas; a line
            // with no comma or a refused value is reported.
            const size_t comma = line.rfind(',');
            const std::string value = comma == std::string::npos ? std::string() : line.substr(comma + 1);
            if (comma != std::string::npos && readable(value)) {
                // A key given twice keeps the later line's value.
                values_[line.substr(0, comma)] = value;
            } else if (!line.empty()) {
                // Lines are numbered from 1 and joined as "3, 7"; an empty line is skipped without
                // a report.
                badLines += (badLines.empty() ? "" : ", ") + std::to_string(n + 1);
            }
        }
    } catch (const std::exception&) {
        values_.clear(); // unreadable: no test is known, and a copy comes before a write
        badLines = "1";
    }
    if (!badLines.empty()) {
        damaged_ = true;
        showMessage(
            MessageKind::Error,
            formatText(translate("TTestSideFile", "%3 \"%1\" の %2 行目を読み込めませんでした。"
                                                  "次に書き込む前に、元のファイルの写しを \"%1.damaged-(日時)\" "
                                                  "として残します。"),
                       {fileName_, badLines, description}));
    }
}

std::string TTestSideFile::keyOf(const TTestResult& test) {
    // "2008/01/02 09:00:00,USDJPY,3" written digit by digit: a history's start looks up every test's key.
    const TCalendarTime t = decodeDateTime(test.startTime);
    std::string key;
    key.reserve(32);
    // Zero-pads after any sign, as the sign takes part of the width: -5 at width 4 gives "-005", 7
    // at width 2 gives "07", and width 0 adds no zeros.
    const auto digits = [&key](int value, int width) { // as "%0*d": the sign counts in the width
        char text[16];
        const auto end = std::to_chars(text, text + sizeof text,
                                       static_cast<long long>(value) < 0 ? -static_cast<long long>(value) : value)
                             .ptr;
        const std::ptrdiff_t sign = value < 0 ? 1 : 0;
        if (sign != 0) {
            key += '-';
        }
        // max keeps a number wider than the width whole, e.g. year 12345 keeps five digits.
        key.append(static_cast<size_t>(std::max<std::ptrdiff_t>(0, width - sign - (end - text))), '0');
        key.append(text, end);
    };
    digits(t.year, 4);
    key += '/';
    digits(t.month, 2);
    key += '/';
    digits(t.day, 2);
    key += ' ';
    digits(t.hour, 2);
    key += ':';
    digits(t.minute, 2);
    key += ':';
    digits(t.second, 2);
    key += ',';
    key += test.pair.getToString();
    key += ',';
    digits(test.timeStep.getSerial(), 0);
    return key;
}

std::string TTestSideFile::keyOf(TTestKind kind, const TTestResult& test) {
    // The prefix keeps a drill's or replay's entry apart from a plain test with the same start,
    // pair and step.
    return (kind == TTestKind::drill ? "drill " : kind == TTestKind::replay ? "replay " : "") + keyOf(test);
}

const std::string* TTestSideFile::valueOf(TTestKind kind, const TTestResult& test) const {
    if (values_.empty()) {
        return nullptr;
    }
    const auto it = values_.find(keyOf(kind, test));
    return it == values_.end() ? nullptr : &it->second;
}

void TTestSideFile::set(TTestKind kind, const TTestResult& test, const std::string& value) {
    values_[keyOf(kind, test)] = value;
    write();
}

void TTestSideFile::erase(TTestKind kind, const TTestResult& test) {
    // Writes only when a key was removed, so erasing a test the file does not know leaves it
    // untouched.
    if (values_.erase(keyOf(kind, test)) > 0) {
        write();
    }
}

std::vector<std::string> TTestSideFile::values() const {
    std::vector<std::string> all;
    for (const auto& entry : values_) {
        all.push_back(entry.second);
    }
    return all;
}

const std::string* TTestSideFile::valueOf(const TTestResult& test) const {
    if (values_.empty()) { // a key costs a formatting: none for a file that knows no test
        return nullptr;
    }
    const auto it = values_.find(keyOf(test));
    return it == values_.end() ? nullptr : &it->second;
}

void TTestSideFile::set(const TTestResult& test, const std::string& value) {
    values_[keyOf(test)] = value;
    write();
}

void TTestSideFile::setAll(const std::vector<std::pair<const TTestResult*, std::string>>& values) {
    // Keys are set in list order, so a test listed twice keeps its last value.
    for (const auto& [test, value] : values) {
        values_[keyOf(*test)] = value;
    }
    write();
}

void TTestSideFile::erase(const TTestResult& test) {
    if (values_.erase(keyOf(test)) > 0) {
        write();
    }
}

void TTestSideFile::keepOnly(const std::vector<const TTestResult*>& tests) {
    if (values_.empty()) {
        return;
    }
    std::unordered_set<std::string> kept;
    for (const TTestResult* t : tests) {
        kept.insert(keyOf(*t));
    }
    keepOnly(kept);
}

void TTestSideFile::keepOnly(const std::unordered_set<std::string>& kept) {
    // Kept under each kind's key: which kind a test is, its history knows.
    const auto known = [&kept](std::string_view key) {
        // At most one prefix is stripped, so "drill K" stays exactly when K is kept.
        for (std::string_view kind : {"drill ", "replay "}) {
            if (key.starts_with(kind)) {
                key.remove_prefix(kind.size());
                break;
            }
        }
        return kept.count(std::string(key)) > 0;
    };
    const size_t before = values_.size();
    std::erase_if(values_, [&known](const auto& entry) { return !known(entry.first); });
    // The file is rewritten only when erase_if removed an entry.
    if (values_.size() != before) {
        write();
    }
}

void TTestSideFile::keepOnlyTestsOf(const std::vector<const TQuorvaneResult*>& histories,
                                    const std::vector<TTestSideFile*>& files) {
    if (std::all_of(files.begin(), files.end(), [](const TTestSideFile* f) { return f->empty(); })) {
        return; // nothing to forget: no key is made
    }
    std::unordered_set<std::string> kept;
    for (const TQuorvaneResult* history : histories) {
        // One history with unread lines stops the whole pruning, before any file is touched.
        if (history->getHasUnreadLines()) {
            return;
        }
        for (int i = 0; i < history->tests.getCount(); ++i) {
            kept.insert(keyOf(history->tests.getTest(i)));
        }
    }
    for (TTestSideFile* file : files) {
        if (!file->empty()) {
            // All files are pruned against the same union of every history's keys.
            file->keepOnly(kept);
        }
    }
}

void TTestSideFile::write() {
    if (damaged_) { // the lines it could not read would be lost: a copy first, and without one no write
        keepDamagedCopy(fileName_);
        // Cleared, so only the first write after a damaged read keeps a copy.
        damaged_ = false;
    }
    std::string text;
    // Lines come in the map's key order, not in the order values were set, each ending with CR LF.
    for (const auto& [key, value] : values_) {
        text += key + "," + value + "\r\n";
    }
    writeWholeFile(fileName_, text);
}
