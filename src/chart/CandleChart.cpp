/*
 * Draws one candlestick chart page onto the bitmap layers of an image view. setPage takes a page's
 * bars, value lists and indicators, and redraw paints each content layer from them. Every pixel
 * position comes from the TChartScale that scale() builds afresh from the plot rectangle and the
 * price range. Answer markers are kept in markers_ so that redraw repaints them after a resize,
 * until clearLayers or clearMarkers drops them. An overlay picture is centred over the chart and
 * hidden by a single-shot timer or a click. drawChartPage and drawContextPage set a chart's page
 * fields and pictures, draw the data, and choose the entry, exit and horizon markers from the
 * page's state.
 */
#include "chart/CandleChart.h"

#include "chart/BitmapManager.h"
#include "chart/ImageUtil.h"
#include "domain/Helpers.h"

#include <algorithm>
#include <cmath>

TCandleChart::TCandleChart(TImgView32* chartView) : view(chartView) {
    overlayTimer.setSingleShot(true); // the first tick hides the overlay; later ticks would change nothing
    QObject::connect(&overlayTimer, &QTimer::timeout, [this] { hideOverlay(); });
    // Runs before the layers exist and with the default style (not compact), so a 300 × 200 view
    // starts at 401 × 361.
    setSize(view->width(), view->height());
    // The layers are added to the view in this array's order, background first and overlay last.
    TBitmapLayer** layers[] = {&backgroundLayer, &maskLayer,   &frameLayer,   &scaleLayer,     &candleLayer,
                               &lineLayer,       &markerLayer, &drawingLayer, &crosshairLayer, &overlayLayer};
    for (TBitmapLayer** layer : layers) {
        *layer = view->addLayer();
        (*layer)->bitmap.setDrawMode(TDrawMode::dmBlend);
    }
    // A click on the result card or the prompt uncovers the chart under it.
    overlayLayer->onMouseUp = [this] { setOverlayVisible(false); };
}

// Both the timer's lambda and the mouse handler capture this, so neither may run once the chart is
// gone.
TCandleChart::~TCandleChart() {
    overlayTimer.stop();
    overlayLayer->onMouseUp = nullptr;
}

// One pixel is added past the floor or the view's size: a 500 × 300 view gives 501 × 361 in the
// normal style and 501 × 301 in the compact one.
void TCandleChart::setSize(int w, int h) {
    width = std::max(w, style.compact ? 160 : 400) + 1;
    height = std::max(h, style.compact ? 240 : 360) + 1;
}

void TCandleChart::clearLayers() {
    // The two picture layers are emptied rather than painted transparent: they show nothing either way,
    // and the next draw puts their pictures back.
    for (TBitmapLayer* layer : {backgroundLayer, maskLayer}) {
        layer->bitmap.setSize(0, 0);
        layer->changed();
    }
    // The markers, drawn lines, selection and draft belong to the page, so they go with it; redraw
    // draws no answer markers until setAnswerMarkers is called again.
    markers_.reset();
    drawnLines.clear();
    selectedLine = -1;
    draftLine.reset();
    TBitmapLayer* layers[] = {frameLayer,  scaleLayer,   candleLayer,    lineLayer,
                              markerLayer, drawingLayer, crosshairLayer, overlayLayer};
    for (TBitmapLayer* layer : layers) {
        layer->bitmap.clear(style.clearColor);
        layer->changed();
    }
}

void TCandleChart::draw(TChartPageData page) {
    setPage(std::move(page));
    redraw();
    drawCrosshair(std::nullopt); // a new page's bars answer the next move of the mouse, not the last page's
}

// drawAnswerMarkers clears the marker layer first, so running it only while markers are set leaves
// that layer as clearLayers or clearMarkers left it.
void TCandleChart::redraw() {
    drawBackground();
    drawMask();
    drawFrame();
    drawScales();
    drawCandles();
    drawLines();
    if (markers_) {
        drawAnswerMarkers();
    }
    drawDrawings();
}

