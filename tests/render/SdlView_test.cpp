// The window and the frame loop: the context the game asked for, the view
// following the window's size, frames drawn only when something changed.
#include "engine/backend/sdl/SdlView.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "GLRenderTest.h"
#include "engine/backend/sdl/GLProgram.h"
#include "engine/backend/sdl/SdlRunLoop.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

using SdlViewTest = GLRenderTest;

// Asks SDL about the context current on this thread, so it is meaningful only after the fixture
// has made one.
int attribute(SDL_GLattr attr) {
    int value = -1;
    SDL_GL_GetAttribute(attr, &value);
    return value;
}

// Colour, stencil and sample counts must match exactly. Depth is only a lower bound, since a
// driver may grant more bits than were asked for.
TEST_F(SdlViewTest, ContextHasTheRequestedBuffers) {
    EXPECT_EQ(attribute(SDL_GL_RED_SIZE), 8);
    EXPECT_EQ(attribute(SDL_GL_GREEN_SIZE), 8);
    EXPECT_EQ(attribute(SDL_GL_BLUE_SIZE), 8);
    EXPECT_GE(attribute(SDL_GL_DEPTH_SIZE), 24);
    EXPECT_EQ(attribute(SDL_GL_STENCIL_SIZE), 8);
    EXPECT_EQ(attribute(SDL_GL_MULTISAMPLESAMPLES), 0);
    EXPECT_TRUE(SDL_GetWindowFlags(view->getWindow()) & SDL_WINDOW_RESIZABLE);
}

// Fixed width: the design stays 800 wide, the visible height follows the window.
TEST_F(SdlViewTest, ResizedWindowKeepsTheDesignWidth) {
    // The window system may apply the new size later, so events are pumped until the view reports
    // it, for about a second at most (200 tries of 5 ms).
    SDL_SetWindowSize(view->getWindow(), 400, 1000);
    for (int i = 0; i < 200 && view->getFrameSize() != Size(400, 1000); ++i) {
        SDL_Delay(5);
        view->pollEvents();
    }
    ASSERT_EQ(view->getFrameSize(), Size(400, 1000));
    // 800 design points over 400 pixels is a scale of 2, so 1000 pixels of height show 2000
    // points.
    EXPECT_EQ(director()->getVisibleSize(), Size(800, 2000));
    // Window points count down from the top and design points up from the bottom: x 200 doubles to
    // 400, and y 1000, the bottom edge, becomes 0.
    EXPECT_EQ(view->convertToDesignPoints({200, 1000}), Vec2(400, 0));
}

TEST_F(SdlViewTest, LoopDrawsOnlyFramesInWhichSomethingChanged) {
    director()->setDrawOnlyWhenChanged(true);
    auto sprite = Sprite::createWithTexture(makeSolidTexture(10, 10, {255, 255, 255, 255}).get());
    sprite->setPosition(100, 100);
    scene->addChild(sprite);
    SdlRunLoop loop(*view, *renderer, {});
    for (int i = 0; i < 10; ++i) {
        loop.runFrame();
    }
    // The first frame has a new scene to draw; the other nine find it unchanged.
    EXPECT_EQ(loop.getStats().totalDrawn(), 1u);
    EXPECT_EQ(loop.getStats().totalSkipped(), 9u);
    sprite->setPosition(120, 100);
    loop.runFrame();
    loop.runFrame();
    // Of the two frames after the move, the first draws it and the second is skipped, hence 1 + 1
    // drawn and 9 + 1 skipped.
    EXPECT_EQ(loop.getStats().totalDrawn(), 2u);
    EXPECT_EQ(loop.getStats().totalSkipped(), 10u);
}

TEST_F(SdlViewTest, FixedStepAdvancesExactlyTheFrameInterval) {
    std::vector<float> steps;
    RunLoopOptions options;
    options.fixedStep = true;
    options.beforeFrame = [&steps](float frameSec) { steps.push_back(frameSec); };
    SdlRunLoop loop(*view, *renderer, options);
    for (int i = 0; i < 5; ++i) {
        loop.runFrame();
        // Lets real time pass unevenly between frames; the recorded steps must not show it.
        SDL_Delay(2);
    }
    ASSERT_EQ(steps.size(), 5u);
    for (const float step : steps) {
        // The interval is narrowed to float as the step was, so exact equality holds.
        EXPECT_EQ(step, float(director()->getAnimationInterval()));
    }
}

