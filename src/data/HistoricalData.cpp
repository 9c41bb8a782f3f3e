/*
 * Reads, writes and reshapes the bar series of one pair at one time step. Loads take pair, step
 * and tag from the file header and decode the stored records onto a regular time grid, either all
 * of them or only a window. Saves write the header from the first and last bar times, then the
 * bars. expand re-lays a series on a grid. convertTo feeds bars in time order to a TBarAggregator,
 * which writes the coarser grid straight into the destination's items, using a TSlotFinder to find
 * each bar's slot.
 */
#include "data/HistoricalData.h"

#include "domain/DateTime.h"
#include "domain/Folders.h"
#include "domain/Messages.h"
#include "platform/FileIo.h"
#include "platform/Memory.h"

#include <cmath>
#include <cstring>
#include <filesystem>

// The data folder's own file wins; the installed file is used only when the own one is missing and
// the installed one exists. When neither exists, the data folder's name is returned.
std::string getSourceFileName(TPair pair) {
    const std::string own = getWritableSourceFileName(pair);
    const std::string installed = getHistoricalDataFolder() + pair.getToString() + ".hst";
    return !fileExists(own) && fileExists(installed) ? installed : own;
}

std::string getWritableSourceFileName(TPair pair) {
    return getDataHistoricalDataFolder() + pair.getToString() + ".hst";
}

// Checks the pairs in index order and stops at the first that has a source file.
bool getHasAnyHistory() {
    for (int p = 0; p < TPair::count; ++p) {
        if (fileExists(getSourceFileName(TPair(p)))) {
            return true;
        }
    }
    return false;
}

std::string getOhlcFileName(TPair pair, TTimeStep timeStep) {
    return getOhlcFolder() + pair.getToString() + "_" + timeStep.getToString() + ".hst";
}

void THistoricalData::assign(const THistoricalData& source) {
    items_ = source.items_;
    pair = source.pair;
    timeStep = source.timeStep;
    tag = source.tag;
}

void THistoricalData::loadFromFile(const std::string& fileName) {
    clear();
    ReadOnlyFile file(fileName);
    const THstHeader h = readHstHeader(file);
    pair = h.pair;
    timeStep = h.timeStep;
    tag = h.tag;
    // The vector is reallocated only when the file holds more bars than its capacity. Swapping
    // with an empty vector frees the old block before the new one is reserved, so the two never
    // coexist. A smaller file reuses the existing block.
    if (static_cast<size_t>(h.count) > items_.capacity()) {
        std::vector<THistoricalRecord>().swap(items_);
        items_.reserve(static_cast<size_t>(h.count));
        adviseHugePages(items_.data(), items_.capacity() * sizeof(THistoricalRecord));
    }
    // Read in slices through one small buffer that stays in the cache, rather than into a second buffer
    // as large as the file whose every page would fault once.
    constexpr std::int64_t slice = 4096;
    // The buffer holds four 32-bit words per record. It is sized to the smaller of the bar count
    // and one slice, so a tiny file allocates only what it needs.
    std::vector<std::int32_t> raw(static_cast<size_t>(std::min(h.count, slice)) * 4);
    const std::int32_t minutes = timeStep.getMinute();
    for (std::int64_t done = 0; done < h.count; done += slice) {
        const std::int64_t n = std::min(slice, h.count - done);
        file.readAt(hst::headerSize + done * hst::recordSize, raw.data(), static_cast<size_t>(n) * hst::recordSize);
        // Records lie on a regular grid, so each slice's first time follows from its index. With a
        // 5-minute step, the second slice (done = 4096) starts 20480 minutes after firstTime.
        decodeHstBars(items_, raw.data(), n, static_cast<std::int32_t>(h.firstTime + done * minutes), minutes);
    }
}

void THistoricalData::load(TPair p, TTimeStep s) {
    loadFromFile(getOhlcFileName(p, s));
}

