#include "data/Precalculation.h"

#include "data/HistoricalData.h"
#include "data/ValueList.h"
#include "data/WindowStatistics.h"
#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Translate.h"
#include "platform/DiskSpace.h"
#include "platform/FileIo.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <malloc.h>
#include <mutex>
#include <thread>

namespace {

bool hasFreeMebibytesAbove(std::uint64_t threshold) {
    const auto bytes = getFreeDiskBytes(getDataFolder());
    return bytes && *bytes / 1048576 > threshold;
}

float singleOf(std::int32_t v) {
    return isMissing(v) ? missingValueF : static_cast<float>(v);
}

// Temporary files of the pair that a killed run left behind.
void removeStaleTemporaries(TPair pair) {
    const std::string ohlcPrefix = pair.getToString() + "_";
    const std::string listPrefix = pair.getSerialString() + "_";
    for (const auto& [folder, prefix] :
         {std::pair{getOhlcFolder(), ohlcPrefix}, std::pair{getValueListFolder(), listPrefix}}) {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind(prefix, 0) == 0 && isTemporaryFileName(name)) {
                std::filesystem::remove(entry.path(), ec);
            }
        }
    }
}

// While a pair is computed, large buffers come from the heap and go back to it, so that the next list
// reuses pages that are already mapped instead of mapping fresh ones (a page fault per 4 KB, and dear on
// some machines); afterwards the heap is handed back to the system. The threads share one heap (for
// good: the limit cannot be lifted again): a list freed by a writer thread is reused by whichever thread
// computes next, instead of lying idle in the heap of the thread that made it.
class HeapReuse {
public:
    HeapReuse() {
        ::mallopt(M_ARENA_MAX, 1);
        ::mallopt(M_MMAP_THRESHOLD, 1 << 30);
        ::mallopt(M_TRIM_THRESHOLD, 1 << 30);
    }
    ~HeapReuse() {
        ::mallopt(M_MMAP_THRESHOLD, 128 * 1024);
        ::mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        ::malloc_trim(0);
    }
    HeapReuse(const HeapReuse&) = delete;
    HeapReuse& operator=(const HeapReuse&) = delete;
};

} // namespace

bool isPrecalculated(TPair pair) {
    return fileExists(getFinishedMarkerFileName(pair));
}

bool getIsAllPairsFinished() {
    int finished = 0;
    for (int p = 0; p < TPair::count; ++p) {
        finished += isPrecalculated(TPair(p)) ? 1 : 0;
    }
    return finished == TPair::count;
}

bool getIsAnyPairFinished() {
    for (int p = 0; p < TPair::count; ++p) {
        if (isPrecalculated(TPair(p))) {
            return true;
        }
    }
    return false;
}

std::int64_t precalculationMebibytes(int pairs) {
    return precalculatedMebibytesPerPair * pairs;
}
PrecalculationNoSpace::PrecalculationNoSpace(std::int64_t neededMebibytes, int pairCount)
    : std::runtime_error("too little free space for the results in " + getDataFolder() + " (" +
                         std::to_string(neededMebibytes) + " MiB needed)"),
      mebibytes(neededMebibytes), pairs(pairCount) {}

namespace {
// The one check of the space a run needs, before anything is written; an unreadable file system counts as no
// space.
void requireSpaceFor(size_t pairs) {
    const std::int64_t needed = precalculationMebibytes(static_cast<int>(pairs));
    if (pairs > 0 && !hasFreeMebibytesAbove(static_cast<std::uint64_t>(needed))) {
        throw PrecalculationNoSpace(needed, static_cast<int>(pairs));
    }
}
} // namespace

namespace {

// One piece of the value-list work: it computes some lists of one series and queues them.
using ListJob = std::function<void()>;

// Runs every job once, on this thread and one more, in the given order (largest first balances the two
// best). After the first error no further job starts; it is rethrown once both threads are done.
void runOnTwoCores(const std::vector<ListJob>& jobs) {
    std::atomic<size_t> next{0};
    std::mutex errorMutex;
    std::exception_ptr error;
    auto work = [&] {
        for (size_t k; (k = next.fetch_add(1)) < jobs.size();) {
            try {
                jobs[k]();
            } catch (...) {
                const std::lock_guard lock(errorMutex);
                if (!error) {
                    error = std::current_exception();
                }
                next = jobs.size();
            }
        }
    };
    std::thread helper(work);
    work();
    helper.join();
    if (error) {
        std::rethrow_exception(error);
    }
}

// The 47 value lists of one series, computed straight into their file images.
class TSeriesLists {
public:
    TSeriesLists(const THistoricalData& series, const THistoricalData& daySeries, TBackgroundWriter& writer,
                 std::string folder)
        : series_(series), daySeries_(daySeries), writer_(writer), bars_(series.items()), folder_(std::move(folder)) {}

