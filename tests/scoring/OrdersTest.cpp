#include "scoring/Orders.h"

#include <gtest/gtest.h>
#include <map>

namespace {

THistoricalRecord minute(std::int32_t open, std::int32_t high, std::int32_t low, std::int32_t close = 0) {
    THistoricalRecord r;
    r.time = 600;
    r.open = open;
    r.high = high;
    r.low = low;
    r.close = close != 0 ? close : open;
    return r;
}

const TPosition longPosition(TPosition::Long), shortPosition(TPosition::Short);

} // namespace

// One minute against a LONG's stop 990 and target 1020, and a SHORT's stop 1010 and target 980: the level
// its range reaches, the open beyond a level (a gap fills at the open), the stop when both are reached.
TEST(OrdersTest, AMinuteClosesAtTheLevelItReachesAtItsOpenBeyondOneAndAtTheStopWhenItReachesBoth) {
    const struct {
        TPosition answer;
        THistoricalRecord bar;
        TExitReason reason;
        std::int32_t price;
        bool both;
    } cases[] = {
        {longPosition, minute(1000, 1005, 995), TExitReason::none, 0, false},
        {longPosition, minute(1000, 1020, 995), TExitReason::target, 1020, false}, // touched
        {longPosition, minute(1000, 1005, 990), TExitReason::stop, 990, false},
        {longPosition, minute(1000, 1025, 985), TExitReason::stop, 990, true},
        {longPosition, minute(985, 1000, 980), TExitReason::stop, 985, false},      // opened below the stop
        {longPosition, minute(1030, 1035, 1025), TExitReason::target, 1030, false}, // opened above the target
        {shortPosition, minute(1000, 1010, 995), TExitReason::stop, 1010, false},
        {shortPosition, minute(1000, 1005, 979), TExitReason::target, 980, false},
        {shortPosition, minute(1015, 1020, 1012), TExitReason::stop, 1015, false},
        {shortPosition, minute(975, 978, 970), TExitReason::target, 975, false},
        {shortPosition, minute(1000, 1015, 975), TExitReason::stop, 1010, true},
        {shortPosition, minute(1000, 1005, 990), TExitReason::none, 0, false},
        // Opened exactly at a level and reaching the other within the minute: the level at the open, alone.
        {longPosition, minute(990, 1025, 985), TExitReason::stop, 990, false},
        {longPosition, minute(1020, 1025, 985), TExitReason::target, 1020, false},
        {shortPosition, minute(1010, 1015, 975), TExitReason::stop, 1010, false},
        {shortPosition, minute(980, 1015, 975), TExitReason::target, 980, false},
    };
    for (const auto& c : cases) {
        const TOrderLevels levels =
            c.answer.getSerial() == TPosition::Long ? TOrderLevels{990, 1020} : TOrderLevels{1010, 980};
        const auto hit = TOrders::hitIn(c.answer, levels, c.bar);
        const std::string what = std::to_string(c.answer.getSerial()) + " " + std::to_string(c.bar.open) + "/" +
                                 std::to_string(c.bar.high) + "/" + std::to_string(c.bar.low);
        if (c.reason == TExitReason::none) {
            EXPECT_FALSE(hit) << what;
            continue;
        }
        ASSERT_TRUE(hit) << what;
        EXPECT_EQ(hit->reason, c.reason) << what;
        EXPECT_EQ(hit->price, c.price) << what;
        EXPECT_EQ(hit->bothInOneMinute, c.both) << what;
        EXPECT_EQ(hit->time, 600);
    }
    // A level not set is never reached; a minute without a price, a STAY or no level reaches nothing.
    EXPECT_FALSE(TOrders::hitIn(longPosition, {missingValue, 1020}, minute(1000, 1005, 900)));
    EXPECT_FALSE(TOrders::hitIn(longPosition, {990, 1020}, THistoricalRecord{}));
    EXPECT_FALSE(TOrders::hitIn(TPosition(TPosition::Stay), {990, 1020}, minute(1000, 1030, 900)));
    EXPECT_FALSE(TOrders::hitIn(longPosition, {}, minute(1000, 1030, 900)));
}

// The minutes are walked in time order from the first up to the last before `to`, those without a price
// skipped: the first that reaches a level closes the position.
TEST(OrdersTest, TheFirstMinuteToReachALevelClosesThePosition) {
    std::map<std::int32_t, THistoricalRecord> minutes = {
        {100, minute(1000, 1005, 995)}, {102, minute(1002, 1021, 1000)}, {103, minute(1000, 1001, 980)}};
    const TMinuteSource source = [&minutes](std::int32_t t) {
        const auto it = minutes.find(t);
        return it == minutes.end() ? THistoricalRecord{} : it->second;
    };
    const auto hit = TOrders::firstHit(longPosition, {990, 1020}, 100, 110, source);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->time, 102);
    EXPECT_EQ(hit->reason, TExitReason::target);
    EXPECT_FALSE(TOrders::firstHit(longPosition, {990, 1020}, 100, 102, source)) << "`to` is not walked";
    const auto stop = TOrders::firstHit(longPosition, {990, 1030}, 100, 110, source);
    ASSERT_TRUE(stop);
    EXPECT_EQ(std::make_pair(stop->time, stop->price), std::make_pair(103, 990));
}

TEST(OrdersTest, LevelsFitOnTheirSideOfThePrice) {
    EXPECT_TRUE(TOrders::stopFits(longPosition, 1000, 999));
    EXPECT_FALSE(TOrders::stopFits(longPosition, 1000, 1000));
    EXPECT_FALSE(TOrders::stopFits(longPosition, 1000, 1001));
    EXPECT_TRUE(TOrders::stopFits(shortPosition, 1000, 1001));
    EXPECT_TRUE(TOrders::targetFits(longPosition, 1000, 1001));
    EXPECT_FALSE(TOrders::targetFits(shortPosition, 1000, 1001));
    EXPECT_FALSE(TOrders::targetFits(longPosition, 1000, missingValue));
}

// The worst and best a position saw from the minute after its entry bar through the last minute, with the
// exit price; minutes before, and minutes without a price, count for nothing.
TEST(OrdersTest, TheExcursionsRunFromTheMinuteAfterTheEntryBarToTheExit) {
    std::map<std::int32_t, THistoricalRecord> minutes = {{59, minute(1000, 1100, 900)},
                                                         {60, minute(1000, 1010, 995)},
                                                         {62, minute(1004, 1006, 990)},
                                                         {63, minute(1004, 1050, 950)}};
    const TMinuteSource source = [&minutes](std::int32_t t) {
        const auto it = minutes.find(t);
        return it == minutes.end() ? THistoricalRecord{} : it->second;
    };
    const TExcursion longOne = TExcursion::over(longPosition, 1000, 60, 62, 1003, source);
    EXPECT_EQ(longOne.adverse, 10);
    EXPECT_EQ(longOne.favourable, 10);
    const TExcursion shortOne = TExcursion::over(shortPosition, 1000, 60, 62, 985, source);
    EXPECT_EQ(shortOne.adverse, 10);
    EXPECT_EQ(shortOne.favourable, 15); // the exit's price
    const TExcursion never =
        TExcursion::over(longPosition, 1000, 60, 62, 1000, [](std::int32_t) { return THistoricalRecord{}; });
    EXPECT_EQ(never.adverse + never.favourable, 0);
}
