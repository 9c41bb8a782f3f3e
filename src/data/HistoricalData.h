#pragma once
// Bar series of one pair at one time step, on a regular grid, and their ".hst" files.
#include "domain/Missing.h"
#include "domain/Pair.h"
#include "domain/TimeStep.h"
#include "platform/FileIo.h"

#include <cstdint>
#include <string>
#include <vector>

struct THistoricalRecord {
    std::int32_t time = 0;
    std::int32_t low = missingValue;
    std::int32_t high = missingValue;
    std::int32_t open = missingValue;
    std::int32_t close = missingValue;

    std::int32_t getBody() const { return subInt(close, open); }
    std::int32_t getRange() const { return subInt(high, low); }
    // A bar is wholly valid or wholly missing; readers test one field.
    bool getIsValid() const { return hasValue(open) && hasValue(high) && hasValue(low) && hasValue(close); }
};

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

// The ".hst" file layout: a header of 20 records of 16 bytes, then one record per bar.
namespace hst {
constexpr std::int64_t recordSize = 16;
constexpr std::int64_t headerRecords = 20;
constexpr std::int64_t headerSize = recordSize * headerRecords;
// Prices are stored with an offset that depends on the bar time and the field.
constexpr std::int32_t timeOffset[17] = {3, -7, 12, -2, 9, -11, 5, 0, -4, 14, -9, 6, -13, 1, 10, -6, 8};
constexpr std::int32_t fieldOffset[4] = {-5, 11, -3, 7}; // open, high, low, close
// The offsets are added and taken off with 32-bit wrap-around, as the file format was made with: any stored
// value, even a damaged one near the ends of the range, unmasks to some price without overflow.
inline std::int32_t offsetOf(std::int32_t time, int field) {
    const int t = time % 17;
    return timeOffset[t < 0 ? t + 17 : t] + fieldOffset[field];
}
inline std::int32_t mask(std::int32_t price, std::int32_t time, int field) {
    if (price == missingValue) {
        return price;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(price) +
                                     static_cast<std::uint32_t>(offsetOf(time, field)));
}
inline std::int32_t unmask(std::int32_t stored, std::int32_t time, int field) {
    if (stored == missingValue) {
        return stored;
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(stored) -
                                     static_cast<std::uint32_t>(offsetOf(time, field)));
}
} // namespace hst

// The one-minute source history of a pair: historicaldata/PAIR.hst of the data folder (imported or demo
// history), else of the program folder; the data folder's name when neither exists.
std::string getSourceFileName(TPair pair);
// Where imported or demo history of the pair is written: the data folder's historicaldata/.
std::string getWritableSourceFileName(TPair pair);
// Some pair has a source history, in either folder.
bool getHasAnyHistory();

// ohlc/PAIR_STEP.hst in the data folder.
std::string getOhlcFileName(TPair pair, TTimeStep timeStep);

// A bar file opened once for many reads of single bars (a session's first bar, for each of many
// sessions): the header is read and checked once, each bar is one positioned read.
class TBarFile {
public:
    // Throws FileError for a missing, unreadable or malformed file.
    explicit TBarFile(const std::string& fileName);
    // The bar of the grid slot that holds `time`; all prices missing outside the stored range.
    THistoricalRecord barAt(std::int32_t time) const;
    // The times of the first and last stored bars; missingValue for a file without bars.
    std::int32_t firstTime() const { return count_ == 0 ? missingValue : firstTime_; }
    std::int32_t lastTime() const;

private:
    ReadOnlyFile file_;
    TTimeStep timeStep_;
    std::int32_t firstTime_ = missingValue;
    std::int64_t count_ = 0;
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
