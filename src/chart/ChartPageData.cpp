/*
 * Builds the data a chart page shows before anything is drawn. make reads a window of bars, and
 * makeContext takes a context series with warm-up bars before the first one shown. Both hand
 * addLines two callables, one filling a classic line's value list and one giving an indicator's
 * lines, so one loop serves both bar sources. A line whose computation throws is named in
 * lineErrors and left out. computePriceRange runs last because its range takes in the lines as
 * well as the bars.
 */
#include "chart/ChartPageData.h"

#include "chart/ChartScale.h"
#include "data/ContextBars.h"
#include "data/Indicators.h"
#include "domain/Missing.h"

#include <algorithm>
#include <cmath>

template <class ClassicLine, class Indicator>
void TChartPageData::addLines(const TLineChartSetupList& lines, ClassicLine classicLine, Indicator indicatorLines) {
    // Pushes the list and its colour together, so valueLists and lineColors stay the same length,
    // index for index; on a throw neither is pushed.
    auto addLine = [&](TLineType line, TCalcPeriod period, int colorNumber) {
        auto list = std::make_unique<TValueList>();
        try {
            classicLine(*list, line, period);
        } catch (const std::exception& e) {
            lineErrors.emplace_back(e.what()); // the chart is still worth showing without this line
            return;
        }
        valueLists.push_back(std::move(list));
        lineColors.push_back(TChartColor(colorNumber).getColor());
    };
    for (int i = 0; i < lines.getCount(); ++i) {
        const TLineChartSetupRecord& record = lines.getItem(i);
        // The colour follows the entry's position in the setup, so an entry left out does not
        // shift the colours of later ones.
        const int colorNumber = TLineChartSetupList::colorNumberOf(i);
        if (record.valueType.getIsComputed()) {
            TChartIndicator indicator;
            indicator.choice = TIndicatorChoice::of(record.valueType, record.period.getSerial());
            // Indicators keep a 32-bit colour for drawing, while classic lines keep the Windows
            // colour in lineColors.
            indicator.color = winColorToColor32(TChartColor(colorNumber).getColor());
            try {
                indicator.lines = indicatorLines(indicator.choice);
            } catch (const std::exception& e) {
                lineErrors.emplace_back(e.what());
                continue;
            }
            indicators.push_back(std::move(indicator));
            continue;
        }
        addLine(record.valueType.getLine1(), record.period, colorNumber);
        // A two-line value type adds a second list in the same colour, right after the first.
        if (record.valueType.getIsTwoLines()) {
            addLine(record.valueType.getLine2(), record.period, colorNumber);
        }
    }
}

TChartPageData TChartPageData::make(TPair pair, TTimeStep step, std::int32_t start, std::int32_t barCount,
                                    const TLineChartSetupList* lines) {
    TChartPageData page;
    page.bars.loadWindow(pair, step, start, barCount);
    // The renderer's caption and time labels read the pair and step from the bars.
    page.bars.pair = pair;
    page.bars.timeStep = step;
    // With no bars there is no first time to start the lines from, so none are computed.
    if (page.bars.getCount() > 0 && lines != nullptr) {
        const std::int32_t first = page.bars.getFirstTime();
        page.addLines(
            *lines,
            [&](TValueList& list, TLineType line, TCalcPeriod period) {
                // Each line starts at the window's first bar and spans its bar count, so value i
                // lines up with bar i.
                list.computeLine(pair, step, line, period, first, page.bars.getCount());
            },
            [&](const TIndicatorChoice& choice) { return computeIndicator(choice, page.bars); });
    }
    page.computePriceRange();
    return page;
}

namespace {
// The priced bars the lines need before the first one shown: an indicator's warm-up, or a bar period's
// bars before its window (a day period reads the one-day bars instead).
int warmUpOf(const TLineChartSetupList& lines) {
    // The largest need over all entries wins; a bar period of 20 needs 19 bars before the first
    // shown.
    int bars = 0;
    for (int i = 0; i < lines.getCount(); ++i) {
        const TLineChartSetupRecord& record = lines.getItem(i);
        if (record.valueType.getIsComputed()) {
            bars = std::max(bars, indicators::warmUpBars);
        } else if (record.period.getIsBarPeriod()) {
            bars = std::max(bars, record.period.getPeriodValue() - 1);
        }
    }
    return bars;
}
} // namespace

