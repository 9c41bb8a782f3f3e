#pragma once
// One candlestick chart drawn onto eight bitmap layers of an image view: background and mask pictures,
// frame, scales, candles, indicator lines, answer-page markers and a timed overlay picture.
// Only barToX and priceToY convert bars and prices to pixels.
#include "chart/ChartPageData.h"
#include "chart/ChartScale.h"
#include "chart/LineChartSetupList.h"
#include "data/HistoricalData.h"
#include "data/IndicatorSeries.h"
#include "data/PairList.h"
#include "data/ValueList.h"
#include "domain/DrawnLine.h"
#include "platform/Bitmap32.h"
#include "platform/ImageView.h"

#include <QPoint>
#include <QTimer>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// How a chart looks: its margins, colours and the pictures behind and over the plot.
struct TCandleChartStyle {
    std::int32_t marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    TColor32 upColor = 0xCC0000FF;
    TColor32 downColor = 0xCCFF0000;
    TColor32 wickColor = 0xFFC0C0C0;
    TColor32 textColor = 0xFFC0C0C0;
    TColor32 frameColor = 0xFFC0C0C0;
    TColor32 demoTextColor = 0xFFFFA040; // the note over a chart of the demo history
    TColor32 clearColor = 0x00000000;
    const TBitmap32* backgroundImage = nullptr;
    const TBitmap32* maskImage = nullptr;
    // A small chart beside another: one price scale (on the right), a caption of the time step alone, no
    // demo note (the chart beside it has one) and bitmaps down to 160 × 240.
    bool compact = false;

    std::int32_t leftScaleWidth() const { return compact ? 12 : 67; }
    std::int32_t rightScaleWidth() const { return compact ? 58 : 67; }
    // From the plot's edge to a price label.
    std::int32_t priceLabelGap() const { return compact ? 14 : 20; }
};

// The answer page's markers: price lines at the entry and the exit across the bars between, and the veil
// over the bars up to the entry.
struct TAnswerMarkers {
    int entryBar = 0, exitBar = 0;
    std::int32_t entryPrice = 0, exitPrice = 0; // missingValue: no line
    // A replay closed before its horizon: the horizon's bar and close, a line of its own colour (none when
    // horizonBar is negative).
    int horizonBar = -1;
    std::int32_t horizonPrice = 0;
    // The veil over the bars up to the entry; none while a replay's position is open.
    bool veil = true;
    // A replay's stop and target (missingValue: none), lines with their prices from the entry to `levelsToBar`.
    std::int32_t stop = missingValue, target = missingValue;
    int levelsToBar = -1;
};

class TCandleChart {
public:
    explicit TCandleChart(TImgView32* view);
    ~TCandleChart();
    TCandleChart(const TCandleChart&) = delete;
    TCandleChart& operator=(const TCandleChart&) = delete;

    TImgView32* view;
    TCandleChartStyle style;
    QTimer overlayTimer;
    THistoricalData bars;
    // The pair information the price scale is written with (its owner's).
    const TPairList* pairs = nullptr;
    // The width of the caption's tab at the plot's top right (the pair and time step).
    int captionTabWidth() const { return style.compact ? 90 : 160; }
    // The bars are the demo history's, prices no market made: the page says so above the plot.
    bool demoHistory = false;
    // The last bar is still forming (the last bar of a larger time scale beside a question): its body is
    // drawn as an outline, so that it is not taken for a finished bar.
    bool lastBarForming = false;
    // The context page's bar that holds the question's last bar.
    int entryBar = 0;
    std::vector<std::unique_ptr<TValueList>> valueLists;
    std::vector<std::uint32_t> lineColors; // Windows colours, one per value list
    // RSI, MACD and Ichimoku of the line setup, in its order; the oscillators have a pane each.
    std::vector<TChartIndicator> indicators;
    std::int32_t width = 0;
    std::int32_t startTime = 0;
    TTimeStep timeStep;
    std::int32_t barCount = 0;
    // The bars the time axis is laid out for, when more than those loaded (a replay's bars ahead still to
    // come); 0: those loaded.
    std::int32_t slotCount = 0;
    std::int32_t height = 0;
    TPair pair;
    TBitmapLayer* backgroundLayer;
    TBitmapLayer* maskLayer;
    TBitmapLayer* frameLayer;
    TBitmapLayer* scaleLayer;
    TBitmapLayer* candleLayer;
    TBitmapLayer* lineLayer;
    TBitmapLayer* markerLayer;
    TBitmapLayer* drawingLayer;
    TBitmapLayer* crosshairLayer;
    TBitmapLayer* overlayLayer;
    float priceMax = 0;
    float priceMin = 0;
    // Why lines of the last load were left out (a missing or damaged value-list file), one text each.
    std::vector<std::string> lineErrors;
    // The lines the user drew on this page; the one selected (-1: none) drawn bolder; the line being drawn,
    // its first point taken, following the mouse.
    std::vector<TDrawnLine> drawnLines;
    int selectedLine = -1;
    std::optional<TDrawnLine> draftLine;

    // Layer bitmaps are max(w, 400) + 1 by max(h, 360) + 1; the caller follows with redraw.
    void setSize(int w, int h);
    void setStartTime(std::int32_t time) { startTime = time; }

