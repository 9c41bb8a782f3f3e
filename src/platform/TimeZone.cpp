/*
 * Reads tz database zone files into an ascending list of offset changes and answers, for a UTC
 * minute, the zone's offset and the span it holds for, and for a wall-clock minute, the UTC
 * minutes it stands for. fromZoneFile prefers the 64-bit block and turns the footer into a
 * daylight-saving rule through parseRule. Lookups use initialOffset_ before the first change, the
 * list up to its last change, and the rule after that change, or throughout when the list is
 * empty. offsetAt and steadyAt add shift_ to every offset.
 */
#include "platform/TimeZone.h"

#include "platform/FileIo.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

// Big-endian read of `size` bytes from `at`. 4-byte values are sign-extended through int32, so FF
// FF FF FF gives -1, not 4294967295.
std::int64_t bigEndian(const std::string& bytes, size_t at, int size) {
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    }
    if (size == 4) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }
    return static_cast<std::int64_t>(v);
}

// Floor division, for times before 1970.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // Truncating division is rounded down when a remainder is left and the signs differ:
    // floorDiv(-1, 60) is 0 - 1 = -1, so a second before 1970 lands in minute -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Reads "[+-]hh[:mm[:ss]]" at `at`: minutes, positive for the sign given (POSIX counts west as positive).
bool readClock(const std::string& s, size_t& at, int& minutes) {
    int sign = 1;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) {
        sign = s[at] == '-' ? -1 : 1;
        ++at;
    }
    int parts[3] = {0, 0, 0};
    // Hours come first, then optional minutes and seconds after colons. Each part needs a digit,
    // so "5:" fails. Seconds are read but dropped: "-5:30:15" gives -330.
    for (int k = 0; k < 3; ++k) {
        const size_t from = at;
        while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) {
            parts[k] = parts[k] * 10 + (s[at] - '0');
            ++at;
            if (parts[k] > 9999) {
                return false; // no clock has such a part (POSIX allows hours up to 167)
            }
        }
        if (at == from) {
            return false;
        }
        if (k == 2 || at >= s.size() || s[at] != ':') {
            break;
        }
        ++at;
    }
    minutes = sign * (parts[0] * 60 + parts[1]);
    return true;
}

bool readName(const std::string& s, size_t& at) {
    const size_t from = at;
    if (at < s.size() && s[at] == '<') {
        at = s.find('>', at);
        if (at == std::string::npos) {
            return false;
        }
        ++at;
        return true;
    }
    while (at < s.size() && std::isalpha(static_cast<unsigned char>(s[at]))) {
        ++at;
    }
    return at - from >= 3;
}

// ",Mm.w.d[/time]"
bool readChange(const std::string& s, size_t& at, int& month, int& week, int& day, int& minute) {
    if (at + 1 >= s.size() || s[at] != ',' || s[at + 1] != 'M') {
        return false;
    }
    at += 2;
    char* end = nullptr;
    month = static_cast<int>(std::strtol(s.c_str() + at, &end, 10));
    if (*end != '.') {
        return false;
    }
    week = static_cast<int>(std::strtol(end + 1, &end, 10));
    if (*end != '.') {
        return false;
    }
    day = static_cast<int>(std::strtol(end + 1, &end, 10));
    at = static_cast<size_t>(end - s.c_str());
    minute = 120;
    if (at < s.size() && s[at] == '/') {
        ++at;
        if (!readClock(s, at, minute)) {
            return false;
        }
    }
    // Example: ",M3.2.0" gives month 3, week 2, day 0 (Sunday) and, with no "/time", minute 120
    // (02:00), and leaves `at` on the following comma or the end.
    return month >= 1 && month <= 12 && week >= 1 && week <= 5 && day >= 0 && day <= 6;
}

// The day of month of the `week`-th `day` of the week (5 = last) in a month.
int ruleDay(int year, int month, int week, int day) {
    const std::int64_t first = daysFromCivil(year, month, 1);
    // Before 1970, first % 7 is negative, down to -6, and adding 11 keeps it positive: 1969-12-31
    // is day -1, and (-1 + 11) % 7 = 3, a Wednesday.
    const int firstWeekday = static_cast<int>(((first % 7) + 11) % 7); // 0 = Sunday; 1970-01-01 was a Thursday
    // This is the first `day` on or after the 1st, then week - 1 weeks on. March 2024 begins on a
    // Friday (5), so its second Sunday is 1 + (0 - 5 + 7) % 7 + 7 = 10.
    int d = 1 + (day - firstWeekday + 7) % 7 + 7 * (week - 1);
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int length = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
    while (d > length) {
        d -= 7;
    }
    return d;
}

} // namespace