TChartPageData TChartPageData::makeContext(TPair pair, TTimeStep step, std::int32_t questionEnd, std::int32_t upTo,
                                           const TLineChartSetupList* lines) {
    const bool anyLines = lines != nullptr && lines->getCount() > 0;
    // Warm-up bars are asked for only when some line will use them.
    const TContextBars context = makeContextBars(pair, step, questionEnd, upTo, anyLines ? warmUpOf(*lines) : 0);
    TChartPageData page;
    page.bars = context.shown();
    page.lastBarForming = context.lastIsPartial;
    page.entryBar = context.entryBar;
    if (anyLines) {
        page.addLines(
            *lines,
            [&](TValueList& list, TLineType line, TCalcPeriod period) {
                // Computed on the whole series from firstShown on, so the warm-up bars feed the
                // values without being shown.
                list.computeLineOnSeries(context.bars, context.firstShown, line, period);
            },
            [&](const TIndicatorChoice& choice) {
                return computeIndicatorOnSeries(choice, context.bars, context.firstShown);
            });
    }
    page.computePriceRange();
    return page;
}

void TChartPageData::computePriceRange() {
    std::int32_t low = missingValue, high = missingValue;
    // The bars set the first bounds; a bound that stays missing is filled below by a line's value.
    bars.getMinMax(low, high, 0, bars.getCount() - 1);
    priceMin = static_cast<float>(low);
    priceMax = static_cast<float>(high);
    for (const auto& list : valueLists) {
        float lowest = missingValueF, highest = missingValueF;
        list->getMinMax(lowest, highest, 0, list->getCount() - 1);
        // A bound still missing (no valid bar) takes the line's value rather than staying at −999999.
        if (hasValueF(highest) && (!hasValueF(priceMax) || priceMax < highest)) {
            priceMax = highest;
        }
        if (hasValueF(lowest) && (!hasValueF(priceMin) || priceMin > lowest)) {
            priceMin = lowest;
        }
    }
    // Ichimoku's lines lie on the price rows: the range takes them in, at the points they are drawn at.
    for (const TChartIndicator& indicator : indicators) {
        // Oscillators are drawn in their own panes and do not widen the price rows.
        if (!indicator.choice.isPriceValued()) {
            continue;
        }
        for (const std::vector<double>& line : indicator.lines) {
            for (double v : line) {
                if (std::isnan(v)) {
                    continue;
                }
                // Rounded as drawIchimoku rounds, ties to even: 100.5 counts as 100 and 101.5 as
                // 102.
                const auto point = static_cast<float>(TChartScale::nearest(v));
                priceMax = hasValueF(priceMax) ? std::max(priceMax, point) : point;
                priceMin = hasValueF(priceMin) ? std::min(priceMin, point) : point;
            }
        }
    }
}

TChartPageData TChartPageData::of(const TChartPage& page, const TLineChartSetupList* lines) {
    return make(page.pair, page.timeStep, page.startTime, page.barCount, lines);
}

TChartPageData TChartPageData::contextOf(const TChartPage& page, const TLineChartSetupList* lines) {
    const std::int32_t minutes = page.timeStep.getMinute();
    // With a 60-minute step, 50 question bars and an aligned start of 0, the question ends at 2940
    // and upTo is the last bar's start.
    const std::int32_t start = alignTime(page.startTime, page.timeStep);
    return makeContext(page.pair, page.timeStep, start + (page.questionBars - 1) * minutes,
                       start + (page.barCount - 1) * minutes, lines);
}

void TChartPageData::include(std::int32_t price) {
    // A missing price leaves the range alone; a missing bound is replaced by the price.
    if (!hasValue(price)) {
        return;
    }
    priceMin = hasValueF(priceMin) ? std::min(priceMin, static_cast<float>(price)) : static_cast<float>(price);
    priceMax = hasValueF(priceMax) ? std::max(priceMax, static_cast<float>(price)) : static_cast<float>(price);
}
