#include "data/HistoryImport.h"

#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Helpers.h"
#include "platform/FileIo.h"
#include "platform/TextFile.h"
#include "platform/ZipArchive.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>

namespace {

constexpr size_t maxProblemsKept = 5;

using Text = std::string_view;

Text trim(Text t) {
    while (!t.empty() && static_cast<unsigned char>(t.front()) <= ' ') {
        t.remove_prefix(1);
    }
    while (!t.empty() && static_cast<unsigned char>(t.back()) <= ' ') {
        t.remove_suffix(1);
    }
    return t;
}

// The fields of a line, trimmed; a line has at most `maxFields` that count (the rest are ignored).
constexpr size_t maxFields = 8;
struct Fields {
    std::array<Text, maxFields> item;
    size_t count = 0;
};

Fields splitOn(Text line, char separator) {
    Fields f;
    for (;;) {
        const size_t at = line.find(separator);
        if (f.count < maxFields) {
            f.item[f.count] = trim(line.substr(0, at));
        }
        ++f.count;
        if (at == Text::npos) {
            f.count = std::min(f.count, maxFields);
            return f;
        }
        line.remove_prefix(at + 1);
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
    const std::int64_t minutes = (encodeDay(y, mo, d) - 36526) * 1440 + h * 60 + mi;
    if (minutes < INT32_MIN / 2 || minutes > INT32_MAX / 2) {
        return false;
    }
    stamp = static_cast<std::int32_t>(minutes);
    return true;
}

// "20070102 090000"
bool parseHistDataTime(Text s, std::int32_t& stamp) {
    return s.size() >= 13 && allDigits(s, 0, 8) && s[8] == ' ' && allDigits(s, 9, 4) &&
           stampOf(number(s, 0, 4), number(s, 4, 2), number(s, 6, 2), number(s, 9, 2), number(s, 11, 2), stamp);
}

// "2007.01.02" and "09:00"
bool parseMetaTraderTime(Text date, Text time, std::int32_t& stamp) {
    return date.size() == 10 && allDigits(date, 0, 4) && date[4] == '.' && allDigits(date, 5, 2) && date[7] == '.' &&
           allDigits(date, 8, 2) && time.size() >= 5 && allDigits(time, 0, 2) && time[2] == ':' &&
           allDigits(time, 3, 2) &&
           stampOf(number(date, 0, 4), number(date, 5, 2), number(date, 8, 2), number(time, 0, 2), number(time, 3, 2),
                   stamp);
}

// "02.01.2007 09:00:00.000"
bool parseDukascopyTime(Text s, std::int32_t& stamp) {
    return s.size() >= 16 && allDigits(s, 0, 2) && s[2] == '.' && allDigits(s, 3, 2) && s[5] == '.' &&
           allDigits(s, 6, 4) && s[10] == ' ' && allDigits(s, 11, 2) && s[13] == ':' && allDigits(s, 14, 2) &&
           stampOf(number(s, 6, 4), number(s, 3, 2), number(s, 0, 2), number(s, 11, 2), number(s, 14, 2), stamp);
}

// "2007-01-02 09:00" or "2007-01-02 09:00:00"
bool parseGenericTime(Text s, std::int32_t& stamp) {
    return s.size() >= 16 && allDigits(s, 0, 4) && s[4] == '-' && allDigits(s, 5, 2) && s[7] == '-' &&
           allDigits(s, 8, 2) && (s[10] == ' ' || s[10] == 'T') && allDigits(s, 11, 2) && s[13] == ':' &&
           allDigits(s, 14, 2) &&
           stampOf(number(s, 0, 4), number(s, 5, 2), number(s, 8, 2), number(s, 11, 2), number(s, 14, 2), stamp);
}

bool parsePrice(Text text, double& value, std::string& reason) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) {
        reason = "'" + std::string(text) + "' is not a valid floating point value";
        return false;
    }
    return true;
}

bool parsePrices(const Fields& f, size_t first, TImportBar& bar, std::string& reason) {
    if (f.count < first + 4) {
        reason = "too few fields";
        return false;
    }
    return parsePrice(f.item[first], bar.open, reason) && parsePrice(f.item[first + 1], bar.high, reason) &&
           parsePrice(f.item[first + 2], bar.low, reason) && parsePrice(f.item[first + 3], bar.close, reason);
}