void THistoricalData::loadWindowFromFile(const std::string& fileName, std::int32_t start, std::int32_t end) {
    clear();
    ReadOnlyFile file(fileName);
    const THstHeader h = readHstHeader(file);
    pair = h.pair;
    timeStep = h.timeStep;
    tag = h.tag;
    const std::int32_t minutes = timeStep.getMinute();
    if (h.count == 0) {
        // An empty file has no grid of its own: lay the window on the grid that starts at `start`.
        for (std::int32_t t = start; t < end; t += minutes) {
            items_.push_back({t, missingValue, missingValue, missingValue, missingValue});
        }
        return;
    }
    // Indices are counted from the file's first bar, with the quotient truncated toward zero. With
    // firstTime 1000, a 5-minute step, start 990 and end 1010, i0 is -2 and i1 is 1; slots -2 and
    // -1 fall before the file.
    const std::int32_t i0 = timeToIndex(start, timeStep, h.firstTime);
    const std::int32_t i1 = timeToIndex(end, timeStep, h.firstTime) - 1;
    // A window that holds no slot leaves the series empty, with only the header fields set.
    if (i1 < i0) {
        return;
    }
    items_.reserve(static_cast<size_t>(i1 - i0 + 1));
    // The stored part of the window is one contiguous run of records: read it at once.
    const std::int64_t r0 = std::max<std::int64_t>(i0, 0);
    const std::int64_t r1 = std::min<std::int64_t>(i1, h.count - 1);
    // Windows of up to 256 records use this stack buffer; larger ones switch to the heap vector
    // below.
    std::int32_t raw[4 * 256];
    std::vector<std::int32_t> large;
    std::int32_t* buffer = raw;
    if (r1 >= r0) {
        size_t values = static_cast<size_t>(r1 - r0 + 1) * 4;
        if (values > std::size(raw)) {
            large.resize(values);
            buffer = large.data();
        }
        file.readAt(hst::headerSize + r0 * hst::recordSize, buffer, values * sizeof(std::int32_t));
    }
    for (std::int32_t i = i0; i <= i1; ++i) {
        const std::int32_t t = indexToTime(i, timeStep, h.firstTime);
        // Slots outside the stored first and last times become missing bars without touching the
        // buffer. For the slots inside, the record sits at offset i - r0 in the buffer.
        if (t < h.firstTime || t > h.lastTime) {
            items_.push_back({t, missingValue, missingValue, missingValue, missingValue});
            continue;
        }
        const std::int32_t* rec = buffer + (i - r0) * 4;
        // The stored words are taken in the order 2, 1, 0, 3 to fill the record's price fields.
        // Each word is unmasked with the bar's time and its word index.
        items_.push_back({t, hst::unmask(rec[2], t, 2), hst::unmask(rec[1], t, 1), hst::unmask(rec[0], t, 0),
                          hst::unmask(rec[3], t, 3)});
    }
}

void THistoricalData::loadWindow(TPair p, TTimeStep s, std::int32_t time, std::int32_t count) {
    // The window covers count slots from the aligned start. For example, count 3 at a 15-minute
    // step ends 45 minutes after start.
    const std::int32_t start = alignTime(time, s);
    const std::int32_t end = start + count * s.getMinute();
    loadWindowFromFile(getOhlcFileName(p, s), start, end);
}

TFileBytes THistoricalData::toFileBytes() const {
    // The header takes headerRecords records' worth of space, and the bars follow it at word
    // offset headerRecords × 4.
    TFileBytes bytes(static_cast<size_t>((hst::headerRecords + getCount()) * hst::recordSize));
    auto* data = reinterpret_cast<std::int32_t*>(bytes.data());
    encodeHstHeader(pair, timeStep, getFirstTime(), getLastTime(), tag, data);
    encodeHstBars(items_.data(), items_.size(), data + hst::headerRecords * 4);
    return bytes;
}

void THistoricalData::saveToFile(const std::string& fileName) const {
    // A piece at a time: a twenty-year minute history needs no second copy of itself in memory.
    constexpr size_t piece = 65536;
    // One buffer first holds the header and is then reused for each piece of bars, so memory stays
    // at one piece whatever the series length.
    std::vector<std::int32_t> words(piece * 4);
    encodeHstHeader(pair, timeStep, getFirstTime(), getLastTime(), tag, words.data());
    AtomicFileWriter writer(fileName);
    writer.write(words.data(), static_cast<size_t>(hst::headerSize));
    for (size_t i = 0; i < items_.size(); i += piece) {
        const size_t n = std::min(piece, items_.size() - i);
        encodeHstBars(items_.data() + i, n, words.data());
        writer.write(words.data(), n * static_cast<size_t>(hst::recordSize));
    }
    // commit comes last, so a throw from any write never leaves a half-written series under the
    // final name.
    writer.commit();
}

