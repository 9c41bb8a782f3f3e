#include "chart/ChartScale.h"
#include "domain/Missing.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// The plot of an 800 × 600 view: 77..724 × 38..551, prices 1000 to 1100.
constexpr TChartScale plot800{77, 38, 724, 551, 20, 1000.0f, 1100.0f};
} // namespace

TEST(ChartScaleTest, BarsMapToTheCentresOfSinglePrecisionSteps) {
    const struct {
        TChartScale scale;
        int index;
        std::int32_t x;
    } cases[] = {
        {plot800, 0, 93}, // 77 + nearest(0.5 × single(647 / 20))
        {plot800, 19, 77 + 631},
        {{0, 0, 0, 0, 0, 0, 0}, 5, 0}, // no bars: the left edge
        // 300 pixels over 100 bars: bar i's centre falls on 3i + 1.5, a tie rounded to even.
        {{0, 0, 300, 100, 100, 0, 1}, 0, 2},
        {{0, 0, 300, 100, 100, 0, 1}, 1, 4},
        {{0, 0, 300, 100, 100, 0, 1}, 3, 10},
        {{10, 0, 310, 100, 100, 0, 1}, 1, 14},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.scale.barToX(c.index), c.x) << c.scale.barCount << " bars, bar " << c.index;
    }
}

TEST(ChartScaleTest, PricesMapFromTheBottomAndAnEmptyRangeDrawsNothing) {
    const struct {
        TChartScale scale;
        std::int32_t price, y;
    } cases[] = {
        {plot800, 1000, 551},
        {plot800, 1100, 38},
        {plot800, 1001, 546}, // 513 / 100 = 5.13 pixels a point
        {plot800, 1050, 294}, // 50 × single(5.13) is a hair above 256.5: 257, no tie
        // 100 pixels over 40 points: 2.5 a point, so every odd point is a tie.
        {{0, 0, 100, 100, 10, 0.0f, 40.0f}, 1, 98}, // 2.5 → 2
        {{0, 0, 100, 100, 10, 0.0f, 40.0f}, 3, 92}, // 7.5 → 8
        {{0, 0, 100, 100, 10, 0.0f, 40.0f}, 5, 88}, // 12.5 → 12
        {{0, 0, 100, 100, 10, 5.0f, 5.0f}, 5, missingValue},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.scale.priceToY(c.price), c.y) << c.price;
    }
}

TEST(ChartScaleTest, HalfBodiesAreAQuarterOfABarTiesToEven) {
    const struct {
        std::int32_t width, bars, half;
    } cases[] = {{647, 20, 8}, {300, 100, 1}, {300, 30, 2} /* 2.5 */, {420, 30, 4} /* 3.5 */, {300, 0, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ((TChartScale{0, 0, c.width, 100, c.bars, 0, 1}.halfBodyWidth()), c.half) << c.width << "/" << c.bars;
    }
}

TEST(ChartScaleTest, OscillatorPanesTakeTheirShareUnderThePrice) {
    // 38..551 (513 pixels): the price keeps 70 % beside one pane, 56 % beside two, less the 20-pixel gaps.
    const struct {
        int panes;
        std::int32_t priceBottom;
        std::vector<std::pair<std::int32_t, std::int32_t>> panes_;
    } cases[] = {
        {0, 551, {}},
        {1, 38 + 345, {{38 + 345 + 20, 551}}},             // 493 × 0.70 = 345.1
        {2, 38 + 265, {{38 + 265 + 20, 427}, {447, 551}}}, // 473 × 0.56 = 264.9; × 0.22 = 104.1
    };
    for (const auto& c : cases) {
        const TPlotRows rows = TPlotRows::split(38, 551, c.panes);
        EXPECT_EQ(rows.priceTop, 38);
        EXPECT_EQ(rows.priceBottom, c.priceBottom) << c.panes << " panes";
        EXPECT_EQ(rows.panes, c.panes_) << c.panes << " panes";
    }
    // A pane's values map onto its own rows, in double.
    const TChartScale rsi{77, 406, 724, 548, 20, 0, 100};
    EXPECT_EQ(rsi.valueToY(0), 548);
    EXPECT_EQ(rsi.valueToY(100), 406);
    EXPECT_EQ(rsi.valueToY(70), 548 - 99); // 0.7 × 142 = 99.4
    EXPECT_EQ((TChartScale{0, 0, 10, 100, 1, 5, 5}.valueToY(5)), missingValue);
}

// Price labels step by 1, 2 or 5 × 10^n points, the least not under the room a label needs (none under half a
// point); time labels go every so many slots as the room for them gives (a replay's slots ahead count).
TEST(ChartScaleTest, PriceLabelsStepByRoundAmountsAndTimeLabelsByTheSlots) {
    const std::pair<double, std::int64_t> prices[] = {
        {0.3, 0},   {0.5, 1},     {1, 1},       {1.01, 2}, {2.5, 5}, {7, 10},          {28.3, 50},
        {283, 500}, {1000, 1000}, {1001, 2000}, {0, 0},    {-5, 0},  {std::nan(""), 0}};
    for (const auto& [least, step] : prices) {
        EXPECT_EQ(TChartScale::roundStep(least), step) << least;
    }
    const struct {
        std::int32_t slots, labels, step;
    } times[] = {{20, 10, 2}, {30, 10, 3}, {60, 11, 5}, {20, 30, 1}, {10, 0, 10}, {0, 5, 1}};
    for (const auto& t : times) {
        EXPECT_EQ(TChartScale::labelStep(t.slots, t.labels), t.step) << t.slots << " slots, room for " << t.labels;
    }
}
