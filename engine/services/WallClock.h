#pragma once

#include <cstdint>

namespace engine {

// Wall time in milliseconds since 1970-01-01 00:00 UTC. Everything that needs the
// time of day asks wallClock(), so tests can put a clock they advance by hand.
class WallClock {
  public:
    virtual ~WallClock() = default;
    virtual int64_t nowMs() const = 0;
};

// The operating system's clock.
class SystemWallClock : public WallClock {
  public:
    int64_t nowMs() const override;
};

// The clock in use: the one set last, or the system clock.
WallClock& wallClock();
// Does not take ownership: the caller keeps `clock` alive while it is set.
// nullptr goes back to the system clock.
void setWallClock(WallClock* clock);

}  // namespace engine
