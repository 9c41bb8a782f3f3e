#pragma once
// A replay position's stop-loss and take-profit, and how they are settled: the minutes inside each bar the
// position lives through are walked in time order, so that it closes where the market first reached a
// level, whatever the time scale it was taken on.
#include "data/BarFile.h"
#include "domain/Missing.h"
#include "domain/Position.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Why a replay's position closed: at its stop or target, by the user at a bar's close, or held to the
// question's horizon.
enum class TExitReason { none, stop, target, early, horizon };

// "stop", "target", "early", "horizon"; empty for none. The names of the files and the tools.
std::string exitReasonName(TExitReason reason);

// A position's levels, prices in points as the bars hold them; missingValue where none is set.
struct TOrderLevels {
    std::int32_t stop = missingValue;
    std::int32_t target = missingValue;

    bool hasStop() const { return hasValue(stop); }
    bool hasTarget() const { return hasValue(target); }
    bool operator==(const TOrderLevels&) const = default;
};

// The two levels a position may carry.
enum class TLevel { stop, target };

// Where a replay's levels are placed as its position opens: multiples of the question bars' average true
// range from the entry (0 places none).
struct TOrderDistances {
    double stop = 0;
    double target = 0;
    bool operator==(const TOrderDistances&) const = default;
};
// The distances a user chooses among: none, then stop : target in average true ranges.
inline constexpr TOrderDistances orderDistanceChoices[] = {{0, 0}, {1, 1}, {1, 1.5}, {1, 2}, {1, 3}, {1.5, 3}, {2, 4}};
// "1:2" in config.txt ("0:0" for none); a text that names no choice is none.
std::string orderDistancesText(TOrderDistances distances);
TOrderDistances parseOrderDistances(const std::string& text);

// Where a level closed a position: the minute, the price (the level, or the minute's open where the market
// opened beyond it) and which level; both levels inside one minute close at the stop, so marked.
struct TLevelHit {
    std::int32_t time = 0;
    std::int32_t price = 0;
    TExitReason reason = TExitReason::none;
    bool bothInOneMinute = false;
};

// The one-minute bar holding a time (its time is the minute's; not valid where the minute has no price).
using TMinuteSource = std::function<THistoricalRecord(std::int32_t time)>;

// A one-minute bar file as a minute source, read `chunk` minutes at a time from the first asked for: the
// minutes of a bar, or of a day, come in one read rather than one each.
class TMinuteReader {
public:
    explicit TMinuteReader(const TBarFile& minutes, std::int32_t chunk = 1440) : minutes_(&minutes), chunk_(chunk) {}
    THistoricalRecord operator()(std::int32_t time) const;

private:
    const TBarFile* minutes_;
    std::int32_t chunk_;
    mutable std::int32_t from_ = 0;
    mutable std::vector<THistoricalRecord> window_;
};

class TOrders {
public:
    // Whether `minute` reaches a level of a LONG or SHORT position: the open beyond a level closes at the open
    // (a gap: worse than the stop, better than the target); a range that reaches one closes at it; a range
    // that reaches both closes at the stop. None for a minute without a price or without levels.
    static std::optional<TLevelHit> hitIn(TPosition answer, const TOrderLevels& levels,
                                          const THistoricalRecord& minute);
    // The first minute from `from` up to but not including `to` whose prices reach a level.
    static std::optional<TLevelHit> firstHit(TPosition answer, const TOrderLevels& levels, std::int32_t from,
                                             std::int32_t to, const TMinuteSource& minuteAt);
    // A level the position can hold: a stop on the losing side of `price` and a target on the winning side
    // (a LONG's stop below it, its target above; a SHORT's the other way round), more than zero points away.
    static bool stopFits(TPosition answer, std::int32_t price, std::int32_t stop);
    static bool targetFits(TPosition answer, std::int32_t price, std::int32_t target);
    static bool fits(TLevel level, TPosition answer, std::int32_t price, std::int32_t value) {
        return level == TLevel::stop ? stopFits(answer, price, value) : targetFits(answer, price, value);
    }
    // The level `distance` points from `price` on its side: below a LONG's price for its stop, above for its
    // target, the other way round for a SHORT.
    static std::int32_t levelAt(TLevel level, TPosition answer, std::int32_t price, std::int64_t distance);
    // The average true range of `bars` in points (each bar's range, widened to the close before where that
    // lies outside it; bars without prices left out); 0 for none.
    static double averageTrueRange(const std::vector<THistoricalRecord>& bars);
};

// The worst and best prices a position saw, in points from its entry, both ≥ 0 (adverse and favourable).
struct TExcursion {
    std::int64_t adverse = 0;
    std::int64_t favourable = 0;

    // From the first minute after `entryBarEnd` (the entry is the entry bar's close) through `lastMinute`,
    // and `exitPrice` besides: for a stop or target the minutes through the one before the exit, for an exit
    // at a bar's close through that bar's last minute.
    static TExcursion over(TPosition answer, std::int32_t entryPrice, std::int32_t entryBarEnd, std::int32_t lastMinute,
                           std::int32_t exitPrice, const TMinuteSource& minuteAt);
    // Takes in the low and high of a bar or a minute (nothing of one without prices), or one price, as a
    // position of `answer` entered at `entryPrice` saw them.
    void see(TPosition answer, std::int32_t entryPrice, const THistoricalRecord& bar);
    void see(TPosition answer, std::int32_t entryPrice, std::int32_t price);
};