    // The jobs in the order that balances them: the day extremes, the six bar periods, the bar values.
    void addJobs(std::vector<ListJob>& jobs) const {
        jobs.emplace_back([this] { dayExtremes(); });
        for (int q = 0; q < TCalcPeriod::barPeriodCount; ++q) {
            jobs.emplace_back([this, q] { windowStatistics(q); });
        }
        jobs.emplace_back([this] { barValues(); });
    }

private:
    struct List {
        TFileBytes bytes;
        TCalcValueType type;
        TCalcPeriod period;
        float* values() { return valueListValues(bytes); }
    };

    List newList(int kind, int period) const {
        const TCalcValueType type(kind);
        const TCalcPeriod calcPeriod(type.getPeriodGroup() == 0 ? 0 : period);
        return {newValueListBytes(series_.pair, series_.timeStep, type, calcPeriod, series_.getFirstTime(),
                                  series_.getLastTime(), bars_.size()),
                type, calcPeriod};
    }

    void queue(List& list) const {
        const std::string name = getValueListFileName(series_.pair, series_.timeStep, list.type, list.period);
        writer_.write(folder_.empty() ? name : folder_ + name.substr(name.rfind('/') + 1), std::move(list.bytes));
    }

    // Close, range and body.
    void barValues() const {
        List close = newList(TCalcValueType::close, 0);
        List range = newList(TCalcValueType::range, 0);
        List body = newList(TCalcValueType::body, 0);
        float* c = close.values();
        float* r = range.values();
        float* b = body.values();
        for (size_t j = 0; j < bars_.size(); ++j) {
            c[j] = singleOf(bars_[j].close);
            r[j] = singleOf(bars_[j].getRange());
            b[j] = singleOf(bars_[j].getBody());
        }
        queue(close);
        queue(range);
        queue(body);
    }

    // The window statistics of bar period q.
    void windowStatistics(int q) const {
        List sd = newList(TCalcValueType::standardDeviation, q);
        List toMean = newList(TCalcValueType::closeMinusMean, q);
        List toMax = newList(TCalcValueType::closeMinusMax, q);
        List toMin = newList(TCalcValueType::closeMinusMin, q);
        sweepBarStatistics(series_, TCalcPeriod(q).getPeriodValue(),
                           {sd.values(), toMean.values(), toMax.values(), toMin.values()});
        queue(sd);
        queue(toMean);
        queue(toMax);
        queue(toMin);
    }

    // The extremes of the days before each bar's day, found once per day and period; the runs of bars
    // that share a day are found once for all ten periods.
    void dayExtremes() const {
        struct DayRun {
            size_t begin, end;
            std::int32_t dayIndex;
        };
        std::vector<DayRun> runs;
        const size_t n = bars_.size();
        for (size_t j = 0; j < n;) {
            const std::int32_t day = dateStampOf(bars_[j].time);
            size_t end = j + 1;
            while (end < n && dateStampOf(bars_[end].time) == day) {
                ++end;
            }
            runs.push_back(
                {j, end,
                 daySeries_.getCount() == 0 ? -1 : timeToIndex(day, daySeries_.timeStep, daySeries_.getFirstTime())});
            j = end;
        }
        for (int q = TCalcPeriod::barPeriodCount; q < TCalcPeriod::count; ++q) {
            const int days = TCalcPeriod(q).getPeriodValue();
            List toMax = newList(TCalcValueType::closeMinusMax, q);
            List toMin = newList(TCalcValueType::closeMinusMin, q);
            float* high = toMax.values();
            float* low = toMin.values();
            for (const DayRun& run : runs) {
                std::int32_t lowest = missingValue;
                std::int32_t highest = missingValue;
                daySeries_.calcDayMinMax(run.dayIndex, days, lowest, highest);
                for (size_t j = run.begin; j < run.end; ++j) {
                    high[j] = singleOf(subInt(bars_[j].close, highest));
                    low[j] = singleOf(subInt(bars_[j].close, lowest));
                }
            }
            queue(toMax);
            queue(toMin);
        }
    }

    const THistoricalData& series_;
    const THistoricalData& daySeries_;
    TBackgroundWriter& writer_;
    const std::vector<THistoricalRecord>& bars_;
    std::string folder_;
};

} // namespace

