#include "scoring/SessionSelector.h"

#include "data/HistoricalData.h"
#include "domain/DateTime.h"
#include "domain/Helpers.h"
#include "domain/Translate.h"

#include <algorithm>
#include <climits>

bool isFilledEnough(std::int32_t withClose, std::int32_t bars) {
    const float share = static_cast<float>(withClose) / static_cast<float>(bars);
    return static_cast<long double>(share) >= 0.6L;
}

namespace {
// LONG when the last shown close is above the first, SHORT below, STAY at it.
int trendOf(std::int32_t firstClose, std::int32_t lastClose) {
    return lastClose > firstClose ? TPosition::Long : lastClose < firstClose ? TPosition::Short : TPosition::Stay;
}

// The span to draw from: the bar file's (the grid of the pair's own history) inside the years asked for,
// narrowed to the days with daily bars when more than a month of it is uncovered (a history of a few
// imported months inside a wider grid), or nearly every draw would fall where it has none. A history
// covering nearly all of its grid is drawn from all of it, as always. Empty when the years hold no bar.
std::pair<std::int32_t, std::int32_t> coveredRange(TPair pair, TTimeStep step, std::int32_t from, std::int32_t to) {
    const TBarFile bars(getOhlcFileName(pair, step));
    if (isMissing(bars.firstTime())) {
        return {0, 0};
    }
    const std::int32_t rangeStart = std::max(from, bars.firstTime());
    const std::int32_t rangeEnd = std::min(to, bars.lastTime() + step.getMinute());
    THistoricalData daily;
    try {
        daily.load(pair, TTimeStep(TTimeStep::oneDay));
    } catch (const std::exception&) {
        return {rangeStart, rangeEnd}; // the windows drawn tell where there are bars
    }
    std::int32_t first = -1, last = -1;
    for (const THistoricalRecord& day : daily.items()) {
        if (day.time >= dateStampOf(rangeStart) && day.time < rangeEnd && hasValue(day.close)) {
            first = first < 0 ? day.time : first;
            last = day.time;
        }
    }
    if (first < 0) {
        return {0, 0};
    }
    constexpr std::int32_t month = 31 * minutesPerDay;
    if ((first - rangeStart) + (rangeEnd - minutesPerDay - last) <= month) {
        return {rangeStart, rangeEnd};
    }
    return {std::max(first, rangeStart), std::min(last + minutesPerDay, rangeEnd)};
}
} // namespace

TSessionRecord TSessionSelector::chooseSession(std::int32_t sessionNumber, bool* gaveUp) const {
    const std::int32_t from = firstYear > 0 ? yearStartStamp(firstYear) : firstHistoryStamp;
    const std::int32_t to = lastYear > 0 ? yearStartStamp(lastYear + 1) : INT32_MAX;
    const std::int32_t ahead = barsAhead > 0 ? barsAhead : getBarsAhead(sessionNumber);
    const std::int32_t count = ahead + questionBars;
    const std::int32_t minutes = timeStep.getMinute();
    const int last = questionBars - 1;
    const auto [rangeStart, coveredEnd] = coveredRange(pair, timeStep, from, to);
    // Inside a range of years the whole window, bars ahead too, lies in it.
    const std::int32_t rangeEnd = lastYear > 0 ? std::min(coveredEnd, to - count * minutes) : coveredEnd;
    if (rangeStart >= rangeEnd) {
        throw SessionSelectionError(
            firstYear > 0 || lastYear > 0
                ? formatText(
                      translate("TSessionSelector", "%1 %2: %3〜%4 年の履歴がありません。年の範囲を広げてください。"),
                      {pair.getToString(), timeStep.getToDisplayString(),
                       std::to_string(firstYear > 0 ? firstYear : yearOfStamp(firstHistoryStamp)),
                       std::to_string(lastYear > 0 ? lastYear : yearOfStamp(nowProgramStamp()))})
                : formatText(translate("TSessionSelector", "%1 %2: 問題にできる履歴がありません"),
                             {pair.getToString(), timeStep.getToDisplayString()}));
    }

    THistoricalData series;
    int attemptsLeft = attemptBudget;
    int redraws = 0;
    int otherTrends = 0;
    for (;;) {
        series.clear();
        const std::int32_t t = randomRange(rangeStart, rangeEnd);
        const std::int32_t start = t - ((t - rangeStart) % minutes);
        series.loadWindow(pair, timeStep, start, count);

        const std::int32_t c0 = series.getItem(0).close;
        const std::int32_t c19 = series.getItem(last).close;
        const std::int32_t cEnd = series.getItem(last + ahead).close;
        if (isMissing(c0) || isMissing(c19) || isMissing(cEnd)) {
            if (++redraws >= maxRedrawsInARow) {
                throw SessionSelectionError(formatText(
                    translate("TSessionSelector", "%1 %2: 問題にできる区間が見つかりません (%3 回引き直しました)"),
                    {pair.getToString(), timeStep.getToDisplayString(), std::to_string(maxRedrawsInARow)}));
            }
            continue;
        }
        redraws = 0;
        if (trend != TPosition::Undefined && trendOf(c0, c19) != trend && otherTrends < trendDrawLimit) {
            ++otherTrends;
            continue;
        }
        std::int32_t shownBars = 0;
        std::int32_t aheadBars = 0;
        for (int k = 0; k < count; ++k) {
            if (hasValue(series.getItem(k).close)) {
                (k <= last ? shownBars : aheadBars) += 1;
            }
        }
        const bool good = isFilledEnough(shownBars, questionBars) && isFilledEnough(aheadBars, ahead) && c19 != cEnd;
        if (good || --attemptsLeft == 0) {
            break;
        }
    }
    if (gaveUp != nullptr) {
        *gaveUp =
            trend != TPosition::Undefined && trendOf(series.getItem(0).close, series.getItem(last).close) != trend;
    }

    TSessionRecord session;
    session.pair = pair;
    session.timeStep = timeStep;
    session.entryPrice = series.getItem(last).close;
    session.entryTime = series.getItem(last).time;
    session.exitPrice = series.getItem(last + ahead).close;
    session.exitTime = series.getItem(last + ahead).time;
    session.barsAhead = barsAhead;
    session.answer = TPosition(TPosition::Undefined);
    session.sessionNumber = sessionNumber;
    session.chartStartTime = series.getItem(0).time;
    return session;
}
