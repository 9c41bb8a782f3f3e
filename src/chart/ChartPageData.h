#pragma once
// Everything one chart page shows, computed apart from drawing: the window's bars, each chosen classic
// line and indicator computed from the bar files, and the price range the plot spans. The renderer
// (TCandleChart) draws what it is given; nothing here touches a pixel.
#include "chart/LineChartSetupList.h"
#include "data/HistoricalData.h"
#include "data/IndicatorSeries.h"
#include "data/ValueList.h"
#include "platform/WinColor.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A computed indicator of the line setup on the page's bars: its lines in TIndicatorChoice::lineNames order,
// one value per bar (NaN where none). Its main line takes the entry's colour.
struct TChartIndicator {
    TIndicatorChoice choice;
    TColor32 color = 0;
    std::vector<std::vector<double>> lines;
};

// One page of a chart: `barCount` bars of a pair from `startTime`, the first `questionBars` of them the
// question's; an answer page (more bars than the question's) has the answer's markers.
struct TChartPage {
    TPair pair;
    TTimeStep timeStep;
    std::int32_t startTime = 0;
    int barCount = 0;
    int questionBars = 0;
    // A replay: the bars the time axis is laid out for (the question's and all its bars ahead; 0: barCount),
    // the position still open (the entry line alone, no veil), or on the answer page the bar the user closed
    // at, before the last one (the horizon; -1: the exit is the last bar).
    int slotCount = 0;
    bool open = false;
    int exitBar = -1;
    // A replay's levels (missingValue: none), drawn with their prices across the bars ahead; and the price its
    // position closed at when that was not a bar's close (a stop or target reached inside the exit bar).
    std::int32_t stop = missingValue, target = missingValue;
    std::int32_t exitPrice = missingValue;
    // The pair's history is the demo's (the chart says so).
    bool demo = false;
};

struct TChartPageData {
    THistoricalData bars;
    std::vector<std::unique_ptr<TValueList>> valueLists; // the classic lines, one per line drawn
    std::vector<std::uint32_t> lineColors;               // Windows colours, one per value list
    // RSI, MACD and Ichimoku of the line setup, in its order; the oscillators have a pane each.
    std::vector<TChartIndicator> indicators;
    // Why lines were left out (a bar file they need cannot be read), one text each.
    std::vector<std::string> lineErrors;
    float priceMin = 0, priceMax = 0;
    // A context page's last bar is still forming; its bar that holds the question's last bar.
    bool lastBarForming = false;
    int entryBar = 0;

    // The page of `barCount` bars of `pair` and `step` from `start` with the lines of `lines` (none when
    // null). Throws FileError when the bar file cannot be read; a line that cannot be computed is left out
    // and named in lineErrors.
    static TChartPageData make(TPair pair, TTimeStep step, std::int32_t start, std::int32_t barCount,
                               const TLineChartSetupList* lines);

    // The context page beside a page of `pair` and `step` (see makeContextBars): the bars of the next larger
    // step up to the one holding `upTo`, the last still forming, and the lines of `lines` computed on them
    // with nothing after `upTo`. Throws FileError when a bar file cannot be read.
    static TChartPageData makeContext(TPair pair, TTimeStep step, std::int32_t questionEnd, std::int32_t upTo,
                                      const TLineChartSetupList* lines);

    // The data of `page` (make), and of the context page beside it: up to the question's last bar, or on an
    // answer page to its last (makeContext). Throw as those do.
    static TChartPageData of(const TChartPage& page, const TLineChartSetupList* lines);
    static TChartPageData contextOf(const TChartPage& page, const TLineChartSetupList* lines);
    // Widens the price range to hold `price` (a level drawn over the bars), when it has a value.
    void include(std::int32_t price);

private:
    // Adds the classic lines and indicators of `lines`: `classicLine(list, type, period)` fills a value list,
    // `indicatorLines(choice)` gives an indicator's lines; either may throw, and the line is left out.
    template <class ClassicLine, class Indicator>
    void addLines(const TLineChartSetupList& lines, ClassicLine classicLine, Indicator indicatorLines);
    void computePriceRange();
};
