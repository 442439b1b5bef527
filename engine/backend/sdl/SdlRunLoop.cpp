#include "engine/backend/sdl/SdlRunLoop.h"

#include <thread>

#include "engine/app/Director.h"
#include "engine/backend/sdl/GLRenderer.h"
#include "engine/backend/sdl/SdlView.h"
#include "engine/backend/sdl/WindowPicture.h"

namespace engine {

namespace {

constexpr int kStoppedWaitMs = 100;

}  // namespace

SdlRunLoop::SdlRunLoop(SdlView& view, GLRenderer& renderer, RunLoopOptions options)
    : view_(view), renderer_(renderer), options_(std::move(options)) {}

void SdlRunLoop::run() {
    Director* director = Director::getInstance();
    periodStart_ = Clock::now();
    while (!director->isEnded()) {
        if (director->isAnimationStopped()) {
            view_.waitEvents(kStoppedWaitMs);
            // Time spent stopped is not frame time.
            lastFrameStart_ = {};
            continue;
        }
        const Clock::time_point frameStart = Clock::now();
        runFrame();
        const auto interval = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(director->getAnimationInterval()));
        std::this_thread::sleep_until(frameStart + interval);
    }
    if (options_.printStats) {
        std::fprintf(options_.statsOut, "%s\n", stats_.totalLine().c_str());
        std::fflush(options_.statsOut);
    }
}

void SdlRunLoop::runFrame() {
    Director* director = Director::getInstance();
    const Clock::time_point frameStart = Clock::now();
    view_.pollEvents();
    if (director->isEnded() || director->isAnimationStopped()) {
        return;
    }
    const float frameSec = frameSeconds(frameStart, director->getAnimationInterval());
    lastFrameStart_ = frameStart;
    if (options_.beforeFrame) {
        options_.beforeFrame(frameSec);
    }
    const uint64_t drawnBefore = renderer_.getFrameCount();
    director->mainLoop(frameSec);
    const bool drawn = renderer_.getFrameCount() != drawnBefore;
    const bool repaint = view_.consumeNeedsRepaint();
    if (drawn || repaint) {
        presentFrame(renderer_, view_, options_.sideGround);
        view_.swapBuffers();
    }
    const Clock::time_point frameEnd = Clock::now();
    stats_.addFrame(std::chrono::duration<double, std::milli>(frameEnd - frameStart).count(), drawn,
                    renderer_.getLastFrameStats());
    reportStats(frameEnd);
}

float SdlRunLoop::frameSeconds(Clock::time_point frameStart, double interval) const {
    if (options_.fixedStep || lastFrameStart_ == Clock::time_point{}) {
        return float(interval);
    }
    return std::chrono::duration<float>(frameStart - lastFrameStart_).count();
}

void SdlRunLoop::reportStats(Clock::time_point now) {
    if (!options_.printStats || now - periodStart_ < std::chrono::seconds(1)) {
        return;
    }
    periodStart_ = now;
    std::fprintf(options_.statsOut, "%s\n", stats_.takePeriodLine().c_str());
    std::fflush(options_.statsOut);
}

}  // namespace engine
