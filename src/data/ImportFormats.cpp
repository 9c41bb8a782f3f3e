#include "data/ImportFormats.h"

#include "domain/DateTime.h"
#include "platform/TimeZone.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using Text = std::string_view;

} // namespace

std::string_view trimImportLine(std::string_view t) {
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') {
        t.remove_prefix(1);
    }
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') {
        t.remove_suffix(1);
    }
    return t;
}

namespace {

// The fields of a line, trimmed; a line has at most `maxFields` that count (the rest are ignored).
constexpr size_t maxFields = 8;
struct Fields {
    std::array<Text, maxFields> item;
    size_t count = 0;
};

// The index of the first `separator` in `line` from `from`, or the line's size: eight bytes at a time (the
// lowest byte flagged is the first separator; bytes flagged above it may be false and are not looked at).
size_t nextSeparator(Text line, size_t from, char separator) {
    constexpr std::uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    const std::uint64_t pattern = ones * static_cast<unsigned char>(separator);
    size_t i = from;
    for (; std::endian::native == std::endian::little && i + 8 <= line.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, line.data() + i, 8);
        const std::uint64_t x = word ^ pattern;
        const std::uint64_t found = (x - ones) & ~x & highs;
        if (found != 0) {
            return i + static_cast<size_t>(std::countr_zero(found) / 8);
        }
    }
    while (i < line.size() && line[i] != separator) {
        ++i;
    }
    return i;
}

Fields splitOn(Text line, char separator) {
    Fields f;
    size_t start = 0;
    for (;;) {
        const size_t at = nextSeparator(line, start, separator);
        if (f.count < maxFields) {
            f.item[f.count] = trimImportLine(line.substr(start, at - start));
        }
        ++f.count;
        if (at == line.size()) {
            f.count = std::min(f.count, maxFields);
            return f;
        }
        start = at + 1;
    }
}

bool allDigits(Text s, size_t from, size_t count) {
    if (s.size() < from + count) {
        return false;
    }
    for (size_t i = from; i < from + count; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            return false;
        }
    }
    return true;
}

// The number of `count` digits at `from` (checked by allDigits first).
int number(Text s, size_t from, size_t count) {
    int n = 0;
    for (size_t i = from; i < from + count; ++i) {
        n = n * 10 + (s[i] - '0');
    }
    return n;
}

// Minute stamp of a calendar minute, or false for a date or time that does not exist.
bool stampOf(int y, int mo, int d, int h, int mi, std::int32_t& stamp) {
    if (!isValidDate(y, mo, d) || h < 0 || h > 23 || mi < 0 || mi > 59) {
        return false;
    }
    // Rows come a day at a time: the day last turned into a number is kept (one per thread).
    thread_local int lastY = 0, lastMo = 0, lastD = 0;
    thread_local std::int64_t lastDay = 0;
    if (y != lastY || mo != lastMo || d != lastD) {
        lastDay = encodeDay(y, mo, d);
        lastY = y;
        lastMo = mo;
        lastD = d;
    }
    const std::int64_t minutes = (lastDay - 36526) * 1440 + h * 60 + mi;
    if (minutes < INT32_MIN / 2 || minutes > INT32_MAX / 2) {
        return false;
    }
    stamp = static_cast<std::int32_t>(minutes);
    return true;
}

