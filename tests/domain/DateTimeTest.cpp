/*
 * Checks the day and minute numbering of the date helpers: day numbers counted from 1899-12-30,
 * minute stamps, the 5 ms rounding allowance, weekday numbers, text formatting and parsing, and
 * the message myTimeBetween records for a reversed span. Encoding and decoding are checked against
 * each other as well as against fixed numbers.
 */
#include "domain/DateTime.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <tuple>

TEST(DateTimeTest, ReferenceStamps) {
    // Known day numbers: 1900 is no leap year, so 1900-03-01 follows 1900-02-28.
    const struct {
        int year, month, day;
        std::int64_t number;
    } days[] = {{1899, 12, 30, 0}, {1900, 1, 1, 2}, {1900, 2, 28, 60}, {1900, 3, 1, 61}, {2007, 1, 1, 39083}};
    // Each row is checked both ways: encodeDay must give the number, and decoding that number as a
    // whole-day TDateTime must give the same year, month and day back.
    for (const auto& d : days) {
        EXPECT_EQ(encodeDay(d.year, d.month, d.day), d.number) << d.year << "-" << d.month << "-" << d.day;
        const TCalendarTime t = decodeDateTime(static_cast<TDateTime>(d.number));
        EXPECT_EQ(std::tie(t.year, t.month, t.day), std::tie(d.year, d.month, d.day)) << d.number;
    }
    EXPECT_FALSE(isValidDate(1900, 2, 29));
    EXPECT_EQ(encodeDay(2000, 1, 1), 36526);
    // Minute stamps count from 2000-01-01 at midnight, day 36526. 2007-01-01 is day 39083, which
    // is 2557 days later, and 2557 × 1440 = 3682080.
    EXPECT_EQ(dateTimeToMinute(encodeDateTime(2007, 1, 1)), 3682080);
    // 2011-01-01 is 1461 days after 2007-01-01 because 2008 is a leap year, so its stamp is
    // 3682080 + 1461 × 1440 = 5785920.
    EXPECT_EQ(dateTimeToMinute(encodeDateTime(2011, 1, 1)), 5785920);
    EXPECT_DOUBLE_EQ(minuteToDateTime(3682080), encodeDateTime(2007, 1, 1));
}

TEST(DateTimeTest, FiveMillisecondTolerance) {
    // 59.999 s is 1 ms short of the next minute, which is within the 5 ms allowance, so it counts
    // as that minute. 59.990 s is 10 ms short and stays in minute 3682080.
    EXPECT_EQ(dateTimeToMinute(encodeDateTime(2007, 1, 1, 0, 0, 59, 999)), 3682081);
    EXPECT_EQ(dateTimeToMinute(encodeDateTime(2007, 1, 1, 0, 0, 59, 990)), 3682080);
}

TEST(DateTimeTest, StampsRoundTripThroughDateTimes) {
    for (std::int32_t stamp = stamp2007; stamp <= stamp2011; stamp += 997) {
        // A step of 997 is not a multiple of 60 or 1440, so the stamps fall at many different
        // times of day. ASSERT stops at the first stamp that fails.
        ASSERT_EQ(dateTimeToMinute(minuteToDateTime(stamp)), stamp);
    }
}

TEST(DateTimeTest, CalendarArithmetic) {
    // 58.5 s decodes to second 58 and millisecond 500 and is not rounded up.
    TCalendarTime t = decodeDateTime(encodeDateTime(2008, 2, 29, 23, 59, 58, 500));
    EXPECT_EQ(t.year, 2008);
    EXPECT_EQ(t.month, 2);
    EXPECT_EQ(t.day, 29);
    EXPECT_EQ(t.hour, 23);
    EXPECT_EQ(t.minute, 59);
    EXPECT_EQ(t.second, 58);
    EXPECT_EQ(t.millisecond, 500);
    // Weekdays are numbered with Monday as 2 and Saturday as 7, which makes Sunday 1.
    EXPECT_EQ(dayOfWeek(encodeDateTime(2007, 1, 1)), 2);   // a Monday
    EXPECT_EQ(dayOfWeek(encodeDateTime(2010, 12, 25)), 7); // a Saturday
    // The run starts 3000 minutes before stamp2007 and covers 20 days. The stamp-only weekday must
    // match the weekday of the decoded date.
    for (std::int32_t stamp = stamp2007 - 3000; stamp < stamp2007 + 20 * 1440; stamp += 397) {
        ASSERT_EQ(dayOfWeekOfStamp(stamp), dayOfWeek(minuteToDateTime(stamp))) << stamp;
    }
    EXPECT_FALSE(isValidDate(2009, 2, 29));
    EXPECT_TRUE(isValidDate(2000, 2, 29));
}

TEST(DateTimeTest, DateStampsAndTexts) {
    TIDateTime t{3682080 + 1439};
    // The stamp at 23:59 truncates to its own midnight. A stamp already at midnight, as in the
    // next line, comes back unchanged.
    EXPECT_EQ(t.getDateStamp(), 3682080);
    EXPECT_DOUBLE_EQ(t.getDate(), encodeDateTime(2007, 1, 1));
    EXPECT_EQ(TIDateTime{3682080 + 1440}.getDateStamp(), 3682080 + 1440);
    // The text has a two-digit year, then year/month/day and hours:minutes.
    EXPECT_EQ(TIDateTime{dateTimeToMinute(encodeDateTime(2010, 12, 31, 23, 59))}.getToDateTimeString(),
              "10/12/31 23:59");
    TDateTime dt = encodeDateTime(2009, 3, 7, 8, 5, 9, 900);
    EXPECT_EQ(formatDate(dt), "2009/03/07");
    // The 900 ms are dropped, not rounded up to 10 s, so the parsed text equals the time without
    // its milliseconds.
    EXPECT_EQ(formatTime(dt), "08:05:09");
    EXPECT_DOUBLE_EQ(parseDateTime(formatDate(dt) + " " + formatTime(dt)), encodeDateTime(2009, 3, 7, 8, 5, 9));
    // An impossible month and a text that is not a date both throw std::invalid_argument.
    EXPECT_THROW(parseDateTime("2009/13/07 08:05:09"), std::invalid_argument);
    EXPECT_THROW(parseDateTime("yesterday"), std::invalid_argument);
}

TEST(DateTimeTest, ReversedSpanIsReportedAndStillMeasured) {
    MessageRecorder recorder;
    // The 5 ms are taken off the start, which here is the later end: one day less 5 ms.
    EXPECT_EQ(myTimeBetween(encodeDateTime(2000, 1, 2), encodeDateTime(2000, 1, 1)), 1439);
    // The reversed span is still measured, and it leaves exactly one recorded message.
    EXPECT_EQ(recorder.texts(), std::vector<std::string>{"myTimeBetween の起点と終点の設定が不正です。"});
}