bool looksLikeHeader(Text line) {
    const Text t = trim(line);
    return !t.empty() && !std::isdigit(static_cast<unsigned char>(t[0]));
}

} // namespace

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
    for (const std::string& raw : lines) {
        const Text line = trim(raw);
        if (line.empty()) {
            continue;
        }
        if (line.rfind("Gmt time", 0) == 0) {
            return ImportFormat::Dukascopy;
        }
        if (looksLikeHeader(line)) {
            continue; // a header of the generic format: judge by the first data line
        }
        std::int32_t stamp;
        if (parseHistDataTime(line, stamp) && line.find(';') != Text::npos) {
            return ImportFormat::HistData;
        }
        const Fields f = splitOn(line, ',');
        if (f.count >= 2 && parseMetaTraderTime(f.item[0], f.item[1], stamp)) {
            return ImportFormat::MetaTrader;
        }
        if (parseDukascopyTime(f.item[0], stamp)) {
            return ImportFormat::Dukascopy;
        }
        if (parseGenericTime(f.item[0], stamp)) {
            return ImportFormat::Generic;
        }
        return ImportFormat::Auto;
    }
    return ImportFormat::Auto;
}

bool parseImportLine(ImportFormat format, std::string_view line, TImportBar& bar, std::string& reason) {
    reason.clear();
    bool timeOk = false;
    size_t firstPrice = 1;
    Fields items;
    switch (format) {
    case ImportFormat::HistData:
        items = splitOn(line, ';');
        timeOk = parseHistDataTime(items.item[0], bar.time);
        break;
    case ImportFormat::MetaTrader:
        items = splitOn(line, ',');
        timeOk = items.count >= 2 && parseMetaTraderTime(items.item[0], items.item[1], bar.time);
        firstPrice = 2;
        break;
    case ImportFormat::Dukascopy:
        items = splitOn(line, ',');
        timeOk = parseDukascopyTime(items.item[0], bar.time);
        break;
    case ImportFormat::Generic:
    case ImportFormat::Auto:
        items = splitOn(line, ',');
        timeOk = parseGenericTime(items.item[0], bar.time);
        break;
    }
    if (!timeOk) {
        reason = "no valid date and time";
        return false;
    }
    if (!parsePrices(items, firstPrice, bar, reason)) {
        return false;
    }
    if (bar.open <= 0 || bar.high <= 0 || bar.low <= 0 || bar.close <= 0) {
        reason = "a price is zero or negative";
        return false;
    }
    if (bar.high < bar.low) {
        reason = "high below low";
        return false;
    }
    if (bar.open > bar.high || bar.open < bar.low || bar.close > bar.high || bar.close < bar.low) {
        reason = "open or close outside the high-low range";
        return false;
    }
    return true;
}

namespace {
// The program's time is Japan time, nine hours east of UTC all year.
constexpr int programOffset = 9 * 60;
// Program stamps count minutes from 2000-01-01 00:00.
const std::int64_t stampEpoch = daysFromCivil(2000, 1, 1) * 1440;

} // namespace

TTimeZone THistoryImport::shiftZone(int shiftHours) {
    if (shiftHours < -24 || shiftHours > 24) {
        throw std::invalid_argument("the time shift must lie between -24 and 24 hours");
    }
    // Shifting by H hours into Japan time is reading the source on a clock 9 - H hours east of UTC.
    return TTimeZone::fixed(programOffset - shiftHours * 60);
}

TTimeZone sourceZoneNamed(const std::string& name) {
    if (name == "EST") {
        return TTimeZone::fixed(-5 * 60);
    }
    if (name == "broker") {
        return TTimeZone::named("America/New_York").shifted(7 * 60);
    }
    return TTimeZone::named(name);
}

THistoryImport::THistoryImport(TPair pair, double pointSize, int shiftHours)
    : THistoryImport(pair, pointSize, shiftZone(shiftHours)) {}

THistoryImport::THistoryImport(TPair pair, double pointSize, TTimeZone sourceZone)
    : pair_(pair), pointSize_(pointSize), zone_(std::move(sourceZone)) {
    if (!(pointSize > 0)) {
        throw std::invalid_argument("the point size of " + pair.getToString() + " must be positive");
    }
}

std::int32_t THistoryImport::programTimeOf(const TTimeZone& sourceZone, std::int32_t sourceMinute) {
    const std::int64_t local = stampEpoch + sourceMinute;
    const TTimeZone::Instants at = sourceZone.toUtc(local);
    const std::int64_t utc = at.count == 0 ? local - sourceZone.offsetBefore(local) : at.first;
    return static_cast<std::int32_t>(utc + programOffset - stampEpoch);
}

