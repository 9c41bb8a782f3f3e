#pragma once
// The window statistics of every bar of a series, one pass per window length: running integer sums of
// the closes and squared closes give the mean and the standard deviation, and block-wise running
// extremes (each window is the tail of one block and the head of the next) give the highest high and the
// lowest low without a queue to maintain. The values equal those of THistoricalData::calcBarStatistics;
// the standard deviation comes from exact integer sums, so it can differ from a summation in another
// order by one unit in the last place of the single.
#include "data/HistoricalData.h"

#include <cstdint>
#include <vector>

// Where the values go: each column has room for one value per bar.
struct TWindowStatisticsColumns {
    float* standardDeviation; // kind 3
    float* closeMinusMean;    // kind 4
    float* closeMinusHighest; // kind 5
    float* closeMinusLowest;  // kind 6
};

// Writes one value per bar of `series` for the window of N bars into each column (the missing value
// where a bar has none).
void sweepBarStatistics(const THistoricalData& series, int N, const TWindowStatisticsColumns& out);