// What may follow a row's minute: seconds (":SS", with a fraction or not) when `seconds`, then a UTC
// offset ("Z", "+05:00", "-0330", "+05", "UTC", "GMT+0200"). False for anything else: text after the time
// that is ignored would move the row by hours without a word.
bool readTimeTail(Text rest, bool seconds, std::optional<int>& offset) {
    offset.reset();
    size_t at = 0;
    if (seconds && rest.size() >= 3 && rest[0] == ':' && allDigits(rest, 1, 2)) {
        at = 3;
        if (at < rest.size() && rest[at] == '.') {
            ++at;
            while (at < rest.size() && std::isdigit(static_cast<unsigned char>(rest[at]))) {
                ++at;
            }
        }
    }
    Text zone = trimImportLine(rest.substr(at));
    if (zone.empty()) {
        return true;
    }
    if (zone == "Z") {
        offset = 0;
        return true;
    }
    if (zone.substr(0, 3) == "UTC" || zone.substr(0, 3) == "GMT") {
        zone.remove_prefix(3);
        if (zone.empty()) {
            offset = 0;
            return true;
        }
    }
    if (zone.size() < 3 || (zone[0] != '+' && zone[0] != '-') || !allDigits(zone, 1, 2)) {
        return false;
    }
    const int hours = number(zone, 1, 2);
    int minutes = 0;
    Text tail = zone.substr(3);
    if (!tail.empty() && tail[0] == ':') {
        tail.remove_prefix(1);
    }
    if (!tail.empty()) {
        if (tail.size() != 2 || !allDigits(tail, 0, 2)) {
            return false;
        }
        minutes = number(tail, 0, 2);
    }
    if (hours > 14 || minutes > 59) {
        return false;
    }
    offset = (zone[0] == '-' ? -1 : 1) * (hours * 60 + minutes);
    return true;
}

// "20070102 090000"
bool parseHistDataTime(Text s, std::int32_t& stamp, std::optional<int>& offset) {
    return s.size() >= 15 && allDigits(s, 0, 8) && s[8] == ' ' && allDigits(s, 9, 6) &&
           readTimeTail(s.substr(15), false, offset) &&
           stampOf(number(s, 0, 4), number(s, 4, 2), number(s, 6, 2), number(s, 9, 2), number(s, 11, 2), stamp);
}

// "2007.01.02" and "09:00"
bool parseMetaTraderTime(Text date, Text time, std::int32_t& stamp, std::optional<int>& offset) {
    return date.size() == 10 && allDigits(date, 0, 4) && date[4] == '.' && allDigits(date, 5, 2) && date[7] == '.' &&
           allDigits(date, 8, 2) && time.size() >= 5 && allDigits(time, 0, 2) && time[2] == ':' &&
           allDigits(time, 3, 2) && readTimeTail(time.substr(5), true, offset) &&
           stampOf(number(date, 0, 4), number(date, 5, 2), number(date, 8, 2), number(time, 0, 2), number(time, 3, 2),
                   stamp);
}

// "02.01.2007 09:00:00.000"
bool parseDukascopyTime(Text s, std::int32_t& stamp, std::optional<int>& offset) {
    return s.size() >= 16 && allDigits(s, 0, 2) && s[2] == '.' && allDigits(s, 3, 2) && s[5] == '.' &&
           allDigits(s, 6, 4) && s[10] == ' ' && allDigits(s, 11, 2) && s[13] == ':' && allDigits(s, 14, 2) &&
           readTimeTail(s.substr(16), true, offset) &&
           stampOf(number(s, 6, 4), number(s, 3, 2), number(s, 0, 2), number(s, 11, 2), number(s, 14, 2), stamp);
}

// "2007-01-02 09:00" or "2007-01-02 09:00:00" (or "2007-01-02T09:00:00Z")
bool parseGenericTime(Text s, std::int32_t& stamp, std::optional<int>& offset) {
    return s.size() >= 16 && allDigits(s, 0, 4) && s[4] == '-' && allDigits(s, 5, 2) && s[7] == '-' &&
           allDigits(s, 8, 2) && (s[10] == ' ' || s[10] == 'T') && allDigits(s, 11, 2) && s[13] == ':' &&
           allDigits(s, 14, 2) && readTimeTail(s.substr(16), true, offset) &&
           stampOf(number(s, 0, 4), number(s, 5, 2), number(s, 8, 2), number(s, 11, 2), number(s, 14, 2), stamp);
}