// The bars are copied through assign, while the other containers are moved out of the page, which
// was taken by value.
void TCandleChart::setPage(TChartPageData page) {
    bars.assign(page.bars);
    valueLists = std::move(page.valueLists);
    lineColors = std::move(page.lineColors);
    indicators = std::move(page.indicators);
    lineErrors = std::move(page.lineErrors);
    priceMin = page.priceMin;
    priceMax = page.priceMax;
    lastBarForming = page.lastBarForming;
    entryBar = page.entryBar;
}

// Leaves 28 pixels above and 40 below the plot beyond the margins; with the default margins and a
// 401 × 361 bitmap the plot spans x 77 to 324 and y 38 to 311.
TRect32 TCandleChart::getPlotRect() const {
    return {style.marginLeft + style.leftScaleWidth(), style.marginTop + 28,
            width - style.marginRight - style.rightScaleWidth(), height - style.marginBottom - 40};
}

TPlotRows TCandleChart::rows() const {
    const TRect32 p = getPlotRect();
    return TPlotRows::split(p.top, p.bottom, getPaneCount());
}

int TCandleChart::getPaneCount() const {
    return static_cast<int>(oscillators().size());
}

// Indicators that are not price-valued become oscillators in their order, up to maxOscillators;
// any beyond that get no pane and are not drawn.
std::vector<const TChartIndicator*> TCandleChart::oscillators() const {
    std::vector<const TChartIndicator*> found;
    for (const TChartIndicator& indicator : indicators) {
        if (!indicator.choice.isPriceValued() &&
            found.size() < static_cast<size_t>(TLineChartSetupList::maxOscillators)) {
            found.push_back(&indicator);
        }
    }
    return found;
}

// Built anew on each call, so barToX and priceToY follow the latest setSize and setPage; the time
// axis spans slotsLaidOut(), which keeps room for a replay's bars still to come.
TChartScale TCandleChart::scale() const {
    const TRect32 p = getPlotRect();
    const TPlotRows r = rows();
    // The highest price lies below the caption tab's rule (five pixels into the plot) with room to spare,
    // so no wick or line touches the frame.
    constexpr std::int32_t belowCaptionTab = 8;
    return {p.left, r.priceTop + belowCaptionTab, p.right, r.priceBottom, slotsLaidOut(), priceMin, priceMax};
}

std::int32_t TCandleChart::barToX(int index) const {
    return scale().barToX(index);
}

std::int32_t TCandleChart::priceToY(std::int32_t price) const {
    return scale().priceToY(price);
}

std::int32_t TCandleChart::getHalfBodyWidth() const {
    return scale().halfBodyWidth();
}

// A bar whose open equals its close counts as up.
TColor32 TCandleChart::getBodyColor(int index) const {
    const THistoricalRecord& r = bars.getItem(index);
    return r.open > r.close ? style.downColor : style.upColor;
}

// min and max order the edges whichever of open and close maps higher, so the rectangle is never
// inverted.
TRect32 TCandleChart::getBodyRect(int index) const {
    const THistoricalRecord& r = bars.getItem(index);
    const std::int32_t x = barToX(index);
    const std::int32_t h = getHalfBodyWidth();
    const std::int32_t yOpen = priceToY(r.open), yClose = priceToY(r.close);
    return {x - h, std::min(yOpen, yClose), x + h, std::max(yOpen, yClose)};
}

// One pixel wide at the bar's x: the lower wick runs from the body's lower edge to the low, the
// upper from the high to the body's upper edge.
TRect32 TCandleChart::getWickRect(int index, bool lower) const {
    const THistoricalRecord& r = bars.getItem(index);
    const std::int32_t x = barToX(index);
    const std::int32_t yOpen = priceToY(r.open), yClose = priceToY(r.close);
    if (lower) {
        return {x, std::max(yOpen, yClose), x + 1, priceToY(r.low)};
    }
    return {x, priceToY(r.high), x + 1, std::min(yOpen, yClose)};
}

