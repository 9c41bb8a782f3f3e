#pragma once
// Bar series of one pair at one time step, on a regular grid, read from and written to ".hst" files.
#include "data/BarFile.h"
#include "domain/Missing.h"
#include "domain/Pair.h"
#include "domain/TimeStep.h"
#include "platform/FileIo.h"

#include <cstdint>
#include <string>
#include <vector>

// The window statistics of one bar for the value lists.
struct TBarStatistics {
    std::int32_t lowest = missingValue;
    std::int32_t highest = missingValue;
    float mean = missingValueF;
    float standardDeviation = missingValueF;
    float closeMinusLowest = missingValueF;
    float closeMinusHighest = missingValueF;
    float closeMinusMean = missingValueF;
};

// The one-minute source history of a pair: historicaldata/PAIR.hst of the data folder (imported or demo
// history), else of the program folder; the data folder's name when neither exists.
std::string getSourceFileName(TPair pair);
// Where imported or demo history of the pair is written: the data folder's historicaldata/.
std::string getWritableSourceFileName(TPair pair);
// Some pair has a source history, in either folder.
bool getHasAnyHistory();

// ohlc/PAIR_STEP.hst in the data folder.
std::string getOhlcFileName(TPair pair, TTimeStep timeStep);

// The grid slot of a time, as timeToIndex gives it (the quotient truncates toward zero), remembered for
// the times that follow in the same slot: the bars come in time order, and a division per bar is most
// of the cost of laying a four-year minute history onto a grid.
class TSlotFinder {
public:
    TSlotFinder(std::int32_t origin, std::int32_t minutes) : origin_(origin), minutes_(minutes) {}
    std::int32_t slotOf(std::int32_t time) {
        const std::int64_t offset = static_cast<std::int64_t>(time) - origin_;
        if (offset < low_ || offset >= high_) {
            slot_ = static_cast<std::int32_t>(offset / minutes_);
            // Only offsets of zero or more share a slot by range; a negative one is worked out each time.
            low_ = offset < 0 ? 1 : std::int64_t{slot_} * minutes_;
            high_ = offset < 0 ? 0 : low_ + minutes_;
        }
        return slot_;
    }

private:
    std::int64_t origin_;
    std::int64_t minutes_;
    std::int64_t low_ = 1;
    std::int64_t high_ = 0;
    std::int32_t slot_ = 0;
};

class THistoricalData {
public:
    TPair pair;
    TTimeStep timeStep;
    std::uint8_t tag = 0;

    void clear() { items_.clear(); }
    int getCount() const { return static_cast<int>(items_.size()); }
    const THistoricalRecord& getItem(int i) const { return items_[static_cast<size_t>(i)]; }
    THistoricalRecord& getItem(int i) { return items_[static_cast<size_t>(i)]; }
    std::vector<THistoricalRecord>& items() { return items_; }
    const std::vector<THistoricalRecord>& items() const { return items_; }
    void append(const THistoricalRecord& record) { items_.push_back(record); }

    std::int32_t getFirstTime() const { return items_.empty() ? missingValue : items_.front().time; }
    std::int32_t getLastTime() const { return items_.empty() ? missingValue : items_.back().time; }

    void assign(const THistoricalData& source);
    // Whole-file and window loads. Throw FileError for a missing, unreadable or malformed file.
    void loadFromFile(const std::string& fileName);
    void load(TPair pair, TTimeStep timeStep);
    void loadWindowFromFile(const std::string& fileName, std::int32_t start, std::int32_t end);
    void loadWindow(TPair pair, TTimeStep timeStep, std::int32_t time, std::int32_t count);
    // Writes atomically (a temporary file renamed into place). Throws FileError.
    void saveToFile(const std::string& fileName) const;
    // The bytes of the series' file.
    TFileBytes toFileBytes() const;
    void save() const;

    void expand(std::int32_t start, std::int32_t end);
    // Makes every bar that lacks any of its four prices wholly missing: what convertTo does to the bars
    // of its own step.
    void clearPartialBars();
    // Aggregates into dest at a larger or equal step, on the grid from origin up to `end`; a smaller step
    // is reported and leaves dest empty.
    void convertTo(THistoricalData& dest, std::int32_t origin, TTimeStep targetStep, std::int32_t end) const;
    void getMinMax(std::int32_t& outLow, std::int32_t& outHigh, int fromIndex, int toIndex) const;

    // Statistics of bar n over the N most recent bars with prices (bar n included).
    TBarStatistics calcBarStatistics(int n, int N) const;
    // Lowest low and highest high of the D days with prices before day n of a one-day series.
    void calcDayMinMax(int n, int D, std::int32_t& outLow, std::int32_t& outHigh) const;

private:
    std::vector<THistoricalRecord> items_;
};

// Aggregates bars given in time order into `dest` at a larger or equal step, on the grid from `origin` up
// to `end`, as convertTo does: a history need not be held whole to be aggregated. finish() closes the last
// bar and empties the bars left without all four prices.
class TBarAggregator {
public:
    TBarAggregator(THistoricalData& dest, std::int32_t origin, TTimeStep targetStep, std::int32_t end);
    void add(const THistoricalRecord& bar);
    void finish();

private:
    std::vector<THistoricalRecord>& out_;
    std::int32_t n_;
    TSlotFinder slots_;
    std::int32_t prevSlot_ = -1;
    std::int32_t prevClose_ = missingValue;
};
