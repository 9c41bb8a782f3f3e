#include "chart/CandleChart.h"
#include "ChartFixture.h"
#include "chart/BitmapManager.h"
#include "chart/CandleChartForm.h"
#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include "data/Precalculation.h"
#include "domain/Folders.h"
#include "support/Controls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <cmath>
#include <gtest/gtest.h>

namespace {

constexpr TColor32 silver = 0xFFC0C0C0;

// A chart on an 800 × 600 view: 801 × 601 layers, plot 77..724 × 38..551.
class CandleChartTest : public ::testing::Test {
protected:
    CandleChartTest() {
        view.resize(800, 600);
        chart = std::make_unique<TCandleChart>(&view);
        chart->pairs = &fixture.pairs();
        chart->pair = ChartFixture::usdjpy;
        chart->timeStep = TTimeStep(ChartFixture::hour);
        chart->setStartTime(stamp2007);
    }
    void drawBars(const std::vector<Ohlc>& bars) {
        fixture.writeBars(bars);
        chart->barCount = static_cast<int>(bars.size());
        chart->clearLayers();
        drawPage();
    }
    // The page of the chart's pair, step, start and bar count with the lines chosen.
    void drawPage() {
        chart->draw(TChartPageData::make(chart->pair, chart->timeStep, chart->startTime, chart->barCount, &lines));
    }
    // Twenty quiet bars between 1000 and 1100, bar 0 at the bottom and bar 1 at the top of the range.
    static std::vector<Ohlc> quietBars() {
        std::vector<Ohlc> bars(20, Ohlc{1040, 1060, 1030, 1050});
        bars[0] = {1010, 1020, 1000, 1015};
        bars[1] = {1080, 1100, 1070, 1090};
        return bars;
    }
    static int pixelsInColumn(const TBitmap32& b, int x, int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y) {
            n += b.pixel(x, y) != 0;
        }
        return n;
    }
    ChartFixture fixture;
    TImgView32 view;
    TLineChartSetupList lines;
    std::unique_ptr<TCandleChart> chart;
};

} // namespace

TEST_F(CandleChartTest, SizeAndMappingFollowTheSinglePrecisionRules) {
    chart->setSize(300, 200);
    EXPECT_EQ(chart->width, 401);
    EXPECT_EQ(chart->height, 361);
    chart->setSize(800, 600);
    drawBars(quietBars());
    const TRect32 p = chart->getPlotRect();
    EXPECT_EQ((std::array{p.left, p.top, p.right, p.bottom}), (std::array{77, 38, 724, 551}));
    EXPECT_EQ(chart->barToX(0), 93); // 77 + nearest(0.5 × single(647 / 20))
    EXPECT_EQ(chart->barToX(19), 77 + 631);
    EXPECT_EQ(chart->getHalfBodyWidth(), 8);
    EXPECT_EQ(chart->priceMin, 1000.0f);
    EXPECT_EQ(chart->priceMax, 1100.0f);
    EXPECT_EQ(chart->priceToY(1000), 551);
    // The highest price lies 8 pixels into the plot: below the caption tab's rule at top + 5.
    EXPECT_EQ(chart->priceToY(1100), 38 + 8);
    EXPECT_LT(chart->priceToY(1001), 551);
}

TEST_F(CandleChartTest, CandlesTakeTheirColoursAndAMissingOpenDrawsNothing) {
    std::vector<Ohlc> bars = quietBars();
    bars[2] = {1060, 1070, 1030, 1040};                                 // falling
    bars[3] = {1040, 1070, 1030, 1060};                                 // rising
    bars[4] = {1050, 1070, 1030, 1050};                                 // open = close
    bars[5] = {missingValue, missingValue, missingValue, missingValue}; // no prices
    drawBars(bars);
    const TBitmap32& b = chart->candleLayer->bitmap;
    auto bodyPixel = [&](int i) {
        const TRect32 r = chart->getBodyRect(i);
        return b.pixel(r.left + 1, (r.top + r.bottom) / 2);
    };
    EXPECT_EQ(chart->getBodyColor(2), chart->style.downColor);
    EXPECT_EQ(bodyPixel(2), 0xCCFF0000u); // blended over the transparent layer
    EXPECT_EQ(bodyPixel(3), 0xCC0000FFu);
    EXPECT_EQ(chart->getBodyColor(4), chart->style.upColor);
    // The doji has only its wick: one column of silver from high to low, nothing beside it.
    const int x4 = chart->barToX(4);
    EXPECT_EQ(b.pixel(x4, chart->priceToY(1050)), silver);
    EXPECT_EQ(pixelsInColumn(b, x4 - 1, 0, b.height()), 0);
    EXPECT_EQ(pixelsInColumn(b, x4, 0, b.height()), chart->priceToY(1030) - chart->priceToY(1070));
    // Bar 5 leaves its columns empty while its neighbours are drawn.
    const int x5 = chart->barToX(5);
    for (int dx = -8; dx <= 8; ++dx) {
        EXPECT_EQ(pixelsInColumn(b, x5 + dx, 0, b.height()), 0) << dx;
    }
    EXPECT_GT(pixelsInColumn(b, chart->barToX(6), 0, b.height()), 0);
}

