// The result card and the score board's pages and menu.
#include "ScoringFixture.h"
#include "chart/BitmapManager.h"
#include "chart/Numbering.h"
#include "data/HistoryOrigin.h"
#include "scoring/ResultBitmap.h"
#include "scoring/ScoreForm.h"
#include "scoring/ScorePages.h"
#include "scoring/TestOrigins.h"
#include "scoring/TotalResult.h"
#include "support/Controls.h"

#include <QApplication>
#include <QLabel>

namespace {

// The program's own pictures, from the build's program folder.
struct Pictures {
    Pictures() {
        setProgramFolder(QUORVANE_TEST_PROGRAM_DIR);
        images = std::make_unique<TBitmapManager>();
        digits = std::make_unique<TNumbering>(getImageFolder() + "numbering.png");
        setProgramFolder("");
    }
    std::unique_ptr<TBitmapManager> images;
    std::unique_ptr<TNumbering> digits;
};

const Pictures& pictures() {
    static Pictures p;
    return p;
}

bool sameRegion(const TBitmap32& a, const TBitmap32& b, const TRect32& r) {
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return false;
            }
        }
    }
    return true;
}

class ScoreViewsTest : public ScoringFixture {
protected:
    // USDJPY one-minute tests: a point is 0.001 yen.
    TTestResult& addTest(const std::vector<std::int32_t>& moves, const std::vector<int>& answers) {
        history->addTest(makeTest(TPair::USDJPY, 0, moves, answers));
        return *history->getCurrentTest();
    }
    void SetUp() override {
        ScoringFixture::SetUp();
        history = std::make_unique<TQuorvaneResult>(std::string(), rates.get());
    }
    // True when the number, drawn from the digit strip in that size and colour with its right edge or
    // top-left corner at (x, y), is exactly what the page shows there.
    bool showsNumber(const TBitmap32& page, const TBitmap32& background, const std::string& text, int x, int y,
                     int size, int color, bool rightAligned) const {
        TBitmap32 glyphs;
        const auto value = static_cast<std::int32_t>(std::stol(text));
        const int digitsWanted = static_cast<int>(text.size());
        pictures().digits->drawPadded(glyphs, value, digitsWanted, size, color);
        const int left = rightAligned ? x - glyphs.width() : x;
        TBitmap32 expected;
        expected.assign(background);
        expected.draw(left, y, glyphs);
        return sameRegion(page, expected, {left - 2, y, left + glyphs.width() + 2, y + glyphs.height()});
    }
    std::unique_ptr<TQuorvaneResult> history;
};

} // namespace

TEST_F(ScoreViewsTest, TheCardTakesTheVerdictsBackgroundAndItsSixLines) {
    const TBitmapManager& images = *pictures().images;
    ASSERT_NE(images.correctImage.pixel(20, 20), images.wrongImage.pixel(20, 20));
    ASSERT_NE(images.correctImage.pixel(20, 20), images.evenImage.pixel(20, 20));
    struct Case {
        std::int32_t move;
        int answer;
        const TBitmap32* background;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {500, TPosition::Long, &images.correctImage, "500円", "Long"},
        {500, TPosition::Short, &images.wrongImage, "-500円", "Short"},
        {500, TPosition::Stay, &images.evenImage, "0円", "Stay"},
        {0, TPosition::Long, &images.evenImage, "0円", "Long"},
    };
    for (const Case& c : cases) {
        TTestResult& test = addTest({c.move}, {c.answer});
        const TResultBitmap card(test, 1, images);
        EXPECT_EQ(card.pixel(20, 20), c.background->pixel(20, 20)) << c.first;
        EXPECT_EQ(card.width(), c.background->width());
        const auto lines = TResultBitmap::linesOf(test, 1);
        EXPECT_EQ(lines[0], QString::fromUtf8(c.first));
        EXPECT_EQ(lines[1], QString::fromLatin1(c.second));
        // The first line is written in white from x 94 at y 80; nothing of it left of 94.
        int white = 0;
        for (int y = 80; y < 110; ++y) {
            for (int x = 94; x < 200; ++x) {
                white += card.pixel(x, y) == 0xFFFFFFFF;
            }
            EXPECT_EQ(card.pixel(93, y), c.background->pixel(93, y));
        }
        EXPECT_GT(white, 40) << c.first;
    }
}

