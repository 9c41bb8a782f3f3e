#include "platform/TimeZone.h"
#include "platform/FileIo.h"
#include "support/TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {
std::int64_t utc(int y, int mo, int d, int h, int mi) {
    return daysFromCivil(y, mo, d) * 1440 + h * 60 + mi;
}
} // namespace

TEST(TimeZoneTest, DaysFromCivil) {
    EXPECT_EQ(daysFromCivil(1970, 1, 1), 0);
    EXPECT_EQ(daysFromCivil(2000, 1, 1), 10957);
    EXPECT_EQ(daysFromCivil(2008, 3, 1) - daysFromCivil(2008, 2, 28), 2); // a leap day
    EXPECT_EQ(daysFromCivil(1969, 12, 31), -1);
}

// New York changed its clocks on 2008-03-09 and 2008-11-02, 2010-03-14 and 2010-11-07, at 02:00 local;
// broker time is New York's clock seven hours ahead.
TEST(TimeZoneTest, NewYorkAndBrokerTimeAcrossTheChangesOf2008And2010) {
    const TTimeZone newYork = TTimeZone::named("America/New_York");
    const TTimeZone broker = newYork.shifted(7 * 60);
    const struct {
        const char* when;
        std::int64_t utcMinute;
        int newYorkOffset;
    } offsets[] = {
        {"2008-03-09 06:59 UTC, the last minute of EST", utc(2008, 3, 9, 6, 59), -300},
        {"2008-03-09 07:00 UTC, EDT", utc(2008, 3, 9, 7, 0), -240},
        {"2008-11-02 05:59 UTC, the last minute of EDT", utc(2008, 11, 2, 5, 59), -240},
        {"2008-11-02 06:00 UTC, EST", utc(2008, 11, 2, 6, 0), -300},
        {"2010-03-14 07:00 UTC", utc(2010, 3, 14, 7, 0), -240},
        {"2010-11-07 06:00 UTC", utc(2010, 11, 7, 6, 0), -300},
        {"2007-01-02 12:00 UTC, winter", utc(2007, 1, 2, 12, 0), -300},
    };
    for (const auto& c : offsets) {
        EXPECT_EQ(newYork.offsetAt(c.utcMinute), c.newYorkOffset) << c.when;
        EXPECT_EQ(broker.offsetAt(c.utcMinute), c.newYorkOffset + 420) << c.when;
    }
    const struct {
        const char* when;
        std::int64_t localMinute;
        int count;
        std::int64_t first, second;
    } walls[] = {
        {"an ordinary minute", utc(2008, 6, 1, 12, 0), 1, utc(2008, 6, 1, 16, 0), 0},
        {"01:59 before the spring change", utc(2008, 3, 9, 1, 59), 1, utc(2008, 3, 9, 6, 59), 0},
        {"02:30 in the skipped hour", utc(2008, 3, 9, 2, 30), 0, 0, 0},
        {"03:00 after it", utc(2008, 3, 9, 3, 0), 1, utc(2008, 3, 9, 7, 0), 0},
        {"01:30 in the repeated hour: EDT, then EST", utc(2008, 11, 2, 1, 30), 2, utc(2008, 11, 2, 5, 30),
         utc(2008, 11, 2, 6, 30)},
        {"02:00 after it", utc(2008, 11, 2, 2, 0), 1, utc(2008, 11, 2, 7, 0), 0},
        {"2010's repeated hour", utc(2010, 11, 7, 1, 0), 2, utc(2010, 11, 7, 5, 0), utc(2010, 11, 7, 6, 0)},
    };
    for (const auto& c : walls) {
        const TTimeZone::Instants at = newYork.toUtc(c.localMinute);
        ASSERT_EQ(at.count, c.count) << c.when;
        if (c.count > 0) {
            EXPECT_EQ(at.first, c.first) << c.when;
        }
        if (c.count > 1) {
            EXPECT_EQ(at.second, c.second) << c.when;
        }
        // Broker time: the same instants seven hours later on its clock.
        const TTimeZone::Instants b = broker.toUtc(c.localMinute + 420);
        EXPECT_EQ(b.count, c.count) << c.when;
        EXPECT_EQ(b.first, at.first) << c.when;
    }
}

// A zone file that lists no change and leaves daylight saving to its footer rule, as a slim file does
// after its last listed change, gives the same offsets as the full file.
namespace {
// A version-2 zone file of one type (EST) whose footer is `footer`.
std::string zoneFileWithFooter(const std::string& footer) {
    auto header = [](char version, std::uint32_t types, std::uint32_t chars) {
        std::string h = std::string("TZif") + version + std::string(15, '\0');
        for (std::uint32_t count : {0u, 0u, 0u, 0u, types, chars}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                h += static_cast<char>((count >> shift) & 0xFF);
            }
        }
        return h;
    };
    const std::string est = std::string("\xFF\xFF\xB9\xB0", 4) + std::string("\0\0", 2); // -18000 s, not daylight
    std::string zone = header('2', 1, 4) + est + std::string("EST", 4);
    return zone + header('2', 1, 4) + est + std::string("EST", 4) + "\n" + footer + "\n";
}
} // namespace

