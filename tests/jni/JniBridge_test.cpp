// The bridge between the game and the Java layer, through a real JVM: the
// library is loaded by the JVM as the Android app loads it, the game is
// started, stepped and fed callbacks by Java, and what the game calls arrives
// at a Java test double of JNIHelper.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/services/AudioEngine.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/Platform.h"
#include "engine/services/SettingsStore.h"
#include "engine/text/FontAtlasCache.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameManager.h"
#include "game/app/GameServices.h"
#include "game/app/PlatformBridge.h"
#include "game/content/LevelManager.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SyncManager.h"
#include "tests/jni/JvmHost.h"

namespace {

// Game time per step, handed over as the frame's delta. It does not depend on the wall clock:
// step(20) is a third of a second of game time, however long it takes.
constexpr float kFrameSec = 1.0f / 60.0f;

// One recorded call of the test double: the method, then its arguments as texts.
using JavaCall = std::vector<std::u16string>;

// Widens byte by byte, which is right for ASCII alone, so a byte from 0x80 up fails the test. The
// cast to signed char makes such a byte negative also where plain char is unsigned.
std::u16string ascii(const std::string& text) {
    std::u16string out;
    for (const char c : text) {
        EXPECT_GE(static_cast<signed char>(c), 0) << "not ASCII: " << text;
        out += char16_t(c);
    }
    return out;
}

// Each test gets a new fixture, while the JVM and the loaded library live on in the process. So
// TearDown() takes down what the game keeps, and SetUp() resets the Java test double.
class JniBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the counter does the
        // same for tests within one process, so each game starts with a data folder of its own.
        dataDir =
            std::filesystem::temp_directory_path() /
            ("combwork-jni-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
        std::filesystem::create_directories(dataDir);
        callStatic(jvm::helper(), "reset", "()V");
    }

    void TearDown() override {
        // The game goes first, so that it is no longer using the data folder when that is removed.
        stopGame();
        std::filesystem::remove_all(dataDir);
    }

    // --- the engine's Java side --------------------------------------------------------

    void startGame(int widthPx = 1080, int heightPx = 1920) {
        // The strings made for a call are local references. They would stay until this native code
        // returns to Java or its thread detaches, so the helpers delete the ones they make.
        JNIEnv* env = jvm::env();
        jstring assets = jvm::text(ascii(COMBWORK_ASSET_DIR));
        jstring data = jvm::text(ascii(dataDir.string()));
        jmethodID start = env->GetStaticMethodID(jvm::gameEngine(), "nativeStart",
                                                 "(Ljava/lang/String;Ljava/lang/String;II)V");
        env->CallStaticVoidMethod(jvm::gameEngine(), start, assets, data, widthPx, heightPx);
        jvm::expectNoException("nativeStart");
        env->DeleteLocalRef(assets);
        env->DeleteLocalRef(data);
        started = true;
        gameRanInThisProcess() = true;
        listenToNotifications();
    }

    static void step(int frames = 1) {
        JNIEnv* env = jvm::env();
        jmethodID nativeStep = env->GetStaticMethodID(jvm::gameEngine(), "nativeStep", "(F)V");
        for (int i = 0; i < frames; ++i) {
            env->CallStaticVoidMethod(jvm::gameEngine(), nativeStep, kFrameSec);
        }
        jvm::expectNoException("nativeStep");
    }

    // The sheets decode on worker threads in real time, whatever the frames do.
    static void untilSplashFinished() {
        // The limit is in real time, not frames, because the decoding does not speed up with the
        // frames; the short sleep in the loop leaves the worker threads some processor time.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!GameManager::getInstance()->splashFinished &&
               std::chrono::steady_clock::now() < giveUp) {
            step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(GameManager::getInstance()->splashFinished);
        step(20);  // the fade to the next screen
    }

    // Everything the engine and the game keep, as the process would lose it;
    // the JVM and the library's Java bridge stay.
    void stopGame() const {
        // There is nothing to take down when a test never got to startGame(), as when it skips
        // itself.
        if (!started) {
            return;
        }
        destroyAppDelegate();
        engine::HttpClient::destroyInstance();
        engine::Director::resetInstance();
        resetGameServices();
        engine::FontAtlasCache::destroyInstance();
        engine::SettingsStore::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::AudioEngine::setBackend(nullptr);
        engine::setPlatform(nullptr);
    }

