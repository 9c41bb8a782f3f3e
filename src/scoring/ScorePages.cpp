/*
 * Draws the score board's pages into a bitmap. draw picks a page by number, and each page first
 * copies its plate image and then writes figures over it. Most figures go through number and
 * padded, which clamp the value to 32 bits and draw it with the digit strip. Money is written as
 * thousandths and rates as hundredths, both rounded by roundToEven. The two tables mark pairs
 * tested on demo history from demoPairs, the marks demoMarksOf computes, and the bar pages fill
 * blended columns whose tops come from barTop.
 */
#include "scoring/ScorePages.h"

#include "data/ConversionTable.h"

#include "scoring/TestOrigins.h"

#include "chart/ImageUtil.h"
#include "data/HistoryOrigin.h"
#include "domain/Helpers.h"
#include "domain/Missing.h"

#include <QCoreApplication>
#include <climits>

namespace {
// Money figures as thousandths, so 12.5f becomes 12500; the product is taken in double.
std::int64_t times1000(float v) {
    return roundToEven(static_cast<double>(v) * 1000);
}
std::int64_t times100(float v) {
    return roundToEven(static_cast<double>(v) * 100);
}
// Keeps INT32_MIN out as well, so the magnitude of the result also fits in 32 bits.
std::int32_t clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN + 1, INT32_MAX));
}
} // namespace

// A rating of 1 puts the top at 42 and a rating of 0 at 340, the bottom drawBars uses; 0.5 gives
// 50 * 2.98 + 42 = 191.
int TScorePages::barTop(float rating) {
    return static_cast<int>(roundToEven((100 - static_cast<double>(rating) * 100) * 2.98 + 42));
}

// The number is drawn alone first so its width is known; with Align::Right its right edge lands on
// x.
void TScorePages::number(TBitmap32& page, std::int64_t value, int x, int y, int size, int color, Align align) const {
    TBitmap32 scratch;
    digits_.drawNumber(scratch, clamp32(value), size, color);
    page.draw(align == Align::Right ? x - scratch.width() : x, y, scratch);
}

void TScorePages::padded(TBitmap32& page, std::int64_t value, int digits, int x, int y, int size, int color) const {
    TBitmap32 scratch;
    digits_.drawPadded(scratch, clamp32(value), digits, size, color);
    page.draw(x, y, scratch);
}

// Pages 0 to 3 each have their own layout; any other number, including 4 and 5, goes to drawBars.
void TScorePages::draw(TBitmap32& page, int number, TQuorvaneResult& history) const {
    switch (number) {
    case 0:
        drawCurrentTest(page, history);
        break;
    case 1:
        drawTotals(page, history);
        break;
    case 2:
        drawRatingTable(page, history);
        break;
    case 3:
        drawMaxProfitTable(page, history);
        break;
    default:
        drawBars(page, number, history);
        break;
    }
}

// The plate is copied before the checks, so a page with no test still shows the empty plate.
void TScorePages::drawCurrentTest(TBitmap32& page, TQuorvaneResult& history) const {
    page.assign(images_.todayImage);
    TTestResult* t = history.getCurrentTest();
    // A test outside the tables (only an edited score.txt holds one) has nothing to show.
    if (t == nullptr || !t->getIsInTables()) {
        return;
    }
    TBitmap32 label;
    images_.getPairLabel(label, t->pair);
    page.draw(30, 86, label);
    images_.getTimeStepLabel(label, t->timeStep);
    page.draw(166, 86, label);
    if (currentTestOrigin == THistoryOrigin::Demo) { // prices no market made
        page.setFont(QStringLiteral("IPAGothic"), 9);
        page.textOut(30, 106, QCoreApplication::translate("TScorePages", "デモ履歴のテスト"), demoNoteColor);
    }
    // The number of the test shown, counting every finished test, priced or not (as the review numbers them).
    padded(page, history.testCount + history.unconvertibleCount + (t->getIsFinished() ? 0 : 1), 6, 204, 22, 0, 0);
    // Without a yen rate for its pair the test is shown in pips: what it won and lost needs no money.
    if (!t->getIsConvertible()) {
        drawInPips(page, *t);
        return;
    }
    // Fills the totals, rates and counts read below; it must run before them.
    t->calculate();
    // The signs on this page are exact comparisons with zero.
    auto signColor = [](float v) { return v >= 0 ? 1 : 2; };
    number(page, times1000(t->totalProfit), 143, 153, 0, signColor(t->totalProfit), Align::Right);
    number(page, times1000(t->netTotalProfit), 270, 153, 0, signColor(t->netTotalProfit), Align::Right);
    // The first row is gross and the second net of spread; each row holds its rate and its win,
    // loss and even counts.
    const struct {
        float rate;
        std::int32_t counts[3];
        int y;
    } rows[] = {{t->winRate, {t->winCount, t->lossCount, t->evenCount}, 213},
                {t->netWinRate, {t->netWinCount, t->netLossCount, t->netEvenCount}, 238}};
    for (const auto& row : rows) {
        padded(page, times100(row.rate), 3, 43, row.y, 0, 0);
        const int xs[3] = {140, 187, 235};
        for (int k = 0; k < 3; ++k) {
            padded(page, row.counts[k], 2, xs[k], row.y, 0, 0);
        }
    }
    padded(page, times100(t->profitFactor), 3, 43, 307, 0, 0);
    padded(page, times100(t->netProfitFactor), 3, 163, 307, 0, 0);
    padded(page, times100(t->rating), 3, 43, 365, 0, 0);
    // One profit per answered question, five to a row; profits are numbered from 1. For example, i
    // = 7 lands at x 388 + 88 * 2 = 564, y 64 + 96 = 160.
    for (int i = 0; i < t->getAnsweredCount(); ++i) {
        const float profit = t->getProfitOf(i + 1);
        number(page, times1000(profit), 388 + 88 * (i % 5), 64 + 96 * (i / 5), 0, signColor(profit), Align::Right);
    }
}