// A bar still forming is an outline: its edges in the body's colour, its inside empty; the bars before it
// are filled as ever.
TEST_F(CandleChartTest, ABarStillFormingIsDrawnAsAnOutline) {
    std::vector<Ohlc> bars = quietBars();
    bars.back() = {1020, 1090, 1010, 1080}; // rising
    drawBars(bars);
    chart->lastBarForming = true;
    chart->redraw();
    const TBitmap32& b = chart->candleLayer->bitmap;
    const int last = static_cast<int>(bars.size()) - 1;
    const TRect32 r = chart->getBodyRect(last);
    ASSERT_GT(r.width(), 4);
    ASSERT_GT(r.height(), 4);
    const int midY = (r.top + r.bottom) / 2;
    EXPECT_EQ(b.pixel(r.left, midY), 0xFF0000FFu);
    EXPECT_EQ(b.pixel(r.right - 1, midY), 0xFF0000FFu);
    EXPECT_EQ(b.pixel((r.left + r.right) / 2, r.top), 0xFF0000FFu);
    EXPECT_EQ(b.pixel((r.left + r.right) / 2, midY), 0u);
    const TRect32 before = chart->getBodyRect(last - 1);
    EXPECT_NE(b.pixel((before.left + before.right) / 2, (before.top + before.bottom) / 2), 0u);
}

TEST_F(CandleChartTest, LinesBreakAtMissingValuesShareTheirRecordsColourAndWidenTheRange) {
    // Lines are computed from the bars: a missing bar breaks the close line, and the +2 SD band of five
    // bars climbs above the spike's high.
    std::vector<Ohlc> bars(20, Ohlc{1040, 1060, 1030, 1050});
    bars[10] = {missingValue, missingValue, missingValue, missingValue};
    bars[14] = {1050, 1255, 1040, 1250};
    lines.add(5, 0); // ±2 SD of 5 bars: two lines, the colour of position 0
    lines.add(0, 0); // the close, drawn over them
    drawBars(bars);
    ASSERT_EQ(chart->valueLists.size(), 3u);
    EXPECT_EQ(chart->lineColors[0], chart->lineColors[1]);
    EXPECT_NE(chart->lineColors[2], chart->lineColors[0]);
    float bandMin = 0, bandMax = 0;
    chart->valueLists[0]->getMinMax(bandMin, bandMax, 0, 19);
    EXPECT_GT(bandMax, 1255.0f);
    EXPECT_EQ(chart->priceMax, bandMax);
    const TBitmap32& b = chart->lineLayer->bitmap;
    const int y = chart->priceToY(1050);
    const TColor32 close = winColorToColor32(chart->lineColors[2]);
    EXPECT_EQ(b.pixel(chart->barToX(8) + 5, y), close);
    for (int x = chart->barToX(9) + 1; x < chart->barToX(11); ++x) {
        EXPECT_NE(b.pixel(x, y), close) << x; // no segment 9–10 nor 10–11
    }
    EXPECT_EQ(b.pixel(chart->barToX(11) + 5, y), close);
}

namespace {
// Bars of a wandering market, each 60 points around the one before.
std::vector<Ohlc> wanderingBars(int count) {
    std::vector<Ohlc> bars;
    std::int32_t close = 100000;
    for (int i = 0; i < count; ++i) {
        const std::int32_t open = close;
        close += static_cast<std::int32_t>(std::lround(60 * std::sin(i * 0.37) + 25 * std::cos(i * 1.9)));
        bars.push_back({open, std::max(open, close) + 15, std::min(open, close) - 15, close});
    }
    return bars;
}
} // namespace