    // --- the Java layer ---------------------------------------------------------------

    static void callStatic(jclass cls, const char* method, const char* signature) {
        // Passes no arguments whatever the signature says, so it fits only static methods that
        // take none and return void.
        JNIEnv* env = jvm::env();
        env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, method, signature));
        jvm::expectNoException(method);
    }

    // Sets both answers at once, so a test that cares about one still decides the other. They hold
    // for later calls until changed.
    static void answer(bool loggedIn, const std::u16string& version) {
        JNIEnv* env = jvm::env();
        jstring text = jvm::text(version);
        env->CallStaticVoidMethod(
            jvm::helper(),
            env->GetStaticMethodID(jvm::helper(), "answer", "(ZLjava/lang/String;)V"),
            jboolean(loggedIn), text);
        jvm::expectNoException("answer");
        env->DeleteLocalRef(text);
    }

    // Makes the named method of the test double throw when the game calls it. An empty name ends
    // this, as the exception test does before its last check.
    static void failIn(const char* method) {
        JNIEnv* env = jvm::env();
        jstring name = jvm::text(ascii(method));
        env->CallStaticVoidMethod(
            jvm::helper(), env->GetStaticMethodID(jvm::helper(), "failIn", "(Ljava/lang/String;)V"),
            name);
        jvm::expectNoException("failIn");
        env->DeleteLocalRef(name);
    }

    // Every call the test double recorded, then forgets them.
    static std::vector<JavaCall> takeJavaCalls() {
        // Java hands over a String[][] with one row per call: the method name, then the arguments,
        // numbers included as text. Clearing the record at the end lets the next look show only
        // what happened since.
        JNIEnv* env = jvm::env();
        auto* all = static_cast<jobjectArray>(env->CallStaticObjectMethod(
            jvm::helper(),
            env->GetStaticMethodID(jvm::helper(), "calls", "()[[Ljava/lang/String;")));
        jvm::expectNoException("calls");
        std::vector<JavaCall> calls;
        for (jsize i = 0; i < env->GetArrayLength(all); ++i) {
            auto* call = static_cast<jobjectArray>(env->GetObjectArrayElement(all, i));
            JavaCall texts;
            for (jsize k = 0; k < env->GetArrayLength(call); ++k) {
                auto* text = static_cast<jstring>(env->GetObjectArrayElement(call, k));
                texts.push_back(jvm::units(text));
                // Freed within the loop, so at most three of the references fetched here are alive
                // at once, however many calls were recorded; JNI guarantees room for only 16
                // unless more is requested.
                env->DeleteLocalRef(text);
            }
            env->DeleteLocalRef(call);
            calls.push_back(std::move(texts));
        }
        env->DeleteLocalRef(all);
        forgetJavaCalls();
        return calls;
    }
    static void forgetJavaCalls() { callStatic(jvm::helper(), "forgetCalls", "()V"); }

    // The callback named `callback`, called by Java on this thread or on one of its own.
    static void javaCallback(const char* callback, int first = 0, int second = 0,
                             const std::u16string& text = u"", bool ownThread = false) {
        // Every callback goes through one Java entry point that takes two numbers and a text, and
        // the defaults fill what a test does not set. Without ownThread the tests expect the
        // effect as soon as this returns; with it, only after the next step().
        JNIEnv* env = jvm::env();
        jstring name = jvm::text(ascii(callback));
        jstring argument = jvm::text(text);
        jmethodID method =
            env->GetStaticMethodID(jvm::callbacks(), ownThread ? "callFromOwnThread" : "call",
                                   "(Ljava/lang/String;IILjava/lang/String;)V");
        env->CallStaticVoidMethod(jvm::callbacks(), method, name, first, second, argument);
        jvm::expectNoException(callback);
        env->DeleteLocalRef(name);
        env->DeleteLocalRef(argument);
    }

    // --- the game ---------------------------------------------------------------------

    void listenToNotifications() {
        // The listener captures this fixture, so it must not outlive the test; stopGame() resets
        // the director whose dispatcher it is registered with.
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "custom_event", [this](engine::EventCustom* event) {
                heard.emplace_back(static_cast<const char*>(event->getUserData()));
            });
    }

    std::filesystem::path dataDir;
    bool started = false;
    std::vector<std::string> heard;

    // Whether a game was started in this process before (by this test or an earlier one).
    static bool& gameRanInThisProcess() {
        // A function-local static outlives the fixture, and nothing sets it back, not even
        // stopGame().
        static bool ran = false;
        return ran;
    }

  private:
    static int& counter() {
        static int value = 0;
        return value;
    }
};