TEST_F(ScoreViewsTest, TheCardsTotalsIncludeTheSessionJustAnswered) {
    TTestResult& test = addTest({300, 200, 100, 0, -4}, {TPosition::Long, TPosition::Long, TPosition::Short});
    const auto lines = TResultBitmap::linesOf(test, 3);
    EXPECT_EQ(lines[2], QStringLiteral("100.000  07/01/01 03:01"));
    EXPECT_EQ(lines[3], QStringLiteral("100.100  07/01/01 13:01"));
    EXPECT_EQ(lines[4], QStringLiteral("67%   (2勝 1敗 0引分)"));
    EXPECT_EQ(lines[5], QStringLiteral("400円 "));
    // A replay's position closed by its stop fills at the minute, and the card says so.
    TSessionRecord& stopped = test.sessions[2];
    stopped.exitReason = TExitReason::stop;
    EXPECT_EQ(TResultBitmap::linesOf(test, 3)[3], QStringLiteral("100.100  07/01/01 13:00  損切り"));
    stopped.exitReason = TExitReason::target;
    EXPECT_EQ(TResultBitmap::linesOf(test, 3)[3], QStringLiteral("100.100  07/01/01 13:00  利食い"));
    // Its R and excursions stand beside the answer: in R when it was entered with a stop, else in pips.
    TTradeFigures trade;
    trade.maePips = 4.04, trade.mfePips = 12.96;
    EXPECT_EQ(TResultBitmap::linesOf(test, 3, trade)[1], QStringLiteral("Short   MAE 4.0  MFE 13.0 pips"));
    EXPECT_EQ(TResultBitmap::rOf(trade), QStringLiteral(""));
    trade.r = -1.004, trade.maeR = 1.0, trade.mfeR = 0.255;
    EXPECT_EQ(TResultBitmap::linesOf(test, 3, trade)[1], QStringLiteral("Short   MAE 1.00  MFE 0.26 R"));
    EXPECT_EQ(TResultBitmap::rOf(trade), QStringLiteral("-1.00 R"));
    trade.r = 0.5;
    EXPECT_EQ(TResultBitmap::rOf(trade), QStringLiteral("+0.50 R"));
}

TEST_F(ScoreViewsTest, AnEmptyHistoryDrawsNoPage) {
    TfrmScore form;
    form.setSources(history.get(), pictures().images.get(), pictures().digits.get());
    for (int page = 0; page < 7; ++page) {
        form.showScorePage(page);
    }
    EXPECT_TRUE(form.pageBitmap().empty());
    EXPECT_EQ(control<TScoreMenu>(&form, "smnScore")->selectedIndex(), 0);
    EXPECT_FALSE(control<QLabel>(&form, "lblNotice")->isHidden()); // a message instead of a black window
    EXPECT_TRUE(control<QLabel>(&form, "lblNotice")->text().contains(QStringLiteral("まだ終えたテストがありません")));
    addTest({100}, {TPosition::Long});
    form.showScorePage(3);
    EXPECT_FALSE(form.pageBitmap().empty());
    EXPECT_EQ(control<TScoreMenu>(&form, "smnScore")->selectedIndex(), 3);
    EXPECT_TRUE(control<QLabel>(&form, "lblNotice")->isHidden());
}