TEST_F(CandleChartTest, AQuestionPageShowsNoPriceAfterItsLastBar) {
    lines.add(1, 2); // the classic lines, computed from the bars: moving average 20,
    lines.add(5, 2); // ±2 SD 20
    lines.add(3, 1); // and the highest high of 10 bars
    lines.add(TChartValueType::ichimoku, 0);
    lines.add(TChartValueType::rsi, 1);
    lines.add(TChartValueType::macd, 0);
    const std::vector<Ohlc> history = wanderingBars(800);
    chart->setStartTime(stamp2007 + 60 * 700); // bars 700..719 shown, 720..799 after them
    auto questionPage = [this](const std::vector<Ohlc>& bars) {
        fixture.writeBars(bars);
        chart->barCount = 20;
        chart->clearLayers();
        drawPage();
        return view.compose();
    };
    const QImage withBarsAfter = questionPage(history);
    const QImage without = questionPage(std::vector<Ohlc>(history.begin(), history.begin() + 720));
    EXPECT_TRUE(withBarsAfter == without) << "a line used a bar after the question's last";
    // The same window on an answer page, 30 bars on, shows what the question hid: the chikou over its first
    // bars, and the cloud the senkou spans project into the bars ahead.
    fixture.writeBars(history);
    chart->barCount = 50;
    chart->clearLayers();
    drawPage();
    const TChartIndicator& ichimoku = chart->indicators[0];
    EXPECT_FALSE(std::isnan(ichimoku.lines[4][0])) << "chikou of the first bar: the close 26 bars on";
    EXPECT_FALSE(std::isnan(ichimoku.lines[2][49]));
    EXPECT_EQ(chart->getPaneCount(), 2);
}

TEST_F(CandleChartTest, OscillatorsDrawInTheirPanesUnderThePrice) {
    lines.add(TChartValueType::rsi, 1);
    lines.add(TChartValueType::macd, 0);
    chart->setStartTime(stamp2007 + 60 * 100);
    fixture.writeBars(wanderingBars(140));
    chart->barCount = 30;
    chart->clearLayers();
    drawPage();
    const TPlotRows rows = chart->rows();
    ASSERT_EQ(rows.panes.size(), 2u);
    const TBitmap32& candles = chart->candleLayer->bitmap;
    const TBitmap32& b = chart->lineLayer->bitmap;
    for (int bar : {0, 15, 29}) {
        const int x = chart->barToX(bar);
        EXPECT_EQ(pixelsInColumn(candles, x, rows.priceBottom + 1, candles.height()), 0) << "a candle under the price";
        for (const auto& [top, bottom] : rows.panes) {
            EXPECT_GT(pixelsInColumn(b, x, top, bottom + 1), 0) << "pane " << top << ", bar " << bar;
        }
    }
    // RSI's line lies at its value on the pane's 0-100 scale.
    const TChartScale rsi = chart->paneScale(0);
    const double value = chart->indicators[0].lines[0][15];
    EXPECT_EQ(b.pixel(chart->barToX(15), rsi.valueToY(value)), chart->indicators[0].color);
    EXPECT_EQ(rsi.priceMin, 0.0f);
    EXPECT_EQ(rsi.priceMax, 100.0f);
    // MACD's scale holds its lines, its histogram and zero.
    const TChartScale macd = chart->paneScale(1);
    for (const std::vector<double>& line : chart->indicators[1].lines) {
        for (double v : line) {
            if (!std::isnan(v)) {
                EXPECT_GE(v, macd.priceMin);
                EXPECT_LE(v, macd.priceMax);
            }
        }
    }
    EXPECT_LT(macd.priceMin, 0.0f);
    EXPECT_GT(macd.priceMax, 0.0f);
}

// A page whose classic lines are computed from the bars is, pixel for pixel, the page drawn from the value
// lists the pre-calculation wrote before.
TEST_F(CandleChartTest, APageOfComputedLinesIsThePageOfTheValueLists) {
    fixture.writeBars(wanderingBars(300));
    lines.add(1, 2); // moving average 20
    lines.add(5, 2); // ±2 SD 20
    lines.add(3, 1); // highest high of 10 bars
    chart->setStartTime(stamp2007 + 60 * 200);
    chart->barCount = 40;
    chart->clearLayers();
    drawPage();
    const QImage computed = view.compose();

    THistoricalData hourly;
    hourly.load(ChartFixture::usdjpy, TTimeStep(ChartFixture::hour));
    TBackgroundWriter writer;
    buildValueLists(hourly, THistoricalData(), writer);
    writer.finish();
    TChartPageData page = TChartPageData::make(chart->pair, chart->timeStep, chart->startTime, 40, &lines);
    size_t k = 0;
    for (int i = 0; i < lines.getCount(); ++i) {
        const TLineChartSetupRecord& record = lines.getItem(i);
        std::vector<TLineType> kinds = {record.valueType.getLine1()};
        if (record.valueType.getIsTwoLines()) {
            kinds.push_back(record.valueType.getLine2());
        }
        for (TLineType line : kinds) {
            ASSERT_LT(k, page.valueLists.size());
            page.valueLists[k++]->loadLine(chart->pair, chart->timeStep, line, record.period, chart->startTime, 40);
        }
    }
    chart->clearLayers();
    chart->setPage(std::move(page));
    chart->redraw();
    EXPECT_TRUE(view.compose() == computed);
}