TEST_F(JniBridgeTest, EveryCallReachesItsJavaMethodWithItsArguments) {
    startGame();
    // Banner calls are held back until the tutorial is completed, and the expected mail text is
    // built from the level and stage, so both are settled before the cases are put together.
    GameManager::getInstance()->setTutorialCompleted();
    LevelManager::getInstance()->setLastUnlockedLevel(2);
    const std::string mailBody =
        supportMailBody(2, LevelManager::getInstance()->getLastUnlockedStage(),
                        GameManager::getInstance()->getCohortNumber());
    const std::string shareText =
        LocalizationManager::create()->getLocalizedString("kShareText", false);
    forgetJavaCalls();

    // Numbers arrive as text, a 2 as u"2". PCShare() does not pass on the name it is given; the
    // localised share text arrives instead.
    const struct {
        std::function<void()> call;
        JavaCall arrives;
    } cases[] = {
        {[] { PCTrackEvent("Level 3 Completed", "", 2); },
         {u"trackEvent", u"Level 3 Completed", u"", u"2"}},
        {[] { PCTrackEvent("Año ñandú", "k=v", 1); }, {u"trackEvent", u"Año ñandú", u"k=v", u"1"}},
        {[] { PCRateApp(); }, {u"rateApp"}},
        {[] { PCShare("MENU_SHARE"); }, {u"shareApp", ascii(shareText)}},
        {[] { PCSupportMail(); }, {u"supportMail", ascii(mailBody)}},
        {[] { PCShowBannerAd(); }, {u"showBannerAd"}},
        {[] { PCHideBannerAd(); }, {u"hideBannerAd"}},
        {[] { PCShowFullscreenAd("PUZZLE_COMPLETED"); },
         {u"showFullscreenAd", u"PUZZLE_COMPLETED"}},
        {[] { PCShowRewardVideo("DOUBLE_REWARD"); }, {u"showRewardVideo", u"DOUBLE_REWARD"}},
        {[] { PCFBLogin(); }, {u"fbLogin"}},
        {[] { PCFBLogout(); }, {u"fbLogout"}},
        {[] { PCNotifyConsent(1); }, {u"notifyConsent", u"1"}},
        {[] { PCNotifyConsent(0); }, {u"notifyConsent", u"0"}},
        {[] { PCRequestData(); }, {u"requestUserData"}},
    };
    for (const auto& c : cases) {
        c.call();
        // Compares the whole record, so a call that arrives twice or brings another with it fails
        // too.
        EXPECT_EQ(takeJavaCalls(), std::vector<JavaCall>{c.arrives});
    }

    // Two rounds with different answers show that neither value is cached: the four queries leave
    // four recorded calls.
    answer(true, u"2.4.1");
    EXPECT_TRUE(PCIsFBLogined());
    EXPECT_EQ(PCGetAppVersion(), "2.4.1");
    answer(false, u"");
    EXPECT_FALSE(PCIsFBLogined());
    EXPECT_EQ(PCGetAppVersion(), "");
    EXPECT_EQ(takeJavaCalls(),
              (std::vector<JavaCall>{
                  {u"isFbLogined"}, {u"getAppVersion"}, {u"isFbLogined"}, {u"getAppVersion"}}));
}

