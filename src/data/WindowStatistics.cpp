#include "data/WindowStatistics.h"

#include <cmath>
#include <cstdint>

namespace {

// Sums of squared prices need more than 64 bits in the worst case.
__extension__ typedef __int128 Int128;

// A fixed-capacity double-ended queue of (position, price) entries: the monotonic queue whose front is the
// extreme of the window. Indexes wrap by comparison; a division per step costs more than the rest.
class ExtremeQueue {
public:
    struct Entry {
        std::int64_t pos;
        std::int32_t price;
    };
    explicit ExtremeQueue(size_t capacity) : slots_(capacity) {}
    bool empty() const { return size_ == 0; }
    const Entry& front() const { return slots_[head_]; }
    const Entry& back() const { return slots_[wrap(head_ + size_ - 1)]; }
    void popFront() {
        head_ = wrap(head_ + 1);
        --size_;
    }
    void popBack() { --size_; }
    void pushBack(Entry e) {
        slots_[wrap(head_ + size_)] = e;
        ++size_;
    }

private:
    size_t wrap(size_t i) const { return i >= slots_.size() ? i - slots_.size() : i; }
    std::vector<Entry> slots_;
    size_t head_ = 0;
    size_t size_ = 0;
};

// Exact either way: a value within 64 bits converts in one instruction, a wider one by a library call.
long double toLongDouble(Int128 v) {
    constexpr Int128 lowest = INT64_MIN;
    constexpr Int128 highest = INT64_MAX;
    return v >= lowest && v <= highest ? static_cast<long double>(static_cast<std::int64_t>(v))
                                       : static_cast<long double>(v);
}

} // namespace

void sweepBarStatistics(const THistoricalData& series, int N, TWindowStatisticsColumns& out) {
    const size_t n = series.items().size();
    for (auto* column : {&out.standardDeviation, &out.closeMinusMean, &out.closeMinusHighest, &out.closeMinusLowest}) {
        column->assign(n, missingValueF);
    }
    const auto capacity = static_cast<size_t>(N) + 1;
    std::vector<std::int32_t> closes(capacity); // ring of the valid closes, by position in the valid sequence
    ExtremeQueue maxQueue(capacity);
    ExtremeQueue minQueue(capacity);
    Int128 sum = 0;
    Int128 sumSquares = 0;
    std::int64_t valid = 0; // bars with prices so far
    size_t slot = capacity - 1; // ring slot of the latest valid close
    const long double count = N;

    for (size_t j = 0; j < n; ++j) {
        const THistoricalRecord& bar = series.items()[j];
        if (isMissing(bar.high)) {
            continue; // passed over, and it stretches the window back
        }
        const std::int64_t pos = valid++;
        slot = slot + 1 == capacity ? 0 : slot + 1;
        closes[slot] = bar.close;
        sum += bar.close;
        sumSquares += static_cast<Int128>(bar.close) * bar.close;
        if (pos >= N) {
            // With N + 1 slots, the close N positions back sits in the slot after this one.
            const std::int32_t leaving = closes[slot + 1 == capacity ? 0 : slot + 1];
            sum -= leaving;
            sumSquares -= static_cast<Int128>(leaving) * leaving;
        }
        while (!maxQueue.empty() && maxQueue.back().price <= bar.high) {
            maxQueue.popBack();
        }
        maxQueue.pushBack({pos, bar.high});
        while (!minQueue.empty() && minQueue.back().price >= bar.low) {
            minQueue.popBack();
        }
        minQueue.pushBack({pos, bar.low});
        while (maxQueue.front().pos <= pos - N) {
            maxQueue.popFront();
        }
        while (minQueue.front().pos <= pos - N) {
            minQueue.popFront();
        }
        if (pos + 1 < N || isMissing(bar.open)) {
            continue; // too near the start of the series, or a bar without an open
        }
        const std::int32_t highest = maxQueue.front().price;
        const std::int32_t lowest = minQueue.front().price;
        const long double mean = toLongDouble(sum) / count;
        // Σ(c − mean)² = (N·Σc² − (Σc)²) / N, exact in integers.
        const Int128 spread = static_cast<Int128>(N) * sumSquares - sum * sum;
        const long double variance = toLongDouble(spread) / (count * (count - 1));
        const float close = static_cast<float>(bar.close);
        out.standardDeviation[j] = static_cast<float>(std::sqrt(variance));
        out.closeMinusMean[j] = subSingle(close, static_cast<float>(mean));
        out.closeMinusHighest[j] = subSingleInt(close, highest);
        out.closeMinusLowest[j] = subSingleInt(close, lowest);
    }
}
