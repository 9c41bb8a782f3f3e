/*
 * Derives one test's totals from its 20 sessions. getAnsweredCount finds how far the answers
 * reach, and getIsInTables and getIsConvertible decide whether profits can be priced with the
 * test's rates. calculate clears the inherited TTally and every rate, then prices each answered
 * session once into counts, sums and per-bar-group ratings. getPipTotals gives the same answers in
 * pips for a test that cannot be priced.
 */
#include "scoring/TestResult.h"

#include "data/ConversionTable.h"
#include "data/PairList.h"
#include "domain/Missing.h"

#include <cmath>

// Divides in long double and rounds to float once, so a quotient of two float sums is not rounded
// in between.
float singleQuotient(long double numerator, long double denominator) {
    return static_cast<float>(numerator / denominator);
}

// Example: won 40 and lost 10 gives sum 30 and absSum 50, so (30 + 50) / 100 = 0.8; only wins give
// 1, only losses 0.
float ratingOf(float sum, float absSum) {
    if (isZeroF(absSum)) {
        return 0.0f;
    }
    return singleQuotient(static_cast<long double>(sum) + absSum, static_cast<long double>(absSum) * 2);
}

std::int32_t TTestResult::getAnsweredCount() const {
    // Scans down from session 20, so the result is the last answered session; none answered gives
    // 0.
    for (int k = sessionCount; k >= 1; --k) {
        if (sessions[static_cast<size_t>(k - 1)].getIsAnswered()) {
            return k;
        }
    }
    return 0;
}

bool TTestResult::getIsInTables() const {
    if (!pair.getIsValid() || quorvaneTimeStepSerialOf(timeStep.getSerial()) < 0) {
        return false;
    }
    for (const TSessionRecord& s : sessions) {
        if (!s.getIsInTables()) {
            return false;
        }
    }
    return true;
}

bool TTestResult::getIsConvertible() const {
    if (!getIsInTables()) {
        return false;
    }
    for (const TSessionRecord& s : sessions) {
        if (!s.getIsConvertible(rates)) {
            return false;
        }
    }
    return true;
}

TPipTotals TTestResult::getPipTotals() const {
    TPipTotals t;
    const TPairList& pairs = pairInformationOf(rates);
    // Only sessions 1 to the answered count are summed; points above, below or at zero make a win,
    // loss or even, with and without the spread.
    for (std::int32_t k = 1; k <= getAnsweredCount(); ++k) {
        const TSessionRecord& s = sessions[static_cast<size_t>(k - 1)];
        t.pips += s.getPips(pairs);
        t.netPips += s.getNetPips(pairs);
        const std::int64_t points = s.getPoints(), net = s.getNetPoints(pairs);
        (points > 0 ? t.wins : points < 0 ? t.losses : t.evens) += 1;
        (net > 0 ? t.netWins : net < 0 ? t.netLosses : t.netEvens) += 1;
    }
    return t;
}

void TTestResult::calculate() {
    calculated_ = true;
    const std::int32_t n = getAnsweredCount();
    // The inherited tally and, next, every rate are cleared first, so a test left unpriced by the
    // early return below shows zeros, not old totals.
    static_cast<TTally&>(*this) = {};
    netWinRate = 0, netProfitFactor = 0, winRate = 0, rating = 0, profitFactor = 0;
    barRatings = {};
    // Checked before any sum, so the totals come either from every answered session or from none.
    for (std::int32_t k = 1; k <= n; ++k) {
        if (!sessions[static_cast<size_t>(k - 1)].getIsConvertible(rates)) {
            return; // a test whose profits cannot be priced counts nowhere
        }
    }
    std::array<float, 4> groupSum{};
    std::array<float, 4> groupAbs{};
    for (std::int32_t k = 1; k <= n; ++k) {
        const TSessionRecord& s = sessions[static_cast<size_t>(k - 1)];
        // Each profit priced once; won, lost and even as getIsWin, getIsNetWin and the rest tell them.
        const float p = s.getProfit(rates);
        const float q = s.getNetProfit(rates);
        totalProfit += p;
        // A win or loss needs isNonZeroF as well as a sign; evens are what isZeroF reports.
        if (isNonZeroF(p) && p > 0) {
            ++winCount;
            winProfit += p;
        }
        if (isNonZeroF(p) && p < 0) {
            ++lossCount;
            lossProfit += p;
        }
        if (isZeroF(p)) {
            ++evenCount;
        }
        netTotalProfit += q;
        if (isNonZeroF(q) && q > 0) {
            ++netWinCount;
            netWinProfit += q;
        }
        if (isNonZeroF(q) && q < 0) {
            ++netLossCount;
            netLossProfit += q;
        }
        if (isZeroF(q)) {
            ++netEvenCount;
        }
        totalAbsProfit += std::fabs(p);
        // getBarGroup picks one of 4 groups; each group's rating is its own winning share by
        // ratingOf.
        const auto g = static_cast<size_t>(s.getBarGroup());
        groupAbs[g] += std::fabs(p);
        groupSum[g] += p;
    }
    rating = ratingOf(totalProfit, totalAbsProfit);
    for (size_t g = 0; g < 4; ++g) {
        barRatings[g] = ratingOf(groupSum[g], groupAbs[g]);
    }
    // n is the answered count, so an unfinished test's win rate is over its answers so far.
    winRate = n == 0 ? 0.0f : singleQuotient(winCount, n);
    // No loss gives the cap 9.99 instead of a division by zero; fabs makes the factor positive,
    // e.g. 120 won against -40 gives 3.
    profitFactor = isZeroF(lossProfit) ? 9.99f : static_cast<float>(std::fabs(singleQuotient(winProfit, lossProfit)));
    netWinRate = n == 0 ? 0.0f : singleQuotient(netWinCount, n);
    netProfitFactor =
        isZeroF(netLossProfit) ? 9.99f : static_cast<float>(std::fabs(singleQuotient(netWinProfit, netLossProfit)));
}