// The powers of ten a decimal of up to 15 digits divides by, each an exact double.
constexpr double powersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// A plain decimal ("1.30001", "108.4") of at most 15 digits, read as from_chars reads it: its digits as a
// whole number and a power of ten are both exact doubles, so their one quotient is the nearest double to the
// decimal, as from_chars gives. False for any other text, which from_chars then reads.
bool parsePlainDecimal(Text text, double& value) {
    const char* at = text.data();
    const char* const end = at + text.size();
    std::uint64_t digits = 0;
    const auto readDigits = [&] {
        const char* const from = at;
        while (at < end && static_cast<unsigned>(*at - '0') < 10) {
            digits = digits * 10 + static_cast<unsigned>(*at - '0');
            ++at;
        }
        return at - from;
    };
    const auto whole = readDigits();
    std::ptrdiff_t decimals = 0;
    if (at < end && *at == '.') {
        ++at;
        decimals = readDigits();
    }
    // Up to 15 digits (and so no wrap of `digits`) is checked only now: a longer run is read, then refused.
    if (at != end || whole + decimals == 0 || whole + decimals > 15) {
        return false;
    }
    value = static_cast<double>(digits) / powersOfTen[decimals];
    return true;
}

bool parsePrice(Text text, double& value, TRowProblem& problem) {
    if (parsePlainDecimal(text, value)) {
        return true;
    }
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
        problem = {TRowFault::notANumber, std::string(text)};
        return false;
    }
    return true;
}

bool parsePrices(const Fields& f, size_t first, TImportBar& bar, TRowProblem& problem) {
    if (f.count < first + 4) {
        problem = {TRowFault::tooFewFields, {}};
        return false;
    }
    return parsePrice(f.item[first], bar.open, problem) && parsePrice(f.item[first + 1], bar.high, problem) &&
           parsePrice(f.item[first + 2], bar.low, problem) && parsePrice(f.item[first + 3], bar.close, problem);
}

} // namespace

bool looksLikeImportHeader(std::string_view line) {
    const Text t = trimImportLine(line);
    return !t.empty() && !std::isdigit(static_cast<unsigned char>(t[0]));
}

bool parseImportFormat(const std::string& name, ImportFormat& format) {
    const std::pair<const char*, ImportFormat> names[] = {{"auto", ImportFormat::Auto},
                                                          {"histdata", ImportFormat::HistData},
                                                          {"metatrader", ImportFormat::MetaTrader},
                                                          {"dukascopy", ImportFormat::Dukascopy},
                                                          {"generic", ImportFormat::Generic}};
    for (const auto& [text, value] : names) {
        if (name == text) {
            format = value;
            return true;
        }
    }
    return false;
}

std::string usualZoneOf(ImportFormat format) {
    switch (format) {
    case ImportFormat::HistData:
        return "EST";
    case ImportFormat::MetaTrader:
        return "broker";
    default:
        return "GMT";
    }
}

std::string importFormatName(ImportFormat format) {
    switch (format) {
    case ImportFormat::HistData:
        return "histdata";
    case ImportFormat::MetaTrader:
        return "metatrader";
    case ImportFormat::Dukascopy:
        return "dukascopy";
    case ImportFormat::Generic:
        return "generic";
    case ImportFormat::Auto:
        break;
    }
    return "auto";
}

ImportFormat detectImportFormat(const std::vector<std::string>& lines) {
    constexpr ImportFormat candidates[] = {ImportFormat::HistData, ImportFormat::MetaTrader, ImportFormat::Dukascopy,
                                           ImportFormat::Generic};
    std::array<int, std::size(candidates)> votes{};
    for (const std::string& raw : lines) {
        const Text line = trimImportLine(raw);
        if (line.rfind("Gmt time", 0) == 0) {
            return ImportFormat::Dukascopy; // its own header says it
        }
        if (line.empty() || looksLikeImportHeader(line)) {
            continue; // a header of the generic format: judge by the data lines
        }
        for (size_t f = 0; f < std::size(candidates); ++f) {
            TImportBar bar;
            TRowProblem problem;
            // A row votes for each format its time is read in: a bad price does not hide the format.
            votes[f] +=
                parseImportLine(candidates[f], line, bar, problem) || problem.fault != TRowFault::badTime ? 1 : 0;
        }
    }
    const auto best = std::max_element(votes.begin(), votes.end());
    return *best > 0 ? candidates[best - votes.begin()] : ImportFormat::Auto;
}

