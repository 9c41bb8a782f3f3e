#pragma once
// The score board's equity page: the tests' results added up answer by answer, in yen and in pips; and the
// replays' positions added up in yen and in R beside holding each to its horizon, with how their R spread.
// Drawn at any size from the chart window's least view up, for the board and for sharing.
#include "platform/Bitmap32.h"
#include "scoring/Equity.h"

#include <QSize>
#include <QString>

class TEquityPage {
public:
    // The board's page, and the least size drawn (the chart window's least view).
    static constexpr int width = 770, height = 410;
    static constexpr int leastWidth = 480, leastHeight = 360;

    static void drawTests(TBitmap32& page, const TTestEquity& equity, QSize size = {width, height});
    static void drawReplays(TBitmap32& page, const TReplayEquity& equity, QSize size = {width, height});
    // A page that says why there is nothing to draw.
    static void drawError(TBitmap32& page, const QString& error, QSize size = {width, height});

    // Gridline values for a scale from `low` to `high`: the multiples of the step of 1, 2 or 5 × 10ⁿ nearest a
    // `count`th of the scale.
    static std::vector<double> ticks(double low, double high, int count);
    // "+12.5 pips", "-1,234 pips", "-3.2R": signed, thousands separated, whole from 100 on.
    static QString pipsText(double pips);
    static QString rText(double r);
};
