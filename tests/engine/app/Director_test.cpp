/*
 * Drives the director by hand, one frame at a time, and compares the life-cycle calls that scenes
 * write into one shared log. Scene changes are only requested by the director's calls and take
 * effect when a frame runs, so the tests request, run frames, then look at the log, the running
 * scene and the stack. Other tests use the same fixture for the render queue, the frame counters,
 * the quiet time and the teardown of the director.
 */
#include "engine/app/Director.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "../HeadlessDirectorTest.h"
#include "engine/actions/MoveActions.h"
#include "engine/app/TransitionFade.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Sprite.h"

namespace engine {
namespace {

using Log = std::vector<std::string>;

// A scene that writes its life-cycle calls into a shared log.
class LoggingScene : public Scene {
  public:
    // Gives null when init() fails, so a half-built scene is not handed to a test.
    static RefPtr<LoggingScene> create(const std::string& name, Log& log) {
        auto scene = RefPtr<LoggingScene>::adopt(new LoggingScene(name, log));
        return scene->init() ? scene : nullptr;
    }

    void onEnter() override {
        // Each override calls the base first, so a line in the log means that the scene's own work
        // for that step is done.
        Scene::onEnter();
        log_.push_back(name_ + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        log_.push_back(name_ + " enter finished");
    }
    void onExitTransitionDidStart() override {
        Scene::onExitTransitionDidStart();
        log_.push_back(name_ + " exit started");
    }
    void onExit() override {
        Scene::onExit();
        log_.push_back(name_ + " exit");
    }
    void cleanup() override {
        Scene::cleanup();
        log_.push_back(name_ + " cleanup");
    }

  private:
    LoggingScene(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    std::string name_;
    // A reference, not a copy: the log must outlive every life-cycle call the scene can still
    // receive.
    Log& log_;
};

class DirectorTest : public HeadlessDirectorTest {
  protected:
    RefPtr<LoggingScene> scene(const std::string& name) { return LoggingScene::create(name, log); }

    // Runs `first` and clears the log.
    LoggingScene* start(const std::string& name) {
        auto first = scene(name);
        director()->runWithScene(first);
        // The scene enters only when a frame runs. Clearing the log afterwards drops the enter
        // lines, so tests compare just what their own change caused.
        runFrames(1);
        log.clear();
        // The caller gets a plain pointer that does not keep the scene alive. A test that looks at
        // the scene after it has been replaced or destroyed must hold a RefPtr of its own.
        return first;
    }

    Log log;
};

TEST_F(DirectorTest, RunWithSceneEntersOnTheFirstFrame) {
    auto first = scene("A");
    director()->runWithScene(first);
    // The request alone changes nothing; the scene is still waiting for its first frame.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), first.get());
    EXPECT_EQ(log, (Log{"A enter", "A enter finished"}));
    EXPECT_EQ(first->getContentSize(), director()->getVisibleSize());
}

TEST_F(DirectorTest, PlainReplaceExitsTheOldSceneBeforeTheNewOneEnters) {
    LoggingScene* old = start("A");
    old->schedule([](float) {}, 1.0f, "timer");
    director()->replaceScene(scene("B"));
    runFrames(1);
    EXPECT_EQ(log, (Log{"A exit started", "A exit", "A cleanup", "B enter", "B enter finished"}));
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

// The fade's length in seconds and the number of the frame after which the new scene must be the
// running one. At 60 frames a second 0.25 s gives 15, and a fade of zero length still takes one
// frame.
struct FadeCase {
    float duration;
    int frames;
};

class FadeReplaceTest : public DirectorTest, public testing::WithParamInterface<FadeCase> {};

TEST_P(FadeReplaceTest, TakesExactlyTheDurationInFrames) {
    const FadeCase fade = GetParam();
    start("A");
    auto next = scene("B");
    director()->replaceScene(TransitionFade::create(fade.duration, next, {102, 65, 32}));
    // Checks every frame before the last, so a fade that ends too early is reported with its frame
    // number. With one frame expected the loop does not run at all.
    for (int frame = 1; frame < fade.frames; ++frame) {
        runFrames(1);
        ASSERT_NE(director()->getRunningScene(), next.get()) << "after frame " << frame;
    }
    runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), next.get());
    EXPECT_EQ(log.back(), "B enter finished");
}

INSTANTIATE_TEST_SUITE_P(Durations, FadeReplaceTest,
                         testing::Values(FadeCase{0.25f, 15}, FadeCase{0.5f, 30},
                                         FadeCase{1.0f / 60.0f, 1}, FadeCase{0.0f, 1}));

TEST_F(DirectorTest, FadeExitsTheOldSceneHalfwayAndFinishesTheNewOneAtTheEnd) {
    // Held by a RefPtr because the old scene is cleaned up at the swap and is still asked
    // isRunning() after it.
    const RefPtr<LoggingScene> old = start("A");
    auto next = scene("B");
    director()->replaceScene(TransitionFade::create(0.25f, next, {102, 65, 32}));
    runFrames(1);
    EXPECT_EQ(log, (Log{"A exit started"}));
    EXPECT_TRUE(director()->getRunningScene()->isTransition());
    // Events are switched off from the first frame of the fade and must be back on once it has
    // finished.
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());

