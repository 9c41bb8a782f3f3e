/*
 * Computes the value lists for a window of grid slots on demand. Single-bar kinds read each bar.
 * Bar-period statistics come from sweepBarStatistics over the window read together with the priced
 * bars before it. Day-period kinds subtract the extremes of earlier days, taken from the one-day
 * file, from each close. computeValueList reads the file and sets pair and step, and
 * computeValueListOnSeries then picks the case from the kind's period group and the period.
 */
#include "data/LineSeries.h"

#include "data/HistoricalData.h"
#include "data/WindowStatistics.h"
#include "domain/DateTime.h"
#include "domain/Missing.h"

#include <algorithm>

namespace {
float singleOf(std::int32_t v) {
    return isMissing(v) ? missingValueF : static_cast<float>(v);
}

// The window [start, end) read with at least `wanted` priced bars before `start`, or from the file's first
// bar; `offset` is where `start` lies in it. Reads in growing chunks so that gaps are crossed.
THistoricalData withBarsBefore(const std::string& fileName, const TBarFile& file, TTimeStep step, std::int32_t start,
                               std::int32_t end, int wanted, std::int32_t& offset) {
    const std::int64_t minutes = step.getMinute();
    const std::int64_t first = file.firstTime();
    // This loop ends only by returning. The span starts at twice `wanted` bars, at least one, and
    // doubles each pass.
    for (std::int64_t span = 2 * std::max(wanted, 1) * minutes;; span *= 2) {
        // On the file's grid, never before its first bar.
        const std::int64_t from = std::max(first, start - span);
        // Snaps `from` down onto the file's grid, counted from its first time, so `offset` is a
        // whole number of steps. For example, with first 0, five-minute steps and from 963, a is
        // 960.
        const auto a = static_cast<std::int32_t>(from >= start ? start : first + (from - first) / minutes * minutes);
        THistoricalData series;
        series.loadWindowFromFile(fileName, a, end);
        offset = static_cast<std::int32_t>((start - a) / minutes);
        int priced = 0;
        // Also bounded by the bar count, since the series read may hold fewer slots than `offset`.
        for (std::int32_t i = 0; i < offset && i < series.getCount(); ++i) {
            priced += isMissing(series.getItem(i).high) ? 0 : 1;
        }
        // Returns once enough priced bars precede `start`, or once the read already begins at the
        // file's first bar.
        if (priced >= wanted || a <= first) {
            return series;
        }
    }
}
} // namespace

std::vector<float> computeValueListOnSeries(const THistoricalData& series, int offset, TCalcValueType kind,
                                            TCalcPeriod period) {
    const auto count = static_cast<size_t>(std::max(series.getCount() - offset, 0));
    std::vector<float> out(count, missingValueF);
    const int k = kind.getSerial();
    // Period group 0 takes each bar alone: the kind selects the close, the range or the body.
    if (kind.getPeriodGroup() == 0) {
        for (size_t i = 0; i < count; ++i) {
            const THistoricalRecord& bar = series.getItem(offset + static_cast<int>(i));
            out[i] = singleOf(k == TCalcValueType::close   ? bar.close
                              : k == TCalcValueType::range ? bar.getRange()
                                                           : bar.getBody());
        }
        return out;
    }
    if (period.getIsBarPeriod()) {
        const auto n = static_cast<size_t>(series.getCount());
        std::vector<float> sd(n), toMean(n), toHighest(n), toLowest(n);
        // The sweep runs over the whole series, including bars before `offset`, so the first
        // window values already see their preceding bars.
        sweepBarStatistics(series, period.getPeriodValue(),
                           {sd.data(), toMean.data(), toHighest.data(), toLowest.data()});
        const std::vector<float>& column = k == TCalcValueType::standardDeviation ? sd
                                           : k == TCalcValueType::closeMinusMean  ? toMean
                                           : k == TCalcValueType::closeMinusMax   ? toHighest
                                                                                  : toLowest;
        // The column has one entry per series bar, so copying from `offset` fills exactly `count`
        // slots.
        std::copy(column.begin() + offset, column.end(), out.begin());
        return out;
    }
    // The day periods: the extremes of the D days with prices before each bar's day.
    THistoricalData days;
    days.loadFromFile(getOhlcFileName(series.pair, TTimeStep(TTimeStep::oneDay)));
    const int D = period.getPeriodValue();
    // The extremes are looked up only when a bar's date changes, and they carry over to the later
    // bars of the same day.
    std::int32_t day = missingValue, lowest = missingValue, highest = missingValue;
    for (size_t i = 0; i < count; ++i) {
        const THistoricalRecord& bar = series.getItem(offset + static_cast<int>(i));
        if (dateStampOf(bar.time) != day) {
            day = dateStampOf(bar.time);
            const std::int32_t dayIndex =
                days.getCount() == 0 ? -1 : timeToIndex(day, days.timeStep, days.getFirstTime());
            days.calcDayMinMax(dayIndex, D, lowest, highest);
        }
        // closeMinusMax subtracts the highest extreme; every other day-period kind subtracts the
        // lowest.
        out[i] = singleOf(subInt(bar.close, k == TCalcValueType::closeMinusMax ? highest : lowest));
    }
    return out;
}

std::vector<float> computeValueList(TPair pair, TTimeStep step, TCalcValueType kind, TCalcPeriod period,
                                    std::int32_t start, std::int32_t count) {
    const std::string fileName = getOhlcFileName(pair, step);
    const TBarFile file(fileName);
    // A nonpositive count yields an empty list; a file without bars yields `count` missing values.
    if (count <= 0 || !hasValue(file.firstTime())) {
        return std::vector<float>(static_cast<size_t>(std::max(count, 0)), missingValueF);
    }
    const std::int32_t end = start + count * step.getMinute();
    std::int32_t offset = 0;
    THistoricalData series;
    // Only bar periods need earlier bars, N − 1 priced ones; every other case reads just the
    // window, with offset 0.
    if (kind.getPeriodGroup() != 0 && period.getIsBarPeriod()) {
        series = withBarsBefore(fileName, file, step, start, end, period.getPeriodValue() - 1, offset);
    } else {
        series.loadWindowFromFile(fileName, start, end);
    }
    // Set here because computeValueListOnSeries needs the pair to find the one-day file.
    series.pair = pair;
    series.timeStep = step;
    std::vector<float> out = computeValueListOnSeries(series, offset, kind, period);
    out.resize(static_cast<size_t>(count), missingValueF); // slots past the file's end
    return out;
}
