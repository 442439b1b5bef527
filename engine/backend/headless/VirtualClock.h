#pragma once

#include <cmath>
#include <cstdint>

#include "engine/services/WallClock.h"

namespace engine {

// A wall clock that moves only when told to; the test driver advances it with
// the frames it runs. Fractions of a millisecond add up, so sixty frames of
// 1/60 s move it by exactly 1000 ms.
class VirtualClock : public WallClock {
  public:
    explicit VirtualClock(int64_t startMs = 0) : startMs_(startMs) {}

    int64_t nowMs() const override {
        // The small allowance keeps sums like 60 × (1/60 s) from reading 999 ms.
        return startMs_ + static_cast<int64_t>(std::floor(elapsedMs_ + 1e-6));
    }
    void setNowMs(int64_t ms) {
        startMs_ = ms;
        elapsedMs_ = 0.0;
    }
    void advanceMs(int64_t ms) { startMs_ += ms; }
    void advanceSeconds(double seconds) { elapsedMs_ += seconds * 1000.0; }

  private:
    int64_t startMs_;
    double elapsedMs_ = 0.0;
};

}  // namespace engine