void THistoricalData::save() const {
    saveToFile(getOhlcFileName(pair, timeStep));
}

namespace {

// A grid of n empty bars from origin, minutes apart.
std::vector<THistoricalRecord> emptyGrid(std::int32_t n, std::int32_t origin, std::int32_t minutes) {
    std::vector<THistoricalRecord> grid(static_cast<size_t>(std::max(0, n)));
    std::int32_t time = origin;
    for (THistoricalRecord& r : grid) {
        r.time = time;
        time += minutes;
    }
    return grid;
}

} // namespace

void THistoricalData::expand(std::int32_t start, std::int32_t end) {
    // n is the number of grid slots in [start, end). With start 0, end 60 and a 15-minute step, n
    // is 4, at minutes 0, 15, 30 and 45.
    const std::int32_t n = std::max(0, timeToIndex(end, timeStep, start));
    const std::int32_t minutes = minutesOf(timeStep);
    if (items_.size() == static_cast<size_t>(n)) {
        // A history stored on the whole grid already (the usual source) stays where it is.
        std::int32_t time = start;
        const bool onGrid = std::all_of(items_.begin(), items_.end(), [&](const THistoricalRecord& bar) {
            const bool here = bar.time == time;
            time += minutes;
            return here;
        });
        if (onGrid) {
            return;
        }
    }
    std::vector<THistoricalRecord> grid = emptyGrid(n, start, minutes);
    // Each bar goes to its slot. Bars before start or at or after end are dropped, and of two bars
    // in one slot the later one stays.
    TSlotFinder slots(start, minutes);
    for (const THistoricalRecord& bar : items_) {
        const std::int32_t k = slots.slotOf(bar.time);
        if (k >= 0 && k < n) {
            grid[static_cast<size_t>(k)] = bar;
        }
    }
    items_ = std::move(grid);
}

void THistoricalData::clearPartialBars() {
    for (THistoricalRecord& r : items_) {
        if (!r.getIsValid()) {
            r.open = r.high = r.low = r.close = missingValue;
        }
    }
}

void THistoricalData::convertTo(THistoricalData& dest, std::int32_t origin, TTimeStep targetStep,
                                std::int32_t end) const {
    dest.clear();
    // Aggregating to a finer step is refused: dest stays empty and an error is shown.
    if (timeStep.getSerial() > targetStep.getSerial()) {
        showMessage(MessageKind::Error, "より小さな timeScale に変換しようとしています");
        return;
    }
    dest.pair = pair;
    dest.tag = tag;
    TBarAggregator aggregate(dest, origin, targetStep, end);
    for (const THistoricalRecord& bar : items_) {
        aggregate.add(bar);
    }
    aggregate.finish();
}

TBarAggregator::TBarAggregator(THistoricalData& dest, std::int32_t origin, TTimeStep targetStep, std::int32_t end)
    : out_(dest.items()), n_(std::max(0, timeToIndex(end, targetStep, origin))), slots_(origin, minutesOf(targetStep)) {
    dest.timeStep = targetStep;
    out_ = emptyGrid(n_, origin, minutesOf(targetStep));
}

void TBarAggregator::add(const THistoricalRecord& bar) {
    // A bar lacking any of its prices adds nothing: it neither opens nor closes a slot.
    if (!bar.getIsValid()) {
        return;
    }
    const std::int32_t s = slots_.slotOf(bar.time);
    if (s < 0 || s >= n_) {
        return;
    }
    THistoricalRecord& target = out_[static_cast<size_t>(s)];
    // The first valid bar of a new slot sets its open. It also closes the previous slot with the
    // last close seen there, so with time-ordered input each slot's close comes from its last bar.
    // For example, 1-minute bars from 10:00 to 10:04 go into one 5-minute slot; its open comes
    // from 10:00, and its close is written when the first bar of a later slot arrives or at
    // finish.
    if (s != prevSlot_) {
        target.open = bar.open;
        if (prevSlot_ >= 0) {
            out_[static_cast<size_t>(prevSlot_)].close = prevClose_;
        }
    }
    if (isMissing(target.low) || target.low > bar.low) {
        target.low = bar.low;
    }
    if (isMissing(target.high) || target.high < bar.high) {
        target.high = bar.high;
    }
    prevSlot_ = s;
    prevClose_ = bar.close;
}

