// End-to-end: the last stage of the first level, reached through the levels
// and stages screens and solved by `solve` through real touches, ends in the
// level-complete screen; its bonus lands on the counter with the coin flight,
// and Continue opens the levels screen, which opens the next level's lock.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "engine/app/Director.h"
#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/backend/headless/RecordingJavaBridge.h"
#include "engine/backend/headless/TestDriver.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/script/ScriptRunner.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameManager.h"
#include "game/content/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/play/SolveCommand.h"
#include "game/scenes/CompletionAnimations.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LevelCompleteScene.h"
#include "game/scenes/LevelsScene.h"
#include "game/scenes/StagesScene.h"
#include "game/ui/CLabel.h"
#include "tests/game/HeadlessGame.h"

namespace {

// Screen changes, the delayed exit after the reward flights and the pop-ins
// all end well within this.
constexpr float kWaitSec = 8;
// The slowest button of the screens on the way (the home menu) is in place by then.
constexpr float kPopInSec = 2;
constexpr float kFlightEndSec =
    LevelCompleteScene::kCoinFlightStartSec + kFlightCoinCount * kFlightCoinIntervalSec;

class LevelCompleteJourney : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::TestDriver::Options options = gameAppOptions();
        options.makeApplication = [] {
            engine::SettingsStore* store = engine::SettingsStore::getInstance();
            store->setBoolForKey("tutorials_completed", true);
            store->flush();
            return std::make_unique<AppDelegate>();
        };
        driver = std::make_unique<engine::TestDriver>(options);
    }
    void TearDown() override { driver.reset(); }

    // Runs frames until a screen of that class runs (its fade is over), then
    // lets its buttons pop in for `popInSec`; null when none came within kWaitSec.
    template <class Screen>
    [[nodiscard]] Screen* nextScreen(float popInSec = kPopInSec) const {
        for (float waited = 0; waited < kWaitSec; waited += engine::TestDriver::kFrameSec) {
            if (auto* screen = dynamic_cast<Screen*>(driver->getRunningScene())) {
                driver->advance(popInSec);
                return screen;
            }
            driver->advanceFrames(1);
        }
        return nullptr;
    }
    [[nodiscard]] bool played(const std::string& sound) const {
        return std::ranges::any_of(driver->audio().playedPaths(), [&](const std::string& path) {
            return path.find("/" + sound + ".") != std::string::npos;
        });
    }
    [[nodiscard]] bool tracked(const std::string& event) const {
        return std::ranges::any_of(
            driver->javaBridge().callsTo("trackEvent"), [&](const auto& call) {
                return call.args.front().asString() == event && call.args.back().asInt() == 2;
            });
    }
    static bool showsFrame(const engine::Node* node, const std::string& frame) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite != nullptr && sprite->getSpriteFrame() != nullptr &&
               sprite->getSpriteFrame() ==
                   engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    std::unique_ptr<engine::TestDriver> driver;
};

TEST_F(LevelCompleteJourney, FinishingTheFirstLevelPaysTheBonusAndOpensTheNextLevelsLock) {
    LevelManager* levels = LevelManager::getInstance();
    ASSERT_NE(nextScreen<HomeScene>(), nullptr);
    const int lastStage = levels->getTotalStagesCount(0) - 1;
    levels->setLastUnlockedStage(lastStage);  // the rest of the level was played before
    ASSERT_TRUE(driver->tap("play"));

    auto* levelList = nextScreen<LevelsScene>();
    ASSERT_NE(levelList, nullptr);
    ASSERT_TRUE(driver->tap(levelList->getLevelList()->getItem(1)));
    auto* stages = nextScreen<StagesScene>();
    ASSERT_NE(stages, nullptr);
    ASSERT_TRUE(driver->tap(stages->getStageArea()->getChildByTag(lastStage)));
    auto* game = nextScreen<GameScene>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->getGameConfig().stage, lastStage);

    engine::ScriptRunner runner;
    registerGameScriptCommands(runner);
    ASSERT_TRUE(runner.load("solve"));
    ASSERT_EQ(driver->runScript(runner, 60), engine::ScriptRunner::State::Finished)
        << runner.getError();
    EXPECT_TRUE(tracked("Level Completed"));
    EXPECT_TRUE(tracked("Level 1 Completed"));
    driver->audio().clear();

    // Not the stage-complete screen: the level's own, with the bonus already paid.
    auto* complete = nextScreen<LevelCompleteScene>(0);
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(complete->getLevel(), 0);
    EXPECT_EQ(driver->find("watch_ad"), nullptr);
    const int balance = GameManager::getInstance()->getCoins();
    EXPECT_EQ(complete->getCoinsLabel()->getString(), std::to_string(balance - 25));
    driver->advance(kFlightEndSec + 0.2f);
    EXPECT_TRUE(played("Hex_Coins"));
    EXPECT_EQ(complete->getCoinsLabel()->getString(), std::to_string(balance));

    driver->audio().clear();
    ASSERT_TRUE(driver->tap("continue"));
    levelList = nextScreen<LevelsScene>();
    ASSERT_NE(levelList, nullptr);
    EXPECT_TRUE(played("Hex_Click"));
    EXPECT_TRUE(played("Hex_Unlock"));
    EXPECT_FALSE(levels->getShowLevelCompleteAnim());
    engine::Node* lock = levelList->getLevelList()->getItem(2)->findDescendantByName("emblem");
    ASSERT_NE(lock, nullptr);
    driver->advance(2);
    EXPECT_TRUE(showsFrame(lock, "lock_unlock_19.png"));
    EXPECT_EQ(levels->getLastUnlockedLevel(), 1);
    EXPECT_EQ(levels->getLastUnlockedStage(), 0);
    EXPECT_EQ(GameManager::getInstance()->getCoins(), balance);
}

}  // namespace
