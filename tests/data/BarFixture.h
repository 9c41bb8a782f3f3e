/*
 * Builds a repeatable THistoricalData for pair 3 at any step: a seeded random walk from 112000
 * with normal moves of standard deviation 25, one record per step from start up to end. Weekend
 * days (dayOfWeek 1 and 7), 1 January, 25 December, two days starting a third of the way in and
 * about one slot in twenty get a record of missing values instead of prices.
 */
#pragma once
// Bar series for the tests of what is computed from bars: weekends, holidays, random and long gaps, and
// the start of the series.
#include "data/HistoricalData.h"
#include "domain/DateTime.h"

#include <random>

inline THistoricalData fixtureSeries(TTimeStep step, std::int32_t start, std::int32_t end, unsigned seed) {
    constexpr std::int32_t M = missingValue;
    THistoricalData s;
    s.pair = TPair(3);
    s.timeStep = step;
    std::mt19937 rng(seed);
    std::normal_distribution<double> move(0, 25);
    double price = 112000;
    const std::int32_t longGapStart = start + (end - start) / 3;
    for (std::int32_t t = start; t < end; t += step.getMinute()) {
        const TCalendarTime c = decodeDateTime(minuteToDateTime(t));
        const int dow = dayOfWeek(minuteToDateTime(t));
        const bool closed = dow == 1 || dow == 7 || (c.month == 1 && c.day == 1) || (c.month == 12 && c.day == 25) ||
                            (t >= longGapStart && t < longGapStart + 2 * 1440) || rng() % 20 == 0;
        if (closed) {
            s.append({t, M, M, M, M});
            continue;
        }
        const auto open = static_cast<std::int32_t>(price);
        price += move(rng);
        const auto close = static_cast<std::int32_t>(price);
        // Low and high reach up to 29 points below and above the candle body.
        s.append({t, std::min(open, close) - static_cast<std::int32_t>(rng() % 30),
                  std::max(open, close) + static_cast<std::int32_t>(rng() % 30), open, close});
    }
    return s;
}
