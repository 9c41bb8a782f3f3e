#pragma once
// Time zones of the system's tz database (the zoneinfo files of Debian's tzdata), read without Qt, and
// fixed offsets. Times are whole minutes since 1970-01-01 00:00 UTC ("UTC minutes") or the same count
// on a zone's wall clock ("local minutes").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TTimeZone {
public:
    // The zone file $TZDIR/NAME (by default /usr/share/zoneinfo/NAME). Throws FileError when there is no
    // such zone or its file cannot be read.
    static TTimeZone named(const std::string& name);
    // A zone from the bytes of a zone file, named `fileName` in what is reported. Throws FileError for
    // bytes the tz database would not write.
    static TTimeZone fromZoneFile(const std::string& bytes, const std::string& fileName);
    // A zone `offsetMinutes` east of UTC all year.
    static TTimeZone fixed(int offsetMinutes);
    // The same zone with its clock `minutes` ahead (a broker's clock kept at New York + 7 hours, say).
    TTimeZone shifted(int minutes) const;

    // Minutes east of UTC at a UTC minute.
    int offsetAt(std::int64_t utcMinute) const;

    // The UTC minutes a wall-clock minute of the zone stands for, earliest first: one as a rule, two in
    // the hour repeated when the clocks go back, none in the hour skipped when they go forward.
    struct Instants {
        int count = 0;
        std::int64_t first = 0, second = 0;
    };
    Instants toUtc(std::int64_t localMinute) const;
    // The UTC minutes [from, to) around `utcMinute` in which the offset stays `offset` (a span may end
    // before the next change, at a year's end say, but never after it).
    struct Steady {
        std::int64_t from = 0, to = 0;
        int offset = 0;
    };
    Steady steadyAt(std::int64_t utcMinute) const;
    // The offset in force just before `utcMinute`'s day: what a skipped wall-clock minute is read with.
    int offsetBefore(std::int64_t utcMinute) const { return offsetAt(utcMinute - 1440); }

private:
    // Daylight saving by the rule of a zone file's footer ("EST5EDT,M3.2.0,M11.1.0"), for times after
    // its last listed change.
    struct Rule {
        int standard = 0, daylight = 0; // minutes east of UTC
        int startMonth = 0, startWeek = 0, startDay = 0, startMinute = 120;
        int endMonth = 0, endWeek = 0, endDay = 0, endMinute = 120;
    };
    // The rule's year of an instant (its calendar year on the standard clock) as UTC minutes: where it
    // begins, its two changes, where the next begins.
    struct RuleYear {
        std::int64_t begin, start, end, next;
    };
    RuleYear ruleYearOf(std::int64_t utcMinute) const;
    int ruleOffsetAt(std::int64_t utcMinute) const;
    // The span of steadyAt within the rule's year of `utcMinute`.
    Steady ruleSteadyAt(std::int64_t utcMinute) const;
    static std::optional<Rule> parseRule(const std::string& footer, int& fixedOffset);

    std::vector<std::int64_t> changes_; // UTC minutes of each change, ascending
    std::vector<int> offsets_;          // the offset from each change on
    int initialOffset_ = 0;             // before the first change
    std::optional<Rule> rule_;
    int shift_ = 0;
};

// Minutes from 1970-01-01 to the day `year`-`month`-`day` (proleptic Gregorian).
std::int64_t daysFromCivil(int year, int month, int day);
