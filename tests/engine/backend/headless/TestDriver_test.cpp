/*
 * Checks the driver that runs a whole engine application without a device. Each test fills in
 * Options, builds a TestDriver, which launches the app and runs its first frame, then moves time
 * or sends input and reads the outcome from the recorders, the frame counters or the engine's
 * global services. Those services (Director, SettingsStore, clocks, platform, Java bridge) are
 * shared by the whole process and belong to the living driver, so the tests keep one driver alive
 * at a time. The last tests cover what a restart, a teardown and a caller's own data directory
 * leave behind.
 */
#include "engine/backend/headless/TestDriver.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/Application.h"
#include "engine/app/Director.h"
#include "engine/backend/headless/FakeHttpTransport.h"
#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/backend/headless/HeadlessRenderer.h"
#include "engine/backend/headless/RecordingJavaBridge.h"
#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/DataDirLock.h"
#include "engine/services/HttpClient.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/MonotonicClock.h"
#include "engine/services/Platform.h"
#include "engine/services/Random.h"
#include "engine/services/SettingsStore.h"
#include "engine/services/WallClock.h"
#include "engine/ui/Widget.h"
#include "tests/engine/TouchRecorder.h"
#include "tests/engine/services/TempDir.h"

namespace engine {
namespace {

using Code = TouchRecorder::Code;

// A scene holding a 100 × 50 "pad" that records touches. The pad sits at
// (10, 20) inside a holder placed at (50, 60) and scaled 2, so its centre
// is at (50 + 2 × 60, 60 + 2 × 45) = (170, 150) in the world.
struct PadScene {
    TouchRecorder recorder;

    TestDriver::Options options() {
        // Only the first scene is set here; a test that needs a frame size, a seed or a data
        // directory changes the returned copy before it builds the driver.
        TestDriver::Options options;
        options.makeFirstScene = [this] {
            auto scene = Scene::create();
            auto holder = Node::create();
            holder->setPosition(50, 60);
            holder->setScale(2);
            auto pad = Node::create();
            pad->setName("pad");
            pad->setPosition(10, 20);
            pad->setContentSize({100, 50});
            holder->addChild(pad);
            scene->addChild(holder);
            // Attached to the pad and not to the scene, so the log holds what reached that node.
            recorder.attach(pad);
            return scene;
        };
        return options;
    }
};

TEST(TestDriverTest, StartsTheFirstSceneWithItsFirstFrame) {
    PadScene pad;
    TestDriver driver(pad.options());
    ASSERT_NE(driver.getRunningScene(), nullptr);
    EXPECT_TRUE(driver.getRunningScene()->isRunning());
    EXPECT_TRUE(driver.isLaunched());
    // The constructor has already run one frame, which is why the tests below compare against a
    // count taken after construction and not against zero.
    EXPECT_EQ(driver.getFrameCount(), 1u);
    EXPECT_NE(driver.find("pad"), nullptr);
}

TEST(TestDriverTest, AdvanceRunsSixtyFramesASecondAndTheClockKeepsExactTime) {
    TestDriver driver(PadScene().options());
    // Whole milliseconds of the frames run so far, however many there were.
    const auto expectedNowMs = [&driver] {
        // Multiplies before dividing, so the fraction is dropped once from the total and not once
        // a frame. After the first frame this gives 16 ms, after 31 frames 516 ms.
        return TestDriver::kDefaultStartTimeMs +
               static_cast<int64_t>(driver.getFrameCount()) * 1000 / 60;
    };
    const uint64_t frames = driver.getFrameCount();

    const int64_t monotonicStart = monotonicClock().nowMs();
    driver.advance(0.5f);
    EXPECT_EQ(driver.getFrameCount() - frames, 30u);
    EXPECT_EQ(wallClock().nowMs(), expectedNowMs());
    // Exactly 500 although a frame is not a whole number of milliseconds: the clock goes from 16
    // (1 frame) to 516 (31 frames), and the dropped fractions are equal.
    EXPECT_EQ(monotonicClock().nowMs() - monotonicStart, 500);

    // Ten minutes in one call, 600 × 60 = 36000 frames, long enough for a rounding error repeated
    // in every frame to show up in the clock.
    driver.advance(600);
    EXPECT_EQ(driver.getFrameCount() - frames, 30u + 36000u);
    EXPECT_EQ(wallClock().nowMs(), expectedNowMs());

    // Zero seconds runs no frame, while a positive time shorter than a frame, such as the 1 ms
    // below, still runs a whole one.
    driver.advance(0);
    EXPECT_EQ(driver.getFrameCount() - frames, 30u + 36000u);
    driver.advance(0.001f);
    EXPECT_EQ(driver.getFrameCount() - frames, 30u + 36001u);
    EXPECT_EQ(wallClock().nowMs(), expectedNowMs());
}

TEST(TestDriverTest, FramesStopInTheBackgroundWhileTheClockGoesOn) {
    struct BackgroundApp : Application {
        bool applicationDidFinishLaunching() override {
            Director::getInstance()->runWithScene(Scene::create());
            return true;
        }
        // Stopping the animation is the application's own doing. The test relies on this pair of
        // overrides to make the Director skip frames and take them up again.
        void applicationDidEnterBackground() override { Director::getInstance()->stopAnimation(); }
        void applicationWillEnterForeground() override {
            Director::getInstance()->startAnimation();
        }
    };
    TestDriver::Options options;
    options.makeApplication = [] { return std::make_unique<BackgroundApp>(); };
    TestDriver driver(options);
    // Reads the Director's counter because the question is how many frames the engine ran, not how
    // far the driver advanced.
    const uint64_t frames = Director::getInstance()->getTotalFrames();
    const int64_t start = wallClock().nowMs();

    driver.enterBackground();
    driver.advance(2);
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames);
    // Virtual time passes in the background too, so an app that measures its absence by the wall
    // clock sees the full two seconds.
    EXPECT_EQ(wallClock().nowMs() - start, 2000);

