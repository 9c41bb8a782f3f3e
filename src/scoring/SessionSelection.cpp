#include "scoring/SessionSelection.h"

#include "data/HistoricalData.h"
#include "domain/DateTime.h"
#include "domain/Helpers.h"
#include "domain/Translate.h"

bool isFilledEnough(std::int32_t withClose, std::int32_t bars) {
    const float share = static_cast<float>(withClose) / static_cast<float>(bars);
    return static_cast<long double>(share) >= 0.6L;
}

namespace {
// LONG when the last shown close is above the first, SHORT below, STAY at it.
int trendOf(std::int32_t firstClose, std::int32_t lastClose) {
    return lastClose > firstClose ? TPosition::Long : lastClose < firstClose ? TPosition::Short : TPosition::Stay;
}

// The days the pair's history covers, from its daily bars: a history that leaves more than a month of
// 2007–2010 uncovered (a few imported months) is drawn from where it has bars, or nearly every draw would
// fall where it has none. A history covering nearly all of it is drawn from all of it, as always.
std::pair<std::int32_t, std::int32_t> coveredRange(TPair pair, std::int32_t rangeStart, std::int32_t rangeEnd) {
    const std::int32_t days = (rangeEnd - rangeStart) / minutesPerDay;
    THistoricalData daily;
    try {
        daily.loadWindow(pair, TTimeStep(TTimeStep::oneDay), rangeStart, days);
    } catch (const std::exception&) {
        return {rangeStart, rangeEnd}; // the bar file tells when a window is loaded
    }
    std::int32_t first = -1, last = -1;
    for (std::int32_t d = 0; d < daily.getCount(); ++d) {
        if (hasValue(daily.getItem(d).close)) {
            first = first < 0 ? d : first;
            last = d;
        }
    }
    constexpr std::int32_t month = 31;
    if (first < 0 || first + (days - 1 - last) <= month) {
        return {rangeStart, rangeEnd};
    }
    return {rangeStart + first * minutesPerDay, rangeStart + (last + 1) * minutesPerDay};
}
} // namespace

TSessionRecord TSessionSelector::chooseSession(std::int32_t sessionNumber, bool* gaveUp) const {
    const auto [rangeStart, rangeEnd] =
        coveredRange(pair, dateTimeToMinute(encodeDateTime(2007, 1, 1)), dateTimeToMinute(encodeDateTime(2011, 1, 1)));
    const std::int32_t ahead = barsAhead > 0 ? barsAhead : getBarsAhead(sessionNumber);
    const std::int32_t count = ahead + questionBars;
    const std::int32_t minutes = timeStep.getMinute();
    const int last = questionBars - 1;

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