TEST_F(CandleChartTest, TheSixteenthRecordHasTheColourOfTheFirst) {
    EXPECT_EQ(TLineChartSetupList::colorNumberOf(15), TLineChartSetupList::colorNumberOf(0));
    for (int i = 0; i < 16; ++i) {
        lines.add(0, 0);
    }
    drawBars(quietBars());
    ASSERT_EQ(chart->lineColors.size(), 16u);
    EXPECT_EQ(chart->lineColors[15], chart->lineColors[0]);
    EXPECT_NE(chart->lineColors[14], chart->lineColors[0]);
}

TEST_F(CandleChartTest, AnEmptyPriceRangeWritesNoPixelInsideTheChart) {
    drawBars(std::vector<Ohlc>(20, Ohlc{1000, 1000, 1000, 1000}));
    EXPECT_EQ(chart->priceToY(1000), missingValue);
    drawAnswerMarkers(*chart, 10, 10);
    for (TBitmapLayer* layer : {chart->candleLayer, chart->lineLayer, chart->markerLayer}) {
        const QImage& image = layer->bitmap.image();
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ASSERT_EQ(image.pixel(x, y), 0u) << x << "," << y;
            }
        }
    }
}

TEST_F(CandleChartTest, AnswerMarkersLeaveBothLinesVisibleUnderTheVeil) {
    std::vector<Ohlc> bars = quietBars();
    bars.resize(30, Ohlc{1040, 1060, 1030, 1060});
    drawBars(bars);
    drawAnswerMarkers(*chart, 20, 10);
    const TBitmap32& b = chart->markerLayer->bitmap;
    const int h = chart->getHalfBodyWidth();
    const int entryY = chart->priceToY(1050), exitY = chart->priceToY(1060);
    const int x19 = chart->barToX(19), x29 = chart->barToX(29);
    EXPECT_EQ(b.pixel(x29 + h, entryY), silver);
    EXPECT_EQ(b.pixel(x29 + h + 1, entryY), 0u);
    EXPECT_EQ(b.pixel(x29, exitY), silver);
    // Within the veil (bars 0 to 19) the entry line shows through: white at half alpha over silver.
    EXPECT_EQ(b.pixel(x19 - 2, entryY), blendColor32(0x80FFFFFF, silver));
    EXPECT_EQ(b.pixel(chart->barToX(5), chart->priceToY(1030)), 0x80FFFFFFu);
    EXPECT_EQ(b.pixel(x19 + h, chart->priceToY(1030)), 0u); // the veil ends at bar 19's right edge
}

TEST_F(CandleChartTest, AnswerMarkersFollowARedrawAtAnotherSize) {
    std::vector<Ohlc> bars = quietBars();
    bars.resize(30, Ohlc{1040, 1060, 1030, 1060});
    drawBars(bars);
    drawAnswerMarkers(*chart, 20, 10);
    const int oldX = chart->barToX(29), oldY = chart->priceToY(1060);
    chart->setSize(1000, 700);
    chart->redraw();
    const TBitmap32& b = chart->markerLayer->bitmap;
    ASSERT_EQ(b.width(), 1001);
    const int x = chart->barToX(29), y = chart->priceToY(1060);
    ASSERT_NE(std::pair(x, y), std::pair(oldX, oldY));
    EXPECT_EQ(b.pixel(x, y), silver);                                         // the exit line at its new place
    EXPECT_EQ(b.pixel(oldX, oldY), 0u);                                       // and nothing left at the old one
    EXPECT_EQ(b.pixel(chart->barToX(5), chart->priceToY(1030)), 0x80FFFFFFu); // the veil over the new bars
    chart->clearLayers(); // the next page: no markers until it sets its own
    drawPage();
    EXPECT_EQ(chart->markerLayer->bitmap.pixel(x, y), 0u);
}