// January and February count with the previous year so that the leap day ends the year. Example
// 1970-01-01: year 1969, era 4, yoe 369, doy (153 * 10 + 2) / 5 = 306, doe 135080, and 4 * 146097
// + 135080 - 719468 = 0.
std::int64_t daysFromCivil(int year, int month, int day) {
    // Days from 1970-01-01, for the proleptic Gregorian calendar (Howard Hinnant's algorithm).
    year -= month <= 2 ? 1 : 0;
    const std::int64_t era = floorDiv(year, 400);
    const std::int64_t yoe = year - era * 400;
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

TTimeZone TTimeZone::fixed(int offsetMinutes) {
    TTimeZone zone;
    zone.initialOffset_ = offsetMinutes;
    return zone;
}

TTimeZone TTimeZone::shifted(int minutes) const {
    TTimeZone zone = *this;
    zone.shift_ += minutes;
    return zone;
}

TTimeZone TTimeZone::named(const std::string& name) {
    // Empty names, absolute paths and names containing ".." are refused before the name is joined
    // to the zone directory. An unset or empty TZDIR means /usr/share/zoneinfo.
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) {
        throw FileError("\"" + name + "\" is not a time zone name of the tz database (such as America/New_York)");
    }
    const char* dir = std::getenv("TZDIR");
    const std::string fileName = std::string(dir != nullptr && *dir != '\0' ? dir : "/usr/share/zoneinfo") + "/" + name;
    if (!fileExists(fileName)) {
        throw FileError("\"" + name + "\" is not a time zone of the tz database (no " + fileName + ")");
    }
    return fromZoneFile(readWholeFile(fileName), fileName);
}

TTimeZone TTimeZone::fromZoneFile(const std::string& bytes, const std::string& fileName) {
    auto bad = [&] { return FileError("\"" + fileName + "\" is not a zone file the tz database writes"); };
    // The 44-byte header holds the magic, a version byte at offset 4 and, from offset 20, six
    // big-endian 32-bit counts. The counts lambda refuses any count below 0 or above 100000.
    if (bytes.size() < 44 || bytes.compare(0, 4, "TZif") != 0) {
        throw bad();
    }
    // Version 2 and later repeat the data with 64-bit times after the 32-bit block, then a footer rule.
    auto counts = [&](size_t at, std::int64_t c[6]) {
        for (int i = 0; i < 6; ++i) {
            c[i] = bigEndian(bytes, at + 20 + 4 * static_cast<size_t>(i), 4);
            if (c[i] < 0 || c[i] > 100000) {
                throw bad();
            }
        }
    };
    std::int64_t c[6]; // isutcnt, isstdcnt, leapcnt, timecnt, typecnt, charcnt
    counts(0, c);
    auto blockSize = [&](int timeSize) {
        // Data block length: change times, their type indices, 6-byte type records, abbreviation
        // characters, leap records of a time plus 4 bytes, and one byte per indicator.
        return static_cast<size_t>(c[3] * timeSize + c[3] + c[4] * 6 + c[5] + c[2] * (timeSize + 4) + c[1] + c[0]);
    };
    size_t at = 44;
    int timeSize = 4;
    if (bytes[4] >= '2') {
        at += blockSize(4);
        if (bytes.size() < at + 44 || bytes.compare(at, 4, "TZif") != 0) {
            throw bad();
        }
        counts(at, c);
        at += 44;
        timeSize = 8;
    }
    if (bytes.size() < at + blockSize(timeSize) || c[4] < 1) {
        throw bad();
    }
    const size_t times = at, indices = times + static_cast<size_t>(c[3] * timeSize),
                 types = indices + static_cast<size_t>(c[3]);
    TTimeZone zone;
    // A type record begins with its UT offset in seconds, floored to minutes: -17762 seconds give
    // -297. Type 0 exists because typecnt of at least one is checked above.
    auto offsetOfType = [&](std::int64_t type) {
        if (type < 0 || type >= c[4]) {
            throw bad();
        }
        return static_cast<int>(floorDiv(bigEndian(bytes, types + 6 * static_cast<size_t>(type), 4), 60));
    };
    zone.initialOffset_ = offsetOfType(0);
    for (std::int64_t i = 0; i < c[3]; ++i) {
        zone.changes_.push_back(floorDiv(bigEndian(bytes, times + static_cast<size_t>(i * timeSize), timeSize), 60));
        zone.offsets_.push_back(offsetOfType(static_cast<unsigned char>(bytes[indices + static_cast<size_t>(i)])));
    }
    if (!std::is_sorted(zone.changes_.begin(), zone.changes_.end())) {
        throw bad();
    }
    if (timeSize == 8) {
        // The footer follows the 64-bit block as a newline, a POSIX TZ string and a newline.
        // Without these, or with an empty string, rule_ stays empty and the last listed offset
        // holds after the last change.
        const size_t footer = at + blockSize(8);
        const size_t open = bytes.find('\n', footer), close = bytes.find('\n', open + 1);
        if (open == footer && close != std::string::npos) {
            int fixedOffset = 0;
            const std::string footerText = bytes.substr(open + 1, close - open - 1);
            zone.rule_ = parseRule(footerText, fixedOffset);
            // A footer with no comma, such as "EST5", has no daylight saving, so getting no rule
            // from it is not an error.
            if (!zone.rule_ && footerText.find(',') != std::string::npos) {
                throw bad(); // a daylight-saving rule we cannot follow: times after the last change would be off
            }
        }
    }
    return zone;
}

