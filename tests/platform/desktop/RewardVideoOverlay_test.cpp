#include "platform/desktop/RewardVideoOverlay.h"

#include "game/scenes/StageCompleteScene.h"
#include "game/ui/CLabel.h"
#include "tests/platform/desktop/DesktopLayerTest.h"

namespace {

// The stage-complete screen of a stage that carried 6 bee coins, its offer popped in.
class RewardVideoOverlayTest : public DesktopLayerTest {
  protected:
    void SetUp() override {
        DesktopLayerTest::SetUp();
        GameConfig config;
        config.level = 0;
        config.stage = 4;
        config.beeCoinsAllocated = 6;
        screen = show(StageCompleteScene::createScene(config));
        ASSERT_NE(screen, nullptr);
        driver->advance(1.5f);
        // Taken after the screen has settled, and heard is emptied last, so the tests see just
        // what the video itself causes.
        coins = GameManager::getInstance()->getCoins();
        heard.clear();
    }
    // A failed ASSERT here returns from this helper, not from the test that called it.
    void watchVideo() const {
        ASSERT_TRUE(driver->tap(screen->findDescendantByName("watch_ad")));
        ASSERT_NE(overlay(), nullptr);
    }
    [[nodiscard]] static engine::Node* overlay() {
        return engine::TestDriver::find("reward_video");
    }
    // Gives an empty string when no countdown label is found, so a comparison fails instead of
    // crashing.
    [[nodiscard]] static std::string countdown() {
        const auto* label =
            dynamic_cast<const CLabel*>(engine::TestDriver::find("video_countdown"));
        return label != nullptr ? label->getString() : "";
    }
    [[nodiscard]] bool paid() const { return GameManager::getInstance()->getCoins() != coins; }

    StageCompleteScene* screen = nullptr;
    int coins = 0;
};

TEST_F(RewardVideoOverlayTest, TheCountdownEndsInTheDoubledRewardThroughTheGamesCallback) {
    watchVideo();
    EXPECT_EQ(countdown(), "5");
    // After 2.05 of 5 seconds 2.95 are left, shown rounded up as 3.
    driver->advance(2.05f);
    EXPECT_EQ(countdown(), "3");
    // Brings the total to 0.05 seconds before the end; the 0.1 step further down crosses it.
    driver->advance(RewardVideoOverlay::kCountdownSec - 2.1f);
    EXPECT_FALSE(paid()) << "not before the countdown ends";
    ASSERT_NE(overlay(), nullptr);
    driver->advance(0.1f);
    EXPECT_EQ(overlay(), nullptr);
    // The reward equals the 6 bee coins the stage carried, which doubles them.
    EXPECT_EQ(GameManager::getInstance()->getCoins(), coins + 6);
    EXPECT_EQ(heard.front(), "notif_12");
    driver->advance(1.5f);  // the double-coin flight ends on the counter
    EXPECT_EQ(screen->getCoinsLabel()->getString(), std::to_string(coins + 6));
    EXPECT_FALSE(screen->getContentLayer()->getChildByName("box")->isVisible());
}

TEST_F(RewardVideoOverlayTest, SkipAndTheBackKeyCloseItWithoutPayingAndTheOfferStays) {
    watchVideo();
    ASSERT_TRUE(driver->tap(engine::TestDriver::find("video_skip")));
    EXPECT_EQ(overlay(), nullptr);
    watchVideo();  // the offer can be taken again
    engine::TestDriver::pressBack();
    driver->advance(1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(running<StageCompleteScene>(), screen) << "the key went no further";
    // Waits out a full countdown, so a timer left running by either closed video would have paid
    // by now.
    driver->advance(RewardVideoOverlay::kCountdownSec);
    EXPECT_FALSE(paid());
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(screen->getContentLayer()->getChildByName("box")->isVisible());
}

TEST_F(RewardVideoOverlayTest, WhileItPlaysTheScreenBelowTakesNoTouch) {
    watchVideo();
    ASSERT_TRUE(driver->tap(screen->getContentLayer()->getChildByName("continue")));
    ASSERT_TRUE(driver->tap(screen->findDescendantByName("watch_ad")));
    driver->advance(1);
    EXPECT_EQ(running<StageCompleteScene>(), screen);
    // A second tap on the offer that got through would have opened another overlay.
    EXPECT_EQ(engine::TestDriver::findAll("reward_video").size(), 1u);
}

TEST_F(RewardVideoOverlayTest, LeavingTheScreenDuringTheVideoPaysNothing) {
    watchVideo();
    GameManager::getInstance()->loadScene(engine::Scene::create());
    // Runs one second past the point where the video would have paid had its screen stayed.
    driver->advance(RewardVideoOverlay::kCountdownSec + 1);
    EXPECT_FALSE(paid());
}

}  // namespace
