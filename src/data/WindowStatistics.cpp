#include "data/WindowStatistics.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Sums of squared prices need more than 64 bits in the worst case.
__extension__ typedef __int128 Int128;

// Exact either way: a value within 64 bits converts in one instruction, a wider one by a library call.
long double toLongDouble(Int128 v) {
    constexpr Int128 lowest = INT64_MIN;
    constexpr Int128 highest = INT64_MAX;
    return v >= lowest && v <= highest ? static_cast<long double>(static_cast<std::int64_t>(v))
                                       : static_cast<long double>(v);
}

// True when x lies within 16 units of its last place of a midpoint between two singles (2^28 in the 29
// bits below a single's 24), where a few units of error could change the single it rounds to.
bool nearSingleMidpoint(double x) {
    const auto below = static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(x) & ((1u << 29) - 1));
    return std::abs(below - (std::int64_t{1} << 28)) <= 16;
}

// Σc / N and sqrt(spread / (N·(N − 1))) rounded to singles as the extended-precision evaluation rounds
// them, mostly by multiplying with reciprocals. The estimate lies within three units of its last place of
// the true value, the extended evaluation far nearer; unless a single's midpoint lies that near, both
// round to the same single. Otherwise, and for a spread beyond 64 bits, the exact evaluations decide
// (about once in ten million). The exact mean is the double quotient: a quotient of integers with N below
// 2^22 is either a single's midpoint exactly (then both hold it exactly) or further from every midpoint
// than either rounding error.
class MeanAndDeviation {
public:
    explicit MeanAndDeviation(int N)
        : N_(N), inverseCount_(1.0 / N), inversePairs_(1.0 / (static_cast<double>(N) * (N - 1))) {}

    float mean(std::int64_t sum) const {
        const double estimate = static_cast<double>(sum) * inverseCount_;
        return static_cast<float>(nearSingleMidpoint(estimate) ? static_cast<double>(sum) / N_ : estimate);
    }

    float standardDeviation(Int128 spread) const {
        if (N_ >= 2 && spread >= INT64_MIN && spread <= INT64_MAX) {
            const double root = std::sqrt(static_cast<double>(static_cast<std::int64_t>(spread)) * inversePairs_);
            if (!nearSingleMidpoint(root)) {
                return static_cast<float>(root);
            }
        }
        const long double count = N_;
        return static_cast<float>(std::sqrt(toLongDouble(spread) / (count * (count - 1))));
    }

private:
    int N_;
    double inverseCount_;
    double inversePairs_;
};

// tails[i] = the extreme of block[i..N-1].
template <class Extreme>
void blockTails(const std::vector<std::int32_t>& block, std::vector<std::int32_t>& tails, Extreme extreme) {
    std::int32_t running = block.back();
    for (size_t i = block.size(); i-- > 0;) {
        running = extreme(block[i], running);
        tails[i] = running;
    }
}

std::int32_t higher(std::int32_t a, std::int32_t b) {
    return a > b ? a : b;
}
std::int32_t lower(std::int32_t a, std::int32_t b) {
    return a < b ? a : b;
}

} // namespace

void sweepBarStatistics(const THistoricalData& series, int N, const TWindowStatisticsColumns& out) {
    const auto window = static_cast<size_t>(std::max(N, 1));
    const MeanAndDeviation statistics(N);
    // The priced bars are counted in blocks of N from the first. The last N of them sit in rings by their
    // place in the block; when a block is complete, its tail extremes are taken, and each window of the
    // next N is the tail of that block from its first bar on plus the head of the block being filled.
    std::vector<std::int32_t> highs(window), lows(window), closes(window);
    std::vector<std::int32_t> highTails(window), lowTails(window);
    // Σc fits 64 bits for any window below 2^32 bars; Σc² needs more in the worst case.
    std::int64_t sum = 0;
    Int128 sumSquares = 0;
    size_t priced = 0;         // bars with prices so far
    size_t inBlock = 0;        // the place of the next priced bar in its block
    std::int32_t headHigh = 0; // the extremes of the block being filled
    std::int32_t headLow = 0;

    auto missingAt = [&out](size_t j) {
        out.standardDeviation[j] = missingValueF;
        out.closeMinusMean[j] = missingValueF;
        out.closeMinusHighest[j] = missingValueF;
        out.closeMinusLowest[j] = missingValueF;
    };
    const std::vector<THistoricalRecord>& bars = series.items();
    for (size_t j = 0; j < bars.size(); ++j) {
        const THistoricalRecord& bar = bars[j];
        if (isMissing(bar.high)) {
            missingAt(j);
            continue; // passed over, and it stretches the window back
        }
        if (priced++ >= window) {
            const std::int32_t leaving = closes[inBlock]; // N priced bars back
            sum -= leaving;
            sumSquares -= static_cast<Int128>(static_cast<std::int64_t>(leaving) * leaving);
        }
        sum += bar.close;
        sumSquares += static_cast<Int128>(static_cast<std::int64_t>(bar.close) * bar.close);
        highs[inBlock] = bar.high;
        lows[inBlock] = bar.low;
        closes[inBlock] = bar.close;
        headHigh = inBlock == 0 ? bar.high : higher(headHigh, bar.high);
        headLow = inBlock == 0 ? bar.low : lower(headLow, bar.low);
        if (++inBlock == window) {
            blockTails(highs, highTails, higher);
            blockTails(lows, lowTails, lower);
            inBlock = 0;
        }
        if (priced < window || isMissing(bar.open)) {
            missingAt(j);
            continue; // too near the start of the series, or a bar without an open
        }
        // The window starts at place inBlock of the last complete block (at its start, just completed).
        const std::int32_t highest = higher(highTails[inBlock], headHigh);
        const std::int32_t lowest = lower(lowTails[inBlock], headLow);
        // Σ(c − mean)² = (N·Σc² − (Σc)²) / N, exact in integers.
        const Int128 spread = static_cast<Int128>(N) * sumSquares - static_cast<Int128>(sum) * sum;
        const float close = static_cast<float>(bar.close);
        out.standardDeviation[j] = statistics.standardDeviation(spread);
        out.closeMinusMean[j] = subSingle(close, statistics.mean(sum));
        out.closeMinusHighest[j] = subSingleInt(close, highest);
        out.closeMinusLowest[j] = subSingleInt(close, lowest);
    }
}
