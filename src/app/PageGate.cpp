#include "app/PageGate.h"

namespace {
// Signed distance from `b` to `a` on a clock that wraps.
std::int32_t since(std::uint32_t a, std::uint32_t b) {
    return static_cast<std::int32_t>(a - b);
}
// A reading this much later than the known offset is a clock that was reset, not a slow reading.
constexpr std::int32_t clockResetMs = 10000;
constexpr std::int32_t longOnScreenMs = 3600 * 1000;
} // namespace

void TPageGate::turned(std::uint32_t now, bool byUser) {
    ++serial_;
    onScreen_ = false;
    turnedByUser_ = byUser;
    shownAt_ = now;
}

void TPageGate::shown(std::uint32_t now) {
    if (!onScreen_) {
        onScreen_ = true;
        shownAt_ = now;
    }
}

std::uint32_t TPageGate::pressedAt(std::uint32_t stamp, std::uint32_t now) {
    if (stamp == 0) {
        return now;
    }
    const std::uint32_t reading = now - stamp;
    if (!offsetKnown_) {
        offsetKnown_ = true;
        offset_ = reading;
        agedAt_ = now;
    } else {
        const std::int32_t elapsed = since(now, agedAt_);
        if (elapsed >= 1000) {
            offset_ += static_cast<std::uint32_t>(elapsed / 1000);
            agedAt_ += static_cast<std::uint32_t>(elapsed / 1000 * 1000);
        }
        const std::int32_t later = since(reading, offset_);
        if (later < 0 || later > clockResetMs) {
            offset_ = reading;
            agedAt_ = now;
        }
    }
    return stamp + offset_;
}

bool TPageGate::take(std::uint32_t stamp, std::uint32_t now, int key, bool autoRepeat) {
    const std::uint32_t pressed = pressedAt(stamp, now);
    if (autoRepeat) {
        return key == heldKey_ && heldTaken_ && heldSerial_ == serial_;
    }
    const std::uint32_t from = shownAt_ + (turnedByUser_ ? reactionMs : surpriseMs);
    // A page on screen for an hour takes every press: the clock's wrap must not make it look fresh.
    const bool settled = serial_ == 0 || since(now, from) > longOnScreenMs;
    const bool taken = onScreen_ && (settled || since(pressed, from) >= 0);
    if (key != 0) {
        heldKey_ = key;
        heldTaken_ = taken;
        heldSerial_ = serial_;
    }
    return taken;
}
