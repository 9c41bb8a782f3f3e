/*
 * Reads an INI file into memory, edits it there, and writes it all back atomically. The
 * constructor splits the lines into those before any section and a list of named sections, each
 * keeping its raw lines. Reads look up a key by case-insensitive section and key name. Writes
 * either rewrite the matching line or add one after the section's last non-blank line. updateFile
 * joins the lines again with CRLF endings, keeping unknown lines and comments as they were.
 */
#include "platform/IniFile.h"

#include "platform/FileIo.h"
#include "platform/TextFile.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// ASCII case-insensitive comparison, so "Main" and "MAIN" name the same section.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// The key of a "key=value" line, trimmed; empty for any other line.
std::string keyOf(const std::string& line) {
    // Splits at the first '=', so a value may itself contain '='.
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : trimText(std::string_view(line).substr(0, eq));
}

std::string valueOf(const std::string& line) {
    // Called only for lines that have a key, so the '=' is always found.
    return trimText(std::string_view(line).substr(line.find('=') + 1));
}

} // namespace

// A missing file leaves the object empty; the first updateFile creates it.
TIniFile::TIniFile(std::string fileName) : fileName_(std::move(fileName)) {
    if (!fileExists(fileName_)) {
        return;
    }
    for (const std::string& line : loadTextLines(fileName_)) {
        const std::string t = trimText(line);
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') {
            // The header's brackets and inner spaces are dropped: "[ Main ]" becomes "Main".
            sections_.push_back({trimText(std::string_view(t).substr(1, t.size() - 2)), {}});
        } else if (sections_.empty()) {
            leading_.push_back(line);
        } else {
            sections_.back().lines.push_back(line);
        }
    }
}

// Sections with the same name are searched in file order, and the first matching key wins.
const std::string* TIniFile::find(const std::string& section, const std::string& key) const {
    for (const Section& s : sections_) {
        if (!sameText(s.name, section)) {
            continue;
        }
        for (const std::string& line : s.lines) {
            if (sameText(keyOf(line), key)) {
                return &line;
            }
        }
    }
    return nullptr;
}

std::string TIniFile::readString(const std::string& section, const std::string& key,
                                 const std::string& fallback) const {
    const std::string* line = find(section, key);
    // Values are cut to 2047 characters.
    return line == nullptr ? fallback : valueOf(*line).substr(0, 2047);
}

std::int32_t TIniFile::readInteger(const std::string& section, const std::string& key, std::int32_t fallback) const {
    const std::string text = readString(section, key, {});
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    // from_chars rejects a leading '+', so it is skipped: "+12" gives 12. Text that is empty, has
    // trailing characters such as "12x", or overflows gives fallback.
    const char* begin = text.data() + (!text.empty() && text[0] == '+' ? 1 : 0);
    const auto [at, error] = std::from_chars(begin, end, value);
    return text.empty() || error != std::errc() || at != end ? fallback : value;
}

bool TIniFile::readBool(const std::string& section, const std::string& key, bool fallback) const {
    // Any nonzero integer is true; a value that cannot be parsed gives the fallback.
    return readInteger(section, key, fallback ? 1 : 0) != 0;
}

void TIniFile::writeString(const std::string& section, const std::string& key, const std::string& value) {
    auto s =
        std::find_if(sections_.begin(), sections_.end(), [&](const Section& x) { return sameText(x.name, section); });
    if (s == sections_.end()) {
        // A new section goes at the end of the file.
        sections_.push_back({section, {}});
        s = sections_.end() - 1;
    }
    for (std::string& line : s->lines) {
        if (sameText(keyOf(line), key)) {
            // The whole line is replaced, so the key is now written as the caller spelled it and
            // anything after the old value is lost.
            line = key + "=" + value;
            return;
        }
    }
    // After the section's last key, before any blank lines that close it.
    auto at = s->lines.end();
    // For example, with lines {"a=1", "", ""} the new line goes in at index 1, ahead of the blank
    // lines.
    while (at != s->lines.begin() && trimText(*(at - 1)).empty()) {
        --at;
    }
    s->lines.insert(at, key + "=" + value);
}

void TIniFile::writeInteger(const std::string& section, const std::string& key, std::int32_t value) {
    writeString(section, key, std::to_string(value));
}

void TIniFile::writeBool(const std::string& section, const std::string& key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

// Lines before the first section come first; sections follow in the order they were first read or
// added.
void TIniFile::updateFile() const {
    std::string text;
    for (const std::string& line : leading_) {
        text += line + "\r\n";
    }
    for (const Section& s : sections_) {
        text += "[" + s.name + "]\r\n";
        for (const std::string& line : s.lines) {
            text += line + "\r\n";
        }
    }
    writeWholeFile(fileName_, text);
}
