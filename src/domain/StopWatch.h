#pragma once
#include <cstdint>

// Times the user's answers on the millisecond tick counter; a wrap of the counter between start and
// reading still gives the elapsed time.
class TStopWatch {
public:
    void start();
    std::uint32_t getElapsed() const;
    // Stops the count until resume(); the time between is not counted (a review while a question waits).
    void pause();
    void resume();

private:
    std::uint32_t startTick_ = 0;
    bool paused_ = false;
    std::uint32_t pausedElapsed_ = 0;
};
