// The user's tools on a chart: the lines drawn, and the crosshair with its readout.
#include "chart/CandleChart.h"

#include "domain/DateTime.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
const QString chartFont = QStringLiteral("ＭＳ ゴシック");
constexpr TColor32 drawnColor = 0xFF40C0FF;    // sky blue, apart from the lines the chart computes
constexpr TColor32 selectedColor = 0xFFFFE060; // the line Delete would remove
constexpr TColor32 crossColor = 0xA0C8C8C8;
constexpr TColor32 labelBack = 0xE0404850, tagBack = 0xFF404850;

// The distance from a point to the segment between two others, in pixels.
double distanceTo(QPoint p, QPoint a, QPoint b) {
    // Projects p onto the line through a and b as a fraction t, clamped to 0..1 so that the
    // nearest point stays on the segment; when a and b coincide, t is 0 and the result is the
    // distance to a. For example, with a=(0,0), b=(10,0) and p=(15,3), t clamps from 1.5 to 1,
    // giving hypot(5,3) ≈ 5.83.
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double length2 = dx * dx + dy * dy;
    const double t = length2 > 0 ? std::clamp(((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2, 0.0, 1.0) : 0;
    return std::hypot(p.x() - (a.x() + t * dx), p.y() - (a.y() + t * dy));
}
} // namespace

// A binary search, so bars.items() must be in ascending time. It gives an index only on an exact
// time match and -1 otherwise, so a line anchored at a time missing from the loaded bars cannot be
// placed.
int TCandleChart::barOfTime(std::int32_t time) const {
    const auto& items = bars.items();
    const auto it = std::lower_bound(items.begin(), items.end(), time,
                                     [](const THistoricalRecord& r, std::int32_t t) { return r.time < t; });
    return it != items.end() && it->time == time ? static_cast<int>(it - items.begin()) : -1;
}

int TCandleChart::barAtX(std::int32_t x) const {
    // -1 for an x left of the first bar or beyond the last.
    const int bar = scale().xToBar(x);
    return bar >= 0 && bar < bars.getCount() ? bar : -1;
}

std::int32_t TCandleChart::pointPrice(int bar, std::int32_t y) const {
    const TChartScale s = scale();
    // Above the price rows or below the scale there is no price (missingValue).
    if (y < rows().priceTop || y > s.bottom) {
        return missingValue;
    }
    std::int32_t price = s.yToPrice(y);
    if (bar >= 0 && bar < bars.getCount() && hasValue(price)) {
        const THistoricalRecord& r = bars.getItem(bar);
        // Starting one pixel past snapPixels lets a price exactly snapPixels away still snap. The
        // strict comparison means that on a tie the earlier of open, high, low, close wins. A bar
        // of -1 skips snapping and returns the cursor's own price.
        int nearest = snapPixels + 1;
        for (std::int32_t p : {r.open, r.high, r.low, r.close}) {
            const std::int32_t py = hasValue(p) ? s.priceToY(p) : missingValue;
            if (py != missingValue && std::abs(py - y) < nearest) {
                nearest = std::abs(py - y);
                price = p;
            }
        }
    }
    return price;
}

bool TCandleChart::lineEnds(const TDrawnLine& line, QPoint& from, QPoint& to) const {
    const TChartScale s = scale();
    if (line.kind == TDrawnLine::TKind::horizontal) {
        const std::int32_t y = s.priceToY(line.price1);
        // A level more than 8 pixels above the plot or below its bottom is not placed at all.
        if (y == missingValue || y < s.top - 8 || y > s.bottom) {
            return false;
        }
        from = {s.left, y};
        to = {s.right, y};
        return true;
    }
    // A trend line needs both anchor times among the loaded bars and both prices on the scale.
    const int bar1 = barOfTime(line.time1), bar2 = barOfTime(line.time2);
    const std::int32_t y1 = s.priceToY(line.price1), y2 = s.priceToY(line.price2);
    if (bar1 < 0 || bar2 < 0 || y1 == missingValue || y2 == missingValue) {
        return false;
    }
    from = {s.barToX(bar1), y1};
    to = {s.barToX(bar2), y2};
    if (to.x() != from.x()) { // on through the second point to the plot's right edge, as a ray
        // Example: from=(100,200), to=(150,180) and a right edge of 500 give a slope of -0.4, so
        // the end becomes (500, 200-0.4*400) = (500,40). When both points share an x, the segment
        // is kept as it is.
        const int edge = to.x() > from.x() ? s.right : s.left;
        const double slope = static_cast<double>(to.y() - from.y()) / (to.x() - from.x());
        to = {edge, TChartScale::nearest(from.y() + slope * (edge - from.x()))};
    }
    return true;
}

int TCandleChart::drawnLineAt(QPoint at) const {
    // Hits within 4 pixels of a line's visible extent count.
    for (int i = static_cast<int>(drawnLines.size()) - 1; i >= 0; --i) { // the newest on top
        QPoint from, to;
        if (lineEnds(drawnLines[static_cast<size_t>(i)], from, to) && distanceTo(at, from, to) <= 4) {
            return i;
        }
    }
    return -1;
}

void TCandleChart::drawDrawings() {
    TBitmap32& b = beginLayer(drawingLayer);
    const TChartScale s = scale();
    // The clip keeps drawn pixels inside the price rows, between the plot's left and right edges.
    const TRect32 clip{s.left, rows().priceTop, s.right + 1, s.bottom + 1};
    const auto draw = [&](const TDrawnLine& line, TColor32 color) {
        QPoint from, to;
        if (!lineEnds(line, from, to)) {
            return;
        }
        // Clipped to the price rows by stepping along it: no line crosses the scales or the panes.
        const int steps = std::max(std::abs(to.x() - from.x()), std::abs(to.y() - from.y()));
        for (int k = 0; k <= steps; ++k) {
            const int x = from.x() + (steps == 0 ? 0 : TChartScale::nearest((to.x() - from.x()) * k / double(steps)));
            const int y = from.y() + (steps == 0 ? 0 : TChartScale::nearest((to.y() - from.y()) * k / double(steps)));
            if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) {
                b.fillRect({x, y, x + 1, y + 1}, color);
            }
        }
        // A level also carries its price, written just above its line at the plot's left.
        if (line.kind == TDrawnLine::TKind::horizontal && pairs != nullptr) {
            b.setFont(chartFont, 9);
            const QString text = QString::fromStdString(pairs->priceText(bars.pair, line.price1));
            b.textOut(s.left + 4, from.y() - b.textHeight(text) - 1, text, color);
        }
    };
    // While priceToY(0) has no pixel, no line is drawn; the layer is still placed.
    if (priceToY(0) != missingValue) {
        for (size_t i = 0; i < drawnLines.size(); ++i) {
            // Only the line at selectedLine gets the selection colour; the draft line, still being
            // placed, always has it.
            draw(drawnLines[i], static_cast<int>(i) == selectedLine ? selectedColor : drawnColor);
        }
        if (draftLine) {
            draw(*draftLine, selectedColor);
        }
    }
    placeOverChart(drawingLayer);
}