    driver.enterForeground();
    driver.advance(1);
    // Exactly 60 more: the two seconds spent in the background are not made up for, and coming
    // back adds no frame of its own.
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), frames + 60);
}

TEST(TestDriverTest, TapTouchesTheNodeCentreWithOneFrameBetweenDownAndUp) {
    PadScene pad;
    TestDriver driver(pad.options());
    // The name is looked up in the running scene, and the touch lands on the node's centre after
    // every parent's position and scale has been applied.
    ASSERT_TRUE(driver.tap("pad"));

    const auto& log = pad.recorder.entries;
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].code, Code::Began);
    EXPECT_EQ(log[1].code, Code::Ended);
    EXPECT_EQ(log[0].location, Vec2(170, 150));
    EXPECT_EQ(log[1].location, Vec2(170, 150));
    // The frame between the two events lets the game react to the press before the release
    // arrives.
    EXPECT_EQ(log[1].frame - log[0].frame, 1u);
}

TEST(TestDriverTest, TapOfAMissingNodeTouchesNothing) {
    PadScene pad;
    TestDriver driver(pad.options());
    // Taken before the failed taps to show that they run no frame either, so a mistyped name does
    // not shift the timing of a test.
    const uint64_t frames = driver.getFrameCount();
    EXPECT_FALSE(driver.tap("nothing"));
    EXPECT_FALSE(driver.tap(static_cast<const Node*>(nullptr)));
    EXPECT_TRUE(pad.recorder.entries.empty());
    EXPECT_EQ(driver.getFrameCount(), frames);
}

TEST(TestDriverTest, TapOnAPointReachesTheFrontMostWidget) {
    int clicks = 0;
    TestDriver::Options options;
    options.makeFirstScene = [&clicks] {
        auto scene = Scene::create();
        auto button = Widget::create();
        button->setName("button");
        button->setPosition(400, 640);
        button->setContentSize({200, 80});
        button->setTouchEnabled(true);
        // Counts in a local variable captured by reference, which is declared before the driver
        // and so outlives the scene that holds the listener.
        button->addClickEventListener([&clicks](Widget*) { ++clicks; });
        scene->addChild(button);
        return scene;
    };
    TestDriver driver(options);

    // The point is 50 and 20 units away from the button's position, within its 200 × 80 area but
    // off the centre. The tap at (100, 100) further down misses the button, so the count stays at
    // 1.
    driver.tap(Vec2(450, 660));
    EXPECT_EQ(clicks, 1);
    driver.tap(Vec2(100, 100));
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(driver.tap("button"));
    EXPECT_EQ(clicks, 2);
}

TEST(TestDriverTest, DragMovesTheFingerEveryFrameAndLiftsItOnTheEndPoint) {
    PadScene pad;
    TestDriver driver(pad.options());
    // The drag starts on the pad, which covers (70, 100) to (270, 200) in the world, and ends far
    // outside it. The pad goes on receiving the moves because the touch began there.
    driver.drag({130, 140}, {430, 440}, 0.5f);

    const auto& log = pad.recorder.entries;
    ASSERT_EQ(log.size(), 32u);  // down, 30 moves (one a frame), up
    EXPECT_EQ(log.front().code, Code::Began);
    EXPECT_EQ(log.front().location, Vec2(130, 140));
    for (size_t i = 1; i <= 30; ++i) {
        EXPECT_EQ(log[i].code, Code::Moved);
        EXPECT_EQ(log[i].frame, log[0].frame + i);
        // Half a second is 30 frames, so the 300 units on each axis are split into steps of 10:
        // move 1 is at (140, 150) and move 30 at (430, 440). The tolerance allows for float
        // interpolation.
        EXPECT_NEAR(log[i].location.x, 130 + 10 * float(i), 1e-3);
        EXPECT_NEAR(log[i].location.y, 140 + 10 * float(i), 1e-3);
    }
    EXPECT_EQ(log.back().code, Code::Ended);
    EXPECT_EQ(log.back().location, Vec2(430, 440));
    // The finger lifts in the same frame as the last move, unlike a tap, where one frame lies
    // between the two events.
    EXPECT_EQ(log.back().frame, log[30].frame);
}

