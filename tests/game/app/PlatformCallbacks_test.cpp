/*
 * Calls the handlers for events from the platform side and follows each result into the game's
 * state, its notifications and the analytics events sent to Java. The first group runs against the
 * services alone, with a listener attached before each test. The second boots the whole app
 * headless, because a consent request depends on the splash and the running scene: during the
 * splash it is remembered in consentPending, afterwards it switches the scene.
 */
#include "game/app/PlatformCallbacks.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/TestDriver.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameManager.h"
#include "game/services/SyncManager.h"
#include "tests/game/HeadlessGame.h"
#include "tests/game/ServiceTest.h"

namespace {

using Event = std::pair<std::string, int>;

class PlatformCallbacksTest : public ServiceTest {
  protected:
    // Listening starts before any handler runs, so heard covers the whole test unless the test
    // clears it.
    void SetUp() override {
        ServiceTest::SetUp();
        game = GameManager::getInstance();
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->addCustomEventListener("custom_event", [this](engine::EventCustom* event) {
            heard.emplace_back(static_cast<const char*>(event->getUserData()));
        });
    }
    // (name, target) of every analytics event sent so far.
    [[nodiscard]] std::vector<Event> events() const {
        // The middle argument is checked to be blank for each event and then dropped, which keeps
        // the expected lists down to name and target.
        std::vector<Event> sent;
        for (const auto& call : java->callsTo("trackEvent")) {
            EXPECT_EQ(call.args.at(1).asString(), "");
            sent.emplace_back(call.args.at(0).asString(), call.args.at(2).asInt());
        }
        return sent;
    }

