/*
 * Drives the application object through its native entry and lifecycle calls, on top of the fresh
 * services of ServiceTest. Each test enters through combworkMain, then checks what the calls left
 * in the director, the view or the recorded audio.
 */
#include "game/app/AppDelegate.h"

#include "engine/app/View.h"
#include "engine/scene/Scene.h"
#include "game/app/GameManager.h"
#include "tests/game/ServiceTest.h"

namespace {

class AppDelegateTest : public ServiceTest {
  protected:
    void TearDown() override {
        // The application goes first, while the services that the base class tears down still
        // exist.
        destroyAppDelegate();
        ServiceTest::TearDown();
    }
    AppDelegate* start() {
        combworkMain(nullptr);
        AppDelegate* app = currentAppDelegate();
        app->initGLContextAttrs();
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(app->applicationDidFinishLaunching());
        return app;
    }
};

TEST_F(AppDelegateTest, AsksForTheGameContextAttributes) {
    combworkMain(nullptr);
    // The attributes are set without launching, so this test stops before
    // applicationDidFinishLaunching.
    currentAppDelegate()->initGLContextAttrs();
    const engine::GLContextAttrs attrs = engine::View::getGLContextAttrs();
    EXPECT_EQ(attrs.red, 8);
    EXPECT_EQ(attrs.green, 8);
    EXPECT_EQ(attrs.blue, 8);
    EXPECT_EQ(attrs.alpha, 8);
    EXPECT_EQ(attrs.depth, 24);
    EXPECT_EQ(attrs.stencil, 8);
    EXPECT_EQ(attrs.multisamplingCount, 0);
}

TEST_F(AppDelegateTest, LaunchSetsUpTheViewAndRunsTheSplash) {
    // A screen of aspect ratio 1.6 shows exactly the design size.
    engine::Director::getInstance()->getOpenGLView()->setFrameSize({1000, 1600});
    start();
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(director->getVisibleSize(), engine::Size(800, 1280));
    EXPECT_EQ(director->getContentScaleFactor(), 2.0f);
    EXPECT_FLOAT_EQ(float(director->getAnimationInterval()), 0.016666668f);
    EXPECT_FALSE(director->isDisplayStats());
    EXPECT_EQ(director->getSceneStackSize(), 1u);
}

TEST_F(AppDelegateTest, AnExistingViewIsReusedWithTheGameSettings) {
    auto tall = engine::View::create("host view", {1000, 2200});
    // The view has to be in place before start(), as launching is what picks it up.
    engine::Director::getInstance()->setOpenGLView(tall);
    start();
    engine::Director* director = engine::Director::getInstance();
    EXPECT_EQ(director->getOpenGLView(), tall.get());
    // The design width of 800 is kept and the height follows the frame: 1000 / 800 = 1.25 pixels a
    // point, and 2200 / 1.25 = 1760.
    EXPECT_EQ(director->getVisibleSize(), engine::Size(800, 1760));
    EXPECT_EQ(GameManager::getInstance()->getScreenHeightType(), 5);
}

TEST_F(AppDelegateTest, BackgroundStopsTheLoopAndPausesSoundUntilForeground) {
    AppDelegate* app = start();
    app->applicationDidEnterBackground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimationStopped());
    EXPECT_TRUE(audio->isPaused());
    app->applicationWillEnterForeground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimationStopped());
    EXPECT_FALSE(audio->isPaused());
}

TEST_F(AppDelegateTest, ASecondNativeEntryReplacesTheApplicationAndShutsAudioDown) {
    combworkMain(nullptr);
    combworkMain(nullptr);
    EXPECT_NE(currentAppDelegate(), nullptr);
    // Fatal on purpose: back() on an empty list would be undefined.
    ASSERT_FALSE(audio->events().empty());
    EXPECT_EQ(audio->events().back().call, engine::HeadlessAudio::Call::End);
}

}  // namespace