TBitmap32& TCandleChart::beginLayer(TBitmapLayer* layer) {
    // Drawing straight onto the layer's own bitmap gives the same pixels as drawing on a scratch bitmap
    // and copying it, without the copy; the view repaints once, in placeOverChart.
    TBitmap32& b = layer->bitmap;
    // The chart's size is set on every draw, so a layer left at an earlier size (or emptied to 0 ×
    // 0) is brought back before it is cleared.
    b.setSize(width, height);
    b.setDrawMode(TDrawMode::dmBlend);
    b.clear(style.clearColor);
    return b;
}

void TCandleChart::placeOverChart(TBitmapLayer* layer) {
    // Shown pixel for pixel: the bitmaps are one pixel wider and taller than the view, and squeezing them
    // into it would drop a column and a row in the middle of the chart (a wick or a label stroke).
    layer->setLocation(QRectF(0, 0, width, height));
    layer->changed();
}

void TCandleChart::drawBackground() {
    if (style.backgroundImage != nullptr) {
        backgroundLayer->bitmap.assign(*style.backgroundImage);
    } else {
        // Without a picture the layer is emptied, so nothing of an earlier picture stays.
        backgroundLayer->bitmap.setSize(0, 0);
    }
    placeOverChart(backgroundLayer);
}

void TCandleChart::drawMask() {
    if (style.maskImage != nullptr) {
        maskLayer->bitmap.assign(*style.maskImage);
        // The mask is placed at its own size from the top left, not stretched to the chart.
        maskLayer->setLocation(QRectF(0, 0, style.maskImage->width(), style.maskImage->height()));
    } else {
        maskLayer->bitmap.setSize(0, 0);
    }
    maskLayer->changed();
}

void TCandleChart::drawCandles() {
    TBitmap32& b = beginLayer(candleLayer);
    // When the scale maps no price, no candle is drawn, but the cleared layer is still placed, so
    // the previous page's candles do not stay on screen.
    if (priceToY(0) != missingValue) {
        for (int i = 0; i < bars.getCount(); ++i) {
            // A bar without an open leaves a gap.
            if (!hasValue(bars.getItem(i).open)) {
                continue;
            }
            b.fillRect(getWickRect(i, false), style.wickColor);
            b.fillRect(getWickRect(i, true), style.wickColor);
            const TRect32 body = getBodyRect(i);
            if (lastBarForming && i == bars.getCount() - 1) {
                // Setting the top byte makes the outline opaque: the up colour 0xCC0000FF becomes
                // 0xFF0000FF, drawn as four one-pixel edges with the inside left clear.
                const TColor32 edge = getBodyColor(i) | 0xFF000000u;
                b.fillRect({body.left, body.top, body.right, body.top + 1}, edge);
                b.fillRect({body.left, body.bottom - 1, body.right, body.bottom}, edge);
                b.fillRect({body.left, body.top, body.left + 1, body.bottom}, edge);
                b.fillRect({body.right - 1, body.top, body.right, body.bottom}, edge);
            } else {
                b.fillRectBlend(body, getBodyColor(i));
            }
        }
    }
    placeOverChart(candleLayer);
}

