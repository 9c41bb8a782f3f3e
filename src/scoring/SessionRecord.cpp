/*
 * Derives a session's results from its stored prices, times and answer. Points are signed by the
 * answer, and net points take off the pair's spread, except for a STAY. Profit multiplies points
 * by the point size and a yen rate from the conversion table. Win, loss and even are read from
 * that profit. getOutcome falls back on the sign of the points when no rate applies.
 */
#include "scoring/SessionRecord.h"

#include "data/ConversionTable.h"
#include "data/PairList.h"
#include "domain/Missing.h"

#include <stdexcept>

std::int32_t getBarsAhead(std::int32_t sessionNumber) {
    // Session 7 is in group 1, so it looks 20 bars ahead; sessions 16 and up look 40 ahead.
    return 10 * getBarGroup(sessionNumber) + 10;
}

std::int32_t getBarGroup(std::int32_t sessionNumber) {
    if (sessionNumber <= 5) {
        return 0;
    }
    if (sessionNumber <= 10) {
        return 1;
    }
    return sessionNumber <= 15 ? 2 : 3;
}

std::int32_t TSessionRecord::getBarsAheadByTimes() const {
    // Widened to 64 bits before subtracting, so distant times cannot overflow.
    const std::int64_t span = static_cast<std::int64_t>(exitTime) - entryTime;
    const std::int32_t minutes = timeStep.getMinute();
    // Example: a 15-minute step over a span of 300 minutes gives 20 bars. A span of 310 is off the
    // grid and gives 0.
    if (minutes <= 0 || span <= 0 || span % minutes != 0) {
        return 0;
    }
    const std::int64_t bars = span / minutes;
    return bars % 10 == 0 && bars >= 10 && bars <= 40 ? static_cast<std::int32_t>(bars) : 0;
}

std::int64_t TSessionRecord::getPoints() const {
    const std::int64_t entry = entryPrice;
    const std::int64_t exit = exitPrice;
    switch (answer.getSerial()) {
    case TPosition::Long:
        return exit - entry;
    case TPosition::Short:
        return entry - exit;
    default:
        return 0;
    }
}

std::int64_t TSessionRecord::getNetPoints(const TPairList& pairs) const {
    switch (answer.getSerial()) {
    case TPosition::Long:
    case TPosition::Short:
        return getPoints() - pairs.spread(pair);
    default:
        return 0; // a Stay never costs the spread
    }
}

float TSessionRecord::profitOf(std::int64_t points, const TConversionTable* rates) const {
    // Returns before reading `rates`, so a zero move gives 0 even with no table.
    if (points == 0) {
        return 0.0f;
    }
    const TPairList& pairs = pairInformationOf(rates);
    // A yen-quoted pair's profit is already in yen; other pairs take the table's rate at the exit
    // time.
    const double rate =
        pair.getIsYenQuoted() ? 1.0 : rates->getConversionRate(pair, exitTime, pairs.price(pair, exitPrice));
    const auto rateSingle = static_cast<float>(rate);
    return static_cast<float>(static_cast<long double>(points) * static_cast<long double>(pairs.pointSize(pair)) *
                              static_cast<long double>(rateSingle));
}

bool TSessionRecord::getIsConvertible(const TConversionTable* rates) const {
    return rates != nullptr && (pair.getIsYenQuoted() || rates->hasRateAt(pair, exitTime));
}

double TSessionRecord::getPips(const TPairList& pairs) const {
    // Example: 25 points with a point size of 0.00001 on a non-yen pair give 0.00025 / 0.0001 =
    // 2.5 pips.
    return static_cast<double>(getPoints()) * pairs.pointSize(pair) / pipSize(pair);
}

double TSessionRecord::getNetPips(const TPairList& pairs) const {
    return static_cast<double>(getNetPoints(pairs)) * pairs.pointSize(pair) / pipSize(pair);
}

int TSessionRecord::getOutcome(const TConversionTable* rates) const {
    if (getIsConvertible(rates)) {
        // With a rate this compares profit, which equals points times a factor, so a zero profit
        // counts as even.
        return getIsWin(rates) ? 1 : getIsLoss(rates) ? -1 : 0;
    }
    const std::int64_t points = getPoints();
    // Without a table or rate the sign of the points decides, and profitOf is never reached.
    return points > 0 ? 1 : points < 0 ? -1 : 0;
}

float TSessionRecord::getProfit(const TConversionTable* rates) const {
    return profitOf(getPoints(), rates);
}
float TSessionRecord::getNetProfit(const TConversionTable* rates) const {
    // A STAY or an unanswered session neither moves nor pays the spread: nothing to read.
    const int a = answer.getSerial();
    if (a != TPosition::Long && a != TPosition::Short) {
        return 0.0f;
    }
    // Net points here come from the table's own pair information, the same one profitOf prices
    // with.
    return profitOf(getNetPoints(pairInformationOf(rates)), rates);
}

bool TSessionRecord::getIsWin(const TConversionTable* rates) const {
    const float p = getProfit(rates);
    // isNonZeroF keeps a profit that counts as zero from being called a win; getIsEven then
    // returns true for it.
    return isNonZeroF(p) && p > 0;
}
bool TSessionRecord::getIsLoss(const TConversionTable* rates) const {
    const float p = getProfit(rates);
    return isNonZeroF(p) && p < 0;
}
bool TSessionRecord::getIsEven(const TConversionTable* rates) const {
    return isZeroF(getProfit(rates));
}
bool TSessionRecord::getIsNetWin(const TConversionTable* rates) const {
    const float p = getNetProfit(rates);
    return isNonZeroF(p) && p > 0;
}
bool TSessionRecord::getIsNetLoss(const TConversionTable* rates) const {
    const float p = getNetProfit(rates);
    return isNonZeroF(p) && p < 0;
}
bool TSessionRecord::getIsNetEven(const TConversionTable* rates) const {
    return isZeroF(getNetProfit(rates));
}

std::string TSessionRecord::getEntryPriceString(const TPairList& pairs) const {
    return pairs.priceText(pair, entryPrice);
}
std::string TSessionRecord::getExitPriceString(const TPairList& pairs) const {
    return pairs.priceText(pair, exitPrice);
}
