#include "engine/backend/sdl/SdlRunLoop.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <thread>

#include <time.h>

#include "engine/app/Director.h"
#include "engine/backend/sdl/GLRenderer.h"
#include "engine/backend/sdl/SdlView.h"
#include "engine/backend/sdl/WindowPicture.h"
#include "engine/scene/Node.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {

constexpr int kStoppedWaitMs = 100;

// CPU seconds of this thread, or of the whole process (every thread).
double cpuSeconds(clockid_t clock) {
    timespec time{};
    clock_gettime(clock, &time);
    return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
}

}  // namespace

SdlRunLoop::SdlRunLoop(SdlView& view, GLRenderer& renderer, RunLoopOptions options)
    : view_(view), renderer_(renderer), options_(std::move(options)) {
    Director::getInstance()->getScheduler()->setMainThreadWakeUp(&SdlView::wakeUp);
}

SdlRunLoop::~SdlRunLoop() {
    if (Director::hasInstance()) {
        Director::getInstance()->getScheduler()->setMainThreadWakeUp({});
    }
}

void SdlRunLoop::run() {
    Director* director = Director::getInstance();
    runStart_ = periodStart_ = Clock::now();
    runStartCpuSec_ = periodStartCpuSec_ = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    while (!director->isEnded()) {
        if (director->isAnimationStopped()) {
            view_.waitEvents(kStoppedWaitMs);
            // Time spent stopped is not frame time.
            lastFrameStart_ = {};
            continue;
        }
        const Clock::time_point frameStart = Clock::now();
        runFrame();
        // A game that ended in this frame quits now, not one interval later.
        if (!director->isEnded()) {
            waitForNextFrame(frameStart, director->getAnimationInterval());
        }
    }
    if (options_.printStats) {
        const double wallSec = std::chrono::duration<double>(Clock::now() - runStart_).count();
        const double cpuSec = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - runStartCpuSec_;
        std::fprintf(options_.statsOut, "%s\n", stats_.totalLine(wallSec, cpuSec).c_str());
        std::fflush(options_.statsOut);
    }
}

double SdlRunLoop::quietTime() const {
    Director* director = Director::getInstance();
    if (director->isEnded()) {
        return 0;
    }
    double quiet = director->getQuietTime();
    if (options_.beforeFrameQuietTime) {
        quiet = std::min(quiet, options_.beforeFrameQuietTime());
    }
    return std::min(quiet, options_.longestSleepSec);
}

// One interval after the frame began, or, when nothing is due that soon,
// when the quiet time is over or an event comes, whichever is first; never
// sooner than one interval after the frame began.
void SdlRunLoop::waitForNextFrame(Clock::time_point frameStart, double interval) {
    const auto after = [frameStart](double seconds) {
        return frameStart +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    };
    const double quiet = quietTime();
    bool event = false;
    if (quiet > interval) {
        const Clock::time_point wakeAt = after(quiet);
        for (Clock::time_point now = Clock::now(); !event && now < wakeAt; now = Clock::now()) {
            // Rounded up: waking a little early would find nothing due and sleep again.
            const auto waitMs = std::chrono::ceil<std::chrono::milliseconds>(wakeAt - now).count();
            event = view_.waitEvents(int(waitMs));
        }
    }
    std::this_thread::sleep_until(after(interval));
    if (options_.fixedStep && quiet > interval) {
        const double slept = std::chrono::duration<double>(Clock::now() - frameStart).count();
        // The frames until the deadline; an event cuts them to those that passed.
        const double frames =
            event ? std::floor(slept / interval) : std::ceil(quiet / interval - 1e-6);
        fixedStepFrames_ = std::max(1.0, frames);
    }
}

void SdlRunLoop::runFrame() {
    Director* director = Director::getInstance();
    const Clock::time_point frameStart = Clock::now();
    const double frameStartCpuSec = cpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    view_.pollEvents();
    if (director->isEnded() || director->isAnimationStopped()) {
        return;
    }
    const float frameSec = frameSeconds(frameStart, director->getAnimationInterval());
    fixedStepFrames_ = 1;
    lastFrameStart_ = frameStart;
    if (options_.beforeFrame) {
        options_.beforeFrame(frameSec);
    }
    const bool framesMoved = placeFrames();
    const uint64_t drawnBefore = renderer_.getFrameCount();
    director->mainLoop(frameSec);
    const bool drawn = renderer_.getFrameCount() != drawnBefore;
    // A drawn frame in which nothing changed leaves the window as it is.
    const bool changed = drawn && !renderer_.getDamage().getRects().empty();
    const bool repaint = view_.consumeNeedsRepaint() || framesMoved;
    if (changed || repaint) {
        present(repaint);
    }
    const Clock::time_point frameEnd = Clock::now();
    FrameSample sample;
    sample.wallMs = std::chrono::duration<double, std::milli>(frameEnd - frameStart).count();
    sample.cpuMs = (cpuSeconds(CLOCK_THREAD_CPUTIME_ID) - frameStartCpuSec) * 1000;
    sample.drawn = drawn;
    sample.drawnStats = renderer_.getLastFrameStats();
    stats_.addFrame(sample);
    reportStats(frameEnd);
}

// Frames go straight into the game area of the window's back buffer where
// the window never swaps (it shows regions of it instead), else offscreen.
// When that moves them, or the back buffer was given up, the frame is gone:
// the scene is drawn again, whole, and the window presented whole. True then.
bool SdlRunLoop::placeFrames() {
    const std::optional<Rect> windowArea =
        view_.showsRegions() ? std::optional<Rect>(view_.getGameArea()) : std::nullopt;
    const bool moved = renderer_.placeFrames(windowArea);
    const bool lost = view_.consumeBackBufferLost() && renderer_.keepsFramesInWindow();
    if (lost) {
        renderer_.forgetFrame();
    }
    if (moved || lost) {
        Node::markSceneDirty();
    }
    return moved || lost;
}

// Only what changed, where frames are kept in the window and the window
// itself needs nothing repainted: the frame is drawn there already, so the
// changed regions just go on screen. Otherwise the whole window.
void SdlRunLoop::present(bool repaint) {
    if (!repaint && renderer_.takeWindowRegions(shownRegions_)) {
        view_.showRegions(shownRegions_);
        return;
    }
    shownRegions_.clear();
    presentFrame(renderer_, view_, options_.sideGround);
    view_.swapBuffers();
}

float SdlRunLoop::frameSeconds(Clock::time_point frameStart, double interval) const {
    if (options_.fixedStep) {
        return float(interval * fixedStepFrames_);
    }
    if (lastFrameStart_ == Clock::time_point{}) {
        return float(interval);
    }
    return std::chrono::duration<float>(frameStart - lastFrameStart_).count();
}

void SdlRunLoop::reportStats(Clock::time_point now) {
    if (!options_.printStats || now - periodStart_ < std::chrono::seconds(1)) {
        return;
    }
    const double cpuSec = cpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const double wallSec = std::chrono::duration<double>(now - periodStart_).count();
    const std::string line = stats_.takePeriodLine(wallSec, cpuSec - periodStartCpuSec_);
    periodStart_ = now;
    periodStartCpuSec_ = cpuSec;
    std::fprintf(options_.statsOut, "%s\n", line.c_str());
    std::fflush(options_.statsOut);
}

}  // namespace engine
