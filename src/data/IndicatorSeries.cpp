/*
 * Computes indicator lines for a window of grid bars by joining a warm-up of valid bars before it,
 * the window's own valid bars and, when asked, valid bars after it into one series without gaps.
 * The indicator is run over that series, and each value is put back at its window slot. validBars
 * reads the file's bars in widening chunks, linesOnWindow joins the bars and maps the values back,
 * and the two public functions differ only in where the warm-up comes from. TIndicatorChoice turns
 * a chart value type, or a text such as "macd:12,26,9", into a kind with fixed parameters.
 */
#include "data/IndicatorSeries.h"

#include "data/Indicators.h"
#include "domain/Helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The valid bars of the file in [from, to) — nearest to `to` when `last`, else nearest to `from` — at most
// `wanted` of them, in time order. Reads in growing chunks so that a gap (a weekend, a holiday) is crossed.
std::vector<THistoricalRecord> validBars(const std::string& fileName, TTimeStep step, std::int32_t from,
                                         std::int32_t to, size_t wanted, bool last) {
    std::vector<THistoricalRecord> found;
    const std::int64_t minutes = step.getMinute();
    // The first span is enough minutes for twice `wanted` bars with no gaps, and it doubles each
    // pass while too few valid bars are found. For example, wanted 500 at one minute reads 1000
    // minutes, then 2000, and so on. An empty range (from >= to) returns nothing.
    for (std::int64_t span = 2 * static_cast<std::int64_t>(wanted) * minutes; found.size() < wanted && from < to;
         span *= 2) {
        // When reading the latest bars, the chunk ends at `to` and reaches back `span` minutes,
        // never before `from`. Otherwise it starts at `from` and reaches forward.
        const auto a = static_cast<std::int32_t>(last ? std::max<std::int64_t>(from, to - span) : from);
        const auto b = static_cast<std::int32_t>(last ? to : std::min<std::int64_t>(to, from + span));
        THistoricalData chunk;
        chunk.loadWindowFromFile(fileName, a, b);
        // Each chunk covers the whole region of the chunk before it, so earlier finds are dropped
        // rather than added to.
        found.clear();
        for (const THistoricalRecord& r : chunk.items()) {
            if (r.getIsValid()) {
                found.push_back(r);
            }
        }
        // Once the chunk reaches the far end of the range, a wider span reads nothing new. Without
        // this check, a file with fewer than `wanted` bars would loop for ever.
        if ((last && a == from) || (!last && b == to)) {
            break; // the whole range is read
        }
    }
    // Trims to exactly `wanted`: the oldest extras when `last`, the newest otherwise. For example,
    // 730 found with 500 wanted and `last` set erases the first 230.
    if (found.size() > wanted) {
        const auto extra = static_cast<std::ptrdiff_t>(found.size() - wanted);
        found.erase(last ? found.begin() : found.end() - extra, last ? found.begin() + extra : found.end());
    }
    return found;
}

} // namespace

TIndicatorChoice TIndicatorChoice::of(TChartValueType valueType, int period) {
    switch (valueType.getSerial()) {
    case TChartValueType::rsi:
        // The period serial indexes rsiPeriods only when the value type takes it; otherwise index
        // 1 is used. Any serial other than RSI or MACD falls to Ichimoku.
        return {Kind::Rsi, {TChartValueType::rsiPeriods[valueType.getTakesPeriod(period) ? period : 1]}};
    case TChartValueType::macd:
        return {Kind::Macd, {12, 26, 9}};
    default:
        return {Kind::Ichimoku, {9, 26, 52}};
    }
}

std::optional<TIndicatorChoice> TIndicatorChoice::parse(const std::string& text) {
    // Splits at the first colon, and name and parameters must match exactly, with no spaces
    // allowed. RSI takes only a listed period written as std::to_string writes it, so "rsi:014" is
    // refused.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) {
        return std::nullopt;
    }
    const std::string name = text.substr(0, colon);
    const std::string parameters = text.substr(colon + 1);
    if (name == "rsi") {
        for (int n : TChartValueType::rsiPeriods) {
            if (parameters == std::to_string(n)) {
                return TIndicatorChoice{Kind::Rsi, {n}};
            }
        }
    } else if (name == "macd" && parameters == "12,26,9") {
        return TIndicatorChoice{Kind::Macd, {12, 26, 9}};
    } else if (name == "ichimoku" && parameters == "9,26,52") {
        return TIndicatorChoice{Kind::Ichimoku, {9, 26, 52}};
    }
    return std::nullopt;
}

std::vector<std::string> TIndicatorChoice::lineNames() const {
    // This order is the order in which linesOnWindow stores the lines, and its size gives the
    // number of lines.
    switch (kind) {
    case Kind::Rsi:
        return {"rsi"};
    case Kind::Macd:
        return {"macd", "signal", "histogram"};
    default:
        return {"tenkan", "kijun", "senkouA", "senkouB", "chikou"};
    }
}