void buildValueLists(const THistoricalData& series, const THistoricalData& daySeries, TBackgroundWriter& writer,
                     const std::string& folder) {
    createFolders(folder.empty() ? getValueListFolder() : folder);
    const TSeriesLists lists(series, daySeries, writer, folder);
    std::vector<ListJob> jobs;
    lists.addJobs(jobs);
    runOnTwoCores(jobs);
}

TBarGrid barGridOf(const THistoricalData& source) {
    const auto& bars = source.items();
    const auto first = std::find_if(bars.begin(), bars.end(), [](const auto& b) { return b.getIsValid(); });
    const auto last = std::find_if(bars.rbegin(), bars.rend(), [](const auto& b) { return b.getIsValid(); });
    if (first == bars.end()) {
        throw FileError("the history of " + source.pair.getToString() + " holds no bar with its prices");
    }
    return {monthStartOf(first->time), nextMonthStartOf(last->time)};
}

TPrecalculation::TPrecalculation(TPrecalculationProgress progress, std::optional<TBarGrid> grid)
    : callbacks_(std::move(progress)), grid_(grid) {}

void TPrecalculation::status(const std::string& text) {
    if (callbacks_.setStatus) {
        callbacks_.setStatus(text);
    }
}

void TPrecalculation::progress(double value) {
    if (callbacks_.setProgress) {
        callbacks_.setProgress(value);
    }
}

namespace {
// Records [from, from + count) of a bar file: their stored words, and the bars they decode to.
void readRecords(const ReadOnlyFile& file, const THstHeader& h, std::int64_t from, std::int64_t count,
                 std::vector<std::int32_t>& raw, std::vector<THistoricalRecord>& bars) {
    raw.resize(static_cast<size_t>(count) * 4);
    file.readAt(hst::headerSize + from * hst::recordSize, raw.data(), static_cast<size_t>(count) * hst::recordSize);
    bars.clear();
    const std::int32_t minutes = h.timeStep.getMinute();
    decodeHstBars(bars, raw.data(), count, static_cast<std::int32_t>(h.firstTime + from * minutes), minutes);
}

// The time of the first (or, with `backwards`, the last) bar with its prices; missingValue for none.
std::int32_t validEnd(const ReadOnlyFile& file, const THstHeader& h, bool backwards) {
    constexpr std::int64_t slice = 4096;
    std::vector<std::int32_t> raw;
    std::vector<THistoricalRecord> bars;
    for (std::int64_t done = 0; done < h.count; done += slice) {
        const std::int64_t n = std::min(slice, h.count - done);
        readRecords(file, h, backwards ? h.count - done - n : done, n, raw, bars);
        const auto valid = [](const THistoricalRecord& b) { return b.getIsValid(); };
        if (backwards) {
            const auto it = std::find_if(bars.rbegin(), bars.rend(), valid);
            if (it != bars.rend()) {
                return it->time;
            }
        } else if (const auto it = std::find_if(bars.begin(), bars.end(), valid); it != bars.end()) {
            return it->time;
        }
    }
    return missingValue;
}

// Minutes [from, to) of a one-minute source on its grid (`from` at a five-minute slot), folded straight from their
// stored words into five-minute bars from `out` on, as `TBarAggregator` folds them: the first open, the extremes, the
// last close of the minutes with prices; a slot without any is wholly missing. False when a minute would be written
// otherwise than it is stored: one that lacks some of its prices, or a stored word that reads as no price.
bool aggregateStored(const ReadOnlyFile& file, const THstHeader& h, std::int64_t from, std::int64_t to,
                     THistoricalRecord* out) {
    const std::int64_t step = TQuorvaneTimeStep(1).getTimeStep().getMinute();
    const std::int64_t slice = 4096 * step;
    std::vector<std::int32_t> raw;
    for (std::int64_t done = from; done < to; done += slice) {
        const std::int64_t count = std::min(slice, to - done);
        raw.resize(static_cast<size_t>(count) * 4);
        file.readAt(hst::headerSize + done * hst::recordSize, raw.data(), static_cast<size_t>(count) * hst::recordSize);
        for (std::int64_t k = 0; k < count; k += step) {
            const auto time = static_cast<std::int32_t>(h.firstTime + done + k);
            THistoricalRecord bar{time, missingValue, missingValue, missingValue, missingValue};
            for (std::int64_t j = k; j < std::min(k + step, count); ++j) {
                const std::int32_t* w = &raw[static_cast<size_t>(j) * 4];
                if (w[0] == missingValue && w[1] == missingValue && w[2] == missingValue && w[3] == missingValue) {
                    continue;
                }
                const auto t = static_cast<std::int32_t>(time + j - k);
                const std::int32_t open = hst::unmask(w[0], t, 0), high = hst::unmask(w[1], t, 1),
                                   low = hst::unmask(w[2], t, 2), close = hst::unmask(w[3], t, 3);
                if (isMissing(open) || isMissing(high) || isMissing(low) || isMissing(close)) {
                    return false;
                }
                if (isMissing(bar.open)) {
                    bar.open = open;
                    bar.high = high;
                    bar.low = low;
                } else {
                    bar.high = std::max(bar.high, high);
                    bar.low = std::min(bar.low, low);
                }
                bar.close = close;
            }
            out[(done - from + k) / step] = bar;
        }
    }
    return true;
}
} // namespace

