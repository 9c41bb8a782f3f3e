#include "chart/ChartPageData.h"
#include "chart/ChartFixture.h"

#include <gtest/gtest.h>

// What a page shows is made without drawing: its bars, its lines and the range that takes them in; a line
// whose bars cannot be read is left out and named, a page whose bars cannot be read is refused.
TEST(ChartPageDataTest, APageHoldsItsBarsLinesAndRange) {
    ChartFixture fixture;
    const TTimeStep hour(ChartFixture::hour);
    EXPECT_THROW(TChartPageData::make(ChartFixture::usdjpy, hour, stamp2007, 20, nullptr), FileError);
    // Quiet bars, then a spike: the +2 SD band of 5 bars climbs above every high.
    std::vector<Ohlc> bars(20, Ohlc{1040, 1060, 1030, 1050});
    bars[14] = {1050, 1255, 1040, 1250};
    fixture.writeBars(bars);
    TLineChartSetupList lines;
    lines.add(5, 0);  // ±2 SD of 5 bars
    lines.add(2, 11); // lowest low of 30 days: no one-day bar file here
    const TChartPageData page = TChartPageData::make(ChartFixture::usdjpy, hour, stamp2007, 20, &lines);
    ASSERT_EQ(page.bars.getCount(), 20);
    ASSERT_EQ(page.valueLists.size(), 2u);
    ASSERT_EQ(page.lineErrors.size(), 1u);
    EXPECT_NE(page.lineErrors[0].find("1日間"), std::string::npos) << page.lineErrors[0];
    float low = 0, high = 0, lowest = 0, unused = 0;
    page.valueLists[0]->getMinMax(low, high, 0, 19);
    page.valueLists[1]->getMinMax(lowest, unused, 0, 19);
    EXPECT_GT(high, 1255.0f);
    EXPECT_LT(lowest, 1030.0f);
    EXPECT_EQ(page.priceMax, high); // the range takes the bands in, above and below the bars
    EXPECT_EQ(page.priceMin, lowest);
}
