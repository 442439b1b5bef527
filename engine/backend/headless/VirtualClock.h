#pragma once

#include <cmath>
#include <cstdint>

#include "engine/services/MonotonicClock.h"
#include "engine/services/WallClock.h"

namespace engine {

// The device's clocks for tests, moving only when told to. Time passing moves
// both the wall clock and the monotonic one; the user setting the device's
// time (setNowMs) moves the wall clock alone. The test driver advances it with
// the frames it runs. Fractions of a millisecond add up, so sixty frames of
// 1/60 s move it by exactly 1000 ms. Not copyable: monotonic() refers back to it.
class VirtualClock : public WallClock {
  public:
    explicit VirtualClock(int64_t startMs = 0) : wallOffsetMs_(startMs) {}
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    // The wall clock.
    [[nodiscard]] int64_t nowMs() const override { return wallOffsetMs_ + passedMs(); }
    // The user sets the time of day; the monotonic clock does not notice.
    void setNowMs(int64_t ms) { wallOffsetMs_ = ms - passedMs(); }
    void advanceMs(int64_t ms) { passedWholeMs_ += ms; }
    void advanceSeconds(double seconds) { passedFractionMs_ += seconds * 1000.0; }

    // Milliseconds of time passed since the clock was made.
    [[nodiscard]] const MonotonicClock& monotonic() const { return monotonic_; }
    MonotonicClock& monotonic() { return monotonic_; }

  private:
    class Monotonic : public MonotonicClock {
      public:
        explicit Monotonic(const VirtualClock& owner) : owner_(owner) {}
        [[nodiscard]] int64_t nowMs() const override { return owner_.passedMs(); }

      private:
        const VirtualClock& owner_;
    };

    [[nodiscard]] int64_t passedMs() const {
        // The small allowance keeps sums like 60 × (1/60 s) from reading 999 ms.
        return passedWholeMs_ + static_cast<int64_t>(std::floor(passedFractionMs_ + 1e-6));
    }

    int64_t wallOffsetMs_;
    int64_t passedWholeMs_ = 0;
    double passedFractionMs_ = 0.0;
    Monotonic monotonic_{*this};
};

}  // namespace engine
