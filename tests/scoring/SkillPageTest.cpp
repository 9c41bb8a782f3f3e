#include "scoring/SkillPage.h"
#include "ScoringFixture.h"

#include <gtest/gtest.h>

TEST(SkillPageTest, WordsForTheChanceAndTheHeadline) {
    const struct {
        double p;
        const char* text;
    } chances[] = {{0.623046875, "62.3%"}, {0.171875, "17.2%"}, {0.0021854, "0.22%"}, {0.00099, "0.1% 未満"}};
    for (const auto& c : chances) {
        EXPECT_EQ(TSkillPage::chanceText(c.p), QString::fromUtf8(c.text)) << c.p;
    }
    TSkillFigures f;
    f.answers = {10, 5, 5};
    const QStringList lines = TSkillPage::headline(QStringLiteral("全 1 テスト"), f);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(
        lines[0],
        QStringLiteral("全 1 テスト: 勝ち負けの決まった答え 10 問 — 5 勝 5 敗、勝率 50.0% (95% の範囲 23.7%〜76.3%)"));
    EXPECT_EQ(lines[1], QStringLiteral("    当てずっぽうで答えても、これ以上勝つ確率は 62.3%"));
    EXPECT_EQ(TSkillPage::headline(QStringLiteral("最近"), TSkillFigures{}).size(), 1); // nothing decided yet
    // Ten tests or fewer: the last ten are all of them, said once; eleven: both.
    TSkillPageData data;
    data.all = data.lastTen = f;
    for (int tests : {1, 10, 11}) {
        data.all.tests = tests;
        data.lastTen.tests = std::min(tests, 10);
        EXPECT_EQ(TSkillPage::headlines(data).size(), tests > 10 ? 4 : 2) << tests;
    }
    // Tests of imported history beside others: theirs is the second headline.
    data.imported = f;
    data.imported->tests = 3;
    const QStringList withImported = TSkillPage::headlines(data);
    ASSERT_EQ(withImported.size(), 4);
    EXPECT_TRUE(withImported[2].startsWith(QStringLiteral("実データ 3 テスト"))) << withImported[2].toStdString();
    const std::vector<double> average = TSkillPage::movingAverage({1, 0, 1, 0.5f}, 2);
    EXPECT_EQ(average, (std::vector<double>{1, 0.5, 0.5, 0.75}));
}

TEST(SkillPageTest, TheUsersBarGrowsFromTheMiddleTowardsTheSignOfTheProfit) {
    TSkillPageData data;
    data.ratings = {0.6f, 0.4f};
    data.all.tests = 2;
    data.all.hindsight = 2.0;
    const int zero = 120 + 310 / 2, row = 112 + 22 + 8; // the first bar's middle row
    const QColor yellow(0xFF, 0xC8, 0x3C);
    for (double profit : {1.0, -1.0}) {
        data.all.you = profit;
        TBitmap32 page;
        TSkillPage::draw(page, data);
        const int inside = profit > 0 ? zero + 40 : zero - 40, outside = profit > 0 ? zero - 40 : zero + 40;
        EXPECT_EQ(QColor(page.image().pixel(inside, row)), yellow) << profit;
        EXPECT_NE(QColor(page.image().pixel(outside, row)), yellow) << profit;
    }
    // The tests of a pair no yen rate prices have no rating, but count: the page is drawn without their dots.
    data.ratings = {0.6f};
    data.all.unpricedTests = 1;
    data.all.you = 1.0;
    TBitmap32 partly;
    TSkillPage::draw(partly, data);
    EXPECT_EQ(QColor(partly.image().pixel(zero + 40, row)), yellow);
    data.ratings.clear();
    data.all.unpricedTests = 2;
    TSkillPage::draw(partly, data);
    EXPECT_EQ(QColor(partly.image().pixel(zero + 40, row)), yellow) << "none priced: still a page";
    data.all = {}; // no finished test: the page says so instead of drawing empty charts
    data.all.you = 1.0;
    TBitmap32 empty;
    TSkillPage::draw(empty, data);
    EXPECT_NE(QColor(empty.image().pixel(zero + 40, row)), yellow);
}
