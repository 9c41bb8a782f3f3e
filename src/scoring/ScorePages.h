#pragma once
#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include <array>
// The seven pages of the score board, drawn as pictures: the current test, the all-time totals, the
// rating and best-profit tables by pair and time scale, and the rating bars by pair, time scale and
// bars ahead.
#include "chart/BitmapManager.h"
#include "chart/Numbering.h"
#include "platform/Bitmap32.h"
#include "scoring/TotalResult.h"

class TScorePages {
public:
    static constexpr int pageCount = 7;
    static constexpr TColor32 defaultBarColor = 0x6600FF00; // green, alpha 102
    static constexpr TColor32 demoNoteColor = 0xFFFFA040;
    // The plate's label grey and heading gold, and the colours of a gain and a loss written as text.
    static constexpr TColor32 labelColor = 0xFFB8C4D4, headingColor = 0xFFE8B84A;
    static constexpr TColor32 gainColor = 0xFF7FB8FF, lossColor = 0xFFFF7070;

    TScorePages(const TBitmapManager& images, const TNumbering& digits) : images_(images), digits_(digits) {}

    TColor32 barColor = defaultBarColor;
    // The history the test of page 0 was taken on: a demo test says so under its pair.
    THistoryOrigin currentTestOrigin = THistoryOrigin::Unknown;
    // The pairs whose tests were taken on the demo history, all or some of them: the tables mark their rows.
    enum class TDemoMark { none, some, all };
    std::array<TDemoMark, TPair::count> demoPairs{};
    // Each pair's mark by the history each of its answered tests was taken on, as recorded when it started.
    static std::array<TDemoMark, TPair::count> demoMarksOf(const TQuorvaneResult& history,
                                                           const class TTestOrigins& origins);

    // Replaces `page` by page 0 to 6 of `history`. Page 0 recomputes the current test first.
    void draw(TBitmap32& page, int number, TQuorvaneResult& history) const;

    // Top of a rating bar: a rating of 1 reaches 42, 0.5 reaches 191, 0 the bottom 340.
    static int barTop(float rating);

private:
    enum class Align { Left, Right };
    void number(TBitmap32& page, std::int64_t value, int x, int y, int size, int color, Align align) const;
    void padded(TBitmap32& page, std::int64_t value, int digits, int x, int y, int size, int color) const;
    void drawCurrentTest(TBitmap32& page, TQuorvaneResult& history) const;
    // The test's pips and wins, for a test no yen rate prices.
    void drawInPips(TBitmap32& page, const TTestResult& test) const;
    void drawTotals(TBitmap32& page, const TQuorvaneResult& history) const;
    void drawRatingTable(TBitmap32& page, const TQuorvaneResult& history) const;
    void drawMaxProfitTable(TBitmap32& page, const TQuorvaneResult& history) const;
    void drawBars(TBitmap32& page, int number, const TQuorvaneResult& history) const;
    void markDemoPairs(TBitmap32& page) const;

    const TBitmapManager& images_;
    const TNumbering& digits_;
};
