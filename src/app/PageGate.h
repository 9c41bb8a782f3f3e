#pragma once
// Which presses (keys and clicks) may act. A press acts on the page it was pressed for: one made before the
// page on screen was painted was meant for the page before it, however late the program gets to read it (a
// loaded machine reads the second Enter of a doubled press long after the first one turned the page). Each
// page turned has a serial; a page is on screen once it is painted; a press is placed in time by the window
// system's stamp, carried over to our own clock.
//
// No one reacts to a page faster than a fifth of a second: a press made sooner after the page was painted is
// the second of a doubled press or a bounce, meant for the page before. A page the user did not turn (a replay's
// position closed at its horizon, stop or target) waits longer, as a user tapping for one more bar must first
// see that the position closed. A held key's repeats act only while the page its first press acted on is on
// screen.
#include <cstdint>

class TPageGate {
public:
    // A press made within this long of a page's showing was meant for the page before it.
    static constexpr std::uint32_t reactionMs = 200;
    // The same after a page the user did not turn.
    static constexpr std::uint32_t surpriseMs = 400;

    // A page was turned at `now`; it is not on screen until it is painted.
    void turned(std::uint32_t now, bool byUser = true);
    // The page turned last was painted at `now`.
    void shown(std::uint32_t now);
    bool onScreen() const { return onScreen_; }
    std::uint64_t serial() const { return serial_; }
    // A press read at `now`: `stamp` is the window system's time of the press in milliseconds (0 when the
    // event has none: then it was pressed when read), `key` the key (0 for a click). Whether it may act.
    bool take(std::uint32_t stamp, std::uint32_t now, int key, bool autoRepeat);

private:
    // The moment of a press in our clock: its stamp plus the least delay seen between a stamp and its reading.
    std::uint32_t pressedAt(std::uint32_t stamp, std::uint32_t now);

    std::uint64_t serial_ = 0;
    bool onScreen_ = true; // before any turn, the first page is the one the user sees
    bool turnedByUser_ = true;
    std::uint32_t shownAt_ = 0;
    // The window system's clock against ours: the least (read - stamp) seen, let rise by a millisecond a
    // second so that a clock drifting from ours cannot place fresh presses ever earlier.
    bool offsetKnown_ = false;
    std::uint32_t offset_ = 0;
    std::uint32_t agedAt_ = 0;
    // The key held down: its first press and the page it acted on (its repeats act there only).
    int heldKey_ = 0;
    bool heldTaken_ = false;
    std::uint64_t heldSerial_ = 0;
};
