#pragma once

#include <cstdint>
#include <string>

#include "engine/render/RenderQueue.h"

namespace engine {

// Adds up what the frames of a run cost: CPU time per frame (everything but
// the wait for the next frame), drawn and skipped frames, and the batches
// of the last drawn frame. Gives one line per period (the run loop prints
// one a second) and one for the whole run.
class FrameStatsMeter {
  public:
    void addFrame(double cpuMs, bool drawn, const FrameStats& lastDrawn);

    // The frames since the previous call; starts a new period.
    std::string takePeriodLine();
    [[nodiscard]] std::string totalLine() const;

    [[nodiscard]] uint64_t totalFrames() const { return total_.frames; }
    [[nodiscard]] uint64_t totalDrawn() const { return total_.drawn; }
    [[nodiscard]] uint64_t totalSkipped() const { return total_.frames - total_.drawn; }

  private:
    struct Tally {
        uint64_t frames = 0;
        uint64_t drawn = 0;
        double cpuMs = 0;
        double maxCpuMs = 0;

        void add(double ms, bool wasDrawn);
    };

    std::string line(const char* what, const Tally& tally) const;

    Tally period_;
    Tally total_;
    FrameStats lastDrawn_;
};

}  // namespace engine