std::string rowFaultText(const TRowProblem& problem) {
    switch (problem.fault) {
    case TRowFault::none:
        break;
    case TRowFault::badTime:
        return "no valid date and time (or text after the time that is no UTC offset)";
    case TRowFault::notANumber:
        return "'" + problem.detail + "' is not a valid floating point value";
    case TRowFault::tooFewFields:
        return "too few fields";
    case TRowFault::notPositive:
        return "a price is zero or negative";
    case TRowFault::highBelowLow:
        return "high below low";
    case TRowFault::outsideRange:
        return "open or close outside the high-low range";
    case TRowFault::tooLargeForPoint:
        return "a price too large for the point size of " + problem.detail;
    case TRowFault::roundsToZero:
        return "a price that rounds to 0 points of " + problem.detail;
    }
    return {};
}

namespace {
// Refuses a bar whose prices are not positive or do not lie in its own high-low range.
bool checkPrices(const TImportBar& bar, TRowProblem& problem);

// A plain decimal of at most 15 digits at `at` that ends at `separator` or the line's end, as a whole number
// of digits and the count of them after the dot; `at` moves to the end. False for anything else.
bool readDecimalAt(Text line, size_t& at, char separator, std::uint64_t& digits, size_t& decimals) {
    digits = 0;
    const size_t from = at;
    size_t dot = Text::npos;
    for (; at < line.size() && line[at] != separator; ++at) {
        const unsigned d = static_cast<unsigned>(line[at] - '0');
        if (d < 10) {
            digits = digits * 10 + d;
        } else if (line[at] == '.' && dot == Text::npos) {
            dot = at;
        } else {
            return false;
        }
    }
    const size_t count = at - from - (dot == Text::npos ? 0 : 1);
    decimals = dot == Text::npos ? 0 : at - dot - 1;
    return count > 0 && count <= 15;
}

// A plain decimal at `at` that ends at `separator` or the line's end, as parsePlainDecimal reads it; `at`
// moves past the separator. False (nothing decided) for anything else.
bool readPriceAt(Text line, size_t& at, char separator, double& value) {
    std::uint64_t digits = 0;
    size_t decimals = 0;
    if (!readDecimalAt(line, at, separator, digits, decimals)) {
        return false;
    }
    value = static_cast<double>(digits) / powersOfTen[decimals];
    at += at < line.size() ? 1 : 0;
    return true;
}

// The time of a usual row: its field(s) as the format has them, from the line's start. Returns the index
// after the time's last separator, or 0 for a time it does not read as the general path would.
size_t readUsualTime(ImportFormat format, Text line, char separator, TImportBar& bar) {
    size_t at = nextSeparator(line, 0, separator);
    if (at == line.size()) {
        return 0;
    }
    const Text first = line.substr(0, at);
    bool timeOk = false;
    switch (format) {
    case ImportFormat::HistData:
        timeOk = parseHistDataTime(first, bar.time, bar.utcOffset);
        break;
    case ImportFormat::MetaTrader: {
        const size_t second = nextSeparator(line, at + 1, separator);
        if (second == line.size()) {
            return 0;
        }
        timeOk = parseMetaTraderTime(first, line.substr(at + 1, second - at - 1), bar.time, bar.utcOffset);
        at = second;
        break;
    }
    case ImportFormat::Dukascopy:
        timeOk = parseDukascopyTime(first, bar.time, bar.utcOffset);
        break;
    case ImportFormat::Generic:
    case ImportFormat::Auto:
        timeOk = parseGenericTime(first, bar.time, bar.utcOffset);
        break;
    }
    return timeOk ? at + 1 : 0;
}

char separatorOf(ImportFormat format) {
    return format == ImportFormat::HistData ? ';' : ',';
}

// The usual row read in one pass: the time, then four plain prices each ending at the separator (or the
// line). False, deciding nothing, for any row it does not read as the general path would (blanks, exponents,
// a bad time, too few fields): that path then reads it.
bool parseUsualLine(ImportFormat format, Text line, TImportBar& bar) {
    const char separator = separatorOf(format);
    size_t at = readUsualTime(format, line, separator, bar);
    return at != 0 && readPriceAt(line, at, separator, bar.open) && readPriceAt(line, at, separator, bar.high) &&
           readPriceAt(line, at, separator, bar.low) && readPriceAt(line, at, separator, bar.close);
}

// A plain decimal of at most `pointDecimals` decimals at `at`, as whole points of 10^-pointDecimals, from 1 up
// to 2^31 - 3; `at` moves past the separator. False for anything else.
bool readPointsAt(Text line, size_t& at, char separator, int pointDecimals, std::int32_t& points) {
    std::uint64_t digits = 0;
    size_t decimals = 0;
    if (!readDecimalAt(line, at, separator, digits, decimals) || decimals > static_cast<size_t>(pointDecimals) ||
        digits == 0 || digits >= 2147483646) {
        return false;
    }
    constexpr std::uint64_t scale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
    const std::uint64_t whole = digits * scale[static_cast<size_t>(pointDecimals) - decimals];
    if (whole >= 2147483646) {
        return false;
    }
    points = static_cast<std::int32_t>(whole);
    at += at < line.size() ? 1 : 0;
    return true;
}
} // namespace

