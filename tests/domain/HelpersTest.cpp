/*
 * Checks the missing-value rules of integer and single arithmetic, the near-zero test and comma
 * trimming. It also checks randomRange with its replaceable random source, swapInt, the strict
 * number parsers, and TStopWatch over a replaceable tick source. Each replaced source is put back
 * with an empty function before its test ends, so later tests get the defaults.
 */
#include "domain/Helpers.h"
#include "domain/Missing.h"
#include "domain/StopWatch.h"
#include "platform/Ticks.h"

#include <gtest/gtest.h>
#include <set>

TEST(MissingTest, IntegerArithmeticCarriesMissing) {
    // A missing operand on either side gives missingValue instead of a difference.
    EXPECT_EQ(subInt(5, missingValue), missingValue);
    EXPECT_EQ(subInt(missingValue, 5), missingValue);
    EXPECT_EQ(subInt(5, 7), -2);
    EXPECT_FALSE(hasValue(missingValue));
    EXPECT_TRUE(isMissing(-999999));
}

TEST(MissingTest, SingleArithmeticAndTolerance) {
    struct Row {
        float x;
        bool hasValue;
    };
    // Closeness to the sentinel decides: 98.5 above it still counts as missing, 149 above has a
    // value, and -1999998, far below, has a value too.
    const Row rows[] = {{-999999.0f, false}, {-999950.0f, false}, {-999900.5f, false}, {-999850.0f, true},
                        {0.0f, true},        {112.345f, true},    {-1999998.0f, true}};
    for (const Row& row : rows) {
        EXPECT_EQ(hasValueF(row.x), row.hasValue) << row.x;
    }
    EXPECT_EQ(addSingle(1.5f, 2.0f), 3.5f);
    // -999950 is treated as missing, so the result is exactly missingValueF rather than -999951.
    EXPECT_EQ(subSingle(-999950.0f, 1.0f), missingValueF);
    EXPECT_EQ(subSingle(5.0f, 1.5f), 3.5f);
    EXPECT_EQ(subSingleInt(10.5f, 3), 7.5f);
    EXPECT_EQ(subSingleInt(10.5f, missingValue), missingValueF);
    EXPECT_EQ(addSingle(missingValueF, 1.0f), missingValueF);
}

TEST(MissingTest, ZeroRule) {
    // Magnitudes up to 0.0001, on either side of zero, count as zero; 0.00011 does not.
    EXPECT_FALSE(isNonZeroF(0.00005f));
    EXPECT_FALSE(isNonZeroF(-0.0001f));
    EXPECT_TRUE(isNonZeroF(-0.0002f));
    EXPECT_TRUE(isNonZeroF(0.00011f));
}

TEST(HelpersTest, RemoveLastComma) {
    // Only one trailing comma is cut, and an empty text stays empty.
    const std::pair<const char*, const char*> rows[] = {{"1,2,", "1,2"}, {"1,2", "1,2"}, {",", ""}, {"", ""}};
    for (const auto& [in, out] : rows) {
        EXPECT_EQ(removeLastComma(in), out) << in;
    }
}

TEST(HelpersTest, RandomRangeCoversBothEndsAndNothingElse) {
    EXPECT_EQ(randomRange(7, 7), 7);
    // A source value of 0.0 maps to the low end. A value just under 1 maps to the high end: 7
    // values from 3 to 9, so 3 + 6 = 9.
    setRandomSource([] { return 0.0; });
    EXPECT_EQ(randomRange(3, 9), 3);
    setRandomSource([] { return 0.9999999; });
    EXPECT_EQ(randomRange(3, 9), 9);
    // An empty function restores the built-in generator, and seedRandom makes its draws
    // repeatable.
    setRandomSource({});
    seedRandom(42);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = randomRange(3, 9);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 9);
        seen.insert(v);
    }
    // All 7 values from 3 to 9 turn up in 2000 draws.
    EXPECT_EQ(seen.size(), 7u);
    seedRandom(42);
    int first = randomRange(0, 1000000);
    seedRandom(42);
    EXPECT_EQ(randomRange(0, 1000000), first);
}

TEST(HelpersTest, SwapAndParse) {
    std::int32_t a = 1, b = 2;
    swapInt(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    EXPECT_EQ(parseInt("-42"), -42);
    EXPECT_EQ(parseInt("+7"), 7);
    // Empty text, letters, fractions, trailing characters, two signs and a number too big for 32
    // bits are all rejected.
    for (const char* bad : {"", "x", "1.5", "12a", "+-3", "99999999999"}) {
        EXPECT_THROW(parseInt(bad), std::invalid_argument) << bad;
    }
    EXPECT_DOUBLE_EQ(parseDouble("0.001"), 0.001);
    // A comma is not accepted as the decimal point.
    EXPECT_THROW(parseDouble("0,001"), std::invalid_argument);
}

TEST(StopWatchTest, ElapsedSurvivesTickWrap) {
    // The tick count starts 0x100 below the 32-bit wrap, so adding 0x200 crosses zero. The elapsed
    // time must still come out as 0x200.
    std::uint32_t now = 0xFFFFFF00u;
    setTickSource([&] { return now; });
    TStopWatch watch;
    watch.start();
    now += 0x200; // wraps past zero
    EXPECT_EQ(watch.getElapsed(), 0x200u);
    watch.pause(); // a review: the time it takes is not counted
    now += 5000;
    EXPECT_EQ(watch.getElapsed(), 0x200u);
    watch.resume();
    now += 10;
    // Only ticks outside the pause add to the elapsed time.
    EXPECT_EQ(watch.getElapsed(), 0x200u + 10);
    setTickSource({});
}