TEST_F(ScoreViewsTest, TestPageShowsTheTestNumberSignsAndOnlyTheAnsweredSessions) {
    const TBitmap32& today = pictures().images->todayImage;
    TScorePages pages(*pictures().images, *pictures().digits);
    TBitmap32 page;
    // Two answers of the first test: a gain of 0.001 and a loss of 0.001, shown ×1000; the total is exactly 0.
    addTest({1, 1}, {TPosition::Long, TPosition::Short});
    pages.draw(page, 0, *history);
    EXPECT_TRUE(showsNumber(page, today, "000001", 204, 22, 0, 0, false));
    EXPECT_TRUE(showsNumber(page, today, "1", 388, 64, 0, 1, true));
    EXPECT_TRUE(showsNumber(page, today, "-1", 388 + 88, 64, 0, 2, true));           // below 0: colour 2
    EXPECT_TRUE(showsNumber(page, today, "0", 143, 153, 0, 1, true));                // exactly 0: colour 1
    EXPECT_TRUE(showsNumber(page, today, "100", 43, 307, 0, 0, false));              // profit factor 1
    EXPECT_TRUE(sameRegion(page, today, {388 + 88 * 2 - 60, 64, 388 + 88 * 2, 84})); // third place empty
    EXPECT_TRUE(sameRegion(page, today, {388 - 60, 160, 388, 180}));                 // second row empty

    TTestResult& finished = *history->getCurrentTest();
    for (int k = 3; k <= 20; ++k) {
        finished.sessions[static_cast<size_t>(k - 1)].answer = TPosition(TPosition::Stay);
    }
    history->calculate();
    pages.draw(page, 0, *history);
    EXPECT_TRUE(showsNumber(page, today, "000001", 204, 22, 0, 0, false)); // still the first test
    EXPECT_TRUE(showsNumber(page, today, "005", 43, 213, 0, 0, false));    // 1 win in 20
    // Under the pair: nothing for a test of imported history, a note for one of the demo.
    const TRect32 note{30, 104, 200, 120};
    EXPECT_TRUE(sameRegion(page, today, note));
    pages.currentTestOrigin = THistoryOrigin::Demo;
    pages.draw(page, 0, *history);
    EXPECT_FALSE(sameRegion(page, today, note));
    pages.currentTestOrigin = THistoryOrigin::Unknown;

    // An edited line whose session names no known pair: the page stays blank instead of failing.
    finished.sessions[0].pair.setSerial(99);
    pages.draw(page, 0, *history);
    EXPECT_TRUE(sameRegion(page, today, {0, 0, today.width(), today.height()}));
}

// A test no yen rate prices (its days before the first rate) is shown in pips: its pair, number, wins and
// each answer's tile; the yen labels of the plate are written over.
TEST_F(ScoreViewsTest, ATestNoRatePricesIsShownInPips) {
    const TBitmap32& today = pictures().images->todayImage;
    TScorePages pages(*pictures().images, *pictures().digits);
    auto test = makeTest(0, 0, {15, 5}, {TPosition::Long, TPosition::Short}); // EURUSD: +1.5 and -0.5 pips
    for (TSessionRecord& s : test->sessions) {
        s.entryTime -= 1440 * 400, s.exitTime -= 1440 * 400;
    }
    history->addTest(std::move(test));
    ASSERT_FALSE(history->getCurrentTest()->getIsConvertible());
    TBitmap32 page;
    pages.draw(page, 0, *history);
    EXPECT_TRUE(showsNumber(page, today, "000001", 204, 22, 0, 0, false));
    EXPECT_TRUE(showsNumber(page, today, "050", 43, 213, 0, 0, false)); // 1 win of 2 answers
    EXPECT_FALSE(sameRegion(page, today, {30, 86, 150, 100}));          // the pair's name
    EXPECT_FALSE(sameRegion(page, today, {388 - 60, 62, 388, 84}));     // Q1's pips
    EXPECT_FALSE(sameRegion(page, today, {388 + 88 - 60, 62, 388 + 88, 84}));
    EXPECT_TRUE(sameRegion(page, today, {388 + 88 * 2 - 60, 62, 388 + 88 * 2, 84})); // unanswered: empty
    EXPECT_FALSE(sameRegion(page, today, {18, 122, 80, 143}));                       // "(pips)", not "(円)"
}