// A replay's pages: while the position is open, the bars shown so far laid out for all of its bars ahead,
// with the entry line alone; closed before the horizon, the exit line ends at the bar closed at and the
// horizon's close is drawn in its own colour from there.
TEST_F(CandleChartTest, AReplayShowsItsOpenPositionAndMarksTheHorizonOnceClosedEarly) {
    std::vector<Ohlc> bars = quietBars();
    bars.resize(30, Ohlc{1040, 1060, 1030, 1060});
    bars[24] = {1040, 1080, 1030, 1070}; // the bar closed at
    fixture.writeBars(bars);
    setProgramFolder(QUORVANE_TEST_PROGRAM_DIR);
    const TBitmapManager pictures;
    setProgramFolder("");
    TChartPage page{ChartFixture::usdjpy, TTimeStep(ChartFixture::hour), stamp2007, 30, 20};
    drawChartPage(*chart, page, TChartPageData::of(page, &lines), pictures);
    const int x22 = chart->barToX(22);

    TChartPage open = page;
    open.barCount = 23;
    open.slotCount = 30;
    open.open = true;
    drawChartPage(*chart, open, TChartPageData::of(open, &lines), pictures);
    ASSERT_EQ(chart->bars.getCount(), 23);
    EXPECT_EQ(chart->barToX(22), x22) << "laid out for the bars still to come";
    const TBitmap32& b = chart->markerLayer->bitmap;
    EXPECT_EQ(b.pixel(x22, chart->priceToY(1050)), silver);
    EXPECT_EQ(b.pixel(chart->barToX(5), chart->priceToY(1030)), 0u) << "no veil while the position is open";

    TChartPage closed = page;
    closed.exitBar = 24;
    drawChartPage(*chart, closed, TChartPageData::of(closed, &lines), pictures);
    const TBitmap32& m = chart->markerLayer->bitmap;
    const int x27 = chart->barToX(27);
    EXPECT_EQ(m.pixel(chart->barToX(22), chart->priceToY(1070)), silver); // the exit line up to bar 24
    EXPECT_EQ(m.pixel(x27, chart->priceToY(1070)), 0u);
    EXPECT_EQ(m.pixel(x27, chart->priceToY(1060)), 0xFFFFA040u); // the horizon's close
    EXPECT_EQ(m.pixel(x27, chart->priceToY(1050)), silver);      // the entry line runs on to the horizon
    EXPECT_EQ(m.pixel(chart->barToX(5), chart->priceToY(1030)), 0x80FFFFFFu);
}

TEST_F(CandleChartTest, FrameRulesTicksAndCaptionSitAtTheirPlaces) {
    drawBars(quietBars());
    const TBitmap32& b = chart->frameLayer->bitmap;
    EXPECT_EQ(b.pixel(77, 33), silver);
    EXPECT_EQ(b.pixel(563, 33), silver);
    EXPECT_EQ(b.pixel(569, 38), silver); // the slanted step
    EXPECT_EQ(b.pixel(574, 43), silver);
    EXPECT_EQ(b.pixel(723, 43), silver);
    EXPECT_EQ(b.pixel(724, 43), 0u); // lines end before their end point
    EXPECT_EQ(b.pixel(400, 556), silver);
    for (int y = 38; y <= 551; ++y) {
        const TColor32 expected = (y - 38) % 5 == 0 ? silver : 0u;
        ASSERT_EQ(b.pixel(66, y), expected) << y;
        ASSERT_EQ(b.pixel(735, y), expected) << y;
    }
    EXPECT_EQ(b.pixel(65, 548), 0u);
    // The caption "USDJPY" and "1時間足" start at x 584 and 649 in the notch above y 38.
    EXPECT_EQ(pixelsInColumn(b, 583, 26, 37), 0);
    int inCaption = 0;
    for (int x = 584; x < 640; ++x) {
        inCaption += pixelsInColumn(b, x, 26, 38);
    }
    EXPECT_GT(inCaption, 30);
    // Not the demo history: nothing orange left of the notch above the plot.
    auto orange = [this] {
        const TBitmap32& frame = chart->frameLayer->bitmap; // as drawn last
        int n = 0;
        for (int x = 77; x < 400; ++x) {
            for (int y = 13; y < 33; ++y) { // above the top rule
                n += frame.pixel(x, y) == 0xFFFFA040u;
            }
        }
        return n;
    };
    EXPECT_EQ(orange(), 0);
    chart->demoHistory = true; // its note says so
    drawBars(quietBars());
    EXPECT_GT(orange(), 30);

    // On a page as narrow as beside the larger time scale, the note keeps left of the caption's tab.
    for (const int width : {400, 480}) {
        chart->setSize(width, 600);
        drawBars(quietBars());
        const TRect32 plot = chart->getPlotRect();
        const TBitmap32& frame = chart->frameLayer->bitmap;
        int inTab = 0, beforeTab = 0;
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < plot.top; ++y) {
                if (frame.pixel(x, y) == 0xFFFFA040u) {
                    ++(x >= plot.right - 160 ? inTab : beforeTab);
                }
            }
        }
        EXPECT_EQ(inTab, 0) << width;
        EXPECT_GT(beforeTab, 30) << width;
    }
}