void TCandleChart::drawCrosshair(std::optional<QPoint> at) {
    TBitmap32& b = beginLayer(crosshairLayer);
    const TChartScale s = scale();
    const TRect32 plot = getPlotRect();
    // The vertical hair sits on the bar's x rather than the cursor's, while the horizontal hair
    // follows the cursor's y.
    const int bar = at ? barAtX(at->x()) : -1;
    if (at && bar >= 0 && at->y() >= plot.top && at->y() <= plot.bottom && pairs != nullptr) {
        const int x = s.barToX(bar), y = at->y();
        b.fillRect({x, plot.top, x + 1, plot.bottom + 1}, crossColor);
        b.fillRect({plot.left, y, plot.right + 1, y + 1}, crossColor);
        b.setFont(chartFont, 9);
        // The price at the cursor's height on the right-hand scale: a tag across the scale's whole width,
        // opaque, so that no label beneath shows through or beside it.
        const std::int32_t price = pointPrice(-1, y);
        if (hasValue(price)) {
            const QString text = QString::fromStdString(pairs->priceText(bars.pair, price));
            const int h = b.textHeight(text);
            const int left = plot.right + 2;
            // The right edge is at least the view's width, so the tag covers the whole scale even
            // for a short text.
            b.fillRect({left, y - h / 2 - 2, std::max(left + b.textWidth(text) + 8, width), y + h / 2 + 3}, tagBack);
            b.textOut(left + 4, y - h / 2, text, 0xFFFFFFFF);
        }
        // The bar's time and prices along the top of the plot.
        const THistoricalRecord& r = bars.getItem(bar);
        const auto priceOf = [this](std::int32_t p) {
            return hasValue(p) ? QString::fromStdString(pairs->priceText(bars.pair, p)) : QStringLiteral("-");
        };
        const QString readout = QString::fromStdString(TIDateTime{r.time}.getToDateTimeString()) +
                                (style.compact ? QStringLiteral("\n") : QStringLiteral("  ")) +
                                QStringLiteral("O %1  H %2  L %3  C %4")
                                    .arg(priceOf(r.open), priceOf(r.high), priceOf(r.low), priceOf(r.close));
        int top = plot.top + 2;
        for (const QString& line : readout.split(QStringLiteral("\n"))) {
            const int h = b.textHeight(line);
            b.fillRect({plot.left + 2, top, plot.left + 8 + b.textWidth(line), top + h + 2}, labelBack);
            b.textOut(plot.left + 5, top + 1, line, 0xFFFFFFFF);
            // Each box is h+2 pixels high, and the next starts one pixel below it.
            top += h + 3;
        }
    }
    placeOverChart(crosshairLayer);
}
