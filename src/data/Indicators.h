#pragma once
// RSI, MACD and Ichimoku over a series of valid bars (missing bars already skipped), in double. Every
// result has one value per input bar, placed at its bar; NaN where there is none (before the warm-up a
// definition needs, or a value placed beyond the series' ends).
#include <span>
#include <vector>

namespace indicators {

// Wilder's RSI(n): the first average gain and loss are the plain means of the first n changes, then
// avg = (prev × (n − 1) + current) / n. 100 when the average loss is 0, 50 when both are.
std::vector<double> rsi(std::span<const double> close, int n);

struct TMacdLines {
    std::vector<double> macd, signal, histogram;
};
// EMA(fast) − EMA(slow) of the closes from the slow-th bar, its EMA(signal), and their difference. Each
// EMA (α = 2 / (n + 1)) starts with the plain mean of its first n inputs.
TMacdLines macd(std::span<const double> close, int fast, int slow, int signal);

struct TIchimokuLines {
    std::vector<double> tenkan, kijun, senkouA, senkouB, chikou;
};
// Tenkan and kijun: the midpoint of the highest high and lowest low over `conversion` and `base` bars;
// senkou A (their mean) and senkou B (the midpoint over `leading` bars) placed `base` bars ahead; chikou,
// the close placed `base` bars back.
TIchimokuLines ichimoku(std::span<const double> high, std::span<const double> low, std::span<const double> close,
                        int conversion, int base, int leading);

// The valid bars read before a window so that every EMA-type value in it is the whole history's to well
// within 1e-6 of its scale. The slowest decay is Wilder's RSI(21), a factor 20/21 a bar: after 500 bars
// a start's error is down by (20/21)^500 ≈ 2.5e-11 (EMA(26) by 1.8e-17); Ichimoku needs 52 + 26 bars.
constexpr int warmUpBars = 500;

} // namespace indicators