TEST_F(JniBridgeTest, TextsCrossInBothDirectionsUnchanged) {
    startGame();
    // The bee is U+1F41D: four bytes in UTF-8 but two units, 0xD83D 0xDC1D, in UTF-16. JNI's
    // modified UTF-8 writes such characters and NUL differently from standard UTF-8, so these two
    // cases fail if text goes through JNI's UTF functions unconverted. The length 10 counts the
    // NUL (3 + 1 + 6); without it the text would end at "nul".
    const struct {
        std::string utf8;
        std::u16string utf16;
    } cases[] = {
        {"Año ñandú", u"Año ñandú"},
        {"🐝 in the hive", u"🐝 in the hive"},  // beyond the first 65,536 characters
        {"", u""},
        {std::string("nul\0inside", 10), std::u16string(u"nul\0inside", 10)},
    };
    for (const auto& c : cases) {
        // The round before leaves calls behind, such as the getAppVersion query, which would spoil
        // the comparison.
        forgetJavaCalls();
        PCShowRewardVideo(c.utf8);
        EXPECT_EQ(takeJavaCalls(), (std::vector<JavaCall>{{u"showRewardVideo", c.utf16}}));
        answer(false, c.utf16);
        EXPECT_EQ(PCGetAppVersion(), c.utf8);
        javaCallback("handleFBLoginSuccess", 0, 0, c.utf16);
        EXPECT_EQ(SyncManager::getInstance()->getFBID(), c.utf8);
    }
    // Broken text on either side arrives as the replacement character.
    forgetJavaCalls();
    PCShowRewardVideo("bad \xff byte");
    EXPECT_EQ(takeJavaCalls(), (std::vector<JavaCall>{{u"showRewardVideo", u"bad \uFFFD byte"}}));
    answer(false, std::u16string(u"half ") + char16_t(0xD83D) + u" pair");
    EXPECT_EQ(PCGetAppVersion(), "half \xEF\xBF\xBD pair");
}

TEST_F(JniBridgeTest, BannersWaitForTheTutorialAndThePlatformNameNeverReachesJava) {
    startGame();
    forgetJavaCalls();
    PCShowBannerAd();
    // Answered without Java: the empty record after it shows that neither this query nor the
    // banner request got there.
    EXPECT_EQ(PCGetPlatform(), "ANDROID");
    EXPECT_TRUE(takeJavaCalls().empty());
    // Completing the tutorial sends the banner request by itself; PCShowBannerAd() is not called
    // again.
    GameManager::getInstance()->setTutorialCompleted();
    EXPECT_EQ(takeJavaCalls(), std::vector<JavaCall>{{u"showBannerAd"}});
}

TEST_F(JniBridgeTest, AMissingClassMethodOrSignatureIsALoggedNoOp) {
    startGame();
    forgetJavaCalls();
    engine::JavaBridge& bridge = engine::javaBridge();
    // The cases are an unknown method, a wrong return type, a wrong parameter list, an unknown
    // class, and two sets of arguments that contradict their signature. JNI looks a method up by
    // name and full signature, return type included, so a near match counts as not found.
    const struct {
        const char* className;
        const char* method;
        const char* signature;
        std::vector<engine::JavaValue> args;
    } cases[] = {
        {kJniHelperClass, "openLeaderboard", "()Z", {}},
        {kJniHelperClass, "isFbLogined", "()I", {}},
        {kJniHelperClass, "trackEvent", "(Ljava/lang/String;)V", {engine::JavaValue("x")}},
        {"com/quillfengames/favohummle/Leaderboard", "isOpen", "()Z", {}},
        // Arguments that do not fit the signature never reach the JVM.
        {kJniHelperClass, "notifyConsent", "(I)V", {engine::JavaValue("yes")}},
        {kJniHelperClass, "rateApp", "()V", {engine::JavaValue(1)}},
    };
    for (const auto& c : cases) {
        ::testing::internal::CaptureStderr();
        const engine::JavaValue result =
            bridge.callStaticMethod(c.className, c.method, c.signature, c.args);
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(result.getType(), engine::JavaValue::Type::NONE) << c.method;
        EXPECT_FALSE(result.asBool());
        EXPECT_NE(log.find(std::string(c.method) + c.signature), std::string::npos) << log;
        // A failed JNI lookup leaves a Java exception pending, and most JNI functions must not be
        // called in that state, so the bridge has to clear it before the next case.
        jvm::expectNoException(c.method);
    }
    EXPECT_TRUE(takeJavaCalls().empty());
    PCRateApp();  // the bridge still works
    EXPECT_EQ(takeJavaCalls(), std::vector<JavaCall>{{u"rateApp"}});
}

