// The equity page: its scales' gridlines and labels, and a curve that keeps every swing however many answers
// share a pixel.
#include "scoring/EquityPage.h"

#include <gtest/gtest.h>

TEST(EquityPageTest, GridlinesFallOnRoundValuesAndLabelsAreSignedAndGrouped) {
    const struct {
        double low, high;
        int count;
        std::vector<double> ticks;
    } scales[] = {{-0.3, 2.2, 4, {0, 0.5, 1, 1.5, 2}},
                  {-120, 380, 4, {-100, 0, 100, 200, 300}},
                  {0.01, 0.09, 4, {0.02, 0.04, 0.06, 0.08}},
                  {-7, 7, 2, {-5, 0, 5}}};
    for (const auto& s : scales) {
        const std::vector<double> ticks = TEquityPage::ticks(s.low, s.high, s.count);
        ASSERT_EQ(ticks.size(), s.ticks.size()) << s.low << " to " << s.high;
        for (size_t i = 0; i < ticks.size(); ++i) {
            EXPECT_NEAR(ticks[i], s.ticks[i], 1e-12) << s.low << " to " << s.high;
        }
    }
    const struct {
        double value;
        const char* pips;
    } labels[] = {
        {135179.4, "+135,179 pips"}, {-1234.5, "-1,235 pips"}, {12.34, "+12.3 pips"}, {-0.04, "0 pips"}, {0, "0 pips"},
        {-99.94, "-99.9 pips"}};
    for (const auto& l : labels) {
        EXPECT_EQ(TEquityPage::pipsText(l.value).toStdString(), l.pips);
    }
    EXPECT_EQ(TEquityPage::rText(-1.05).toStdString(), "-1.1R"); // halves away from zero, as printed
}

// 100,000 answers on a 480-pixel page: a single answer that lifted the curve for one step still reaches the
// top of the yen panel, where drawing every n-th answer would have lost it.
TEST(EquityPageTest, ASwingOfOneAnswerAmongManyIsDrawn) {
    TTestEquity e;
    e.tests = 5000;
    e.yen.assign(100001, 0.0);
    e.yen[54321] = 1000;
    e.pips = e.yen;
    TBitmap32 page;
    TEquityPage::drawTests(page, e, {TEquityPage::leastWidth, TEquityPage::leastHeight});
    ASSERT_EQ(page.width(), TEquityPage::leastWidth);
    const int panelTop = 28, plotTop = panelTop + 26;
    bool reached = false;
    for (int y = plotTop; y < plotTop + 12; ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor c(page.image().pixel(x, y));
            reached = reached || (c.red() > 200 && c.green() > 140 && c.blue() < 120); // the user's yellow
        }
    }
    EXPECT_TRUE(reached);
}