TEST_F(SdlViewTest, StoppedFrameLoopRunsNoFrames) {
    std::vector<float> steps;
    RunLoopOptions options;
    options.beforeFrame = [&steps](float frameSec) { steps.push_back(frameSec); };
    SdlRunLoop loop(*view, *renderer, options);
    // While stopped, runFrame must not even reach the beforeFrame hook; after startAnimation a
    // single call gives a single step.
    director()->stopAnimation();
    loop.runFrame();
    EXPECT_TRUE(steps.empty());
    director()->startAnimation();
    loop.runFrame();
    EXPECT_EQ(steps.size(), 1u);
}

// Nothing due but a timer: the loop sleeps until it, and with a fixed step
// the frame after the sleep stands for the whole frames that passed.
TEST_F(SdlViewTest, IdleLoopSleepsUntilTheNextTimer) {
    std::vector<float> steps;
    RunLoopOptions options;
    options.fixedStep = true;
    options.beforeFrame = [&steps](float frameSec) { steps.push_back(frameSec); };
    int firings = 0;
    // Firings at 0.5 s and 1.0 s; the second ends the director, which lets run() return.
    scene->schedule(
        [&firings](float) {
            if (++firings == 2) {
                Director::getInstance()->end();
            }
        },
        0.5f, "tick");
    SdlRunLoop loop(*view, *renderer, options);
    loop.run();
    EXPECT_EQ(firings, 2);
    EXPECT_LE(steps.size(), 6u) << "60 a second would be 60";
    const double interval = director()->getAnimationInterval();
    double total = 0;
    for (const float step : steps) {
        // With an interval of 1/60, a sleep of 0.5 s should arrive as one step of 30 frames; the
        // tolerance covers float rounding.
        const double frames = step / interval;
        EXPECT_NEAR(frames, std::round(frames), 1e-3) << "whole frames";
        total += step;
    }
    // The steps add up to the game time of the second firing, give or take one frame because time
    // moves in whole frames.
    EXPECT_NEAR(total, 1.0, interval + 1e-3);
}

// Replies of other threads (textures, HTTP) come through the main-thread
// queue; posting one ends a sleep at once, not at the next timer.
TEST_F(SdlViewTest, FunctionPostedFromAnotherThreadWakesASleepingLoop) {
    RunLoopOptions options;
    // Longer than both the 30 s timer and the 20 s limit below, so reaching the sleep cap cannot
    // pass for a wake-up.
    options.longestSleepSec = 60;
    bool endedByTimer = false;
    // A fallback that ends the loop if the post fails to wake it; the flag tells the two endings
    // apart.
    scene->scheduleOnce(
        [&endedByTimer](float) {
            endedByTimer = true;
            Director::getInstance()->end();
        },
        30.0f, "bound");
    SdlRunLoop loop(*view, *renderer, options);
    std::thread poster([] {
        // Gives the loop time to fall asleep before the function is posted.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [] { Director::getInstance()->end(); });
    });
    const auto start = std::chrono::steady_clock::now();
    loop.run();
    // A std::thread must be joined before it is destroyed, or the program terminates.
    poster.join();
    EXPECT_FALSE(endedByTimer);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// The same shader text must build on OpenGL ES 2, as on a phone.
TEST(GLShadersTest, BuildOnAnOpenGLES2Context) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // SDL reads these attributes when the window and context are created, so they are set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_Window* window =
        SDL_CreateWindow("es2", 0, 0, 64, 64, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // The attribute outlives this context, so the profile is put back for later ones, ahead of the
    // assertion that could leave the test.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    ASSERT_TRUE(context) << SDL_GetError();
    const std::string version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // rfind from position 0 can match only at the start, which makes this a prefix check.
    EXPECT_EQ(version.rfind("OpenGL ES", 0), 0u) << version;
    // Solid, one sheet, several sheets; plain and alpha tested (stencils).
    for (const uint32_t samplers : {0u, 1u, 2u, 8u}) {
        for (const bool alphaTested : {false, true}) {
            // Scoped to one pass, so each program is destroyed while the context still exists.
            GLProgram program;
            std::string error;
            // 0 and 1 samplers use the plain vertex shader, 2 and 8 the slotted one.
            const char* vertex = samplers > 1 ? kSlottedQuadVertexShader : kQuadVertexShader;
            EXPECT_TRUE(
                program.build(vertex, quadFragmentShader(samplers, alphaTested).c_str(), error))
                << samplers << " samplers, alpha tested " << alphaTested << ": " << error;
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
}

}  // namespace
}  // namespace engine