TEST_F(ScoreViewsTest, TablesColourByRatingAndLeaveEmptyCellsBlank) {
    addTest({100}, {TPosition::Long});
    TScorePages pages(*pictures().images, *pictures().digits);
    TBitmap32 page;
    const struct {
        float rating;
        int pair;
        const char* text;
        int color;
    } cells[] = {{0.7f, 0, "70", 1},
                 {0.5f, 1, "50", 0},
                 {0.2f, 2, "20", 2},
                 // The bands end above 0.65 and below 0.35, compared in extended precision: the single
                 // 0.65f lies just under 0.65 and 0.35f just under 0.35.
                 {0.66f, 3, "66", 1},
                 {0.64f, 4, "64", 0},
                 {0.65f, 5, "65", 0},
                 {0.61f, 6, "61", 0},
                 {0.36f, 7, "36", 0},
                 {0.35f, 8, "35", 2},
                 {0.34f, 9, "34", 2},
                 {0.39f, 10, "39", 0}};
    history->scoreCells = {};
    for (const auto& c : cells) {
        history->scoreCells[static_cast<size_t>(c.pair)][1] = {1, 0.25f, c.rating};
    }
    pages.draw(page, 2, *history);
    const TBitmap32& table = pictures().images->tableImage;
    for (const auto& c : cells) {
        EXPECT_TRUE(showsNumber(page, table, c.text, 159 + 102, 44 + 22 * c.pair, 0, c.color, false)) << c.text;
    }
    EXPECT_TRUE(sameRegion(page, table, {159, 44, 159 + 40, 44 + 22 * 16})); // time scale 0: all blank
    // A pair on the demo history is marked beside its name; the others are not.
    const TRect32 usdjpyNote{80, 44 + 22 * 3, 150, 44 + 22 * 4}, eurusdNote{80, 44, 150, 66};
    EXPECT_TRUE(sameRegion(page, table, usdjpyNote));
    pages.demoPairs[3] = TScorePages::TDemoMark::all;
    pages.draw(page, 2, *history);
    EXPECT_FALSE(sameRegion(page, table, usdjpyNote));
    EXPECT_TRUE(sameRegion(page, table, eurusdNote));
    pages.demoPairs[3] = TScorePages::TDemoMark::none;

    history->scoreCells[3][0] = {1, 0.0f, 0.0f}; // a cell whose tests all lost
    pages.draw(page, 3, *history);
    const TBitmap32& best = pictures().images->maxProfitImage;
    EXPECT_TRUE(showsNumber(page, best, "250", 219 + 102, 44, 0, 0, true));
    EXPECT_TRUE(sameRegion(page, best, {219 - 50, 44 + 22 * 3, 219, 44 + 22 * 4}));
}

// The tables mark a pair by the history each of its answered tests was taken on, not by the pair's history
// today: after an import the tests taken on the demo keep their mark.
TEST_F(ScoreViewsTest, TheTablesMarkAPairByTheHistoryItsTestsWereTakenOn) {
    TTestOrigins origins;
    struct Taken {
        int pair;
        THistoryOrigin origin;
        bool answered;
    };
    constexpr int usdjpy = TPair::USDJPY, eurusd = 0, gbpusd = 1, usdchf = 2, eurgbp = 4;
    const Taken taken[] = {
        {usdjpy, THistoryOrigin::Demo, true},    {usdjpy, THistoryOrigin::Imported, true},
        {eurusd, THistoryOrigin::Demo, true},    {gbpusd, THistoryOrigin::Imported, true},
        {usdchf, THistoryOrigin::Demo, false}, // never answered: counted nowhere
        {eurgbp, THistoryOrigin::Unknown, true},
    };
    for (size_t i = 0; i < std::size(taken); ++i) {
        auto t = makeTest(taken[i].pair, 0, {100},
                          taken[i].answered ? std::vector<int>{TPosition::Long} : std::vector<int>{});
        t->startTime += static_cast<double>(i) / 1440;
        history->addTest(std::move(t));
        if (taken[i].origin != THistoryOrigin::Unknown) {
            origins.record(*history->getCurrentTest(), taken[i].origin);
        }
    }
    using M = TScorePages::TDemoMark;
    const auto marks = TScorePages::demoMarksOf(*history, origins);
    EXPECT_EQ(marks[usdjpy], M::some);
    EXPECT_EQ(marks[eurusd], M::all);
    EXPECT_EQ(marks[gbpusd], M::none);
    EXPECT_EQ(marks[usdchf], M::none);
    EXPECT_EQ(marks[eurgbp], M::none);
}