    // Halfway is 7.5 frames in: the swap happens on the eighth.
    runFrames(6);
    // Seven frames are about 0.117 s, still short of the halfway point at 0.125 s.
    EXPECT_TRUE(old->isRunning());
    EXPECT_FALSE(next->isRunning());
    runFrames(1);
    EXPECT_FALSE(old->isRunning());
    EXPECT_TRUE(next->isRunning());
    EXPECT_EQ(log, (Log{"A exit started", "A exit", "A cleanup", "B enter"}));

    // 8 + 7 = 15 frames make up the full 0.25 s. Only now does the new scene get its "enter
    // finished".
    runFrames(7);
    EXPECT_EQ(log, (Log{"A exit started", "A exit", "A cleanup", "B enter", "B enter finished"}));
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(DirectorTest, FadeCoversTheScreenWithItsColourHalfway) {
    start("A");
    director()->replaceScene(TransitionFade::create(0.5f, scene("B"), {102, 65, 32}));
    // Fifteen frames are 0.25 s, exactly half of this fade, where the curtain has to be fully
    // opaque (alpha 255).
    runFrames(15);
    const RenderQueue& queue = director()->getRenderQueue();
    ASSERT_FALSE(queue.getQuads().empty());
    // The curtain is looked up as the last quad in the queue, drawn after those of the scene. Its
    // top right corner at the visible size shows that it reaches the far edge of the screen.
    const Quad& curtain = queue.getQuads().back();
    EXPECT_EQ(curtain.topRight.color, Color4B(102, 65, 32, 255));
    EXPECT_EQ(curtain.topRight.position,
              Vec2(director()->getVisibleSize().width, director()->getVisibleSize().height));
}

TEST_F(DirectorTest, PushKeepsTheSceneBelowAndPopReturnsToIt) {
    LoggingScene* below = start("A");
    int fired = 0;
    // An interval of 0 fires once every frame.
    below->schedule([&](float) { ++fired; }, 0.0f, "tick");
    director()->pushScene(scene("B"));
    runFrames(3);
    // There is no "A cleanup" here, unlike after a replace: the scene below stays on the stack and
    // keeps its timers.
    EXPECT_EQ(log, (Log{"A exit started", "A exit", "B enter", "B enter finished"}));
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    // Not even the first of the three frames ticks A, because the waiting push is carried out
    // before the timers run.
    EXPECT_EQ(fired, 0);

    log.clear();
    director()->popScene();
    runFrames(2);
    EXPECT_EQ(log, (Log{"B exit started", "B exit", "B cleanup", "A enter", "A enter finished"}));
    EXPECT_EQ(director()->getRunningScene(), below);
    // The timer was not scheduled again. It ticks in both frames, including the one in which A
    // comes back.
    EXPECT_EQ(fired, 2);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector) {
    start("A");
    director()->popScene();
    // The director counts as ended at once, while the exit calls are checked after one more frame.
    EXPECT_TRUE(director()->isEnded());
    runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(log, (Log{"A exit started", "A exit", "A cleanup"}));
}

TEST_F(DirectorTest, ChangeRequestedDuringAFrameIsDrawnInThatFrame) {
    LoggingScene* old = start("A");
    auto next = scene("B");
    next->setName("B");
    auto marker = Sprite::createWithTexture(makeTexture(2, 2));
    marker->setName("in B");
    next->addChild(marker);
    // The swap is requested from inside a timer, with the frame already under way.
    old->scheduleOnce([&](float) { director()->replaceScene(next); }, 0.0f, "swap");
    runFrames(1);
    EXPECT_EQ(director()->getRunningScene(), next.get());
    const RenderQueue& queue = director()->getRenderQueue();
    // The marker is the only thing either scene can draw, so a single command for it shows that B
    // was drawn and not A.
    ASSERT_EQ(queue.getCommands().size(), 1u);
    EXPECT_EQ(queue.getCommands()[0].node, marker.get());
}

TEST_F(DirectorTest, StoppedFrameLoopFreezesTimersActionsAndDrawing) {
    LoggingScene* running = start("A");
    auto mover = Node::create();
    running->addChild(mover);
    mover->runAction(MoveBy::create(1.0f, {60, 0}));
    int fired = 0;
    running->schedule([&](float) { ++fired; }, 0.0f, "tick");
    // Both the director's and the renderer's counters are kept, to show that stopped frames are
    // neither counted nor drawn.
    const uint64_t framesBefore = director()->getTotalFrames();
    const uint64_t drawnBefore = renderer->getFrameCount();

    director()->stopAnimation();
    runFrames(10);
    EXPECT_TRUE(director()->isAnimationStopped());
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(mover->getPositionX(), 0);
    EXPECT_EQ(director()->getTotalFrames(), framesBefore);
    EXPECT_EQ(renderer->getFrameCount(), drawnBefore);

    director()->startAnimation();
    runFrames(2);
    EXPECT_EQ(fired, 2);
    // The time spent stopped is not made up for: two frames at 60 units a second move the node by
    // 2, not 12.
    EXPECT_NEAR(mover->getPositionX(), 2, 1e-3f);
    EXPECT_EQ(director()->getTotalFrames(), framesBefore + 2);
}

TEST_F(DirectorTest, DrawsOnlyChangedFramesWhenAsked) {
    LoggingScene* running = start("A");
    auto sprite = Sprite::createWithTexture(makeTexture(2, 2));
    running->addChild(sprite);
    director()->setDrawOnlyWhenChanged(true);
    // This frame draws the newly added sprite, so the counts taken after it start from a screen
    // with nothing left to draw.
    runFrames(1);
    const uint64_t drawn = director()->getDrawnFrames();
    const uint64_t skipped = director()->getSkippedFrames();

    runFrames(4);
    EXPECT_EQ(director()->getDrawnFrames(), drawn);
    EXPECT_EQ(director()->getSkippedFrames(), skipped + 4);

    sprite->setOpacity(10);
    runFrames(1);
    EXPECT_EQ(director()->getDrawnFrames(), drawn + 1);
}

// A loop may sleep through the quiet time: not while a change waits to be drawn
// or a scene change is pending, nor while a fade runs.
TEST_F(DirectorTest, QuietTimeIsNoneWhileAChangeOrAFadeWaits) {
    LoggingScene* running = start("A");
    running->scheduleOnce([](float) {}, 3.0f, "later");
    runFrames(1);
    // One frame of the timer's three seconds has already passed.
    EXPECT_NEAR(director()->getQuietTime(), 3.0 - kFrameSec, 1e-6);
    running->setOpacity(10);
    EXPECT_EQ(director()->getQuietTime(), 0.0) << "a change to draw";
    // Draws the opacity change, so that the next zero can come only from the scene change.
    runFrames(1);
    director()->replaceScene(TransitionFade::create(0.25f, scene("B"), {0, 0, 0}));
    EXPECT_EQ(director()->getQuietTime(), 0.0) << "a scene change";
    // Five of the fade's fifteen frames: it is still running. The twenty frames after the check
    // take it well past its end.
    runFrames(5);
    EXPECT_EQ(director()->getQuietTime(), 0.0) << "a fade";
    runFrames(20);
    // A's three second timer would have given a finite time here; it went away with A.
    EXPECT_EQ(director()->getQuietTime(), std::numeric_limits<double>::infinity())
        << "B has nothing scheduled";
}

TEST_F(DirectorTest, ResetDestroysEveryScene) {
    LoggingScene* running = start("A");
    // Keeps the scene alive through the reset, so its state can still be read afterwards.
    RefPtr<LoggingScene> held = running;
    Director::resetInstance();
    EXPECT_FALSE(Director::hasInstance());
    EXPECT_FALSE(held->isRunning());
    EXPECT_EQ(log, (Log{"A exit started", "A exit", "A cleanup"}));
}

}  // namespace
}  // namespace engine