void TCandleChart::drawLines() {
    TBitmap32& b = beginLayer(lineLayer);
    if (priceToY(0) != missingValue) {
        // lineColors is indexed by each value list's position, so it must hold at least as many
        // entries as valueLists.
        for (size_t k = 0; k < valueLists.size(); ++k) {
            const TValueList& list = *valueLists[k];
            const TColor32 color = winColorToColor32(lineColors[k]);
            // Each segment joins a value to the one before it; where either end has no value the
            // segment is skipped, leaving a gap.
            for (int j = 1; j < list.getCount(); ++j) {
                const float v0 = list.getItem(j - 1).value, v1 = list.getItem(j).value;
                if (!hasValueF(v0) || !hasValueF(v1)) {
                    continue;
                }
                b.line(barToX(j - 1), priceToY(TChartScale::nearest(v0)), barToX(j), priceToY(TChartScale::nearest(v1)),
                       color, true);
            }
        }
        // Price-valued indicators go on the price rows; the others are drawn in their panes below.
        for (const TChartIndicator& indicator : indicators) {
            if (indicator.choice.isPriceValued()) {
                drawIchimoku(b, indicator);
            }
        }
    }
    // The panes are drawn even when the price scale maps nothing, since each pane has a scale of
    // its own.
    for (int k = 0; k < getPaneCount(); ++k) {
        drawOscillator(b, k);
    }
    placeOverChart(lineLayer);
}

// A bar outside those loaded passes missingValue, so drawPriceLevel draws no line but still places
// the layer.
void TCandleChart::drawPriceLine(int priceBar, int fromBar, int toBar, TColor32 color) {
    const bool inRange = priceBar >= 0 && priceBar < bars.getCount();
    drawPriceLevel(inRange ? bars.getItem(priceBar).close : missingValue, fromBar, toBar, color);
}

void TCandleChart::drawPriceLevel(std::int32_t price, int fromBar, int toBar, TColor32 color) {
    // The marker layer is resized but not cleared, so successive levels add up on it;
    // drawAnswerMarkers clears it before drawing its set.
    TBitmap32& b = markerLayer->bitmap;
    b.setSize(width, height);
    b.setDrawMode(TDrawMode::dmBlend);
    if (hasValue(price) && bars.getCount() > 0) {
        const std::int32_t y = priceToY(price);
        const std::int32_t h = getHalfBodyWidth();
        if (y != missingValue) {
            // Reaching half a body width beyond the centres of fromBar and toBar makes the line
            // cover both end bodies.
            b.line(barToX(fromBar) - h, y, barToX(toBar) + h, y, color, true);
        }
    }
    placeOverChart(markerLayer);
}

void TCandleChart::shadeBars(int fromBar, int toBar, TColor32 color) {
    TBitmap32& b = markerLayer->bitmap;
    b.setSize(width, height);
    b.setDrawMode(TDrawMode::dmBlend);
    if (bars.getCount() > 0) {
        const std::int32_t h = getHalfBodyWidth();
        // The veil starts at the highest price; below, it ends at the last pane's bottom when
        // panes are shown, else at the lowest price.
        const std::int32_t top = priceToY(TChartScale::nearest(priceMax));
        // Over the oscillator panes too: the veil marks bars, whatever row shows them.
        const std::int32_t bottom =
            getPaneCount() > 0 ? rows().panes.back().second : priceToY(TChartScale::nearest(priceMin));
        if (top != missingValue && bottom != missingValue) {
            fillRectBlended(b, {barToX(fromBar) - h, top, barToX(toBar) + h, bottom}, color);
        }
    }
    placeOverChart(markerLayer);
}

void TCandleChart::showOverlay(const TBitmap32& bitmap, int milliseconds) {
    // Stopping first keeps an earlier overlay's countdown from hiding this one early; with 0 the
    // timer stays stopped.
    overlayTimer.stop();
    overlayTimer.setInterval(milliseconds);
    if (milliseconds != 0) {
        overlayTimer.start();
    }
    overlayLayer->bitmap.assign(bitmap);
    // Centred with fractional offsets: a 201 × 101 picture on a 401 × 361 chart is placed at (100,
    // 130).
    const double left = (width - bitmap.width()) / 2.0;
    const double top = (height - bitmap.height()) / 2.0;
    overlayLayer->setLocation(QRectF(left, top, bitmap.width(), bitmap.height()));
    overlayLayer->changed();
    overlayLayer->setVisible(true);
}

void TCandleChart::setOverlayVisible(bool visible) {
    overlayLayer->setVisible(visible);
}

void TCandleChart::hideOverlay() {
    overlayLayer->setVisible(false);
}

