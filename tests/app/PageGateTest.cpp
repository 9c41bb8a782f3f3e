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

constexpr std::uint32_t react = TPageGate::reactionMs;

TEST(PageGate, APressActsOnlyOnThePageOnScreenWhenItWasMadeAndSeen) {
    // The window system's clock near its wrap and far from ours: only differences count.
    for (const std::uint32_t offset : {0u, 123456789u, 0u - 7000u}) {
        SCOPED_TRACE(offset);
        Presses p{{}, offset};
        EXPECT_TRUE(p.press(1000, 1001));  // before any page is turned, presses act
        p.gate.turned(1001);               // the first Enter turns the page ...
        EXPECT_FALSE(p.press(1012, 1200)); // ... its double, read before the new page is painted: dropped
        p.gate.shown(1400);
        EXPECT_FALSE(p.press(1030, 1450)); // read after the paint, made before it (a loaded machine): dropped
        EXPECT_FALSE(p.press(1420, 1421)); // made 20 ms after the paint: a double or a bounce, not a reaction
        EXPECT_TRUE(p.press(1400 + react, 1401 + react)); // made once the page could be seen: acts
        EXPECT_TRUE(p.press(5000, 5001));
    }
}

TEST(PageGate, HeldKeysRepeatOnlyOnThePageTheirPressActedOn) {
    Presses p;
    p.gate.turned(100);
    p.gate.shown(150);
    EXPECT_TRUE(p.press(1000, 1001, space));
    EXPECT_TRUE(p.press(1500, 1501, space, true)); // held on its own page: repeats step on
    p.gate.turned(1510);
    p.gate.shown(1520);
    EXPECT_FALSE(p.press(1540 + react, 1541 + react, space, true)); // the page it started was turned
    EXPECT_FALSE(p.press(2000, 2001, enter, true));                 // a repeat whose press was never seen
    EXPECT_FALSE(p.press(1505, 2101, enter)); // pressed before the page, so held for the page before
    EXPECT_FALSE(p.press(2200, 2201, enter, true));
}

TEST(PageGate, APageThePressDidNotTurnWaitsLongerForTheUserToSeeIt) {
    Presses p;
    p.gate.turned(1000, false); // a replay's position closed at its horizon
    p.gate.shown(1050);
    for (std::uint32_t tap = 1050 + 120; tap < 1050 + TPageGate::surpriseMs; tap += 120) {
        EXPECT_FALSE(p.press(tap, tap + 1, space)) << "a tap of the bar rhythm " << tap - 1050 << " ms on";
    }
    EXPECT_TRUE(p.press(1050 + TPageGate::surpriseMs, 1500, space));
    p.gate.turned(1600); // the user's own NEXT
    p.gate.shown(1610);
    EXPECT_TRUE(p.press(1610 + react, 1611 + react, space));
}

TEST(PageGate, APressWithoutAStampWasMadeWhenRead) {
    TPageGate gate;
    gate.turned(50);
    EXPECT_FALSE(gate.take(0, 60, enter, false)); // not painted yet
    gate.shown(70);
    EXPECT_FALSE(gate.take(0, 71, enter, false));
    EXPECT_TRUE(gate.take(0, 70 + react, enter, false));
}

TEST(PageGate, TheWindowSystemsClockMayDriftOrRestartWithoutDroppingFreshPresses) {
    Presses p;
    ASSERT_TRUE(p.press(10, 10)); // learns the clock with no delay
    // Our clock runs 0.05 % faster than the window system's for two hours: each press is read at once.
    std::uint32_t ours = 10;
    for (int minute = 1; minute <= 120; ++minute) {
        ours += 60000;
        p.offset = static_cast<std::uint32_t>(ours * 0.0005);
        p.gate.turned(ours - 1000);
        p.gate.shown(ours - 900);
        ASSERT_TRUE(p.press(ours - 900 + react, ours - 900 + react)) << minute;
    }
    // The window system restarts with its clock at zero.
    p.offset = ours - 5;
    p.gate.turned(ours + 100);
    p.gate.shown(ours + 150);
    EXPECT_TRUE(p.press(ours + 150 + react, ours + 150 + react));
    EXPECT_FALSE(p.press(ours + 120, ours + 900)); // and the gate still holds on the new clock
}

} // namespace