TEST_F(CandleChartTest, TimeLabelsAreSpacedByTheSampleWidthAndPricesSitAtMultiplesOfTheStep) {
    chart->scaleLayer->bitmap.setFont(QStringLiteral("ＭＳ ゴシック"), 9);
    ASSERT_EQ(chart->scaleLayer->bitmap.textWidth(QStringLiteral("99#99")), 30) << "the label font changed";
    auto labelledBars = [&](int n) {
        std::vector<int> labelled;
        for (int i = 0; i < n; ++i) {
            if (chart->scaleLayer->bitmap.pixel(chart->barToX(i), 552) == silver) {
                labelled.push_back(i);
            }
        }
        return labelled;
    };
    drawBars(quietBars());
    EXPECT_EQ(labelledBars(20), (std::vector<int>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18}));
    std::vector<Ohlc> sixty = quietBars();
    sixty.resize(60, Ohlc{1040, 1060, 1030, 1050});
    drawBars(sixty);
    EXPECT_EQ(labelledBars(60), (std::vector<int>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55}));

    // A range of 5 points on a 513-pixel plot has no price labels; a range of 100 has them.
    auto labelPixels = [&](int fromX, int toX) {
        int n = 0;
        for (int x = fromX; x < toX; ++x) {
            n += pixelsInColumn(chart->scaleLayer->bitmap, x, 30, 552);
        }
        return n;
    };
    drawBars(std::vector<Ohlc>(20, Ohlc{1000, 1005, 1000, 1005}));
    EXPECT_EQ(labelPixels(0, 77), 0);
    drawBars(quietBars());
    // "1.000" right-aligned 20 pixels left of the plot, and left-aligned 20 pixels right of it.
    EXPECT_GT(labelPixels(0, 57), 100);
    EXPECT_EQ(labelPixels(57, 77), 0);
    EXPECT_EQ(labelPixels(725, 744), 0);
    EXPECT_GT(labelPixels(744, 801), 100);
}

TEST_F(CandleChartTest, AFailedLoadKeepsWhatTheLayersHeld) {
    drawBars(quietBars());
    const QImage before = chart->candleLayer->bitmap.image().copy();
    chart->pair = TPair(0); // no EURUSD file in the sandbox
    EXPECT_THROW(drawPage(), std::exception);
    EXPECT_EQ(chart->candleLayer->bitmap.image(), before);
    EXPECT_EQ(chart->bars.getCount(), 20);
}

TEST_F(CandleChartTest, ANewOverlayRestartsTheCountdownAndAClickHidesIt) {
    TBitmap32 card(200, 101);
    card.clear(0xFF123456);
    chart->showOverlay(card, 3000);
    chart->showOverlay(card, 1000);
    EXPECT_TRUE(chart->overlayTimer.isActive());
    EXPECT_EQ(chart->overlayTimer.interval(), 1000);
    EXPECT_GT(chart->overlayTimer.remainingTime(), 900);
    EXPECT_TRUE(chart->overlayLayer->visible());
    EXPECT_EQ(chart->overlayLayer->location(), QRectF(300.5, 250, 200, 101)); // halves kept
    chart->showOverlay(card, 0);
    EXPECT_FALSE(chart->overlayTimer.isActive());

    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(400, 300), QPointF(400, 300), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&view, &release);
    EXPECT_FALSE(chart->overlayLayer->visible());

    chart->showOverlay(card, 20);
    QElapsedTimer waited;
    waited.start();
    while (chart->overlayLayer->visible() && waited.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_FALSE(chart->overlayLayer->visible());
    EXPECT_GE(waited.elapsed(), 19);
}