std::optional<TTimeZone::Rule> TTimeZone::parseRule(const std::string& footer, int& fixedOffset) {
    size_t at = 0;
    int west = 0;
    // Offsets are counted west: "EST5EDT,M3.2.0,M11.1.0" gives standard -300 and, with no offset
    // after EDT, daylight one hour ahead at -240.
    if (!readName(footer, at) || !readClock(footer, at, west)) {
        return std::nullopt;
    }
    fixedOffset = -west;
    if (at == footer.size() || !readName(footer, at)) {
        return std::nullopt; // no daylight saving
    }
    Rule rule;
    rule.standard = -west;
    rule.daylight = rule.standard + 60;
    if (at < footer.size() && footer[at] != ',') {
        int dstWest = 0;
        if (!readClock(footer, at, dstWest)) {
            return std::nullopt;
        }
        // An explicit daylight offset is counted west too: "IST-1GMT0,..." gives standard 60 and
        // daylight 0.
        rule.daylight = -dstWest;
    }
    if (!readChange(footer, at, rule.startMonth, rule.startWeek, rule.startDay, rule.startMinute) ||
        !readChange(footer, at, rule.endMonth, rule.endWeek, rule.endDay, rule.endMinute)) {
        return std::nullopt;
    }
    return rule;
}

TTimeZone::RuleYear TTimeZone::ruleYearOf(std::int64_t utcMinute) const {
    const Rule& r = *rule_;
    // The calendar year of the instant on the standard clock, and the two changes of that year.
    const std::int64_t days = floorDiv(utcMinute + r.standard, 1440);
    // No year has more than 366 days, so from 1970 on this guess never passes the true year, and
    // the loop only steps forward.
    int year = 1970 + static_cast<int>(floorDiv(days, 366));
    while (daysFromCivil(year + 1, 1, 1) <= days) {
        ++year;
    }
    // Each change is given on the wall clock in force before it: standard for the start and
    // daylight for the end. So 02:00 on 10 March 2024 at -300 is 07:00 UTC.
    auto changeAt = [year](int month, int week, int day, int minute, int offsetBefore) {
        return daysFromCivil(year, month, ruleDay(year, month, week, day)) * 1440 + minute - offsetBefore;
    };
    return {daysFromCivil(year, 1, 1) * 1440 - r.standard,
            changeAt(r.startMonth, r.startWeek, r.startDay, r.startMinute, r.standard),
            changeAt(r.endMonth, r.endWeek, r.endDay, r.endMinute, r.daylight),
            daysFromCivil(year + 1, 1, 1) * 1440 - r.standard};
}

