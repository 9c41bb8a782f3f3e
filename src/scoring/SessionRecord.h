#pragma once
// One question of a test: the window of bars shown, the prices at entry and exit, and the user's answer.
#include "domain/Pair.h"
#include "domain/Position.h"
#include "domain/TimeStep.h"
#include "scoring/Orders.h"

#include <cstdint>
#include <string>

class TPairList;

class TConversionTable;

// Bars looked ahead and bar group of a session number (1 to 20): 10/20/30/40 bars, groups 0 to 3.
std::int32_t getBarsAhead(std::int32_t sessionNumber);
std::int32_t getBarGroup(std::int32_t sessionNumber);

// Whether an answer was given with the context chart beside the question (kept in testcontext.txt, not in
// score.txt): unknown for answers before it was recorded.
enum class TContextShown { unknown, hidden, shown };

struct TSessionRecord {
    TPair pair;
    TTimeStep timeStep;
    std::int32_t entryPrice = 0;
    std::int32_t entryTime = 0;
    std::int32_t answerTime = 0;
    std::int32_t exitPrice = 0;
    std::int32_t exitTime = 0;
    TPosition answer{TPosition::Undefined};
    std::int32_t sessionNumber = 0;
    std::int32_t chartStartTime = 0;
    // The bars looked ahead when a drill chose them (10, 20, 30 or 40); 0 when the session number sets them,
    // as in every plain test.
    std::int32_t barsAhead = 0;
    TContextShown context = TContextShown::unknown;
    // A replay position's orders: the levels in force when it closed and those it was entered with (its stop
    // there is the risk an R measures), why it closed and whether one minute reached both levels. None in
    // plain tests, drills and replays of earlier versions.
    TOrderLevels levels;
    TOrderLevels entryLevels;
    TExitReason exitReason = TExitReason::none;
    bool bothInOneMinute = false;

    bool getIsAnswered() const { return answer.getSerial() != TPosition::Undefined; }
    // The moment the position was entered: the close of the question's last bar, whose open `entryTime` is.
    std::int32_t entryMoment() const { return entryTime + timeStep.getMinute(); }
    // The moment it was closed: the minute a stop or target filled it, else the close of the bar `exitTime`
    // opens.
    std::int32_t exitMoment() const {
        return exitReason == TExitReason::stop || exitReason == TExitReason::target ? exitTime
                                                                                    : exitTime + timeStep.getMinute();
    }
    std::int32_t getBarsAhead() const { return barsAhead > 0 ? barsAhead : ::getBarsAhead(sessionNumber); }
    std::int32_t getBarGroup() const { return getBarsAhead() / 10 - 1; }
    // The bars ahead its entry and exit times span on its time step's grid: 10, 20, 30 or 40, else 0.
    std::int32_t getBarsAheadByTimes() const;
    // In 64 bits: an edited score file may hold prices whose difference leaves 32 bits.
    std::int64_t getPoints() const;
    // After the pair's spread of `pairs` (a STAY pays none).
    std::int64_t getNetPoints(const TPairList& pairs) const;
    // Profits in yen per unit: points × point size × the yen rate of the exit day, all read from `rates`
    // (its pair information and rates; std::logic_error when null).
    float getProfit(const TConversionTable* rates) const;
    float getNetProfit(const TConversionTable* rates) const;
    // Won, lost or even by the profit in yen with `rates` (as getProfit).
    bool getIsWin(const TConversionTable* rates) const;
    bool getIsLoss(const TConversionTable* rates) const;
    bool getIsEven(const TConversionTable* rates) const;
    bool getIsNetWin(const TConversionTable* rates) const;
    bool getIsNetLoss(const TConversionTable* rates) const;
    bool getIsNetEven(const TConversionTable* rates) const;
    std::string getEntryPriceString(const TPairList& pairs) const;
    std::string getExitPriceString(const TPairList& pairs) const;
    // The pair and time step lie inside their tables, the time step one a test can be taken on (an edited
    // score file may hold others).
    bool getIsInTables() const { return pair.getIsValid() && quorvaneTimeStepSerialOf(timeStep.getSerial()) >= 0; }
    // The profit can be priced: there is a table (its pair information), and the pair is quoted in yen or
    // the table has a rate of the exit day.
    bool getIsConvertible(const TConversionTable* rates) const;
    // The move in pips, as traders count them (see pipSize), signed by the answer: 0 for a STAY; and after the
    // pair's spread of `pairs`.
    double getPips(const TPairList& pairs) const;
    double getNetPips(const TPairList& pairs) const;
    // 1 won, −1 lost, 0 even: by the profit in yen where it can be priced with `rates`, else by the points.
    int getOutcome(const TConversionTable* rates) const;
    // A pair's pip: 0.01 for a pair quoted in yen, 0.0001 for the others.
    static double pipSize(TPair pair) { return pair.getIsYenQuoted() ? 0.01 : 0.0001; }

private:
    float profitOf(std::int64_t points, const TConversionTable* rates) const;
};