void TBarAggregator::finish() {
    // The last slot has no later bar to close it. Slots that received no valid bar keep missing
    // prices and are then made wholly missing.
    if (prevSlot_ >= 0) {
        out_[static_cast<size_t>(prevSlot_)].close = prevClose_;
    }
    for (THistoricalRecord& r : out_) {
        if (!r.getIsValid()) {
            r.open = r.high = r.low = r.close = missingValue;
        }
    }
}

void THistoricalData::getMinMax(std::int32_t& outLow, std::int32_t& outHigh, int fromIndex, int toIndex) const {
    // ±10,000,000 act as sentinels: if no bar in the clamped index range has a price, the result
    // is missingValue.
    std::int32_t highest = -10000000;
    std::int32_t lowest = 10000000;
    for (int i = std::max(fromIndex, 0); i <= toIndex && i < getCount(); ++i) {
        const THistoricalRecord& r = getItem(i);
        if (hasValue(r.high) && r.high > highest) {
            highest = r.high;
        }
        if (hasValue(r.low) && r.low < lowest) {
            lowest = r.low;
        }
    }
    outHigh = highest == -10000000 ? missingValue : highest;
    outLow = lowest == 10000000 ? missingValue : lowest;
}

TBarStatistics THistoricalData::calcBarStatistics(int n, int N) const {
    TBarStatistics result;
    // Every field stays missing when n is out of range, N is not positive, or bar n has no open.
    if (n < 0 || n >= getCount() || N <= 0 || isMissing(getItem(n).open)) {
        return result;
    }
    std::vector<float> closes;
    closes.reserve(static_cast<size_t>(N));
    std::int32_t highest = -10000000;
    std::int32_t lowest = 10000000;
    // Walks back from bar n, skipping bars without a high, until N closes are gathered. When fewer
    // exist, the result stays all missing.
    for (int i = n; i >= 0 && static_cast<int>(closes.size()) < N; --i) {
        const THistoricalRecord& r = getItem(i);
        if (isMissing(r.high)) {
            continue;
        }
        closes.push_back(static_cast<float>(r.close));
        highest = std::max(highest, r.high);
        lowest = std::min(lowest, r.low);
    }
    if (static_cast<int>(closes.size()) < N) {
        return result;
    }
    long double sum = 0;
    for (float c : closes) {
        sum += c;
    }
    const long double mean = sum / N;
    long double squares = 0;
    for (float c : closes) {
        squares += (mean - c) * (mean - c);
    }
    const float close = static_cast<float>(getItem(n).close);
    result.lowest = lowest;
    result.highest = highest;
    result.mean = static_cast<float>(mean);
    // This is the sample deviation, dividing by N - 1. Closes 100, 102 and 104 give mean 102,
    // squared deviations summing to 8, and a deviation of 2.
    result.standardDeviation = N > 1 ? static_cast<float>(std::sqrt(squares / (N - 1))) : 0.0f;
    result.closeMinusLowest = subSingleInt(close, lowest);
    result.closeMinusHighest = subSingleInt(close, highest);
    result.closeMinusMean = subSingle(close, result.mean);
    return result;
}

void THistoricalData::calcDayMinMax(int n, int D, std::int32_t& outLow, std::int32_t& outHigh) const {
    outLow = missingValue;
    outHigh = missingValue;
    if (n < 0 || n >= getCount() || isMissing(getItem(n).open)) {
        return;
    }
    std::int32_t highest = -10000000;
    std::int32_t lowest = 10000000;
    int counted = 0;
    // Starts at n - 1, so day n itself is excluded. Both outputs stay missing unless exactly D
    // earlier days with prices are found.
    for (int i = n - 1; i >= 0 && counted < D; --i) {
        const THistoricalRecord& r = getItem(i);
        if (isMissing(r.high)) {
            continue;
        }
        highest = std::max(highest, r.high);
        lowest = std::min(lowest, r.low);
        ++counted;
    }
    if (counted == D) {
        outLow = lowest;
        outHigh = highest;
    }
}
