/*
 * Maps bar indices and prices to pixel columns and rows and back, splits the plot's height into
 * price rows and oscillator panes, and picks the spacing of time and price labels. A bar's step
 * and a price's scale are computed in double, narrowed to float, then used in double, and every
 * pixel is taken with ties to even.
 */
#include "chart/ChartScale.h"

#include "domain/Helpers.h"
#include "domain/Missing.h"

#include <algorithm>
#include <cmath>

std::int32_t TChartScale::nearest(double value) {
    return static_cast<std::int32_t>(roundToEven(value));
}

// With left 0, right 100 and 4 bars the step is 25: bar 0 gives nearest(12.5) = 12, bar 1 gives
// nearest(37.5) = 38.
std::int32_t TChartScale::barToX(int index) const {
    if (barCount == 0) {
        return left;
    }
    const auto step = static_cast<float>(static_cast<double>(right - left) / barCount);
    return left + nearest((index + 0.5) * static_cast<double>(step));
}

int TChartScale::xToBar(std::int32_t x) const {
    if (barCount == 0 || right <= left || x < left) {
        return -1;
    }
    const auto step = static_cast<float>(static_cast<double>(right - left) / barCount);
    // The min caps x at or past right to barCount; with the example above x = 99 gives floor(99 /
    // 25) = 3.
    return std::min(barCount, static_cast<int>(std::floor((x - left) / static_cast<double>(step))));
}

std::int32_t TChartScale::priceToY(std::int32_t price) const {
    const double range = static_cast<double>(priceMax) - static_cast<double>(priceMin);
    if (!(range > 0)) {
        return missingValue;
    }
    const auto scale = static_cast<float>((bottom - top) / range);
    // With top 0, bottom 100 and a range of 100 to 200, the scale is 1 and price 150 lands at 100
    // − 50 = 50.
    return bottom + nearest((price - static_cast<double>(priceMin)) * -1.0 * static_cast<double>(scale));
}

std::int32_t TChartScale::yToPrice(std::int32_t y) const {
    const double range = static_cast<double>(priceMax) - static_cast<double>(priceMin);
    if (!(range > 0) || bottom == top) {
        return missingValue;
    }
    const auto scale = static_cast<float>((bottom - top) / range);
    return nearest(static_cast<double>(priceMin) + (bottom - y) / static_cast<double>(scale));
}

std::int32_t TChartScale::halfBodyWidth() const {
    return barCount == 0 ? 0 : nearest(static_cast<double>(right - left) / barCount / 4);
}

std::int32_t TChartScale::valueToY(double value) const {
    const double range = static_cast<double>(priceMax) - static_cast<double>(priceMin);
    if (!(range > 0)) {
        return missingValue;
    }
    return bottom - nearest((value - static_cast<double>(priceMin)) * (bottom - top) / range);
}

TPlotRows TPlotRows::split(std::int32_t top, std::int32_t bottom, int paneCount) {
    TPlotRows rows{top, bottom, {}};
    if (paneCount <= 0) {
        return rows;
    }
    // With top 0, bottom 500 and one pane: 480 rows, price bottom 336, the pane from 356 to 500;
    // the last pane always runs to bottom and takes up rounding.
    const std::int32_t rowsHeight = bottom - top - paneCount * gap;
    const double priceShare = paneCount == 1 ? 0.70 : 0.56;
    const double paneShare = (1 - priceShare) / paneCount;
    rows.priceBottom = top + TChartScale::nearest(rowsHeight * priceShare);
    std::int32_t paneTop = rows.priceBottom + gap;
    for (int k = 0; k < paneCount; ++k) {
        const std::int32_t paneBottom =
            k + 1 == paneCount ? bottom : paneTop + TChartScale::nearest(rowsHeight * paneShare);
        rows.panes.emplace_back(paneTop, paneBottom);
        paneTop = paneBottom + gap;
    }
    return rows;
}

std::int64_t TChartScale::roundStep(double least) {
    // NaN fails the first test; the upper bound keeps the power loop from running past int64.
    if (!(least >= 0.5) || least > 1e15) {
        return 0; // under half a point a label: the range is too flat to label
    }
    for (std::int64_t power = 1;; power *= 10) {
        for (const std::int64_t digit : {1, 2, 5}) {
            // The search starts at 1, so least 0.7 gives 1 and least 37 gives 50.
            if (static_cast<double>(digit * power) >= least) {
                return digit * power;
            }
        }
    }
}

std::int32_t TChartScale::labelStep(std::int32_t slots, std::int32_t labels) {
    if (labels <= 0) {
        // With no room for labels the step is the whole slot count, leaving one label at the first
        // bar; 200 slots and 12 labels give nearest(16.67) = 17.
        return std::max(1, slots);
    }
    return std::max(1, nearest(static_cast<double>(slots) / labels));
}