bool parseUsualPoints(ImportFormat format, std::string_view line, int pointDecimals, TImportBar& bar,
                      std::array<std::int32_t, 4>& points) {
    if (pointDecimals < 0 || pointDecimals > 9) {
        return false;
    }
    const char separator = separatorOf(format);
    size_t at = readUsualTime(format, line, separator, bar);
    auto& [open, high, low, close] = points;
    return at != 0 && readPointsAt(line, at, separator, pointDecimals, open) &&
           readPointsAt(line, at, separator, pointDecimals, high) &&
           readPointsAt(line, at, separator, pointDecimals, low) &&
           readPointsAt(line, at, separator, pointDecimals, close) && low <= high && low <= open && open <= high &&
           low <= close && close <= high;
}

bool parseImportLine(ImportFormat format, std::string_view line, TImportBar& bar, TRowProblem& problem) {
    problem = {};
    if (parseUsualLine(format, line, bar)) {
        return checkPrices(bar, problem);
    }
    bool timeOk = false;
    size_t firstPrice = 1;
    Fields items;
    switch (format) {
    case ImportFormat::HistData:
        items = splitOn(line, ';');
        timeOk = parseHistDataTime(items.item[0], bar.time, bar.utcOffset);
        break;
    case ImportFormat::MetaTrader:
        items = splitOn(line, ',');
        timeOk = items.count >= 2 && parseMetaTraderTime(items.item[0], items.item[1], bar.time, bar.utcOffset);
        firstPrice = 2;
        break;
    case ImportFormat::Dukascopy:
        items = splitOn(line, ',');
        timeOk = parseDukascopyTime(items.item[0], bar.time, bar.utcOffset);
        break;
    case ImportFormat::Generic:
    case ImportFormat::Auto:
        items = splitOn(line, ',');
        timeOk = parseGenericTime(items.item[0], bar.time, bar.utcOffset);
        break;
    }
    if (!timeOk) {
        problem = {TRowFault::badTime, {}};
        return false;
    }
    return parsePrices(items, firstPrice, bar, problem) && checkPrices(bar, problem);
}

namespace {
bool checkPrices(const TImportBar& bar, TRowProblem& problem) {
    if (bar.open <= 0 || bar.high <= 0 || bar.low <= 0 || bar.close <= 0) {
        problem = {TRowFault::notPositive, {}};
        return false;
    }
    if (bar.high < bar.low) {
        problem = {TRowFault::highBelowLow, {}};
        return false;
    }
    if (bar.open > bar.high || bar.open < bar.low || bar.close > bar.high || bar.close < bar.low) {
        problem = {TRowFault::outsideRange, {}};
        return false;
    }
    return true;
}
} // namespace
