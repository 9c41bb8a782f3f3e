#pragma once
// The ".hst" bar file: its header, its masked records, and a file opened once for many single-bar reads.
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

// What a bar file's header says, checked against the file's length.
struct THstHeader {
    TPair pair;
    TTimeStep timeStep;
    std::int32_t firstTime = missingValue;
    std::int32_t lastTime = missingValue;
    std::uint8_t tag = 0;
    std::int64_t count = 0;
};
// Reads and checks the header: pair and step in their tables, times matching the bar count, the first on
// its step's grid. Throws FileError naming the file.
THstHeader readHstHeader(const ReadOnlyFile& file);
// The header's words for bars of `pair` and `timeStep` from `firstTime` to `lastTime` (missingValue for
// none): hst::headerSize bytes at `data`.
void encodeHstHeader(TPair pair, TTimeStep timeStep, std::int32_t firstTime, std::int32_t lastTime, std::uint8_t tag,
                     std::int32_t* data);
// Bars into their masked records, four words each, and back (times from `firstTime`, `minutes` apart).
void encodeHstBars(const THistoricalRecord* bars, size_t count, std::int32_t* out);
void decodeHstBars(std::vector<THistoricalRecord>& out, const std::int32_t* raw, std::int64_t count,
                   std::int32_t firstTime, std::int32_t minutes);

// A bar file opened once for many reads of single bars (a session's first bar, for each of many
// sessions): the header is read and checked once, and the file is mapped so that a bar read is a copy from memory.
class TBarFile {
public:
    // Throws FileError for a missing, unreadable or malformed file.
    explicit TBarFile(const std::string& fileName);
    // The bar of the grid slot that holds `time`; all prices missing outside the stored range.
    THistoricalRecord barAt(std::int32_t time) const;
    // The bars of `count` grid slots from the one that holds `time`, read at once (as barAt each).
    std::vector<THistoricalRecord> barsAt(std::int32_t time, std::int32_t count) const;
    // The times of the first and last stored bars; missingValue for a file without bars.
    std::int32_t firstTime() const { return count_ == 0 ? missingValue : firstTime_; }
    std::int32_t lastTime() const;

private:
    ReadOnlyFile file_;
    TTimeStep timeStep_;
    std::int32_t firstTime_ = missingValue;
    std::int64_t count_ = 0;
};