TEST(CandleChartFormTest, ResizesAreDebouncedIntoOneRedraw) {
    TfrmCandleChart form;
    form.show();
    QApplication::processEvents();
    control<QTimer>(&form, "Timer1")->stop();
    const int before = form.resizeRedraws();
    control<TImgView32>(&form, "ivrChart")->resize(500, 400);
    EXPECT_TRUE(control<QTimer>(&form, "Timer1")->isActive());
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 150) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    control<TImgView32>(&form, "ivrChart")->resize(600, 450); // absorbed: the running timer is not restarted
    EXPECT_LT(control<QTimer>(&form, "Timer1")->remainingTime(), 300);
    while (control<QTimer>(&form, "Timer1")->isActive() && clock.elapsed() < 5000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_EQ(form.resizeRedraws(), before + 1);
    EXPECT_EQ(form.chart->width, 601);
    EXPECT_EQ(form.chart->height, 451);
}

TEST(CandleChartFormTest, ALongTextInTheBarsNeverWidensTheWindow) {
    TfrmCandleChart form;
    const int smallest = form.minimumSizeHint().width(); // the smallest readable view and the frame
    EXPECT_GE(smallest, TfrmCandleChart::minimumViewWidth);
    form.resize(smallest, 450);
    form.show();
    QApplication::processEvents();
    const QString longText =
        QStringLiteral("[収支] 1501円 (1491円) [約定] 86.178  10/03/29 12:00  [決済] 87.679  10/04/01 00:00");
    form.setTopText(longText);
    form.setBottomText(longText + longText);
    QApplication::processEvents();
    EXPECT_EQ(form.width(), smallest);
    EXPECT_EQ(form.minimumSizeHint().width(), smallest);
}

// The context chart beside a question: six-hour bars up to the one holding the question's last hour, that one
// made only of the hours shown. Files with and without the hours after the question give the same picture,
// lines and oscillators included; the answer page runs on to the six hours holding the exit.
TEST_F(CandleChartTest, TheContextChartShowsNoPriceAfterTheQuestionsLastBar) {
    lines.add(1, 2);
    lines.add(5, 1);
    lines.add(TChartValueType::ichimoku, 0);
    lines.add(TChartValueType::rsi, 1);
    lines.add(TChartValueType::macd, 0);
    TImgView32 beside;
    beside.resize(300, 600);
    TCandleChart context(&beside);
    context.style.compact = true;
    context.setSize(300, 600);
    context.pairs = &fixture.pairs();
    context.pair = ChartFixture::usdjpy;
    context.timeStep = TTimeStep(ChartFixture::hour);
    const std::int32_t questionEnd = stamp2007 + 60 * 720; // hour 720, the first of its six
    const std::vector<Ohlc> history = wanderingBars(800);
    auto contextPage = [&](const std::vector<Ohlc>& bars, std::int32_t upTo) {
        fixture.writeBars(bars);
        THistoricalData hours;
        hours.load(ChartFixture::usdjpy, TTimeStep(ChartFixture::hour));
        THistoricalData six;
        hours.convertTo(six, stamp2007, TTimeStep(TTimeStep::sixHours), hours.getLastTime() + 60);
        six.save();
        context.clearLayers();
        context.draw(TChartPageData::makeContext(context.pair, context.timeStep, questionEnd, upTo, &lines));
        return beside.compose();
    };
    const QImage withHoursAfter = contextPage(history, questionEnd);
    ASSERT_EQ(context.bars.getCount(), 40);
    EXPECT_EQ(context.bars.timeStep.getSerial(), TTimeStep::sixHours);
    EXPECT_TRUE(context.lastBarForming);
    EXPECT_EQ(context.bars.getItem(39).close, history[720].close);
    EXPECT_EQ(context.indicators.size(), 3u);
    const QImage without = contextPage(std::vector<Ohlc>(history.begin(), history.begin() + 721), questionEnd);
    EXPECT_TRUE(withHoursAfter == without) << "the context used an hour after the question's last";
    const QImage answer = contextPage(history, questionEnd + 60 * 30);
    EXPECT_EQ(context.bars.getCount(), 40 + 5);
    EXPECT_EQ(context.entryBar, 39);
    EXPECT_FALSE(answer == withHoursAfter);
}

