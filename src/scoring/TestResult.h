#pragma once
// One test: 20 sessions of one pair and time step, and the totals derived from their answers.
#include "data/HistoricalData.h"
#include "data/HistoryOrigin.h"
#include "domain/DateTime.h"
#include "scoring/SessionRecord.h"

#include <array>
#include <cstdint>

// The wins, losses and evens of answered sessions and their profits, plain and after the spread: one
// test's, or summed over a history's (each field in test order, so the sums are the same floats).
struct TTally {
    std::int32_t winCount = 0, lossCount = 0, evenCount = 0;
    std::int32_t netWinCount = 0, netLossCount = 0, netEvenCount = 0;
    float totalProfit = 0, winProfit = 0, lossProfit = 0;
    float netTotalProfit = 0, netWinProfit = 0, netLossProfit = 0;
    float totalAbsProfit = 0; // the sum of the profits' sizes, which the rating shares out

    TTally& operator+=(const TTally& other) {
        winCount += other.winCount, lossCount += other.lossCount, evenCount += other.evenCount;
        netWinCount += other.netWinCount, netLossCount += other.netLossCount, netEvenCount += other.netEvenCount;
        totalProfit += other.totalProfit, winProfit += other.winProfit, lossProfit += other.lossProfit;
        netTotalProfit += other.netTotalProfit, netWinProfit += other.netWinProfit;
        netLossProfit += other.netLossProfit, totalAbsProfit += other.totalAbsProfit;
        return *this;
    }
};

// A test's answers in pips, for a test whose profits cannot be turned into yen: sums, and the answers won, lost
// and even by their points.
struct TPipTotals {
    double pips = 0, netPips = 0;
    std::int32_t wins = 0, losses = 0, evens = 0;
    // The same after the spread.
    std::int32_t netWins = 0, netLosses = 0, netEvens = 0;

    TPipTotals& operator+=(const TPipTotals& o) {
        pips += o.pips, netPips += o.netPips, wins += o.wins, losses += o.losses, evens += o.evens;
        netWins += o.netWins, netLosses += o.netLosses, netEvens += o.netEvens;
        return *this;
    }
};

class TTestResult : public TTally {
public:
    static constexpr int sessionCount = 20;

    TTimeStep timeStep;
    TPair pair;
    TDateTime startTime = 0;
    float netWinRate = 0;
    float netProfitFactor = 0;
    float winRate = 0;
    float rating = 0;
    float profitFactor = 0;
    std::array<TSessionRecord, sessionCount> sessions{};
    std::array<float, 4> barRatings{};
    // The yen rates its profits are converted with, given by the score history that holds the test: on
    // imported history, only rates no demo history made.
    const TConversionTable* rates = nullptr;
    // The history it was taken on (kept in testorigin.txt, not in score.txt).
    THistoryOrigin historyOrigin = THistoryOrigin::Unknown;

    // The highest session number that is answered (sessions are answered in order).
    std::int32_t getAnsweredCount() const;
    bool getIsFinished() const { return getAnsweredCount() == sessionCount; }
    // The test and every session lie inside the tables of pairs and selectable time steps.
    bool getIsInTables() const;
    // Inside the tables and every session's profit can be turned into yen (no conversion rates, no
    // profits for a pair not quoted in yen).
    bool getIsConvertible() const;
    // Session k's (from 1) profits in yen with the test's rates.
    float getProfitOf(int k) const { return sessions.at(static_cast<size_t>(k - 1)).getProfit(rates); }
    // The answered sessions in pips (the pair information of `rates`).
    TPipTotals getPipTotals() const;
    float getNetProfitOf(int k) const { return sessions.at(static_cast<size_t>(k - 1)).getNetProfit(rates); }
    // Recomputes every total from the answered sessions.
    void calculate();
    // The totals have been computed at least once (the history recomputes only the tests that can change).
    bool getIsCalculated() const { return calculated_; }
    // Other rates: the totals are computed again when next asked for.
    void setRates(const TConversionTable* newRates) {
        rates = newRates;
        calculated_ = false;
    }

private:
    bool calculated_ = false;
};

// Quotients of single values in extended precision, stored as single.
float singleQuotient(long double numerator, long double denominator);
// The share of the winning profit in all profit moved: (sum + abs) / (2 × abs), 0 when abs is zero.
float ratingOf(float sum, float absSum);
