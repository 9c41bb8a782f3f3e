#include "data/HistoryImport.h"

#include "data/ConversionTable.h"
#include "data/DemoHistory.h"
#include "data/HistoryOrigin.h"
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
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace {
constexpr size_t maxProblemsKept = 5;
using Text = std::string_view;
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
    : pair_(pair), pointSize_(pointSize), zone_(std::move(sourceZone)), latestTime_(nowProgramStamp()) {
    if (!(pointSize > 0)) {
        throw std::invalid_argument("the point size of " + pair.getToString() + " must be positive");
    }
    double power = 1;
    for (int m = 0; m <= 9; ++m, power *= 10) {
        if (pointSize == 1 / power) { // the double nearest 10^-m, as pairinfo.txt writes it
            pointDecimals_ = m;
            break;
        }
    }
}

std::int32_t THistoryImport::programTimeOf(const TTimeZone& sourceZone, std::int32_t sourceMinute,
                                           std::optional<int> rowOffset) {
    if (rowOffset) {
        return static_cast<std::int32_t>(sourceMinute - *rowOffset + programOffset);
    }
    const std::int64_t local = stampEpoch + sourceMinute;
    const TTimeZone::Instants at = sourceZone.toUtc(local);
    const std::int64_t utc = at.count == 0 ? local - sourceZone.offsetBefore(local) : at.first;
    return static_cast<std::int32_t>(utc + programOffset - stampEpoch);
}

std::int64_t THistoryImport::toProgramTime(const TImportBar& bar, std::int64_t& lastUtc) {
    const std::int64_t local = stampEpoch + bar.time;
    std::int64_t utc;
    // Two days inside a span of one offset, a wall-clock minute has that offset alone: the minutes around it
    // that toUtc looks at all lie in the span.
    constexpr std::int64_t margin = 2 * 1440;
    if (bar.utcOffset) {
        utc = local - *bar.utcOffset; // the row says its own clock
    } else if (local - steady_.offset >= steady_.from + margin && local - steady_.offset < steady_.to - margin) {
        utc = local - steady_.offset;
    } else {
        const TTimeZone::Instants at = zone_.toUtc(local);
        if (at.count == 0) {
            utc = local - zone_.offsetBefore(local); // in the skipped hour
        } else if (at.count == 2 && at.first <= lastUtc) {
            utc = at.second; // the repeated hour, seen again
        } else {
            utc = at.first;
        }
        if (at.count == 1) {
            steady_ = zone_.steadyAt(utc);
        }
    }
    lastUtc = utc;
    return utc + programOffset - stampEpoch;
}

namespace {
// Hands `piece` the bytes of a plain file, or of each text member of an archive, a piece at a time, with
// `member` told of each text and its size as it begins (an empty name for a plain file); `check` runs before each.
void readPieces(const std::string& fileName, const std::function<void(const std::string&, std::uint64_t)>& member,
                const std::function<void(std::string_view)>& piece, const std::function<void()>& check) {
    if (isZipArchive(fileName)) {
        forEachZipTextMember(
            fileName,
            [&](const std::string& name, std::uint64_t declared) {
                check();
                member(name, declared);
            },
            [&](std::string_view bytes) {
                check();
                piece(bytes);
            });
        return;
    }
    const ReadOnlyFile file(fileName);
    member(std::string(), file.size());
    std::string buffer;
    constexpr std::uint64_t pieceSize = std::uint64_t{1} << 20;
    for (std::uint64_t at = 0; at < file.size(); at += pieceSize) {
        check();
        const auto length = static_cast<size_t>(std::min(pieceSize, file.size() - at));
        buffer.resize(length);
        file.readAt(at, buffer.data(), length);
        piece(buffer);
    }
}

// The nearest whole number of points to a price of `p` points (0 <= p < 2^31), a half away from zero as
// llround: the fraction after cutting is exact below 2^52.
std::int32_t nearestPoint(double p) {
    if (!(p >= 0)) {
        return static_cast<std::int32_t>(std::llround(p));
    }
    const auto whole = static_cast<std::int64_t>(p);
    return static_cast<std::int32_t>(whole + (p - static_cast<double>(whole) >= 0.5 ? 1 : 0));
}

// The lines of one text (a file or a member) as data rows: blank lines and a first line naming the
// columns are passed over; without a format given, the first data lines wait until their majority tells it.
class RowReader {
public:
    using Row = std::function<void(ImportFormat, std::string_view line, size_t number)>;
    RowReader(ImportFormat format, Row row) : format_(format), row_(std::move(row)) {}

    void line(std::string_view line) {
        ++number_;
        const Text t = trimImportLine(line);
        if (t.empty() || t.find_first_not_of(",;\t ") == Text::npos) {
            return; // blank, or separators only
        }
        const bool header = first_ && looksLikeImportHeader(t);
        hasHeader_ = header;
        first_ = false;
        hasData_ = hasData_ || !header;
        if (format_ != ImportFormat::Auto) {
            if (!header) {
                row_(format_, line, number_);
            }
            return;
        }
        waiting_.push_back({std::string(line), number_, header}); // a header may be Dukascopy's, which tells
        if (waiting_.size() >= detectionRows) {
            decide();
        }
    }
    // Reads the rows still waiting; false when they tell no format.
    bool finish() {
        if (format_ == ImportFormat::Auto && !waiting_.empty()) {
            decide();
        }
        return format_ != ImportFormat::Auto || !hasData_;
    }
    bool hasData() const { return hasData_; }
    // Its first line was a header (the text's only one, when there is no data).
    bool hasHeader() const { return hasHeader_; }

private:
    static constexpr size_t detectionRows = 20;
    struct Waiting {
        std::string text;
        size_t number;
        bool header;
    };
    void decide() {
        std::vector<std::string> lines;
        for (const Waiting& w : waiting_) {
            lines.push_back(w.text);
        }
        format_ = detectImportFormat(lines);
        if (format_ == ImportFormat::Auto) {
            return;
        }
        for (const Waiting& w : waiting_) {
            if (!w.header) {
                row_(format_, w.text, w.number);
            }
        }
        waiting_.clear();
    }

    ImportFormat format_;
    Row row_;
    std::vector<Waiting> waiting_;
    size_t number_ = 0;
    bool first_ = true;
    bool hasData_ = false;
    bool hasHeader_ = false;
};

// The months (year × 12 + month − 1, in the program's time) that have a bar.
std::set<int> monthsWithBars(const THistoricalData& series) {
    std::set<int> months;
    std::int32_t day = std::numeric_limits<std::int32_t>::min();
    int month = 0;
    for (const THistoricalRecord& r : series.items()) {
        if (!r.getIsValid()) {
            continue;
        }
        if (dateStampOf(r.time) != day) {
            day = dateStampOf(r.time);
            const TCalendarTime t = decodeDateTime(minuteToDateTime(day));
            month = t.year * 12 + t.month - 1;
            months.insert(month);
        }
    }
    return months;
}
} // namespace

void THistoryImport::addFile(const std::string& fileName, ImportFormat format) {
    readText(fileName, format, [&](const auto& member, const auto& piece) {
        readPieces(fileName, member, piece, [this] {
            if (cancelled_ && cancelled_()) {
                throw TImportCancelled();
            }
        });
    });
}

void THistoryImport::addText(std::string_view bytes, const std::string& fileName, ImportFormat format) {
    readText(fileName, format, [&](const auto& member, const auto& piece) {
        member(std::string(), bytes.size());
        piece(bytes);
    });
}

void THistoryImport::readText(const std::string& fileName, ImportFormat format, const Source& source) {
    files_.push_back({fileName, 0, 0, 0, 0, {}});
    const size_t file = files_.size() - 1;
    std::unique_ptr<RowReader> reader;
    std::unique_ptr<LineStream> stream;
    std::string where;
    std::int64_t lastUtc = 0;
    bool hasData = false, hasHeader = false;
    auto endText = [&] {
        if (!stream) {
            return;
        }
        stream->finish();
        if (!reader->finish()) {
            throw FileError("\"" + where + "\": the format cannot be told; name it");
        }
        hasData = hasData || reader->hasData();
        hasHeader = hasHeader || reader->hasHeader();
    };
    source(
        [&](const std::string& member, std::uint64_t bytes) {
            endText();
            expectRows(bytes);
            where = member.empty() ? fileName : fileName + ":" + member;
            lastUtc = std::numeric_limits<std::int64_t>::min();
            reader = std::make_unique<RowReader>(format, [&](ImportFormat f, std::string_view line, size_t n) {
                takeRow(f, line, where, n, lastUtc, files_[file]);
            });
            stream = std::make_unique<LineStream>([&reader](std::string_view line) { reader->line(line); });
        },
        [&](std::string_view bytes) { stream->feed(bytes); });
    endText();
    if (!hasData) {
        throw FileError(
            "\"" + fileName +
            (hasHeader ? "\" holds a header but no rows of history" : "\" is empty: it holds no rows of history"));
    }
}

void THistoryImport::expectRows(std::uint64_t bytes) {
    // Room for the rows of a text at one row per 32 bytes (a usual row takes 40 to 60), so that they are not
    // copied as the list grows; room not taken is never touched. No more than the rows compaction waits for.
    const size_t wanted = static_cast<size_t>(std::min<std::uint64_t>(rows_.size() + bytes / 32, compactAt_));
    if (wanted > rows_.capacity()) {
        rows_.reserve(std::max(wanted, 2 * rows_.capacity()));
    }
}

void THistoryImport::takeRow(ImportFormat format, std::string_view line, const std::string& where, size_t number,
                             std::int64_t& lastUtc, TImportFileSummary& file) {
    ++file.rowsRead;
    TImportBar bar;
    TRowProblem problem;
    std::array<std::int32_t, 4> points{};
    // A usual row comes as whole points at once: the very points the general way below gives.
    if (!parseUsualPoints(format, line, pointDecimals_, bar, points) && parseImportLine(format, line, bar, problem)) {
        const std::array<double, 4> prices = {bar.open, bar.high, bar.low, bar.close};
        for (size_t i = 0; i < 4 && problem.fault == TRowFault::none; ++i) {
            const double p = prices[i] / pointSize_;
            if (!(p < 2147483647.0)) { // in 32 bits, clear of the missing-value band
                problem = {TRowFault::tooLargeForPoint, pair_.getToString()};
            } else if (nearestPoint(p) <= 0) {
                problem = {TRowFault::roundsToZero, pair_.getToString()};
            } else {
                points[i] = nearestPoint(p);
            }
        }
    }
    if (problem.fault != TRowFault::none) {
        ++file.rowsRefused;
        if (file.problems.size() < maxProblemsKept) {
            file.problems.push_back({where + ":" + std::to_string(number), problem});
        }
        return;
    }
    const std::int64_t time = toProgramTime(bar, lastUtc);
    if (time < firstHistoryStamp || time > latestTime_) {
        ++file.rowsOutsideYears;
        return;
    }
    ++file.rowsImported;
    const Row row{static_cast<std::int32_t>(time), points[0], points[1], points[2], points[3]};
    if (!rows_.empty() && rows_.back().time == row.time) {
        rows_.back() = row; // the later row of a minute wins: a file that repeats a minute does not pile up
        return;
    }
    rows_.push_back(row);
    if (rows_.size() >= compactAt_) {
        compactRows();
    }
}

void THistoryImport::add(THistoryImport&& later) {
    rows_.insert(rows_.end(), later.rows_.begin(), later.rows_.end());
    later.rows_ = {};
    files_.insert(files_.end(), std::make_move_iterator(later.files_.begin()),
                  std::make_move_iterator(later.files_.end()));
    if (rows_.size() >= compactAt_) {
        compactRows();
    }
}

void THistoryImport::compactRows() {
    // Rows of a minute given again out of order are merged now and then, so memory follows the minutes held,
    // not the rows read: in time order, of a minute given twice the row read last.
    const auto earlier = [](const Row& a, const Row& b) { return a.time < b.time; };
    if (!std::is_sorted(rows_.begin(), rows_.end(), earlier)) {
        std::stable_sort(rows_.begin(), rows_.end(), earlier);
    }
    size_t kept = 0;
    for (size_t i = 0; i < rows_.size(); ++i) {
        if (i + 1 < rows_.size() && rows_[i + 1].time == rows_[i].time) {
            continue;
        }
        rows_[kept++] = rows_[i];
    }
    rows_.resize(kept);
    rows_.shrink_to_fit();
    compactAt_ = std::max(firstCompaction_, 2 * kept);
}

long THistoryImport::getRowsRead() const {
    long n = 0;
    for (const TImportFileSummary& f : files_) {
        n += f.rowsRead;
    }
    return n;
}

long THistoryImport::getRowsRejected() const {
    long n = 0;
    for (const TImportFileSummary& f : files_) {
        n += f.rowsRefused;
    }
    return n;
}

long THistoryImport::getRowsOutsideYears() const {
    long n = 0;
    for (const TImportFileSummary& f : files_) {
        n += f.rowsOutsideYears;
    }
    return n;
}

std::vector<std::string> THistoryImport::getProblems() const {
    std::vector<std::string> all;
    for (const TImportFileSummary& f : files_) {
        for (const TRefusedRow& row : f.problems) {
            all.push_back(row.text());
        }
    }
    return all;
}

THistoricalData THistoryImport::build() const {
    if (rows_.empty()) {
        throw FileError(getRowsOutsideYears() > 0
                            ? "no valid row from 2000-01-01 up to now was read for " + pair_.getToString()
                            : "no valid row was read for " + pair_.getToString());
    }
    // Rows in time order, a minute given twice in the order read; a file is in order as a rule.
    auto earlier = [](const Row& a, const Row& b) { return a.time < b.time; };
    std::vector<Row> unsorted;
    if (!std::is_sorted(rows_.begin(), rows_.end(), earlier)) {
        unsorted = rows_;
        std::stable_sort(unsorted.begin(), unsorted.end(), earlier);
    }
    const std::vector<Row>& sorted = unsorted.empty() ? rows_ : unsorted;
    THistoricalData series;
    series.pair = pair_;
    series.timeStep = TTimeStep(TTimeStep::oneMinute);
    // The grid from the first row to the last, laid in one pass: each minute written once, empty where no row
    // gives it; of a minute given twice the later row wins.
    std::vector<THistoricalRecord>& bars = series.items();
    bars.reserve(static_cast<size_t>(sorted.back().time - sorted.front().time + 1));
    std::int32_t next = sorted.front().time;
    for (const Row& r : sorted) {
        if (r.time < next) {
            bars.back() = {r.time, r.low, r.high, r.open, r.close};
            continue;
        }
        for (; next < r.time; ++next) {
            bars.push_back({next, missingValue, missingValue, missingValue, missingValue});
        }
        bars.push_back({r.time, r.low, r.high, r.open, r.close});
        ++next;
    }
    return series;
}

THistoricalData THistoryImport::merged(const THistoricalData& older, const THistoricalData& newer) {
    if (older.getCount() == 0) {
        return newer;
    }
    THistoricalData out;
    out.pair = newer.pair;
    out.timeStep = newer.timeStep;
    const std::int32_t first = std::min(older.getFirstTime(), newer.getFirstTime());
    const std::int32_t last = std::max(older.getLastTime(), newer.getLastTime());
    out.items().reserve(static_cast<size_t>(last - first + 1));
    for (std::int32_t t = first; t <= last; ++t) {
        out.append({t, missingValue, missingValue, missingValue, missingValue});
    }
    for (const THistoricalData* series : {&older, &newer}) {
        for (const THistoricalRecord& r : series->items()) {
            if (r.getIsValid() && r.time >= first && r.time <= last) {
                out.getItem(r.time - first) = r;
            }
        }
    }
    return out;
}

int THistoryImport::daysAtOtherMinutes(const THistoricalData& older, const THistoricalData& newer) {
    if (older.getCount() == 0) {
        return 0;
    }
    auto heldBefore = [&older](std::int32_t t) {
        const std::int64_t i = static_cast<std::int64_t>(t) - older.getFirstTime();
        return i >= 0 && i < older.getCount() && older.getItem(static_cast<int>(i)).getIsValid();
    };
    // Bars of the older history by day, then the newer's of each day and how many of them it held.
    std::map<std::int32_t, int> olderByDay;
    for (const THistoricalRecord& r : older.items()) {
        olderByDay[dateStampOf(r.time)] += r.getIsValid() ? 1 : 0;
    }
    std::map<std::int32_t, std::pair<int, int>> newerByDay; // bars, of them held before
    for (const THistoricalRecord& r : newer.items()) {
        if (r.getIsValid()) {
            auto& [bars, held] = newerByDay[dateStampOf(r.time)];
            ++bars;
            held += heldBefore(r.time) ? 1 : 0;
        }
    }
    int days = 0;
    for (const auto& [day, counts] : newerByDay) {
        const auto it = olderByDay.find(day);
        days += it != olderByDay.end() && it->second > 0 && 2 * counts.second < counts.first ? 1 : 0;
    }
    return days;
}

int THistoryImport::monthsLost(const THistoricalData& older, const THistoricalData& newer) {
    const std::set<int> kept = monthsWithBars(newer);
    int lost = 0;
    for (int month : monthsWithBars(older)) {
        lost += kept.count(month) == 0 ? 1 : 0;
    }
    return lost;
}

double THistoryImport::weekdayCoverage(const THistoricalData& series) {
    long weekdayMinutes = 0;
    long covered = 0;
    std::int64_t dayEnd = std::numeric_limits<std::int32_t>::min(); // wide: no day ends before it
    bool weekday = false;
    for (const THistoricalRecord& r : series.items()) {
        if (r.time >= dayEnd || r.time < dayEnd - minutesPerDay) { // a new day: its weekday once
            dayEnd = std::int64_t{dateStampOf(r.time)} + minutesPerDay;
            const int dow = dayOfWeekOfStamp(r.time);
            weekday = dow != 1 && dow != 7;
        }
        if (weekday) {
            ++weekdayMinutes;
            covered += r.getIsValid() ? 1 : 0;
        }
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

TImportFileInfo inspectImportFile(const std::string& fileName, ImportFormat format) {
    TImportFileInfo info;
    std::vector<std::string> firstLines; // the first data lines, and a header among them
    std::deque<std::string> lastLines;
    bool firstOfText = true;
    try {
        LineStream stream([&](std::string_view line) {
            const Text t = trimImportLine(line);
            if (t.empty() || t.find_first_not_of(",;\t ") == Text::npos) {
                return;
            }
            const bool header = firstOfText && looksLikeImportHeader(t);
            firstOfText = false;
            if (firstLines.size() < 20) {
                firstLines.emplace_back(t);
            }
            if (header) {
                return;
            }
            ++info.rows;
            lastLines.emplace_back(t);
            if (lastLines.size() > 8) {
                lastLines.pop_front();
            }
        });
        bool started = false;
        readPieces(
            fileName,
            [&](const std::string&, std::uint64_t) {
                if (started) {
                    stream.finish();
                }
                started = true;
                firstOfText = true;
            },
            [&](std::string_view bytes) { stream.feed(bytes); }, [] {});
        stream.finish();
    } catch (const std::exception& e) {
        info.error = e.what();
        return info;
    }
    if (info.rows == 0) {
        info.empty = firstLines.empty(); // a header alone is not an empty file
        info.error = info.empty ? "the file is empty: it holds no rows of history"
                                : "the file holds a header but no rows of history";
        return info;
    }
    info.format = format != ImportFormat::Auto ? format : detectImportFormat(firstLines);
    if (info.format == ImportFormat::Auto) {
        return info;
    }
    TImportBar bar;
    TRowProblem problem;
    for (const std::string& line : firstLines) {
        if (parseImportLine(info.format, line, bar, problem)) {
            info.firstTime = bar.time;
            info.firstOffset = bar.utcOffset;
            break;
        }
    }
    for (auto it = lastLines.rbegin(); it != lastLines.rend(); ++it) {
        if (parseImportLine(info.format, *it, bar, problem)) {
            info.lastTime = bar.time;
            info.lastOffset = bar.utcOffset;
            break;
        }
    }
    return info;
}

namespace {
bool isCancelled(const TImportOptions& options) {
    return options.cancelled && options.cancelled();
}

// The files of a run, read side by side on the machine's cores, a file a task taken in the run's order. A
// pair's files are joined in their order, so a minute given twice takes the later file's row as when they are
// read one after another. Reading runs at most one pair ahead of the pair being written: memory holds the
// rows of two pairs at most.
class TFileReads {
public:
    TFileReads(const std::vector<TPairImport>& pairs, const TTimeZone& zone, const TImportOptions& options)
        : pairs_(pairs), zone_(zone), options_(options) {
        for (size_t p = 0; p < pairs.size(); ++p) {
            for (size_t f = 0; f < pairs[p].files.size(); ++f) {
                tasks_.push_back({p, f, std::nullopt, nullptr, false});
            }
        }
        const size_t cores = std::max(1u, std::thread::hardware_concurrency());
        try {
            for (size_t t = 0; t < std::min(cores, tasks_.size()); ++t) {
                threads_.emplace_back([this] { work(); });
            }
        } catch (const std::system_error&) {
            if (threads_.empty()) {
                throw; // no thread to read with at all
            }
            // Fewer threads than cores read all the same.
        }
    }
    TFileReads(const TFileReads&) = delete;
    TFileReads& operator=(const TFileReads&) = delete;
    ~TFileReads() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_) {
            t.join();
        }
    }

    // The pair's files read and joined; throws what the first of them that failed threw.
    THistoryImport take(size_t pair) {
        std::unique_lock lock(mutex_);
        writing_ = pair;
        changed_.notify_all();
        const auto mine = [pair](const Task& t) { return t.pair == pair; };
        changed_.wait(lock, [&] {
            return std::all_of(tasks_.begin(), tasks_.end(), [&](const Task& t) { return !mine(t) || t.done; });
        });
        std::optional<THistoryImport> joined;
        for (Task& t : tasks_) {
            if (!mine(t)) {
                continue;
            }
            if (t.error) {
                std::rethrow_exception(t.error);
            }
            if (joined) {
                joined->add(std::move(*t.read));
            } else {
                joined = std::move(t.read);
            }
            t.read.reset();
        }
        return joined ? std::move(*joined) : THistoryImport(pairs_[pair].pair, pairs_[pair].pointSize, zone_);
    }

private:
    struct Task {
        size_t pair, file;
        std::optional<THistoryImport> read;
        std::exception_ptr error;
        bool done;
    };

    void work() {
        for (;;) {
            std::unique_lock lock(mutex_);
            changed_.wait(lock,
                          [this] { return stop_ || next_ == tasks_.size() || tasks_[next_].pair <= writing_ + 1; });
            if (stop_ || next_ == tasks_.size()) {
                return;
            }
            Task& task = tasks_[next_++];
            if (options_.progress) {
                options_.progress(task.pair, task.file); // in the run's order
            }
            lock.unlock();
            std::optional<THistoryImport> read;
            std::exception_ptr error;
            try {
                read = readFile(pairs_[task.pair], pairs_[task.pair].files[task.file]);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            task.read = std::move(read);
            task.error = error;
            task.done = true;
            changed_.notify_all();
        }
    }

    THistoryImport readFile(const TPairImport& job, const TImportFile& file) {
        if (isCancelled(options_)) {
            throw TImportCancelled();
        }
        THistoryImport import(job.pair, job.pointSize, zone_);
        import.setCancelled([this] { return stopped() || isCancelled(options_);
    });
    import.addFile(file.path, file.format);
    return import;
}

    bool stopped() {
    const std::lock_guard lock(mutex_);
    return stop_;
}

const std::vector<TPairImport>& pairs_;
const TTimeZone& zone_;
const TImportOptions& options_;
std::mutex mutex_;
std::condition_variable changed_;
std::vector<Task> tasks_;
size_t next_ = 0;
size_t writing_ = 0;
bool stop_ = false;
std::vector<std::thread> threads_;
}; // namespace

TPairImportResult importPair(const TPairImport& job, THistoryImport import, const TImportOptions& options) {
    THistoricalData series = import.build();
    TPairImportResult r;
    r.pair = job.pair;
    r.files = import.getFiles();
    r.rowsRead = import.getRowsRead();
    r.rowsRejected = import.getRowsRejected();
    r.rowsOutsideYears = import.getRowsOutsideYears();
    // What the user brought in before lives in the data folder; a history that came with the program is
    // never theirs to keep.
    const std::string source = getWritableSourceFileName(job.pair);
    if (getSourceFileName(job.pair) == source && fileExists(source) &&
        historyOriginOf(job.pair) == THistoryOrigin::Imported) {
        THistoricalData older;
        older.loadFromFile(source);
        if (options.replace) {
            r.monthsReplaced = THistoryImport::monthsLost(older, series);
            if (r.monthsReplaced > 0 && options.confirmReplace && !options.confirmReplace(job.pair, r.monthsReplaced)) {
                r.keptOld = true;
                return r;
            }
        } else {
            r.daysAtOtherMinutes = THistoryImport::daysAtOtherMinutes(older, series);
            if (r.daysAtOtherMinutes > 0 &&
                !(options.confirmMerge && options.confirmMerge(job.pair, r.daysAtOtherMinutes))) {
                r.keptOld = true; // the same days twice, hours apart, would be held as two histories
                return r;
            }
            series = THistoryImport::merged(older, series);
            r.merged = true;
        }
    }
    if (isCancelled(options)) {
        throw TImportCancelled();
    }
    createFolders(getDataHistoricalDataFolder());
    createFolders(getDataEtcFolder());
    // The demo rates of a yen cross go aside before its demo history does: tests taken on it keep their prices.
    keepDemoRates(job.pair, getConversionRateFileName(), getKeptDemoRateFileName());
    // A pair whose history changes is not ready until it is pre-calculated again (its marker goes first, so a
    // kill between the two leaves it not ready rather than ready with the old bars).
    std::remove(getFinishedMarkerFileName(job.pair).c_str());
    r.written = getWritableSourceFileName(job.pair);
    series.saveToFile(r.written);
    writeHistoryOrigin(job.pair, THistoryOrigin::Imported);
    r.firstTime = series.getFirstTime();
    r.lastTime = series.getLastTime();
    r.weekdayCoverage = THistoryImport::weekdayCoverage(series);
    return r;
}

bool hasImportedHistory(TPair pair) {
    return fileExists(getSourceFileName(pair)) && historyOriginOf(pair) == THistoryOrigin::Imported;
}

// After the pairs, whatever became of them: the rates again when a yen cross came in, and which pairs
// no imported yen cross can price.
void finishRun(TImportRun& run) {
    bool crossCame = false;
    for (const TPairImportResult& r : run.pairs) {
        crossCame = crossCame || (!r.written.empty() && TConversionTable::columnOf(r.pair) >= 0);
    }
    if (crossCame) {
        try {
            createFolders(getDataEtcFolder());
            writeConversionRates(getSourceFileName, getWritableConversionRateFileName());
            run.ratesWritten = true;
        } catch (const std::exception& e) {
            run.ratesProblem = e.what();
        }
    }
    for (const TPairImportResult& r : run.pairs) {
        if (r.written.empty() || r.pair.getIsYenQuoted()) {
            continue;
        }
        const TPair quote = r.pair.getQuoteYenCross(), base = r.pair.getBaseYenCross();
        const bool priced = (quote.getIsYenQuoted() && hasImportedHistory(quote)) ||
                            (base.getIsYenQuoted() && hasImportedHistory(base));
        if (!priced) {
            run.unpriced.push_back({r.pair, quote.getIsYenQuoted() ? quote : base});
        }
    }
}
} // namespace

void importHistories(const std::vector<TPairImport>& pairs, const TTimeZone& sourceZone, const TImportOptions& options,
                     TImportRun& run) {
    try {
        TFileReads reads(pairs, sourceZone, options);
        for (size_t p = 0; p < pairs.size(); ++p) {
            run.pairs.push_back(importPair(pairs[p], reads.take(p), options));
        }
    } catch (...) {
        finishRun(run);
        throw;
    }
    finishRun(run);
}
