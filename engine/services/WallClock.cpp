/*
 * Holds the process-wide pointer to a replacement clock and falls back to the operating system's
 * clock while that pointer is null.
 */
#include "engine/services/WallClock.h"

#include <chrono>

namespace engine {

namespace {

// Built on first call, so code running during static initialisation can use it too.
WallClock*& currentClock() {
    static WallClock* clock = nullptr;
    return clock;
}

}  // namespace

int64_t SystemWallClock::nowMs() const {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

WallClock& wallClock() {
    static SystemWallClock system;
    WallClock* clock = currentClock();
    return clock ? *clock : system;
}

void setWallClock(WallClock* clock) {
    currentClock() = clock;
}

}  // namespace engine