    GameManager* game = nullptr;
    std::vector<std::string> heard;
};

// The doubled reward ends in notif_12; FREE_COINS and an empty type both end in notif_11. Starting
// from 35, the balance goes 42, 49, 56. heard is compared as a whole list, so an extra notif_1 for
// the coins would fail the test.
TEST_F(PlatformCallbacksTest, AWatchedVideoPaysTheSavedCoinsWithoutAnnouncingThem) {
    const struct {
        const char* rewardType;
        const char* notification;
    } cases[] = {{"DOUBLE_YOUR_REWARD", "notif_12"}, {"FREE_COINS", "notif_11"}, {"", "notif_11"}};
    int expectedCoins = game->getCoins();
    for (const auto& c : cases) {
        heard.clear();
        game->setRewardVideoSavedParams({c.rewardType, 7});
        handleRewardVideoSuccess();
        expectedCoins += 7;
        EXPECT_EQ(game->getCoins(), expectedCoins) << c.rewardType;
        EXPECT_EQ(heard, std::vector<std::string>{c.notification}) << c.rewardType;
    }
    // Not announced, but still stored: the last balance has to survive the reload.
    reloadSettings();
    EXPECT_EQ(game->getCoins(), expectedCoins);
}

TEST_F(PlatformCallbacksTest, OnlyTheFirstVideoEverWatchedMakesAVideoWatcher) {
    game->setRewardVideoSavedParams({"DOUBLE_YOUR_REWARD", 3});
    handleRewardVideoSuccess();
    // The first two events come with both videos of this test, the third with the first video
    // alone.
    EXPECT_EQ(events(), (std::vector<Event>{
                            {"video_ad_view", 1}, {"Video Ad View", 2}, {"Video Watcher", 2}}));
    java->clearCalls();
    reloadSettings();  // once per installation, not per process
    // With true as the default, reading false means the key was stored and is not merely absent.
    EXPECT_FALSE(settings().getBoolForKey("Video Watcher", true));
    handleRewardVideoSuccess();
    EXPECT_EQ(events(), (std::vector<Event>{{"video_ad_view", 1}, {"Video Ad View", 2}}));
}

// The balance runs on from case to case: 35 + 5 = 40, then 40 + 0 in silence, then 40 - 45 = -5. A
// negative grant is taken and announced like a positive one.
TEST_F(PlatformCallbacksTest, CoinsGrantedByTheJavaLayerAreCreditedAndAnnounced) {
    const struct {
        int coins;
        int balance;
        std::vector<std::string> heard;
    } cases[] = {{5, 40, {"notif_1"}}, {0, 40, {}}, {-45, -5, {"notif_1"}}};
    for (const auto& c : cases) {
        heard.clear();
        handleRewardCoins(c.coins);
        EXPECT_EQ(game->getCoins(), c.balance) << c.coins;
        EXPECT_EQ(heard, c.heard) << c.coins;
    }
}

// A size of 0 by 0 is not ignored: it replaces the earlier size and is announced too.
TEST_F(PlatformCallbacksTest, TheBannerSizeIsKeptAndAnnounced) {
    handleBannerAdLoaded(1080, 168);
    EXPECT_EQ(game->getBannerAdSize(), engine::Size(1080, 168));
    handleBannerAdLoaded(0, 0);
    EXPECT_EQ(game->getBannerAdSize(), engine::Size(0, 0));
    EXPECT_EQ(heard, (std::vector<std::string>{"notif_6", "notif_6"}));
}

TEST_F(PlatformCallbacksTest, ALoginKeepsTheIdAnnouncesItAndTracksIt) {
    handleFBLoginSuccess("10203040");
    EXPECT_EQ(SyncManager::getInstance()->getFBID(), "10203040");
    EXPECT_TRUE(SyncManager::getInstance()->isFBLogined());
    EXPECT_EQ(heard, std::vector<std::string>{"notif_7"});
    EXPECT_EQ(events(), (std::vector<Event>{{"Facebook Log In", 2}}));
    reloadSettings();
    EXPECT_EQ(settings().getStringForKey("fb_id", ""), "10203040");
}

// The whole app, to see where a consent request leads.
class ConsentPromptTest : public ::testing::Test {
  protected:
    void SetUp() override { driver = std::make_unique<engine::TestDriver>(gameAppOptions()); }
    // Steps one frame at a time so that the loop stops on the frame that ends the splash, with 600
    // frames as the limit. A failed ASSERT here leaves this helper, not the calling test.
    void untilSplashFinished() const {
        for (int i = 0; i < 600 && !GameManager::getInstance()->splashFinished; ++i) {
            driver->advanceFrames(1);
        }
        ASSERT_TRUE(GameManager::getInstance()->splashFinished);
    }
    static std::string runningSceneName() {
        return engine::TestDriver::getRunningScene()->getName();
    }
    static void expectTermsStored() {
        engine::SettingsStore::destroyInstance();  // read back what was flushed
        engine::SettingsStore* store = engine::SettingsStore::getInstance();
        // Both defaults are false, so each true must come from the stored settings.
        EXPECT_TRUE(store->getBoolForKey("show_terms", false));
        EXPECT_TRUE(store->getBoolForKey("consent_dialog_shown", false));
    }

    std::unique_ptr<engine::TestDriver> driver;
};

// The test has not advanced a frame yet, so the splash is still up and the request has to wait.
// The consent screen then follows without a second call.
TEST_F(ConsentPromptTest, APromptDuringTheSplashIsShownWhenTheSplashFinishes) {
    handlePromptConsent();
    EXPECT_TRUE(GameManager::getInstance()->consentPending);
    EXPECT_NE(engine::TestDriver::find("splash"), nullptr);
    untilSplashFinished();
    driver->advance(0.3f);
    EXPECT_EQ(runningSceneName(), "consent");
    expectTermsStored();
}

TEST_F(ConsentPromptTest, APromptAfterTheSplashReplacesTheScreenAtOnce) {
    untilSplashFinished();
    driver->advance(0.3f);
    // Rules out that the consent screen was already up, which would make the last checks
    // meaningless.
    ASSERT_NE(runningSceneName(), "consent");
    handlePromptConsent();
    EXPECT_FALSE(GameManager::getInstance()->consentPending);
    driver->advance(0.3f);
    EXPECT_EQ(runningSceneName(), "consent");
    expectTermsStored();
}

}  // namespace