TEST(TimeZoneTest, TheFooterRuleAgreesWithTheListedChanges) {
    // The zone files' own footers; in the south, daylight saving spans the new year.
    const struct {
        const char* footer;
        const char* zone;
    } cases[] = {{"EST5EDT,M3.2.0,M11.1.0", "America/New_York"},
                 {"AEST-10AEDT,M10.1.0,M4.1.0/3", "Australia/Sydney"},
                 {"NZST-12NZDT,M9.5.0,M4.1.0/3", "Pacific/Auckland"}};
    for (const auto& c : cases) {
        const TTimeZone ruled = TTimeZone::fromZoneFile(zoneFileWithFooter(c.footer), c.footer);
        const TTimeZone listed = TTimeZone::named(c.zone);
        for (std::int64_t m = utc(2008, 1, 1, 0, 0); m < utc(2011, 1, 1, 0, 0); m += 30) {
            ASSERT_EQ(ruled.offsetAt(m), listed.offsetAt(m)) << c.zone << " " << m;
        }
    }
}

// A steady span holds its minute, has one offset from its first minute to its last, and ends no later than
// the next change: for listed changes, for a footer's rule (north and south), for fixed and shifted clocks.
TEST(TimeZoneTest, ASteadySpanHasOneOffsetAndEndsByTheNextChange) {
    const TTimeZone zones[] = {TTimeZone::named("America/New_York"),
                               TTimeZone::named("Australia/Sydney"),
                               TTimeZone::fromZoneFile(zoneFileWithFooter("EST5EDT,M3.2.0,M11.1.0"), "ruled"),
                               TTimeZone::fromZoneFile(zoneFileWithFooter("AEST-10AEDT,M10.1.0,M4.1.0/3"), "south"),
                               TTimeZone::fixed(-300),
                               TTimeZone::named("America/New_York").shifted(7 * 60)};
    for (const TTimeZone& zone : zones) {
        for (std::int64_t m = utc(2006, 1, 1, 0, 0); m < utc(2012, 1, 1, 0, 0); m += 9973) {
            const TTimeZone::Steady span = zone.steadyAt(m);
            ASSERT_LE(span.from, m);
            ASSERT_LT(m, span.to);
            ASSERT_EQ(zone.offsetAt(span.from), span.offset) << m;
            // Every six hours through the span (up to 200 days of it), and its last minute.
            const std::int64_t end = std::min(span.to, span.from + 200 * 1440);
            for (std::int64_t t = span.from; t < end; t += 360) {
                ASSERT_EQ(zone.offsetAt(t), span.offset) << m << " " << t;
            }
            ASSERT_EQ(zone.offsetAt(end - 1), span.offset) << m;
        }
    }
}

TEST(TimeZoneTest, UnknownOrDamagedZonesAreRefused) {
    FolderSandbox sandbox;
    for (const char* name : {"Mars/Olympus_Mons", "../etc/passwd", "/etc/passwd", ""}) {
        EXPECT_THROW(TTimeZone::named(name), FileError) << name;
    }
    const std::string dir = sandbox.root() + "/zoneinfo";
    std::filesystem::create_directories(dir);
    writeWholeFile(dir + "/Broken", "TZif2 and then nothing of a zone");
    setenv("TZDIR", dir.c_str(), 1);
    EXPECT_THROW(TTimeZone::named("Broken"), FileError);
    unsetenv("TZDIR");
    EXPECT_EQ(TTimeZone::fixed(-300).offsetAt(utc(2008, 7, 1, 0, 0)), -300);
    EXPECT_EQ(TTimeZone::named("Asia/Tokyo").offsetAt(utc(2008, 7, 1, 0, 0)), 540);
    // A footer rule naming a month, week or day that does not exist, with or without a time of change.
    for (const char* footer : {"EST5EDT,M13.2.0/2,M11.1.0", "EST5EDT,M0.2.0,M11.1.0", "EST5EDT,M3.2.0,M11.6.0/2",
                               "EST5EDT,M3.2.7/2,M11.1.0", "EST5EDT,M3.2.0/x,M11.1.0"}) {
        EXPECT_THROW(TTimeZone::fromZoneFile(zoneFileWithFooter(footer), "footer"), FileError) << footer;
    }
    EXPECT_NO_THROW(TTimeZone::fromZoneFile(zoneFileWithFooter("EST5"), "footer"));
}