// Unlike clearLayers, only the stored markers and the marker layer go; the other layers and the
// drawn lines stay.
void TCandleChart::clearMarkers() {
    markers_.reset();
    markerLayer->bitmap.clear(style.clearColor);
    markerLayer->changed();
}

// The entry is the last question bar and the exit lies barsAhead later: 60 question bars and 20
// ahead give bars 59 and 79. A bar beyond those loaded gets missingValue, so its line is not
// drawn. The other fields keep their defaults: no horizon, the veil shown, no stop or target.
void TCandleChart::setAnswerMarkers(int questionBars, int barsAhead) {
    const int entry = questionBars - 1, exit = entry + barsAhead;
    const auto closeOf = [this](int i) { return i >= 0 && i < bars.getCount() ? bars.getItem(i).close : missingValue; };
    setAnswerMarkers(TAnswerMarkers{entry, exit, closeOf(entry), closeOf(exit)});
}

void TCandleChart::setAnswerMarkers(const TAnswerMarkers& markers) {
    markers_ = markers;
    drawAnswerMarkers();
}

void TCandleChart::drawAnswerMarkers() {
    constexpr TColor32 silver = 0xFFC0C0C0;
    constexpr TColor32 veil = 0x80FFFFFF;
    constexpr TColor32 horizon = 0xFFFFA040;
    constexpr TColor32 stopColor = 0xFFFF6060, targetColor = 0xFF60D060;
    markerLayer->bitmap.setSize(width, height);
    markerLayer->bitmap.clear(style.clearColor); // the markers of the previous size go
    // Only called while markers_ holds a value: redraw and moveLevelLine check it, and
    // setAnswerMarkers has just set it.
    const TAnswerMarkers& m = *markers_;
    // With a horizon bar after the exit, the entry line reaches on to the horizon rather than
    // stopping at the exit.
    drawPriceLevel(m.entryPrice, m.entryBar, std::max(m.exitBar, m.horizonBar), silver);
    drawPriceLevel(m.exitPrice, m.entryBar, m.exitBar, silver);
    if (m.horizonBar >= 0) {
        drawPriceLevel(m.horizonPrice, m.exitBar, m.horizonBar, horizon);
    }
    // The veil covers bar 0 through the entry bar.
    if (m.veil) {
        shadeBars(0, m.entryBar, veil);
    }
    drawLabelledLevel(m.stop, m.entryBar, m.levelsToBar, stopColor);
    drawLabelledLevel(m.target, m.entryBar, m.levelsToBar, targetColor);
}

void TCandleChart::drawLabelledLevel(std::int32_t price, int fromBar, int toBar, TColor32 color) {
    // Nothing is drawn with no price, with a backward range (levelsToBar still -1, say) or without
    // a pair list to write the price.
    if (!hasValue(price) || toBar < fromBar || pairs == nullptr) {
        return;
    }
    drawPriceLevel(price, fromBar, toBar, color);
    const std::int32_t y = priceToY(price);
    if (y == missingValue) {
        return;
    }
    // The price at the plot's right edge, clear of the bars the line may end among: above the line, or below
    // it where above would reach into the caption's tab.
    TBitmap32& b = markerLayer->bitmap;
    const QString text = QString::fromStdString(pairs->priceText(bars.pair, price));
    // For example, with y 50 and a text 13 pixels high, above is 36; if priceTop is 38, belowTab
    // is 44, so the text goes below the line at y 52.
    const std::int32_t above = y - b.textHeight(text) - 1;
    const std::int32_t belowTab = rows().priceTop + 6;
    b.textOut(getPlotRect().right - b.textWidth(text) - 2, above < belowTab ? y + 2 : above, text, color);
}

// Without markers nothing changes; otherwise the whole marker set is drawn again with the new
// level.
void TCandleChart::moveLevelLine(bool stop, std::int32_t price) {
    if (markers_) {
        (stop ? markers_->stop : markers_->target) = price;
        drawAnswerMarkers();
    }
}

