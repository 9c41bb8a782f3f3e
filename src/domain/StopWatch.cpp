/*
 * Holds a start tick, or while paused a frozen elapsed count; resume moves the start tick back by
 * that count, so the paused interval drops out.
 */
#include "domain/StopWatch.h"

#include "platform/Ticks.h"

void TStopWatch::start() {
    startTick_ = getTickCount();
    paused_ = false;
}

std::uint32_t TStopWatch::getElapsed() const {
    return paused_ ? pausedElapsed_ : getTickCount() - startTick_;
}

void TStopWatch::pause() {
    if (!paused_) {
        pausedElapsed_ = getElapsed();
        paused_ = true;
    }
}

void TStopWatch::resume() {
    if (paused_) {
        startTick_ = getTickCount() - pausedElapsed_;
        paused_ = false;
    }
}
