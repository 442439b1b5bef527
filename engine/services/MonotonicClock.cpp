/*
 * Gives elapsed milliseconds from a clock that can be swapped, with the system clock as the
 * fallback when none is set.
 */
#include "engine/services/MonotonicClock.h"

#include <chrono>
#include <ctime>

namespace engine {

namespace {

MonotonicClock*& currentClock() {
    static MonotonicClock* clock = nullptr;
    return clock;
}

}  // namespace

int64_t SystemMonotonicClock::nowMs() const {
#ifdef CLOCK_BOOTTIME
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
        // 5 s and 250,000,000 ns give 5250.
        return int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    }
#endif
    using namespace std::chrono;
    // Reached where the boot-time clock does not exist or its call fails.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

MonotonicClock& monotonicClock() {
    static SystemMonotonicClock system;
    MonotonicClock* clock = currentClock();
    return clock != nullptr ? *clock : system;
}

void setMonotonicClock(MonotonicClock* clock) {
    currentClock() = clock;
}

}  // namespace engine