void drawAnswerMarkers(TCandleChart& chart, int questionBars, int barsAhead) {
    chart.setAnswerMarkers(questionBars, barsAhead);
}

void drawChartPage(TCandleChart& chart, const TChartPage& page, TChartPageData data, const TBitmapManager& pictures) {
    chart.setStartTime(page.startTime);
    chart.pair = page.pair;
    chart.timeStep = page.timeStep;
    chart.barCount = page.barCount;
    chart.slotCount = page.slotCount;
    chart.demoHistory = page.demo;
    chart.style.backgroundImage = &pictures.questionImage;
    chart.style.maskImage = &pictures.bgMaskImage;
    // Also drops the previous page's markers and drawn lines before the new data is drawn; a page
    // with no bars past the question gets no markers below.
    chart.clearLayers();
    chart.draw(std::move(data));
    const auto closeOf = [&chart](int i) {
        return i >= 0 && i < chart.bars.getCount() ? chart.bars.getItem(i).close : missingValue;
    };
    const int entry = page.questionBars - 1, last = page.barCount - 1;
    // The exit where the position closed: a level reached inside its bar, else the bar's close.
    const std::int32_t exitPrice = hasValue(page.exitPrice) ? page.exitPrice : closeOf(page.exitBar);
    // An open position draws an entry line to the last bar and no exit line, with no horizon and
    // no veil. Its levels reach the last slot, covering a replay's bars still to come: 100 slots
    // and 70 bars give bar 99.
    if (page.open) {
        TAnswerMarkers markers{entry, last, closeOf(entry), missingValue, -1, 0, false};
        markers.stop = page.stop;
        markers.target = page.target;
        markers.levelsToBar = std::max(page.slotCount, page.barCount) - 1;
        chart.setAnswerMarkers(markers);
    } else if (page.exitBar >= entry && page.exitBar < last) {
        TAnswerMarkers markers{entry, page.exitBar, closeOf(entry), exitPrice, last, closeOf(last)};
        markers.stop = page.stop;
        markers.target = page.target;
        markers.levelsToBar = page.exitBar;
        chart.setAnswerMarkers(markers);
    } else if (page.barCount > page.questionBars) {
        TAnswerMarkers markers{entry, last, closeOf(entry), page.exitBar == last ? exitPrice : closeOf(last)};
        markers.stop = page.stop;
        markers.target = page.target;
        markers.levelsToBar = last;
        chart.setAnswerMarkers(markers);
    }
}

void drawContextPage(TCandleChart& context, const TCandleChart& chart, const TChartPage& page, TChartPageData data,
                     const TBitmapManager& pictures) {
    context.pair = page.pair;
    context.timeStep = page.timeStep;
    context.demoHistory = page.demo;
    context.style.backgroundImage = &pictures.questionImage;
    // Every content layer is drawn whole below; only the markers of the page before must go (clearing all
    // the layers first as well would cost a third of the context's drawing).
    context.clearMarkers();
    context.draw(std::move(data));
    // Only a page with bars past the question gets markers. The entry price is read from `chart`
    // at its last question bar, while the bar positions are the context's own, from its entryBar
    // to its last bar.
    if (page.barCount > page.questionBars) {
        const auto closeOf = [&chart](int i) {
            return i < chart.bars.getCount() ? chart.bars.getItem(i).close : missingValue;
        };
        // A replay's open position has the entry line alone; one closed early, the exit where the user closed.
        const int exit = page.exitBar >= page.questionBars - 1 ? page.exitBar : page.barCount - 1;
        TAnswerMarkers markers{context.entryBar, context.bars.getCount() - 1, closeOf(page.questionBars - 1),
                               page.open ? missingValue : closeOf(exit)};
        // The veil shows only once the position is closed.
        markers.veil = !page.open;
        context.setAnswerMarkers(markers);
    }
}