std::int64_t THistoryImport::toProgramTime(std::int32_t sourceMinute, std::int64_t& lastUtc) const {
    const std::int64_t local = stampEpoch + sourceMinute;
    const TTimeZone::Instants at = zone_.toUtc(local);
    std::int64_t utc;
    if (at.count == 0) {
        utc = local - zone_.offsetBefore(local); // in the skipped hour
    } else if (at.count == 2 && at.first <= lastUtc) {
        utc = at.second; // the repeated hour, seen again
    } else {
        utc = at.first;
    }
    lastUtc = utc;
    return utc + programOffset - stampEpoch;
}

void THistoryImport::addFile(const std::string& fileName, ImportFormat format) {
    if (!isZipArchive(fileName)) {
        addText(readWholeFile(fileName), fileName, format);
        return;
    }
    forEachZipTextMember(fileName, [&](const std::string& member, std::string_view bytes) {
        addText(bytes, fileName + ":" + member, format);
    });
}

void THistoryImport::addText(std::string_view bytes, const std::string& fileName, ImportFormat format) {
    std::string storage;
    const std::string_view text = decodeText(bytes, storage);
    rows_.reserve(rows_.size() + text.size() / 40); // a row of history takes 40 to 60 bytes
    if (format == ImportFormat::Auto) {
        std::vector<std::string> firstLines;
        forEachLine(text, [&firstLines](std::string_view line) {
            if (firstLines.size() < 20) {
                firstLines.emplace_back(line);
            }
        });
        format = detectImportFormat(firstLines);
        if (format == ImportFormat::Auto) {
            throw FileError("\"" + fileName + "\": the format cannot be told; name it with --format");
        }
    }
    auto toPoints = [&](double price) { return static_cast<std::int32_t>(std::llround(price / pointSize_)); };
    // Prices in points must fit 32 bits (and so stay clear of the missing-value band, being positive).
    auto fits = [&](const TImportBar& b) {
        for (double price : {b.open, b.high, b.low, b.close}) {
            if (!(price / pointSize_ < 2147483647.0)) {
                return false;
            }
        }
        return true;
    };
    bool first = true;
    std::int64_t lastUtc = std::numeric_limits<std::int64_t>::min();
    size_t n = 0;
    forEachLine(text, [&](std::string_view line) {
        ++n;
        const Text t = trim(line);
        if (t.empty() || t.find_first_not_of(",;\t ") == Text::npos) {
            return; // blank, or separators only
        }
        const bool header = first && looksLikeHeader(t);
        first = false;
        if (header) {
            return; // only the first line may name the columns
        }
        TImportBar bar;
        std::string reason;
        const bool parsed = parseImportLine(format, line, bar, reason);
        if (parsed && !fits(bar)) {
            reason = "a price too large for the point size of " + pair_.getToString();
        }
        if (!parsed || !reason.empty()) {
            ++rowsRead_;
            ++rowsRejected_;
            if (problems_.size() < maxProblemsKept) {
                problems_.push_back(fileName + ":" + std::to_string(n) + ": " + reason);
            }
            return;
        }
        ++rowsRead_;
        const std::int64_t time = toProgramTime(bar.time, lastUtc);
        if (time < stamp2007 || time >= stamp2011) {
            ++rowsOutsideYears_;
            return;
        }
        rows_.push_back({static_cast<std::int32_t>(time), static_cast<std::int64_t>(rows_.size()), toPoints(bar.open),
                         toPoints(bar.high), toPoints(bar.low), toPoints(bar.close)});
    });
}

THistoricalData THistoryImport::build() const {
    if (rows_.empty()) {
        throw FileError(rowsOutsideYears_ > 0 ? "no valid row of 2007-2010 was read for " + pair_.getToString()
                                              : "no valid row was read for " + pair_.getToString());
    }
    // Rows in time order, a minute given twice in the order read; a file is in order as a rule.
    auto earlier = [](const Row& a, const Row& b) { return a.time != b.time ? a.time < b.time : a.order < b.order; };
    std::vector<Row> unsorted;
    if (!std::is_sorted(rows_.begin(), rows_.end(), earlier)) {
        unsorted = rows_;
        std::sort(unsorted.begin(), unsorted.end(), earlier);
    }
    const std::vector<Row>& sorted = unsorted.empty() ? rows_ : unsorted;
    THistoricalData series;
    series.pair = pair_;
    series.timeStep = TTimeStep(TTimeStep::oneMinute);
    for (size_t i = 0; i < sorted.size(); ++i) {
        if (i + 1 < sorted.size() && sorted[i + 1].time == sorted[i].time) {
            continue; // the later row of the same minute wins
        }
        const Row& r = sorted[i];
        series.append({r.time, r.low, r.high, r.open, r.close});
    }
    series.expand(series.getFirstTime(), series.getLastTime() + 1);
    return series;
}

