#pragma once
// A line the user drew on a chart: a level at a price, or a trend line through two points, each a bar's time
// and a price, so that it stays where it was drawn whatever the chart's size or the bars shown.
#include <cstdint>

struct TDrawnLine {
    enum class TKind { horizontal, trend };
    TKind kind = TKind::horizontal;
    // A level uses the first price alone.
    std::int32_t time1 = 0, price1 = 0, time2 = 0, price2 = 0;

    bool operator==(const TDrawnLine&) const = default;
    static TDrawnLine level(std::int32_t price) { return {TKind::horizontal, 0, price, 0, 0}; }
    static TDrawnLine trend(std::int32_t t1, std::int32_t p1, std::int32_t t2, std::int32_t p2) {
        return {TKind::trend, t1, p1, t2, p2};
    }
};
