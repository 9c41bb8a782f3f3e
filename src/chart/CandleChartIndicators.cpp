// RSI, MACD and Ichimoku on the chart: Ichimoku on the price rows, the oscillators in panes under them.
#include "chart/CandleChart.h"

#include "chart/ImageUtil.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr TColor32 signalColor = 0xFFFFA040;
constexpr TColor32 kijunColor = 0xFFD0D0D0;
constexpr TColor32 chikouColor = 0xFF60C060;
constexpr TColor32 senkouAColor = 0xFF60C0A0;
constexpr TColor32 senkouBColor = 0xFFE08080;
// The cloud: where senkou A is at or above senkou B, and where it is below.
constexpr TColor32 risingCloud = 0x4060C0A0;
constexpr TColor32 fallingCloud = 0x40E08080;
// Pixels kept free at a pane's top and bottom, so that no line touches its frame.
constexpr std::int32_t paneInset = 3;

TColor32 translucent(TColor32 color) {
    return (color & 0x00FFFFFF) | 0x90000000;
}
} // namespace

TChartScale TCandleChart::paneScale(int k) const {
    const TRect32 p = getPlotRect();
    const auto [top, bottom] = rows().panes[static_cast<size_t>(k)];
    TChartScale s{p.left, top + paneInset, p.right, bottom - paneInset, slotsLaidOut(), 0, 100};
    const TChartIndicator& indicator = *oscillators()[static_cast<size_t>(k)];
    if (indicator.choice.kind == TIndicatorChoice::Kind::Macd) {
        // The lines, the histogram and the zero line all in view.
        double low = 0, high = 0;
        for (const std::vector<double>& line : indicator.lines) {
            for (double v : line) {
                if (!std::isnan(v)) {
                    low = std::min(low, v);
                    high = std::max(high, v);
                }
            }
        }
        // Rounded outwards to single precision, so that the extremes stay inside the pane.
        s.priceMin = static_cast<float>(low);
        s.priceMax = static_cast<float>(high);
        if (s.priceMin > low) {
            s.priceMin = std::nextafter(s.priceMin, -HUGE_VALF);
        }
        if (s.priceMax < high) {
            s.priceMax = std::nextafter(s.priceMax, HUGE_VALF);
        }
    }
    return s;
}

template <class ToY>
void TCandleChart::drawSeries(TBitmap32& b, const std::vector<double>& values, TColor32 color, ToY toY) {
    for (size_t j = 1; j < values.size(); ++j) {
        if (std::isnan(values[j - 1]) || std::isnan(values[j])) {
            continue;
        }
        const std::int32_t y0 = toY(values[j - 1]), y1 = toY(values[j]);
        if (y0 != missingValue && y1 != missingValue) {
            b.line(barToX(static_cast<int>(j) - 1), y0, barToX(static_cast<int>(j)), y1, color, true);
        }
    }
}

void TCandleChart::drawIchimoku(TBitmap32& b, const TChartIndicator& ichimoku) {
    const auto toY = [this](double v) { return priceToY(TChartScale::nearest(v)); };
    const std::vector<double>& a = ichimoku.lines[2];
    const std::vector<double>& c = ichimoku.lines[3];
    // The cloud, a pixel column at a time between the two spans, coloured by which lies above.
    for (size_t j = 1; j < a.size(); ++j) {
        if (std::isnan(a[j - 1]) || std::isnan(a[j]) || std::isnan(c[j - 1]) || std::isnan(c[j])) {
            continue;
        }
        const std::int32_t x0 = barToX(static_cast<int>(j) - 1), x1 = barToX(static_cast<int>(j));
        const std::int32_t ya0 = toY(a[j - 1]), ya1 = toY(a[j]), yb0 = toY(c[j - 1]), yb1 = toY(c[j]);
        for (std::int32_t x = x0; x < x1; ++x) {
            const double t = static_cast<double>(x - x0) / (x1 - x0);
            const std::int32_t ya = TChartScale::nearest(ya0 + (ya1 - ya0) * t);
            const std::int32_t yb = TChartScale::nearest(yb0 + (yb1 - yb0) * t);
            fillRectBlended(b, {x, std::min(ya, yb), x + 1, std::max(ya, yb) + 1},
                            ya <= yb ? risingCloud : fallingCloud);
        }
    }
    const TColor32 colors[5] = {ichimoku.color, kijunColor, senkouAColor, senkouBColor, chikouColor};
    for (size_t k = 0; k < ichimoku.lines.size(); ++k) {
        drawSeries(b, ichimoku.lines[k], colors[k], toY);
    }
}

void TCandleChart::drawOscillator(TBitmap32& b, int k) {
    const TChartScale s = paneScale(k);
    const TChartIndicator& indicator = *oscillators()[static_cast<size_t>(k)];
    const auto toY = [&s](double v) { return s.valueToY(v); };
    if (indicator.choice.kind == TIndicatorChoice::Kind::Macd) {
        const std::int32_t zero = s.valueToY(0);
        const std::int32_t half = std::max(1, getHalfBodyWidth());
        const std::vector<double>& histogram = indicator.lines[2];
        for (size_t j = 0; j < histogram.size() && zero != missingValue; ++j) {
            if (std::isnan(histogram[j])) {
                continue;
            }
            const std::int32_t x = barToX(static_cast<int>(j));
            const std::int32_t y = s.valueToY(histogram[j]);
            fillRectBlended(b, {x - half, std::min(y, zero), x + half, std::max(y, zero) + 1},
                            translucent(indicator.color));
        }
        drawSeries(b, indicator.lines[1], signalColor, toY);
    }
    drawSeries(b, indicator.lines[0], indicator.color, toY);
    drawPaneCaption(b, k);
}