bool TPrecalculation::expandStored(TPair pair) {
    const auto file = std::make_shared<const ReadOnlyFile>(getSourceFileName(pair));
    const THstHeader h = readHstHeader(*file);
    if (!(h.pair == pair) || h.timeStep.getSerial() != TTimeStep::oneMinute || h.count == 0) {
        return false; // the whole way tells what is wrong
    }
    const std::int32_t first = validEnd(*file, h, false), last = validEnd(*file, h, true);
    if (first == missingValue) {
        return false;
    }
    const TBarGrid grid = grid_ ? *grid_ : TBarGrid{monthStartOf(first), nextMonthStartOf(last)};
    const std::int32_t n = timeToIndex(grid.end, h.timeStep, grid.start);
    std::array<std::int32_t, hst::headerSize / 4> header{}, written{};
    file->readAt(0, header.data(), hst::headerSize);
    encodeHstHeader(h.pair, h.timeStep, grid.start, grid.start + n - 1, h.tag, written.data());
    if (h.firstTime != grid.start || h.count != n || header != written) {
        return false;
    }
    // Queued before the pass, so that the disk writes it back meanwhile; should the pass refuse the source, the
    // whole way queues the minute file again and its later bytes win.
    writer_.copy(getOhlcFileName(pair, h.timeStep), file);
    // The pass runs in two halves side by side, split at a five-minute slot (the grid starts at a month's start).
    THistoricalData& fiveMinutes = cachedSeries_[1];
    fiveMinutes.clear();
    fiveMinutes.pair = h.pair;
    fiveMinutes.tag = h.tag;
    fiveMinutes.timeStep = TQuorvaneTimeStep(1).getTimeStep();
    const std::int64_t five = fiveMinutes.timeStep.getMinute();
    const std::int64_t half = h.count / 2 - h.count / 2 % five;
    fiveMinutes.items().resize(static_cast<size_t>((h.count + five - 1) / five));
    THistoricalRecord* bars = fiveMinutes.items().data();
    auto later =
        std::async(std::launch::async, [&] { return aggregateStored(*file, h, half, h.count, bars + half / five); });
    const bool earlierTaken = aggregateStored(*file, h, 0, half, bars);
    if (!later.get() || !earlierTaken) {
        return false;
    }
    for (size_t q = 1; q < cachedSeries_.size(); ++q) {
        if (q > 1) {
            cachedSeries_[q - 1].convertTo(cachedSeries_[q], grid.start,
                                           TQuorvaneTimeStep(static_cast<int>(q)).getTimeStep(), grid.end);
        }
        writer_.write(getOhlcFileName(cachedSeries_[q].pair, cachedSeries_[q].timeStep),
                      cachedSeries_[q].toFileBytes());
    }
    return true;
}

