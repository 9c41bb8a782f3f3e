#pragma once
// The chart's two scales: bar index to x and price to y, the only place where chart coordinates are
// computed. The steps are taken in single precision and every pixel is the nearest whole one with ties
// to even, as the chart has always been drawn.
#include <cstdint>
#include <utility>
#include <vector>

struct TChartScale {
    // The plot's edges in pixels (right and bottom exclusive of nothing: the last pixel row and column).
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    // Bars loaded, and the price range the plot's height spans.
    std::int32_t barCount = 0;
    float priceMin = 0, priceMax = 0;

    // The centre of bar `index`: left + nearest((index + 0.5) × single((right − left) / barCount)).
    std::int32_t barToX(int index) const;
    // The bar whose slot holds pixel column x (barToX's inverse): floor((x − left) / step); -1 left of the
    // plot and barCount right of it.
    int xToBar(std::int32_t x) const;
    // bottom − nearest((price − priceMin) × single((bottom − top) / range)); missingValue when the range
    // is empty (every price alike), so that nothing is drawn.
    std::int32_t priceToY(std::int32_t price) const;
    // The price at pixel row `y`, the nearest whole point; missingValue when the range is empty.
    std::int32_t yToPrice(std::int32_t y) const;
    // The same for a value in double (an oscillator pane's): bottom − nearest((value − priceMin) ×
    // (bottom − top) / range); missingValue when the range is empty.
    std::int32_t valueToY(double value) const;
    // A quarter of a bar's width, to the nearest pixel.
    std::int32_t halfBodyWidth() const;

    // The nearest whole number, ties to even.
    static std::int32_t nearest(double value);
    // The step between price labels: the least of 1, 2 or 5 × 10^n points not under `least`; 0 (no labels)
    // under half a point.
    static std::int64_t roundStep(double least);
    // Every how many slots a time label goes when `slots` slots share the plot with room for `labels` labels
    // (each room twice a label's width): the nearest whole step, at least one.
    static std::int32_t labelStep(std::int32_t slots, std::int32_t labels);
};

// The plot's rows: the price on top and the oscillator panes under it, a gap between rows for their frames.
// The price keeps 70 % of the rows' height beside one pane and 56 % beside two (22 % each).
struct TPlotRows {
    static constexpr std::int32_t gap = 20;
    std::int32_t priceTop = 0, priceBottom = 0;
    std::vector<std::pair<std::int32_t, std::int32_t>> panes; // top and bottom of each

    static TPlotRows split(std::int32_t top, std::int32_t bottom, int paneCount);
};