namespace {

// The lines of `choice` on `window`'s bars, computed over `before` (valid bars preceding the window), the
// window's valid bars and `after` (valid bars following it).
std::vector<std::vector<double>> linesOnWindow(const TIndicatorChoice& choice, std::vector<THistoricalRecord> series,
                                               const THistoricalRecord* window, size_t count,
                                               const std::vector<THistoricalRecord>& after) {
    const size_t lineCount = choice.lineNames().size();
    // Every slot starts as NaN, so a slot whose bar is invalid, or whose line has no value yet,
    // stays NaN.
    std::vector<std::vector<double>> onWindow(lineCount,
                                              std::vector<double>(count, std::numeric_limits<double>::quiet_NaN()));
    // Where each valid bar of the window lies in the series.
    std::vector<std::pair<size_t, size_t>> placed; // (series index, window index)
    // Invalid window bars are left out so the indicator sees no gaps. `placed` records where each
    // kept bar landed. For example, with 500 warm-up bars and window bars 0 and 2 valid, placed is
    // (500,0),(501,2).
    for (size_t i = 0; i < count; ++i) {
        if (window[i].getIsValid()) {
            placed.emplace_back(series.size(), i);
            series.push_back(window[i]);
        }
    }
    // Bars after the window come last, so a value placed backwards, such as the chikou, can reach
    // window slots.
    series.insert(series.end(), after.begin(), after.end());
    std::vector<double> high, low, close;
    for (const THistoricalRecord& r : series) {
        high.push_back(r.high);
        low.push_back(r.low);
        close.push_back(r.close);
    }
    const std::vector<int>& p = choice.parameters;
    std::vector<std::vector<double>> lines;
    switch (choice.kind) {
    case TIndicatorChoice::Kind::Rsi:
        lines = {indicators::rsi(close, p[0])};
        break;
    case TIndicatorChoice::Kind::Macd: {
        indicators::TMacdLines m = indicators::macd(close, p[0], p[1], p[2]);
        lines = {std::move(m.macd), std::move(m.signal), std::move(m.histogram)};
        break;
    }
    case TIndicatorChoice::Kind::Ichimoku: {
        indicators::TIchimokuLines m = indicators::ichimoku(high, low, close, p[0], p[1], p[2]);
        lines = {std::move(m.tenkan), std::move(m.kijun), std::move(m.senkouA), std::move(m.senkouB),
                 std::move(m.chikou)};
        break;
    }
    }
    for (size_t k = 0; k < lineCount; ++k) {
        for (const auto& [from, to] : placed) {
            // Each computed line has one value per series bar, so a series index from `placed` is
            // always within it.
            onWindow[k][to] = lines[k][from];
        }
    }
    return onWindow;
}

} // namespace

std::vector<std::vector<double>> computeIndicator(const TIndicatorChoice& choice, const THistoricalData& window,
                                                  int barsAfter) {
    const auto count = static_cast<size_t>(window.getCount());
    // An empty window yields one empty vector per line, without opening the file.
    if (count == 0) {
        return linesOnWindow(choice, {}, nullptr, 0, {});
    }
    const std::string fileName = getOhlcFileName(window.pair, window.timeStep);
    const TBarFile file(fileName);
    // A bar file without a first time yields NaN everywhere.
    if (!hasValue(file.firstTime())) {
        return std::vector<std::vector<double>>(choice.lineNames().size(),
                                                std::vector<double>(count, std::numeric_limits<double>::quiet_NaN()));
    }
    const std::int32_t start = window.getFirstTime();
    // `end` is one step past the last bar, so the bars read after the window start just beyond it.
    // The warm-up's range stops at `start`, which it excludes.
    const std::int32_t end = window.getLastTime() + window.timeStep.getMinute();
    std::vector<THistoricalRecord> before =
        validBars(fileName, window.timeStep, file.firstTime(), start, indicators::warmUpBars, true);
    std::vector<THistoricalRecord> after;
    // Bars after the window are read only when asked for and when the window ends before the
    // file's last bar. lastTime + 1 makes the file's last bar fall inside the half-open range.
    if (barsAfter > 0 && end <= file.lastTime()) {
        after = validBars(fileName, window.timeStep, end, file.lastTime() + 1, static_cast<size_t>(barsAfter), false);
    }
    return linesOnWindow(choice, std::move(before), window.items().data(), count, after);
}

std::vector<std::vector<double>> computeIndicatorOnSeries(const TIndicatorChoice& choice, const THistoricalData& series,
                                                          int offset) {
    std::vector<THistoricalRecord> before;
    for (int i = 0; i < offset; ++i) {
        if (series.getItem(i).getIsValid()) {
            before.push_back(series.getItem(i));
        }
    }
    // Keeps only the last warmUpBars valid bars, matching the warm-up computeIndicator reads. For
    // example, 620 valid bars before `offset` loses its first 120.
    const auto extra = static_cast<std::ptrdiff_t>(before.size()) - indicators::warmUpBars;
    before.erase(before.begin(), before.begin() + std::max<std::ptrdiff_t>(extra, 0));
    // Bars after the window are never used here.
    const auto count = static_cast<size_t>(series.getCount() - offset);
    return linesOnWindow(choice, std::move(before), series.items().data() + offset, count, {});
}