// The crosshair on a replay's page laid out for 30 bars with 20 shown: over a bar it draws its lines and the
// readout; over a slot still to come, nothing at all. A point is moved onto a bar's price within a few pixels.
TEST_F(CandleChartTest, TheCrosshairAnswersOnlyTheBarsShownAndAPointSnapsToABarsPrice) {
    chart->slotCount = 30;
    drawBars(quietBars());
    const TRect32 plot = chart->getPlotRect();
    const int y = chart->priceToY(1045);
    chart->drawCrosshair(QPoint(chart->barToX(25), y));
    EXPECT_EQ(chart->barAtX(chart->barToX(25)), -1);
    const TBitmap32& cross = chart->crosshairLayer->bitmap;
    int drawn = 0;
    for (int x = plot.left; x <= plot.right; ++x) {
        drawn += pixelsInColumn(cross, x, plot.top, plot.bottom);
    }
    EXPECT_EQ(drawn, 0) << "a bar still to come answered the crosshair";
    chart->drawCrosshair(QPoint(chart->barToX(5) + 2, y));
    EXPECT_GT(pixelsInColumn(cross, chart->barToX(5), y + 20, y + 40), 0) << "the vertical line through bar 5";
    EXPECT_GT(pixelsInColumn(cross, plot.left + 20, plot.top + 2, plot.top + 14), 0) << "the readout";
    chart->drawCrosshair(std::nullopt);
    EXPECT_EQ(pixelsInColumn(cross, chart->barToX(5), y + 20, y + 40), 0);

    // Bar 1 is 1080 / 1100 / 1070 / 1090: three pixels off its close snaps to it, the middle of its body not.
    EXPECT_EQ(chart->pointPrice(1, chart->priceToY(1090) + 3), 1090);
    EXPECT_EQ(chart->pointPrice(1, chart->priceToY(1085)), 1085);
    EXPECT_EQ(chart->pointPrice(1, plot.bottom + 30), missingValue) << "below the price rows";
}

// A level is drawn across the plot at its price; a trend line through its bars' prices; a trend line whose bar
// is not on the page is left out rather than drawn somewhere else.
TEST_F(CandleChartTest, DrawnLinesKeepTheirBarsAndPrices) {
    drawBars(quietBars());
    const std::int32_t time = stamp2007; // bar 0's; hourly bars
    chart->drawnLines = {TDrawnLine::level(1050), TDrawnLine::trend(time + 60 * 2, 1040, time + 60 * 10, 1060)};
    chart->drawDrawings();
    const TBitmap32& b = chart->drawingLayer->bitmap;
    EXPECT_NE(b.pixel(chart->barToX(15), chart->priceToY(1050)), 0u);
    EXPECT_NE(b.pixel(chart->barToX(2), chart->priceToY(1040)), 0u);
    EXPECT_NE(b.pixel(chart->barToX(10), chart->priceToY(1060)), 0u);
    EXPECT_EQ(chart->drawnLineAt(QPoint(chart->barToX(15), chart->priceToY(1050) + 3)), 0);
    EXPECT_EQ(chart->drawnLineAt(QPoint(chart->barToX(15), chart->priceToY(1050) + 20)), -1);

    chart->drawnLines = {TDrawnLine::trend(time + 60 * 500, 1040, time + 60 * 510, 1060)};
    chart->drawDrawings();
    const TRect32 plot = chart->getPlotRect();
    int drawn = 0;
    for (int x = plot.left; x <= plot.right; ++x) {
        drawn += pixelsInColumn(b, x, plot.top, plot.bottom);
    }
    EXPECT_EQ(drawn, 0);
}

// A level's price is written at the plot's right edge above its line, or below it where above would reach
// into the caption's tab ("USDJPY 1時間足").
TEST_F(CandleChartTest, ALevelsPriceStaysClearOfTheCaptionsTab) {
    drawBars(quietBars());
    const TRect32 plot = chart->getPlotRect();
    const auto inkAround = [this, &plot](std::int32_t price) {
        const std::int32_t y = chart->priceToY(price);
        const TBitmap32& markers = chart->markerLayer->bitmap;
        int above = 0, below = 0;
        for (int x = plot.right - 60; x < plot.right; ++x) {
            for (int dy = 2; dy < 16; ++dy) {
                above += markers.pixel(x, y - dy) == 0xFF60D060u;
                below += markers.pixel(x, y + dy) == 0xFF60D060u;
            }
        }
        return std::pair{above, below};
    };
    for (const auto& [price, labelBelow] : {std::pair{1050, false}, std::pair{1100, true}}) {
        TAnswerMarkers markers{19, 19, 1050, missingValue, -1, 0, false};
        markers.target = price;
        markers.levelsToBar = 19;
        chart->setAnswerMarkers(markers);
        const auto [above, below] = inkAround(price);
        EXPECT_GT(labelBelow ? below : above, 20) << price;
        EXPECT_EQ(labelBelow ? above : below, 0) << price;
    }
}
