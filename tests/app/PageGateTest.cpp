#include "app/PageGate.h"

#include <gtest/gtest.h>

namespace {

constexpr int enter = 0x01000004;
constexpr int space = 0x20;

// A window system whose clock stands `offset` ms behind ours and reads each press `delay` ms after it was made.
struct Presses {
    TPageGate gate;
    std::uint32_t offset = 0;
    // A press made at `at` (our clock) and read at `readAt`.
    bool press(std::uint32_t at, std::uint32_t readAt, int key = enter, bool repeat = false) {
        return gate.take(at - offset, readAt, key, repeat);
    }
};

TEST(PageGate, APressActsOnlyOnThePageOnScreenWhenItWasMade) {
    // The window system's clock near its wrap and far from ours: only differences count.
    for (const std::uint32_t offset : {0u, 123456789u, 0u - 7000u}) {
        SCOPED_TRACE(offset);
        Presses p{{}, offset};
        EXPECT_TRUE(p.press(1000, 1001));  // before any page is turned, presses act
        p.gate.turned(1001);               // the first Enter turns the page ...
        EXPECT_FALSE(p.press(1012, 1200)); // ... its double, read before the new page is painted: dropped
        p.gate.shown(1400);
        EXPECT_FALSE(p.press(1030, 1450)); // read after the paint, made before it (a loaded machine): dropped
        EXPECT_TRUE(p.press(1500, 1501));  // made while the page was on screen: acts
        EXPECT_TRUE(p.press(1400, 1401));  // made as it was painted
    }
}

TEST(PageGate, HeldKeysRepeatOnlyOnThePageTheirPressActedOn) {
    Presses p;
    p.gate.turned(100);
    p.gate.shown(150);
    EXPECT_TRUE(p.press(200, 201, space));
    EXPECT_TRUE(p.press(700, 701, space, true)); // held on its own page: repeats step on
    p.gate.turned(710);
    p.gate.shown(720);
    EXPECT_FALSE(p.press(740, 741, space, true)); // the page it started was turned: no repeat acts
    EXPECT_FALSE(p.press(900, 901, enter, true)); // a repeat whose press was never seen
    EXPECT_FALSE(p.press(705, 801, enter));       // pressed before the page, so held for the page before
    EXPECT_FALSE(p.press(830, 831, enter, true));
}

TEST(PageGate, APageThePressDidNotTurnWaitsForTheUserToSeeIt) {
    Presses p;
    p.gate.turned(1000, false); // a replay's position closed at its horizon
    p.gate.shown(1050);
    EXPECT_FALSE(p.press(1050 + 120, 1171, space)); // a tap of the bar rhythm, 120 ms later
    EXPECT_TRUE(p.press(1050 + TPageGate::reactionMs, 1400, space));
    p.gate.turned(1500); // the user's own NEXT: no reaction time
    p.gate.shown(1510);
    EXPECT_TRUE(p.press(1520, 1521, space));
}

TEST(PageGate, APressWithoutAStampWasMadeWhenRead) {
    TPageGate gate;
    gate.turned(50);
    EXPECT_FALSE(gate.take(0, 60, enter, false)); // not painted yet
    gate.shown(70);
    EXPECT_TRUE(gate.take(0, 70, enter, false));
}

TEST(PageGate, TheWindowSystemsClockMayDriftOrRestartWithoutDroppingFreshPresses) {
    Presses p;
    ASSERT_TRUE(p.press(10, 10)); // learns the clock with no delay
    // Our clock runs 0.05 % faster than the window system's for two hours: each press is read at once.
    std::uint32_t ours = 10;
    for (int minute = 1; minute <= 120; ++minute) {
        ours += 60000;
        p.offset = static_cast<std::uint32_t>(ours * 0.0005);
        p.gate.turned(ours - 500);
        p.gate.shown(ours - 400);
        ASSERT_TRUE(p.press(ours - 50, ours - 50)) << minute;
    }
    // The window system restarts with its clock at zero.
    p.offset = ours - 5;
    p.gate.turned(ours + 100);
    p.gate.shown(ours + 150);
    EXPECT_TRUE(p.press(ours + 200, ours + 200));
    EXPECT_FALSE(p.press(ours + 120, ours + 300)); // and the gate still holds on the new clock
}

} // namespace
