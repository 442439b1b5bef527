#pragma once

#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "engine/backend/sdl/FrameStatsMeter.h"
#include "engine/backend/sdl/PixelRect.h"

namespace engine {

class GLRenderer;
class GLSideGround;
class SdlView;

struct RunLoopOptions {
    // Every frame advances exactly the frame interval, however long it took
    // (reproducible runs); otherwise frames advance by the time that passed.
    bool fixedStep = false;
    // Prints the frame statistics (FrameStatsMeter) once a second and at the end.
    bool printStats = false;
    FILE* statsOut = stdout;
    // Called before each frame with its length (the script runner).
    std::function<void(float frameSec)> beforeFrame;
    // Fills the window beside the game's area (when the window is wider than
    // the game); the window's owner keeps it.
    const GLSideGround* sideGround = nullptr;
    // How long the caller of beforeFrame has nothing to do (a script's
    // wait); empty = never in the way of sleeping.
    std::function<double()> beforeFrameQuietTime;
    // The longest sleep even with nothing scheduled, so that the statistics
    // keep coming; waking once a second costs nothing worth counting.
    double longestSleepSec = 1.0;
};

// The desktop's frame loop, run until the Director ends: events, then one
// Director frame, then the window is updated only if that frame was drawn
// (the Director skips frames in which nothing visible changed) or the window
// needs repainting — only the changed parts where the window can show parts
// of its back buffer (SdlView::showsRegions), which then keeps the frames
// (GLRenderer::placeFrames) — then a wait for the next frame at the
// Director's animation interval. When nothing is due before the frame after that (no
// action changing anything, no timer, no queued work: Director::getQuietTime)
// it sleeps on events until the next deadline instead; input, window events
// and functions posted to the main thread from other threads wake it. The
// frame after a sleep is given the time that passed (with a fixed step, the
// whole frames that passed). While the frame loop is stopped (background) it
// sleeps on window events. Main thread only.
class SdlRunLoop {
  public:
    SdlRunLoop(SdlView& view, GLRenderer& renderer, RunLoopOptions options);
    ~SdlRunLoop();
    SdlRunLoop(const SdlRunLoop&) = delete;
    SdlRunLoop& operator=(const SdlRunLoop&) = delete;

    void run();
    // One frame without the wait (tests).
    void runFrame();

    [[nodiscard]] const FrameStatsMeter& getStats() const { return stats_; }
    // The window rectangles the last present put on screen; empty when it
    // was the whole window.
    [[nodiscard]] const std::vector<PixelRect>& getLastShownRegions() const {
        return shownRegions_;
    }

  private:
    using Clock = std::chrono::steady_clock;

    [[nodiscard]] float frameSeconds(Clock::time_point frameStart, double interval) const;
    void waitForNextFrame(Clock::time_point frameStart, double interval);
    [[nodiscard]] double quietTime() const;
    void reportStats(Clock::time_point now);
    bool placeFrames();
    void present(bool repaint);

    SdlView& view_;
    GLRenderer& renderer_;
    RunLoopOptions options_;
    FrameStatsMeter stats_;
    Clock::time_point lastFrameStart_{};
    Clock::time_point runStart_{};
    Clock::time_point periodStart_{};
    double runStartCpuSec_ = 0;
    double periodStartCpuSec_ = 0;
    // With a fixed step: frame intervals the next frame stands for (more than
    // one after a sleep).
    double fixedStepFrames_ = 1;
    std::vector<PixelRect> shownRegions_;
};

}  // namespace engine
