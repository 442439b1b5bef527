#pragma once

#include <cstdint>

namespace engine {

// Milliseconds from an arbitrary start that only ever grow, at the pace of
// real time, whatever the user does to the time of day. Elapsed time is
// measured here; WallClock is for the time of day only. Tests put a clock
// they advance by hand.
class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;
    [[nodiscard]] virtual int64_t nowMs() const = 0;
};

// The operating system's clock. It keeps counting while the device sleeps
// (boot time on Linux and Android), so an app that wakes after a night in the
// background sees the night go by.
class SystemMonotonicClock : public MonotonicClock {
  public:
    [[nodiscard]] int64_t nowMs() const override;
};

// The clock in use: the one set last, or the system clock.
MonotonicClock& monotonicClock();
// Does not take ownership: the caller keeps `clock` alive while it is set.
// nullptr goes back to the system clock.
void setMonotonicClock(MonotonicClock* clock);

}  // namespace engine
