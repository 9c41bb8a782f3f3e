#pragma once
// The card shown over the answer chart: the verdict's background with the session's profit, answer,
// entry and exit, and the test's win rate and total so far.
#include "chart/BitmapManager.h"
#include "platform/Bitmap32.h"
#include "scoring/TestResult.h"

#include <QString>
#include <array>

class TResultBitmap : public TBitmap32 {
public:
    // `result` must hold current totals; the card's backgrounds come from `images`.
    TResultBitmap(const TTestResult& result, int sessionNumber, const TBitmapManager& images);

    // The six lines of the card, top to bottom.
    static std::array<QString, 6> linesOf(const TTestResult& result, int sessionNumber);
};