TEST_F(ScoreViewsTest, RatingBarsRiseFromTheBottomByTheRating) {
    EXPECT_EQ(TScorePages::barTop(1.0f), 42);
    EXPECT_EQ(TScorePages::barTop(0.5f), 191);
    EXPECT_EQ(TScorePages::barTop(0.0f), 340);
    addTest({100}, {TPosition::Long});
    history->pairTotals = {};
    history->pairTotals[0] = {1, 0, 1.0f};
    history->pairTotals[1] = {1, 0, 0.5f};
    TScorePages pages(*pictures().images, *pictures().digits);
    TBitmap32 page;
    pages.draw(page, 4, *history);
    const TBitmap32& background = pictures().images->pairImage;
    const TColor32 green = TScorePages::defaultBarColor;
    EXPECT_EQ(page.pixel(90, 42), blendColor32(green, background.pixel(90, 42)));
    EXPECT_EQ(page.pixel(90, 41), background.pixel(90, 41));
    EXPECT_EQ(page.pixel(118, 339), blendColor32(green, background.pixel(118, 339)));
    EXPECT_EQ(page.pixel(119, 339), background.pixel(119, 339));
    EXPECT_EQ(page.pixel(129, 190), background.pixel(129, 190));
    EXPECT_EQ(page.pixel(129, 191), blendColor32(green, background.pixel(129, 191)));
    EXPECT_TRUE(sameRegion(page, background, {168, 42, 197, 340})); // pair 2 has no finished test
}

TEST(ScoreMenuTest, EachNoteIsBrokenIntoLinesThatFitItsItemAndReadWell) {
    const QFontMetrics metrics(TScoreMenu::noteFont()), captions(TScoreMenu::captionFont());
    EXPECT_EQ(TScoreMenu::itemLeft(0), 0);
    EXPECT_EQ(TScoreMenu::itemLeft(TScoreMenu::count()), 768);
    const QString noLineStart = QStringLiteral("をにのとでてはがもかへや、。ァィゥェォッャュョー");
    for (int i = 0; i < TScoreMenu::count(); ++i) {
        const QStringList lines = TScoreMenu::noteLines(i);
        EXPECT_LE(lines.size(), 3) << i;
        EXPECT_LE(captions.horizontalAdvance(QString::fromLatin1(TScoreMenu::caption(i))), TScoreMenu::noteWidth(i) - 2)
            << TScoreMenu::caption(i);
        EXPECT_EQ(lines.join(QString()), TScoreMenu::note(i)) << i; // nothing lost, nothing added
        for (const QString& line : lines) {
            EXPECT_LE(metrics.horizontalAdvance(line), TScoreMenu::noteWidth(i)) << line.toStdString();
            EXPECT_GE(line.size(), 3) << "an orphan: " << line.toStdString();
            EXPECT_FALSE(noLineStart.contains(line.front())) << line.toStdString();
        }
    }
    // Katakana words stay whole: "レーティング" is never cut.
    for (int i = 0; i < TScoreMenu::count(); ++i) {
        const QStringList lines = TScoreMenu::noteLines(i);
        if (TScoreMenu::note(i).contains(QStringLiteral("レーティング"))) {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) {
                return l.contains(QStringLiteral("レーティング"));
            })) << lines.join(QStringLiteral(" / ")).toStdString();
        }
    }
}
