#pragma once
// The indicators a chart computes from its bars when it is drawn (RSI, MACD, Ichimoku), on the grid bars
// of a window, with the warm-up read from the bar file before the window.
#include "data/HistoricalData.h"
#include "domain/ChartTypes.h"

#include <optional>
#include <string>
#include <vector>

struct TIndicatorChoice {
    enum class Kind { Rsi, Macd, Ichimoku };
    Kind kind = Kind::Rsi;
    std::vector<int> parameters{14};

    // The indicator and parameters of a computed line kind at a period serial its kind takes.
    static TIndicatorChoice of(TChartValueType valueType, int period);
    // "rsi:14", "macd:12,26,9" or "ichimoku:9,26,52": the kinds and parameters a chart offers, and no
    // others (RSI's periods are 9, 14 and 21).
    static std::optional<TIndicatorChoice> parse(const std::string& text);
    // The names of its lines, in the order computeIndicator returns them.
    std::vector<std::string> lineNames() const;
    bool isPriceValued() const { return kind == Kind::Ichimoku; }
};

// The lines of `choice` on the bars of `window` (a grid window loaded from its pair's bar file, pair and
// time step set): one vector per line, one value per bar of the window, NaN where there is none (a
// missing bar, before the warm-up). The values use the window's valid bars, up to the last
// indicators::warmUpBars valid bars of the file before it, and — only when asked for, as an inspection
// does for the chikou — up to `barsAfter` valid bars after it: a chart asks for none, so no value it draws
// uses a price it does not show. Throws FileError.
std::vector<std::vector<double>> computeIndicator(const TIndicatorChoice& choice, const THistoricalData& window,
                                                  int barsAfter = 0);
// The same on the bars of `series` from `offset` on, a series made in memory (a larger time scale whose last
// bar is still forming): up to indicators::warmUpBars valid bars of the series before `offset` serve as the
// warm-up, and nothing is read from a file. Equal to computeIndicator's lines where the series holds the
// file's bars.
std::vector<std::vector<double>> computeIndicatorOnSeries(const TIndicatorChoice& choice, const THistoricalData& series,
                                                          int offset);