void TPrecalculation::expandPair(TPair pair) {
    if (expandStored(pair)) {
        return;
    }
    THistoricalData source;
    source.loadFromFile(getSourceFileName(pair));
    if (source.timeStep.getSerial() != TTimeStep::oneMinute) {
        throw FileError("\"" + getSourceFileName(pair) + "\" holds " + source.timeStep.getToString() +
                        " bars; a source history must hold one-minute bars");
    }
    // The files are named after the header's pair: a source of another pair would overwrite that pair's
    // files and leave this one marked finished without any.
    if (!(source.pair == pair)) {
        throw FileError("\"" + getSourceFileName(pair) + "\" holds the history of " + source.pair.getToString() +
                        ", not " + pair.getToString() + "; nothing was written");
    }
    const TBarGrid grid = grid_ ? *grid_ : barGridOf(source);
    source.expand(grid.start, grid.end);
    // On its own grid, the conversion to one minute only makes partial bars wholly missing: the source
    // becomes the one-minute series in place. Every step's slots nest in those of the next larger step,
    // so each larger series is aggregated from the one before it: the same bars, from fewer.
    source.clearPartialBars();
    cachedSeries_[0] = std::move(source);
    auto queueBarFile = [this](const THistoricalData& series) {
        writer_.write(getOhlcFileName(series.pair, series.timeStep), series.toFileBytes());
    };
    // The largest file is encoded on the other core while the rest are aggregated.
    auto minuteFile = std::async(std::launch::async, queueBarFile, std::cref(cachedSeries_[0]));
    try {
        for (size_t q = 1; q < cachedSeries_.size(); ++q) {
            cachedSeries_[q - 1].convertTo(cachedSeries_[q], grid.start,
                                           TQuorvaneTimeStep(static_cast<int>(q)).getTimeStep(), grid.end);
            queueBarFile(cachedSeries_[q]);
        }
    } catch (...) {
        minuteFile.wait();
        throw;
    }
    minuteFile.get();
}

void TPrecalculation::releaseSeries() {
    for (auto& series : cachedSeries_) {
        series.clear();
        series.items().shrink_to_fit();
    }
}

void exportValueLists(TPair pair, const std::vector<TTimeStep>& steps, const std::string& folder) {
    THistoricalData daySeries;
    daySeries.load(pair, TTimeStep(TTimeStep::oneDay));
    for (TTimeStep step : steps) {
        THistoricalData series;
        series.load(pair, step);
        TBackgroundWriter writer;
        buildValueLists(series, daySeries, writer, folder);
        writer.finish();
    }
}

void TPrecalculation::writeFinishedMarker(TPair pair) {
    writer_.finish();
    writeWholeFile(getFinishedMarkerFileName(pair), formatDate(nowDateTime()) + "\r\n");
}

void TPrecalculation::computePair(TPair pair, double expandProgress, double barsWritten) {
    const std::string name = pair.getToString();
    const HeapReuse heap;
    try {
        createFolders(getOhlcFolder()); // a data folder that cannot be written says so first
        // An earlier marker must not outlive files that are being replaced.
        std::remove(getFinishedMarkerFileName(pair).c_str());
        removeStaleTemporaries(pair);
        if (callbacks_.pairStarted) {
            callbacks_.pairStarted(pair);
        }
        status(formatText(translate("TPrecalculation", "%1 のデータを展開しています"), {name}));
        progress(expandProgress);
        expandPair(pair);
        progress(barsWritten);
        releaseSeries();
        writeFinishedMarker(pair);
    } catch (const std::exception& e) {
        try {
            writer_.finish();
        } catch (...) {
            // The first error is the one reported.
        }
        throw PrecalculationError(name + ": " + e.what());
    }
}

void TPrecalculation::runAllPairs(const std::vector<TPair>& pairs, bool force) {
    std::vector<int> serials;
    for (TPair p : pairs) {
        serials.push_back(p.getSerial());
    }
    if (serials.empty()) {
        for (int p = 0; p < TPair::count; ++p) {
            serials.push_back(p);
        }
    }
    std::sort(serials.begin(), serials.end());
    serials.erase(std::unique(serials.begin(), serials.end()), serials.end());
    std::vector<TPair> toCompute;
    for (int p : serials) {
        if (force || !isPrecalculated(TPair(p))) {
            toCompute.emplace_back(p);
        }
    }
    requireSpaceFor(toCompute.size());
    // One bar over the whole run that only grows: each pair its share, the expansion nearly all of it.
    const double share = toCompute.empty() ? 0.0 : 100.0 / static_cast<double>(toCompute.size());
    for (size_t k = 0; k < toCompute.size(); ++k) {
        if (callbacks_.cancelled && callbacks_.cancelled()) {
            throw PrecalculationCancelled();
        }
        computePair(toCompute[k], share * static_cast<double>(k), share * (static_cast<double>(k) + 0.9));
    }
}

void TPrecalculation::runFirstStart(TPair pair) {
    if (!isPrecalculated(pair)) {
        requireSpaceFor(1);
        computePair(pair, 30, 90);
    }
}

TPair firstStartPair() {
    const TPair usdjpy(TPair::USDJPY);
    if (fileExists(getSourceFileName(usdjpy))) {
        return usdjpy;
    }
    for (int p = 0; p < TPair::count; ++p) {
        if (fileExists(getSourceFileName(TPair(p)))) {
            return TPair(p);
        }
    }
    return usdjpy;
}