TEST_F(JniBridgeTest, AJavaExceptionIsLoggedClearedAndReadsAsNothing) {
    startGame();
    // These answers are neither false nor empty, so the false and "" expected from the failing
    // calls cannot be the double's normal replies.
    answer(true, u"2.4.1");
    const struct {
        const char* method;
        std::function<void()> call;
    } cases[] = {
        {"shareApp", [] { PCShare("MENU_SHARE"); }},
        {"isFbLogined", [] { EXPECT_FALSE(PCIsFBLogined()); }},
        {"getAppVersion", [] { EXPECT_EQ(PCGetAppVersion(), ""); }},
    };
    for (const auto& c : cases) {
        failIn(c.method);
        ::testing::internal::CaptureStderr();
        c.call();
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(log.find("IllegalStateException: the Java layer failed in"), std::string::npos)
            << log;
        jvm::expectNoException(c.method);
    }
    // With the failure switched off the answer set at the start is back, which shows that the
    // exceptions left the bridge usable.
    failIn("");
    forgetJavaCalls();
    EXPECT_TRUE(PCIsFBLogined());
    EXPECT_EQ(takeJavaCalls(), std::vector<JavaCall>{{u"isFbLogined"}});
}

TEST_F(JniBridgeTest, RewardCallbacksFromJavaPayAndAnnounce) {
    startGame();
    GameManager* game = GameManager::getInstance();
    const int before = game->getCoins();
    javaCallback("handleRewardCoins", 5);
    EXPECT_EQ(game->getCoins(), before + 5);
    EXPECT_EQ(heard, std::vector<std::string>{"notif_1"});

    heard.clear();
    forgetJavaCalls();
    // Set once for two callbacks. Together they add 8 coins, which makes 5 + 8 = 13 over the
    // start, and each of them sends its own notification.
    game->setRewardVideoSavedParams({"DOUBLE_YOUR_REWARD", 4});
    javaCallback("handleRewardVideoSuccess");
    javaCallback("handleRewardVideoSuccess");
    EXPECT_EQ(game->getCoins(), before + 5 + 8);
    EXPECT_EQ(heard, (std::vector<std::string>{"notif_12", "notif_12"}));
    // "Video Watcher" is sent for the first view only; the other two events repeat.
    EXPECT_EQ(takeJavaCalls(), (std::vector<JavaCall>{
                                   {u"trackEvent", u"video_ad_view", u"", u"1"},
                                   {u"trackEvent", u"Video Ad View", u"", u"2"},
                                   {u"trackEvent", u"Video Watcher", u"", u"2"},
                                   {u"trackEvent", u"video_ad_view", u"", u"1"},
                                   {u"trackEvent", u"Video Ad View", u"", u"2"},
                               }));
}

TEST_F(JniBridgeTest, BannerAndLoginCallbacksFromJavaReachTheGame) {
    startGame();
    forgetJavaCalls();
    // The two numbers become the banner's width and height. This callback makes no Java call of
    // its own; the one trackEvent expected at the end belongs to the login.
    javaCallback("handleBannerAdLoaded", 1080, 168);
    EXPECT_EQ(GameManager::getInstance()->getBannerAdSize(), engine::Size(1080, 168));
    javaCallback("handleFBLoginSuccess", 0, 0, u"100200300");
    EXPECT_EQ(SyncManager::getInstance()->getFBID(), "100200300");
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("fb_id", ""), "100200300");
    EXPECT_EQ(heard, (std::vector<std::string>{"notif_6", "notif_7"}));
    EXPECT_EQ(takeJavaCalls(),
              (std::vector<JavaCall>{{u"trackEvent", u"Facebook Log In", u"", u"2"}}));
}

TEST_F(JniBridgeTest, AConsentPromptWaitsForTheSplashAndALaterOneReplacesTheScreen) {
    startGame();
    javaCallback("handlePromptConsent");
    EXPECT_TRUE(GameManager::getInstance()->consentPending);
    untilSplashFinished();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "consent");

    // An empty scene takes the place of the consent screen, so that finding "consent" again has to
    // be the work of the second prompt.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    step();
    javaCallback("handlePromptConsent");
    // With the splash over, the prompt is acted on directly and is not left pending.
    EXPECT_FALSE(GameManager::getInstance()->consentPending);
    step(20);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "consent");
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("show_terms", false));
    EXPECT_TRUE(engine::SettingsStore::getInstance()->getBoolForKey("consent_dialog_shown", false));
}

