#pragma once

#include <chrono>
#include <cstdio>
#include <functional>

#include "engine/backend/sdl/FrameStatsMeter.h"

namespace engine {

class GLRenderer;
class GLSideGround;
class SdlView;

struct RunLoopOptions {
    // Every frame advances exactly the frame interval, however long it took
    // (reproducible runs); otherwise frames advance by the time that passed.
    bool fixedStep = false;
    // Prints the frame statistics once a second and at the end.
    bool printStats = false;
    FILE* statsOut = stdout;
    // Called before each frame with its length (the script runner).
    std::function<void(float frameSec)> beforeFrame;
    // Fills the window beside the game's area (when the window is wider than
    // the game); the window's owner keeps it.
    const GLSideGround* sideGround = nullptr;
};

// The desktop's frame loop, run until the Director ends: events, then one
// Director frame, then the window is updated only if that frame was drawn
// (the Director skips frames in which nothing visible changed) or the window
// needs repainting, then a wait for the next frame at the Director's
// animation interval. While the frame loop is stopped (background) it
// sleeps on window events. Main thread only.
class SdlRunLoop {
  public:
    SdlRunLoop(SdlView& view, GLRenderer& renderer, RunLoopOptions options);

    void run();
    // One frame without the wait (tests).
    void runFrame();

    [[nodiscard]] const FrameStatsMeter& getStats() const { return stats_; }

  private:
    using Clock = std::chrono::steady_clock;

    [[nodiscard]] float frameSeconds(Clock::time_point frameStart, double interval) const;
    void reportStats(Clock::time_point now);

    SdlView& view_;
    GLRenderer& renderer_;
    RunLoopOptions options_;
    FrameStatsMeter stats_;
    Clock::time_point lastFrameStart_{};
    Clock::time_point periodStart_{};
};

}  // namespace engine