TEST(TestDriverTest, PressBackPressesAndReleasesTheBackKey) {
    PadScene pad;
    TestDriver driver(pad.options());
    driver.pressBack();
    using Key = std::pair<KeyCode, bool>;
    // Comparing the whole log also proves the order, press before release, and that no other key
    // was sent.
    EXPECT_EQ(pad.recorder.keyLog,
              (std::vector<Key>{{KeyCode::Back, true}, {KeyCode::Back, false}}));
}

struct FrameSizeCase {
    Size frame;
    // The expected height in design units, 800 × frame height / frame width.
    float visibleHeight;
};

class TestDriverFrameSizeTest : public testing::TestWithParam<FrameSizeCase> {};

TEST_P(TestDriverFrameSizeTest, DesignIs800WideAndFollowsTheFrameAspect) {
    TestDriver::Options options = PadScene().options();
    options.frameSize = GetParam().frame;
    TestDriver driver(options);
    const Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_FLOAT_EQ(visible.width, 800);
    // The listed heights are rounded to two decimals, hence the tolerance: 800 × 2340 / 1080 =
    // 1733.33 and 800 × 2048 / 1536 = 1066.67.
    EXPECT_NEAR(visible.height, GetParam().visibleHeight, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Frames, TestDriverFrameSizeTest,
                         testing::Values(FrameSizeCase{{800, 1280}, 1280},
                                         FrameSizeCase{{1080, 2340}, 1733.33f},
                                         FrameSizeCase{{1536, 2048}, 1066.67f}));

TEST(TestDriverTest, RecordersSeeWhatTheGameAskedOfTheDevice) {
    TempDir assets;
    // Plain text is enough here, as the test looks at which path was asked for and not at any
    // sound.
    assets.write("sounds/tap.mp3", "not really audio");
    std::string reply;
    TestDriver::Options options;
    options.searchPaths = {assets.path()};
    options.makeFirstScene = [&reply] {
        auto scene = Scene::create();
        // Runs the calls from the game's own schedule, half a second in, so the test can see the
        // recorders empty before and filled after.
        scene->scheduleOnce(
            [&reply](float) {
                AudioEngine::play2d("sounds/tap.mp3");
                platform().messageBox("Saved", "Combwork");
                platform().openURL("https://example.com/more");
                javaBridge().callStaticMethod("org/combwork/Bridge", "showBanner", "()V", {});
                auto request = HttpRequest::create();
                request->setUrl("https://example.com/time");
                // The tag is how the test picks this request out when it answers it below.
                request->setTag("time");
                request->setResponseCallback([&reply](HttpClient*, HttpResponse* response) {
                    reply = response->getResponseDataString();
                });
                HttpClient::getInstance()->send(request.get());
            },
            0.5f, "act");
        return scene;
    };
    TestDriver driver(options);
    // Half of the delay: the scheduled action is not due yet, so nothing may have been played.
    driver.advance(0.25f);
    EXPECT_TRUE(driver.audio().playedPaths().empty());

    driver.advance(0.25f);
    // The path is recorded as the game wrote it, relative to the search path and not resolved to
    // the temporary directory.
    EXPECT_EQ(driver.audio().playedPaths(), std::vector<std::string>{"sounds/tap.mp3"});
    EXPECT_EQ(driver.platform().messageBoxes(),
              (std::vector<RecordingPlatform::MessageBox>{{"Saved", "Combwork"}}));
    EXPECT_EQ(driver.platform().openedURLs(), std::vector<std::string>{"https://example.com/more"});
    // An ASSERT, because the next line indexes the first call and must not run on an empty list.
    ASSERT_EQ(driver.javaBridge().calls().size(), 1u);
    EXPECT_EQ(driver.javaBridge().calls()[0].methodName, "showBanner");
    ASSERT_NE(driver.fakeHttp(), nullptr);
    // Nothing goes over the network: the request waits in the fake transport until the test
    // supplies status and body. The frame run next lets the response reach the callback that fills
    // reply.
    ASSERT_TRUE(driver.fakeHttp()->respond("time", 200, "1735689600"));
    driver.advanceFrames(1);
    EXPECT_EQ(reply, "1735689600");
}

TEST(TestDriverTest, TheFixedSeedStartsTheSharedGenerator) {
    TestDriver::Options options = PadScene().options();
    options.randomSeed = 77;
    TestDriver driver(options);
    std::mt19937 expected(77);
    // Equal first values show both that the seed was applied and that neither the launch nor the
    // first frame drew from the generator.
    EXPECT_EQ(random()(), expected());
}

// Launches count themselves in the settings store.
struct CountingApp : Application {
    bool applicationDidFinishLaunching() override {
        SettingsStore* store = SettingsStore::getInstance();
        store->setIntegerForKey("launches", store->getIntegerForKey("launches") + 1);
        // Without this flush the count would be lost on a restart, just like the unflushed string
        // in the next test.
        store->flush();
        Director::getInstance()->runWithScene(Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(TestDriverTest, RestartStartsAFreshAppOnTheSameData) {
    int resets = 0;
    TestDriver::Options options;
    options.makeApplication = [] { return std::make_unique<CountingApp>(); };
    options.onReset = [&resets] { ++resets; };
    TestDriver driver(options);
    auto old = Node::create();
    old->setName("old");
    driver.getRunningScene()->addChild(old);
    // Deliberately not flushed. A restart behaves like a killed process, so this value must not
    // reach the new app.
    SettingsStore::getInstance()->setStringForKey("unflushed", "lost on restart");
    driver.platform().messageBox("before", "restart");
    // The launch may already have called the hook, so the test compares with this count and not
    // with zero.
    const int resetsBefore = resets;
    const int64_t clockBefore = wallClock().nowMs();

    driver.restart();
    EXPECT_EQ(resets, resetsBefore + 1);
    EXPECT_EQ(Application::getInstance(), driver.getApplication());
    ASSERT_NE(driver.getRunningScene(), nullptr);
    // The test still holds a reference to the old node, but the search covers the new scene, which
    // never had it.
    EXPECT_EQ(driver.find("old"), nullptr);
    // One launch by the constructor and one by the restart. The second could only add to the first
    // because it read the same data directory.
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("launches"), 2);
    EXPECT_EQ(SettingsStore::getInstance()->getStringForKey("unflushed"), "");
    // The old app let go of the data, the new one holds it.
    EXPECT_TRUE(SettingsStore::getInstance()->ownsStorageDirectory());
    // A second lock on the directory is refused as long as the running app holds its own, which
    // shows that the restart took the lock again.
    EXPECT_EQ(DataDirLock(driver.getDataDir()).getState(), DataDirLock::State::InUse);
    EXPECT_GT(wallClock().nowMs(), clockBefore);
    // The device keeps what it recorded.
    EXPECT_EQ(driver.platform().messageBoxes().size(), 1u);
}

TEST(TestDriverTest, TheEndLeavesNoServiceAndNoDataBehind) {
    int resets = 0;
    std::string dataDir;
    {
        TestDriver::Options options = PadScene().options();
        options.onReset = [&resets] { ++resets; };
        TestDriver driver(options);
        dataDir = driver.getDataDir();
        SettingsStore::getInstance()->setIntegerForKey("x", 1);
        ASSERT_TRUE(SettingsStore::getInstance()->flush());
        EXPECT_TRUE(std::filesystem::exists(dataDir + "/" + SettingsStore::kFileName));
        // Clears whatever the launch counted, so that the check after the block sees the teardown
        // alone.
        resets = 0;
    }
    EXPECT_EQ(resets, 1);
    // Uses hasInstance() so that the check does not ask for the Director itself, which
    // getInstance() could bring into being.
    EXPECT_FALSE(Director::hasInstance());
    EXPECT_FALSE(std::filesystem::exists(dataDir));
    EXPECT_EQ(AudioEngine::getBackend(), nullptr);
    // The recording service is gone from the global slot. The casts further down show in the same
    // way that the system clocks are back.
    EXPECT_EQ(dynamic_cast<RecordingPlatform*>(&platform()), nullptr);
    EXPECT_EQ(dynamic_cast<RecordingJavaBridge*>(&javaBridge()), nullptr);
    EXPECT_NE(dynamic_cast<SystemWallClock*>(&wallClock()), nullptr);
    EXPECT_NE(dynamic_cast<SystemMonotonicClock*>(&monotonicClock()), nullptr);
}

TEST(TestDriverTest, AGivenDataDirIsUsedAndKept) {
    TempDir data;
    TestDriver::Options options = PadScene().options();
    options.dataDir = data.path();
    {
        TestDriver driver(options);
        SettingsStore::getInstance()->setIntegerForKey("kept", 5);
        ASSERT_TRUE(SettingsStore::getInstance()->flush());
    }
    TestDriver again(options);
    // The value was written by the first driver, so reading 5 proves that its teardown left a
    // caller's directory in place.
    EXPECT_EQ(SettingsStore::getInstance()->getIntegerForKey("kept"), 5);
}

}  // namespace
}  // namespace engine
