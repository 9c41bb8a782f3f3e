/*
 * Stores journal notes and chart drawings as one text value per test in a TTestSideFile, and
 * converts between those values and notes or lines. Each read goes through notesOf or linesOf,
 * which refuse the whole value if any entry is malformed; callers then treat it as holding
 * nothing. Each write reads the current entries, swaps in one session's entries with replaced,
 * then writes the rebuilt value, or erases the test's line when no entry is left.
 */
#include "scoring/Journal.h"

#include "domain/Translate.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

// A test's value: its sessions' entries after one another, split by "|"; an entry's fields split by ":".
// The text and tags are written with "%" and two hex digits for "%", the separators ",", "|", ":", ";" and
// every control character, so that any text fits on its line.
namespace {
// Control characters, DEL, '%' and the separators become '%' and two upper-case hex digits of the
// byte, so ':' (0x3A) gives "%3A"; other bytes, UTF-8 ones included, are copied as is.
std::string encoded(const std::string& text) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F || c == '%' || c == ',' || c == '|' || c == ':' || c == ';') {
            out += '%';
            out += hex[u >> 4];
            out += hex[u & 15];
        } else {
            out += c;
        }
    }
    return out;
}

// A '%' must be followed by exactly two hex digits or the whole text is refused: "a%3Ab" gives
// "a:b", while "a%3" gives nothing.
std::optional<std::string> decoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (error != std::errc() || end != text.data() + i + 3) {
            return std::nullopt;
        }
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// Empty parts are kept: "a||b" gives "a", "", "b", and an empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (size_t at; (at = text.find(separator, from)) != std::string::npos; from = at + 1) {
        parts.push_back(text.substr(from, at - from));
    }
    parts.push_back(text.substr(from));
    return parts;
}

// Only a whole decimal number from low to high inclusive is accepted; a '+', spaces, trailing text
// or an empty text are refused.
std::optional<std::int32_t> number(const std::string& text, std::int32_t low, std::int32_t high) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::int32_t> sessionNumber(const std::string& text) {
    return number(text, 1, TTestResult::sessionCount);
}

// A test's notes by session, or nothing when its value cannot be read.
std::optional<std::vector<std::pair<int, TJournalNote>>> notesOf(const std::string& value) {
    std::vector<std::pair<int, TJournalNote>> notes;
    for (const std::string& entry : split(value, '|')) {
        const std::vector<std::string> fields = split(entry, ':');
        // An entry is session:confidence:text:tags, and ':' inside text and tags is always
        // encoded, so any other field count is malformed. An empty value splits into one one-field
        // entry and is refused, so record erases a test's line rather than writing an empty value.
        if (fields.size() != 4) {
            return std::nullopt;
        }
        const auto n = sessionNumber(fields[0]);
        const auto confidence = number(fields[1], 0, 3);
        const auto text = decoded(fields[2]);
        if (!n || !confidence || !text) {
            return std::nullopt;
        }
        TJournalNote note{*text, {}, *confidence};
        // An empty tags field means no tags, but an empty tag such as the middle of "a;;b" refuses
        // the whole value.
        for (const std::string& tag : fields[3].empty() ? std::vector<std::string>{} : split(fields[3], ';')) {
            const auto t = decoded(tag);
            if (!t || t->empty()) {
                return std::nullopt;
            }
            note.tags.push_back(*t);
        }
        notes.emplace_back(*n, note);
    }
    return notes;
}

// Session 2, confidence 1, text "a:b" and tags x and y give "2:1:a%3Ab:x;y"; notes are joined by
// '|' in the given order.
std::string valueOf(const std::vector<std::pair<int, TJournalNote>>& notes) {
    std::string value;
    for (const auto& [n, note] : notes) {
        std::string tags;
        for (const std::string& tag : note.tags) {
            tags += (tags.empty() ? "" : ";") + encoded(tag);
        }
        value += (value.empty() ? "" : "|") + std::to_string(n) + ":" + std::to_string(note.confidence) + ":" +
                 encoded(note.text) + ":" + tags;
    }
    return value;
}

std::optional<std::vector<std::pair<int, TDrawnLine>>> linesOf(const std::string& value) {
    std::vector<std::pair<int, TDrawnLine>> lines;
    constexpr std::int32_t most = 2147483647, least = -most;
    for (const std::string& entry : split(value, '|')) {
        const std::vector<std::string> f = split(entry, ':');
        const auto n = f.empty() ? std::nullopt : sessionNumber(f[0]);
        // A level is n:H:price and a trend n:T:time1:price1:time2:price2; any other shape or a bad
        // number falls through to refuse the whole value.
        if (n && f.size() == 3 && f[1] == "H") {
            if (const auto price = number(f[2], least, most)) {
                lines.emplace_back(*n, TDrawnLine::level(*price));
                continue;
            }
        } else if (n && f.size() == 6 && f[1] == "T") {
            const auto t1 = number(f[2], least, most), p1 = number(f[3], least, most);
            const auto t2 = number(f[4], least, most), p2 = number(f[5], least, most);
            if (t1 && p1 && t2 && p2) {
                lines.emplace_back(*n, TDrawnLine::trend(*t1, *p1, *t2, *p2));
                continue;
            }
        }
        return std::nullopt;
    }
    return lines;
}