    void clearLayers();
    // Takes the page (TChartPageData::make or makeContext, for this chart's pair, step, start and bar count)
    // and draws the six content layers; reads no file.
    void draw(TChartPageData page);
    // Draws the six content layers again from the loaded data (after a resize), and the answer markers
    // when they are set.
    void redraw();
    // The answer page's markers (see drawAnswerMarkers), drawn now and on every redraw until the layers
    // are cleared, so that they follow the bars when the window changes size.
    void setAnswerMarkers(int questionBars, int barsAhead);
    void setAnswerMarkers(const TAnswerMarkers& markers);
    // Takes the answer markers away.
    void clearMarkers();
    void drawPriceLine(int priceBar, int fromBar, int toBar, TColor32 color);
    void drawPriceLevel(std::int32_t price, int fromBar, int toBar, TColor32 color);
    // A level with its price written at its right end, over the bars.
    void drawLabelledLevel(std::int32_t price, int fromBar, int toBar, TColor32 color);
    void shadeBars(int fromBar, int toBar, TColor32 color);
    // Shows a copy of `bitmap` centred over the chart; it hides after `milliseconds` (0: stays).
    void showOverlay(const TBitmap32& bitmap, int milliseconds);
    void setOverlayVisible(bool visible);
    void hideOverlay();

    // Takes what a page shows (TChartPageData::make); the caller follows with redraw.
    void setPage(TChartPageData page);
    void drawBackground();
    void drawMask();
    void drawFrame();
    void drawScales();
    void drawCandles();
    void drawLines();

    // The plot: the price rows and the oscillator panes under them (see rows()), without the scales.
    TRect32 getPlotRect() const;
    // The plot split into the price rows and one pane per oscillator drawn.
    TPlotRows rows() const;
    int getPaneCount() const;
    // The plot's scales for the bars loaded and the price range (see TChartScale).
    TChartScale scale() const;
    // Oscillator pane k's scale: its rows and the range of its values.
    TChartScale paneScale(int k) const;
    // The oscillators drawn, in pane order.
    std::vector<const TChartIndicator*> oscillators() const;
    std::int32_t barToX(int index) const;
    std::int32_t priceToY(std::int32_t price) const;
    std::int32_t yToPrice(std::int32_t y) const { return scale().yToPrice(y); }
    // The user's lines (drawnLines, the draft and the selection) on their layer: a level across the plot, a
    // trend line from its first point on through its second to the plot's edge. A line whose bar is not on
    // the page is left out.
    void drawDrawings();
    // The crosshair at a point of the view, or none: two lines through it, the price at its height on the
    // price scale, and the time, open, high, low and close of the bar under it. Only the bars loaded answer:
    // a question page's bars and nothing after them.
    void drawCrosshair(std::optional<QPoint> at);
    // The bar loaded under pixel column x; -1 when none is.
    int barAtX(std::int32_t x) const;
    // The price at pixel row y of the price rows (missingValue elsewhere), moved onto the open, high, low or
    // close of bar `bar` when one lies within snapPixels of it.
    static constexpr int snapPixels = 6;
    std::int32_t pointPrice(int bar, std::int32_t y) const;
    // The index of the drawn line within 4 pixels of a point; -1 for none.
    int drawnLineAt(QPoint at) const;
    // The markers drawn, while set.
    const std::optional<TAnswerMarkers>& answerMarkers() const { return markers_; }
    // Draws the open position's stop (or target) at `price` while it is dragged.
    void moveLevelLine(bool stop, std::int32_t price);
    std::int32_t getHalfBodyWidth() const;
    TColor32 getBodyColor(int index) const;
    TRect32 getBodyRect(int index) const;
    TRect32 getWickRect(int index, bool lower) const;

private:
    void drawAnswerMarkers();
    // The bar loaded at `time`; -1 when none is.
    int barOfTime(std::int32_t time) const;
    // The drawn line's two ends in pixels, its second carried to the plot's edge; false when it cannot be drawn.
    bool lineEnds(const TDrawnLine& line, QPoint& from, QPoint& to) const;
    void drawIchimoku(TBitmap32& b, const TChartIndicator& ichimoku);
    void drawPaneFrame(TBitmap32& b, int k);
    void drawPaneScale(TBitmap32& b, int k);
    void drawPaneCaption(TBitmap32& b, int k);
    void drawOscillator(TBitmap32& b, int k);
    // A line of values through `toY`, between bars that both have one.
    template <class ToY> void drawSeries(TBitmap32& b, const std::vector<double>& values, TColor32 color, ToY toY);
    // The answer markers drawn on every redraw, while set.
    std::optional<TAnswerMarkers> markers_;
    // The layer bitmap at the chart's size, cleared, in blending mode, ready to draw on.
    TBitmap32& beginLayer(TBitmapLayer* layer);
    void placeOverChart(TBitmapLayer* layer);
    std::int32_t barCountLoaded() const { return bars.getCount(); }
    // The bars the time axis is laid out for.
    std::int32_t slotsLaidOut() const { return std::max(barCountLoaded(), slotCount); }
};

// The answer page's markers: silver lines at the entry close (the last question bar) and at the exit
// close, across the bars ahead, then the white veil over the question bars.
void drawAnswerMarkers(TCandleChart& chart, int questionBars, int barsAhead);

class TBitmapManager;

// Draws `page` from its data (TChartPageData::of) as the chart window shows it, with the program's pictures:
// what the test, the review and quorvane-render draw.
void drawChartPage(TCandleChart& chart, const TChartPage& page, TChartPageData data, const TBitmapManager& pictures);
// Draws on `context` the context page beside `page`, shown on `chart`, from its data
// (TChartPageData::contextOf): on an answer page with the markers at the chart's entry and exit closes.
void drawContextPage(TCandleChart& context, const TCandleChart& chart, const TChartPage& page, TChartPageData data,
                     const TBitmapManager& pictures);