TEST_F(JniBridgeTest, ACallbackFromAnotherJavaThreadWaitsForTheNextFrame) {
    startGame();
    GameManager* game = GameManager::getInstance();
    const int before = game->getCoins();
    // No step() runs before the first checks, so both callbacks must still be waiting; one frame
    // then handles them in the order they came. The second carries text beyond ASCII, which the
    // wait must leave intact.
    javaCallback("handleRewardCoins", 7, 0, u"", true);
    javaCallback("handleFBLoginSuccess", 0, 0, u"Año 🐝", true);
    EXPECT_EQ(game->getCoins(), before);
    EXPECT_EQ(SyncManager::getInstance()->getFBID(), "");
    EXPECT_TRUE(heard.empty());
    step();
    EXPECT_EQ(game->getCoins(), before + 7);
    EXPECT_EQ(SyncManager::getInstance()->getFBID(), "Año 🐝");
    EXPECT_EQ(heard, (std::vector<std::string>{"notif_1", "notif_7"}));
}

TEST_F(JniBridgeTest, ACallbackBeforeTheGameStartedRunsInItsFirstFrame) {
    // The library's bridge stays in the process after stopGame(), so a later test cannot bring
    // back the state before the first start.
    if (gameRanInThisProcess()) {
        GTEST_SKIP()
            << "needs a process in which the game has not run yet (ctest runs each test alone)";
    }
    javaCallback("handlePromptConsent");
    startGame();
    // Starting the game does not run the waiting callback yet; the first step() does.
    EXPECT_FALSE(GameManager::getInstance()->consentPending);
    step();
    EXPECT_TRUE(GameManager::getInstance()->consentPending);
    untilSplashFinished();
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene()->getName(), "consent");
}

TEST_F(JniBridgeTest, ASecondStartReplacesTheRunningGameInsteadOfStackingASplash) {
    startGame();
    untilSplashFinished();
    engine::Director* director = engine::Director::getInstance();
    const AppDelegate* first = currentAppDelegate();
    ASSERT_STREQ(director->getRunningScene()->getTypeName(), "HomeScene");
    ASSERT_EQ(GameManager::getInstance()->getUserSession(), 1);

    // The data folder is the same, so the session count carries on from 1. The surface is taller:
    // 2340 / 1080 is about 2.17, against about 1.78 for 1920 / 1080.
    startGame(1080, 2340);  // Android recreated the activity
    EXPECT_NE(currentAppDelegate(), first);
    EXPECT_EQ(director->getSceneStackSize(), 1u);
    for (int frame = 0; frame < 60; ++frame) {
        step();
        // Checked in every frame, since a splash stacked on the old scene might be gone again by
        // the end of this second of game time.
        ASSERT_EQ(director->getSceneStackSize(), 1u) << "frame " << frame;
    }
    // The new splash ran (it counts a session) and handed over to a new home screen.
    EXPECT_EQ(GameManager::getInstance()->getUserSession(), 2);
    EXPECT_STREQ(director->getRunningScene()->getTypeName(), "HomeScene");
    EXPECT_EQ(GameManager::getInstance()->getScreenHeightType(), 5);  // the new surface's shape
}

TEST_F(JniBridgeTest, TheBackgroundStopsTheFramesUntilTheForeground) {
    startGame();
    engine::Director* director = engine::Director::getInstance();
    callStatic(jvm::gameEngine(), "nativeEnterBackground", "()V");
    EXPECT_TRUE(director->isAnimationStopped());
    const uint64_t frames = director->getTotalFrames();
    // Java goes on asking for frames, but the director counts none while it is stopped.
    step(3);
    EXPECT_EQ(director->getTotalFrames(), frames);
    callStatic(jvm::gameEngine(), "nativeEnterForeground", "()V");
    step(3);
    // Exactly 3 more: the steps made in the background are not caught up on.
    EXPECT_EQ(director->getTotalFrames(), frames + 3);
}

}  // namespace