std::string valueOf(const std::vector<std::pair<int, TDrawnLine>>& lines) {
    std::string value;
    for (const auto& [n, line] : lines) {
        value += (value.empty() ? "" : "|") + std::to_string(n) +
                 (line.kind == TDrawnLine::TKind::horizontal
                      ? ":H:" + std::to_string(line.price1)
                      : ":T:" + std::to_string(line.time1) + ":" + std::to_string(line.price1) + ":" +
                            std::to_string(line.time2) + ":" + std::to_string(line.price2));
    }
    return value;
}

// The test's entries with session `number`'s replaced by `entries`, the sessions in order.
template <class T>
std::vector<std::pair<int, T>> replaced(std::vector<std::pair<int, T>> all, int number, const std::vector<T>& entries) {
    // Other sessions' entries and the new ones keep their own order under the stable sort:
    // [(1,a),(3,b)] with session 2 set to [c,d] gives [(1,a),(2,c),(2,d),(3,b)]; no entries just
    // removes session 2.
    std::erase_if(all, [number](const auto& e) { return e.first == number; });
    for (const T& e : entries) {
        all.emplace_back(number, e);
    }
    std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return all;
}

// Only spaces and tabs are trimmed; a text of nothing else gives an empty string.
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
} // namespace

// ';', ',' and bytes below 0x20 are dropped anywhere before trimming, so " break, out " becomes
// "break out".
std::string TJournalNote::tagOf(const std::string& typed) {
    std::string tag;
    for (const char c : typed) {
        if (c != ';' && c != ',' && static_cast<unsigned char>(c) >= 0x20) {
            tag += c;
        }
    }
    return trimmed(tag);
}

// Control characters other than these three stay, and encoded writes them as hex.
std::string TJournalNote::textOf(const std::string& typed) {
    std::string text = typed;
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r' || c == '\t'; }, ' ');
    return trimmed(text);
}

// The base is handed a check that a stored value reads as notes.
TJournal::TJournal(std::string fileName)
    : TTestSideFile(
          std::move(fileName), [](const std::string& value) { return notesOf(value).has_value(); },
          translate("TJournal", "答えのメモのファイル")) {}

// An unreadable value counts as no notes, giving the empty note as a test without a line does.
TJournalNote TJournal::of(TTestKind kind, const TTestResult& test, int number) const {
    const std::string* value = valueOf(kind, test);
    if (value != nullptr) {
        for (const auto& [n, note] : notesOf(*value).value_or(std::vector<std::pair<int, TJournalNote>>{})) {
            if (n == number) {
                return note;
            }
        }
    }
    return {};
}

// An empty note becomes no entries, removing the session. An unreadable stored value counts as no
// notes, so the line written then holds only this note.
void TJournal::record(TTestKind kind, const TTestResult& test, int number, const TJournalNote& note) {
    const std::string* value = valueOf(kind, test);
    auto notes = value != nullptr ? notesOf(*value).value_or(std::vector<std::pair<int, TJournalNote>>{})
                                  : std::vector<std::pair<int, TJournalNote>>{};
    notes = replaced(notes, number, note.empty() ? std::vector<TJournalNote>{} : std::vector<TJournalNote>{note});
    if (notes.empty()) {
        erase(kind, test);
    } else {
        set(kind, test, ::valueOf(notes));
    }
}

// The set sorts and removes duplicates across all tests; values that do not read as notes add
// nothing.
std::vector<std::string> TJournal::tags() const {
    std::set<std::string> all;
    for (const std::string& value : values()) {
        for (const auto& [n, note] : notesOf(value).value_or(std::vector<std::pair<int, TJournalNote>>{})) {
            all.insert(note.tags.begin(), note.tags.end());
        }
    }
    return {all.begin(), all.end()};
}

TChartDrawings::TChartDrawings(std::string fileName)
    : TTestSideFile(
          std::move(fileName), [](const std::string& value) { return linesOf(value).has_value(); },
          translate("TChartDrawings", "チャートに引いた線のファイル")) {}

std::vector<TDrawnLine> TChartDrawings::of(TTestKind kind, const TTestResult& test, int number) const {
    std::vector<TDrawnLine> lines;
    if (const std::string* value = valueOf(kind, test)) {
        for (const auto& [n, line] : linesOf(*value).value_or(std::vector<std::pair<int, TDrawnLine>>{})) {
            if (n == number) {
                lines.push_back(line);
            }
        }
    }
    return lines;
}

// No lines removes the session's entries, and the test's line is erased once no session has any.
void TChartDrawings::record(TTestKind kind, const TTestResult& test, int number, const std::vector<TDrawnLine>& lines) {
    const std::string* value = valueOf(kind, test);
    auto all = value != nullptr ? linesOf(*value).value_or(std::vector<std::pair<int, TDrawnLine>>{})
                                : std::vector<std::pair<int, TDrawnLine>>{};
    all = replaced(all, number, lines);
    if (all.empty()) {
        erase(kind, test);
    } else {
        set(kind, test, ::valueOf(all));
    }
}