int TTimeZone::ruleOffsetAt(std::int64_t utcMinute) const {
    const RuleYear y = ruleYearOf(utcMinute);
    // South of the equator daylight saving spans the turn of the year.
    const bool saving =
        y.start < y.end ? utcMinute >= y.start && utcMinute < y.end : utcMinute >= y.start || utcMinute < y.end;
    return saving ? rule_->daylight : rule_->standard;
}

TTimeZone::Steady TTimeZone::ruleSteadyAt(std::int64_t utcMinute) const {
    const RuleYear y = ruleYearOf(utcMinute);
    // These are four cuts of the year: its beginning, the earlier change, the later change and the
    // next year's beginning. When they are in order, each of the three spans between them has one
    // offset.
    const std::int64_t cuts[] = {y.begin, std::min(y.start, y.end), std::max(y.start, y.end), y.next};
    Steady span{utcMinute, utcMinute + 1, ruleOffsetAt(utcMinute)}; // a rule that cuts no clean year
    if (!std::is_sorted(std::begin(cuts), std::end(cuts))) {
        return span;
    }
    for (size_t i = 0; i + 1 < std::size(cuts); ++i) {
        if (utcMinute >= cuts[i] && utcMinute < cuts[i + 1]) {
            span.from = cuts[i];
            span.to = cuts[i + 1];
        }
    }
    return span;
}

TTimeZone::Steady TTimeZone::steadyAt(std::int64_t utcMinute) const {
    constexpr std::int64_t always = std::int64_t{1} << 60;
    Steady span;
    if (changes_.empty() || utcMinute < changes_.front()) {
        if (changes_.empty() && rule_) {
            span = ruleSteadyAt(utcMinute);
        } else {
            span = {-always, changes_.empty() ? always : changes_.front(), initialOffset_};
        }
    } else if (rule_ && utcMinute >= changes_.back()) {
        span = ruleSteadyAt(utcMinute);
        span.from = std::max(span.from, changes_.back());
    } else {
        // upper_bound gives the first change after the minute. With changes {100, 200}, minute 150
        // gets [100, 200) and offsets_[0]. After the last change the span runs to the open end.
        const auto after = std::upper_bound(changes_.begin(), changes_.end(), utcMinute);
        span = {*(after - 1), after == changes_.end() ? always : *after,
                offsets_[static_cast<size_t>(after - changes_.begin() - 1)]};
    }
    span.offset += shift_;
    return span;
}

int TTimeZone::offsetAt(std::int64_t utcMinute) const {
    // The branches match steadyAt's. A rule with no listed changes governs every minute, and past
    // the last change the rule, if any, replaces the last listed offset.
    if (changes_.empty() || utcMinute < changes_.front()) {
        return (changes_.empty() && rule_ ? ruleOffsetAt(utcMinute) : initialOffset_) + shift_;
    }
    if (rule_ && utcMinute >= changes_.back()) {
        return ruleOffsetAt(utcMinute) + shift_;
    }
    const auto after = std::upper_bound(changes_.begin(), changes_.end(), utcMinute);
    return offsets_[static_cast<size_t>(after - changes_.begin() - 1)] + shift_;
}

TTimeZone::Instants TTimeZone::toUtc(std::int64_t localMinute) const {
    // Offsets never change twice within a day: the offsets a day before and after are the candidates.
    const int a = offsetAt(localMinute - 1440), b = offsetAt(localMinute + 1440);
    Instants found;
    for (int offset : {std::max(a, b), std::min(a, b)}) { // the larger offset is the earlier instant
        const std::int64_t utc = localMinute - offset;
        // A candidate holds only if the zone has that offset at the UTC minute it yields, and
        // equal a and b record that minute once. Example: a change at 07:00 UTC from -300 to -240.
        // Local 02:30 tries 06:30 UTC (offset -300) and 07:30 UTC (offset -240), and neither
        // matches: it is a skipped minute.
        if (offsetAt(utc) == offset && (found.count == 0 || found.first != utc)) {
            (found.count == 0 ? found.first : found.second) = utc;
            ++found.count;
        }
    }
    return found;
}
