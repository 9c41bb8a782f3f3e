#pragma once
// The card shown over the answer chart: the verdict's background with the session's profit, answer,
// entry and exit, and the test's win rate and total so far.
#include "chart/BitmapManager.h"
#include "platform/Bitmap32.h"
#include "scoring/TestResult.h"
#include "scoring/Trade.h"

#include <QString>
#include <array>

class TResultBitmap : public TBitmap32 {
public:
    // `result` must hold current totals; the card's backgrounds come from `images`. A replay's position shows
    // its R and excursions from `trade` beside the answer.
    TResultBitmap(const TTestResult& result, int sessionNumber, const TBitmapManager& images,
                  const std::optional<TTradeFigures>& trade = std::nullopt);

    // A replay position's R, shown at the right of its profit; empty when it was entered without a stop.
    static QString rOf(const std::optional<TTradeFigures>& trade);
    // The six lines of the card, top to bottom.
    static std::array<QString, 6> linesOf(const TTestResult& result, int sessionNumber,
                                          const std::optional<TTradeFigures>& trade = std::nullopt);
};