double THistoryImport::weekdayCoverage(const THistoricalData& series) {
    long weekdayMinutes = 0;
    long covered = 0;
    for (const THistoricalRecord& r : series.items()) {
        const int dow = dayOfWeekOfStamp(r.time);
        if (dow == 1 || dow == 7) {
            continue;
        }
        ++weekdayMinutes;
        covered += r.getIsValid() ? 1 : 0;
    }
    return weekdayMinutes == 0 ? 0.0 : static_cast<double>(covered) / weekdayMinutes;
}

std::optional<TPair> pairOfFileName(const std::string& fileName) {
    std::string name = std::filesystem::path(fileName).filename().string();
    std::string letters;
    for (char c : name) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            letters += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        } else if (c != '_' && c != '-' && c != '/' && c != ' ') {
            letters += ' '; // digits and dots part words: "M1_2008" is no pair
        }
    }
    std::optional<TPair> found;
    for (int p = 0; p < TPair::count; ++p) {
        const std::string pair = TPair(p).getToString();
        if (letters.find(pair) != std::string::npos) {
            if (found) {
                return std::nullopt; // two pairs named: say none
            }
            found = TPair(p);
        }
    }
    return found;
}

TImportFileInfo inspectImportFile(const std::string& fileName) {
    TImportFileInfo info;
    auto inspect = [&info](std::string_view bytes) {
        std::string storage;
        const std::string_view text = decodeText(bytes, storage);
        std::vector<std::string> firstLines;
        std::string_view last;
        forEachLine(text, [&](std::string_view line) {
            const Text t = trim(line);
            if (t.empty() || looksLikeHeader(t)) {
                return;
            }
            if (firstLines.size() < 20) {
                firstLines.emplace_back(t);
            }
            last = t;
            ++info.rows;
        });
        if (info.format == ImportFormat::Auto) {
            info.format = detectImportFormat(firstLines);
        }
        TImportBar bar;
        std::string reason;
        if (!firstLines.empty() && !info.firstTime && parseImportLine(info.format, firstLines.front(), bar, reason)) {
            info.firstTime = bar.time;
        }
        if (!last.empty() && parseImportLine(info.format, last, bar, reason)) {
            info.lastTime = bar.time;
        }
    };
    try {
        if (isZipArchive(fileName)) {
            forEachZipTextMember(fileName, [&](const std::string&, std::string_view bytes) { inspect(bytes); });
        } else {
            inspect(readWholeFile(fileName));
        }
        if (info.format == ImportFormat::Auto) {
            info.error = "the format cannot be told";
        }
    } catch (const std::exception& e) {
        info.error = e.what();
    }
    return info;
}

TImportResult importPairHistory(TPair pair, double pointSize, const TTimeZone& sourceZone,
                                const std::vector<std::string>& files, ImportFormat format,
                                const std::function<void(size_t)>& progress, const std::function<bool()>& cancelled) {
    THistoryImport import(pair, pointSize, sourceZone);
    for (size_t i = 0; i < files.size(); ++i) {
        if (cancelled && cancelled()) {
            throw TImportCancelled();
        }
        if (progress) {
            progress(i);
        }
        import.addFile(files[i], format);
    }
    const THistoricalData series = import.build();
    if (cancelled && cancelled()) {
        throw TImportCancelled();
    }
    TImportResult result;
    result.rowsRead = import.getRowsRead();
    result.rowsRejected = import.getRowsRejected();
    result.rowsOutsideYears = import.getRowsOutsideYears();
    result.problems = import.getProblems();
    result.firstTime = series.getFirstTime();
    result.lastTime = series.getLastTime();
    result.weekdayCoverage = THistoryImport::weekdayCoverage(series);
    std::filesystem::create_directories(getDataHistoricalDataFolder());
    result.written = getWritableSourceFileName(pair);
    series.saveToFile(result.written);
    return result;
}
