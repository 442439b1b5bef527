#pragma once

#include <cstdint>
#include <string>

#include "engine/render/RenderQueue.h"

namespace engine {

// One frame as the run loop measured it.
struct FrameSample {
    double wallMs = 0;  // from the frame's start to its end (events, update, draw, present)
    double cpuMs = 0;   // CPU time of the main thread in that time
    bool drawn = false;
    FrameStats drawnStats;  // what the renderer did, when drawn
};

// Adds up what the frames of a run cost and says it in one line per period
// (the run loop prints one a second) and one for the whole run: frames, drawn
// frames and how many a second, wall and main-thread CPU time per frame, the
// CPU time of the whole process (every thread: the GL driver's and the
// decoders' too) as a share of one core, the draw calls and vertices of the
// last drawn frame, and the share of the frame the drawn frames redrew.
// The caller measures wall and process CPU time; this class only adds up.
class FrameStatsMeter {
  public:
    void addFrame(const FrameSample& frame);

    // The frames since the previous call, over `wallSec` seconds in which
    // the process used `processCpuSec` seconds of CPU; starts a new period.
    std::string takePeriodLine(double wallSec, double processCpuSec);
    // The whole run, over the times given.
    [[nodiscard]] std::string totalLine(double wallSec, double processCpuSec) const;

    [[nodiscard]] uint64_t totalFrames() const { return total_.frames; }
    [[nodiscard]] uint64_t totalDrawn() const { return total_.drawn; }
    [[nodiscard]] uint64_t totalSkipped() const { return total_.frames - total_.drawn; }

  private:
    struct Tally {
        uint64_t frames = 0;
        uint64_t drawn = 0;
        double wallMs = 0;
        double maxWallMs = 0;
        double cpuMs = 0;
        double damagedShare = 0;  // summed over the drawn frames

        void add(const FrameSample& frame);
    };

    [[nodiscard]] std::string line(const char* what, const Tally& tally, double wallSec,
                                   double processCpuSec) const;

    Tally period_;
    Tally total_;
    FrameStats lastDrawn_;
};

}  // namespace engine