void TScorePages::drawInPips(TBitmap32& page, const TTestResult& t) const {
    // The plate's labels say yen: those of the profits are written over in pips, on the plate's own colours.
    const TColor32 panel = page.pixel(100, 120), ground = page.pixel(600, 4);
    page.fillRect({18, 122, 292, 143}, panel);
    page.fillRect({306, 8, 770, 35}, ground);
    page.setFont(QStringLiteral("IPAGothic"), 9);
    page.textOut(21, 126, QCoreApplication::translate("TScorePages", "収支 (pips)"), labelColor);
    page.textOut(161, 126, QCoreApplication::translate("TScorePages", "スプレッド込み (pips)"), labelColor);
    page.setFont(QStringLiteral("IPAGothic"), 12);
    page.textOut(311, 13, QCoreApplication::translate("TScorePages", "セッション別収支 (pips、円に換算できないペア)"),
                 headingColor);
    const TPipTotals totals = t.getPipTotals();
    // Only positive values get a "+"; zero is written "0.0" in the gain colour. The text is
    // right-aligned on `right`.
    const auto pips = [&page](double value, int right, int y, int size) {
        const QString text = (value > 0 ? QStringLiteral("+") : QString()) + QString::number(value, 'f', 1);
        page.setFont(QStringLiteral("IPAGothic"), size);
        page.textOut(right - page.textWidth(text), y, text, value >= 0 ? gainColor : lossColor);
    };
    pips(totals.pips, 143, 152, 16);
    pips(totals.netPips, 270, 152, 16);
    const std::int32_t answered = t.getAnsweredCount();
    const struct {
        std::int32_t counts[3];
        int y;
    } rows[] = {{{totals.wins, totals.losses, totals.evens}, 213},
                {{totals.netWins, totals.netLosses, totals.netEvens}, 238}};
    for (const auto& row : rows) {
        // With no yen there is no rate to read, so it is worked out from the counts: 3 wins of 8
        // answered gives 37.5, which lround makes 38. With nothing answered it shows 0.
        padded(page, answered == 0 ? 0 : std::lround(100.0 * row.counts[0] / answered), 3, 43, row.y, 0, 0);
        const int xs[3] = {140, 187, 235};
        for (int k = 0; k < 3; ++k) {
            padded(page, row.counts[k], 2, xs[k], row.y, 0, 0);
        }
    }
    // The pair list the rates belong to, which each session needs to turn its result into pips.
    const TPairList& pairs = pairInformationOf(t.rates);
    for (int i = 0; i < answered; ++i) {
        pips(t.sessions[static_cast<size_t>(i)].getPips(pairs), 378 + 88 * (i % 5), 62 + 96 * (i / 5), 14);
    }
}

// Same scaling as the current test page, but drawn at digit size 1 and with right-aligned counts
// instead of padded ones.
void TScorePages::drawTotals(TBitmap32& page, const TQuorvaneResult& h) const {
    page.assign(images_.totalImage);
    auto right = [&](std::int64_t v, int x, int y) { number(page, v, x, y, 1, 0, Align::Right); };
    auto three = [&](float v, int x, int y) { padded(page, times100(v), 3, x, y, 1, 0); };
    right(h.testCount, 387, 29);
    right(times1000(h.totalProfit), 387, 69);
    right(times1000(h.netTotalProfit), 627, 69);
    three(h.winRate, 330, 109);
    three(h.netWinRate, 570, 109);
    const std::int32_t counts[2][3] = {{h.winCount, h.lossCount, h.evenCount},
                                       {h.netWinCount, h.netLossCount, h.netEvenCount}};
    for (int k = 0; k < 3; ++k) {
        right(counts[0][k], 387, 149 + 40 * k);
        right(counts[1][k], 627, 149 + 40 * k);
    }
    three(h.profitFactor, 330, 269);
    three(h.netProfitFactor, 570, 269);
    three(h.payoffRatio, 330, 309);
    three(h.netPayoffRatio, 570, 309);
    three(h.rating, 330, 349);
}

// Counts each pair's tests that have at least one answer, split by whether their origin is demo;
// tests whose pair serial is out of range are skipped. A pair with only demo tests gets all, one
// with both kinds gets some, and one with no demo test gets none.
std::array<TScorePages::TDemoMark, TPair::count> TScorePages::demoMarksOf(const TQuorvaneResult& history,
                                                                          const TTestOrigins& origins) {
    std::array<int, TPair::count> demo{}, other{};
    for (int i = 0; i < history.tests.getCount(); ++i) {
        const TTestResult& t = history.tests.getTest(i);
        const auto p = static_cast<size_t>(t.pair.getSerial());
        if (p < demo.size() && t.getAnsweredCount() > 0) {
            ++(origins.of(t) == THistoryOrigin::Demo ? demo : other)[p];
        }
    }
    std::array<TDemoMark, TPair::count> marks{};
    for (size_t p = 0; p < marks.size(); ++p) {
        marks[p] = demo[p] == 0 ? TDemoMark::none : other[p] == 0 ? TDemoMark::all : TDemoMark::some;
    }
    return marks;
}

// Rows are 22 pixels apart from 46, two below the table figures at 44 + 22 * p, so each mark sits
// on its pair's row.
void TScorePages::markDemoPairs(TBitmap32& page) const {
    page.setFont(QStringLiteral("IPAGothic"), 9);
    for (int p = 0; p < TPair::count; ++p) {
        const TDemoMark mark = demoPairs[static_cast<size_t>(p)];
        if (mark != TDemoMark::none) {
            page.textOut(82, 46 + 22 * p,
                         mark == TDemoMark::all ? QCoreApplication::translate("TScorePages", "デモ")
                                                : QCoreApplication::translate("TScorePages", "一部デモ"),
                         demoNoteColor); // beside the pair's name
        }
    }
}

// Six columns per pair row, 102 pixels apart; cells whose average rating is zero are left blank.
void TScorePages::drawRatingTable(TBitmap32& page, const TQuorvaneResult& h) const {
    page.assign(images_.tableImage);
    markDemoPairs(page);
    for (int t = 0; t < 6; ++t) {
        for (int p = 0; p < TPair::count; ++p) {
            const float r = h.scoreCells[static_cast<size_t>(p)][static_cast<size_t>(t)].getAverageRating();
            if (!isNonZeroF(r)) {
                continue;
            }
            // Comparing in long double matters at the edges: 0.65f is slightly below 0.65L, so it
            // gets colour 0, and 0.35f is slightly below 0.35L, so it gets colour 2.
            const long double wide = r;
            const int color = wide > 0.65L ? 1 : wide < 0.35L ? 2 : 0;
            number(page, times100(r), 159 + 102 * t, 44 + 22 * p, 0, color, Align::Left);
        }
    }
}

// Same grid as the rating table, but right-aligned at 219 + 102 * t in the plain colour; zero
// cells are skipped.
void TScorePages::drawMaxProfitTable(TBitmap32& page, const TQuorvaneResult& h) const {
    page.assign(images_.maxProfitImage);
    markDemoPairs(page);
    for (int t = 0; t < 6; ++t) {
        for (int p = 0; p < TPair::count; ++p) {
            const float m = h.scoreCells[static_cast<size_t>(p)][static_cast<size_t>(t)].maxProfit;
            if (isNonZeroF(m)) {
                number(page, times1000(m), 219 + 102 * t, 44 + 22 * p, 0, 0, Align::Right);
            }
        }
    }
}

// Page 4 draws the pair totals, page 5 the time-scale totals, and any other page barRatings, each
// with its own column layout. Column k spans left + pitch * k for `width` pixels, so on page 4
// column 2 runs from 168 to 197, from barTop down to 340.
void TScorePages::drawBars(TBitmap32& page, int number, const TQuorvaneResult& h) const {
    std::vector<float> ratings;
    int left = 0, width = 0, pitch = 0;
    if (number == 4) {
        page.assign(images_.pairImage);
        for (const TScoreCell& cell : h.pairTotals) {
            ratings.push_back(cell.getAverageRating());
        }
        left = 90, width = 29, pitch = 39;
    } else if (number == 5) {
        page.assign(images_.timeStepImage);
        for (const TScoreCell& cell : h.timeScaleTotals) {
            ratings.push_back(cell.getAverageRating());
        }
        left = 100, width = 86, pitch = 106;
    } else {
        page.assign(images_.barAfterImage);
        ratings.assign(h.barRatings.begin(), h.barRatings.end());
        left = 92, width = 128, pitch = 168;
    }
    for (size_t k = 0; k < ratings.size(); ++k) {
        const int x = left + pitch * static_cast<int>(k);
        fillRectBlended(page, {x, barTop(ratings[k]), x + width, 340}, barColor);
    }
}
