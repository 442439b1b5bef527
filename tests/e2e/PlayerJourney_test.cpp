// End-to-end: a new player's first session, from the splash through the
// consent screen and the first puzzle's tutorial to the first level's bee-coin
// stage, moved on only by taps, drags, the back key and `solve`; then
// the app starts again on the same data and picks up exactly where it stopped.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "engine/backend/headless/HeadlessAudio.h"
#include "engine/backend/headless/RecordingJavaBridge.h"
#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/backend/headless/TestDriver.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/script/NodeSearch.h"
#include "engine/script/ScriptRunner.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsFile.h"
#include "engine/services/SettingsStore.h"
#include "engine/text/Label.h"
#include "game/app/AppDelegate.h"
#include "game/app/DDNAManager.h"
#include "game/app/GameManager.h"
#include "game/app/GameServices.h"
#include "game/app/PlatformCallbacks.h"
#include "game/content/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/play/SolveCommand.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LangSelectScene.h"
#include "game/scenes/LevelsScene.h"
#include "game/scenes/StageCompleteScene.h"
#include "game/scenes/StagesScene.h"
#include "game/services/LocalizationManager.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "tests/e2e/ScreenWaits.h"

namespace {

using e2e::waitFor;
using e2e::waitForScreen;

// With the default reward schedule "0,5,2,10" the fifth stage of a level is
// the first to carry bee coins, between 2 and 10 of them.
constexpr int kBeeStage = 4;
constexpr int kMinBeeCoins = 2;
constexpr int kMaxBeeCoins = 10;
constexpr float kSolveLimitSec = 60;
// Continue pops in after 0.6 s and takes 0.6 s to reach full size.
constexpr float kPopInSec = 1.2f;
// The home menu and the save-progress button have slid in by then.
constexpr float kHomeSlideInSec = 2;
// Long enough for a fade that a tap might have started to finish.
constexpr float kNoReactionSec = 1;

class PlayerJourney : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::TestDriver::Options options;
        options.makeApplication = [] { return std::make_unique<AppDelegate>(); };
        options.onReset = resetGameServices;
        options.searchPaths = {COMBWORK_ASSET_DIR};
        driver = std::make_unique<engine::TestDriver>(options);
    }
    void TearDown() override { driver.reset(); }

    // A player who has played before: the tutorial was finished in an earlier run.
    void startReturningPlayer() {
        driver.reset();
        engine::TestDriver::Options options;
        options.makeApplication = [] {
            engine::SettingsStore* store = engine::SettingsStore::getInstance();
            store->setBoolForKey("tutorials_completed", true);
            store->flush();
            return std::make_unique<AppDelegate>();
        };
        options.onReset = resetGameServices;
        options.searchPaths = {COMBWORK_ASSET_DIR};
        driver = std::make_unique<engine::TestDriver>(options);
    }

    // The text of `key` in a language's table as shipped.
    static std::string shippedText(const std::string& code, const std::string& key) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const engine::ValueMap table = files->getValueMapFromFile(
            files->fullPathForFilename("localizationFiles/strings-" + code + ".plist"));
        const auto found = table.find(key);
        return found == table.end() ? std::string() : found->second.asString();
    }

    // The tutorial overlay's child with the name, once the tutorial has drawn it.
    [[nodiscard]] engine::Node* waitForTutorial(const std::string& name) const {
        return waitFor(*driver, [&]() -> engine::Node* {
            engine::Node* overlay = driver->find("tutorial_overlay");
            return overlay != nullptr ? engine::findVisibleNode(overlay, name) : nullptr;
        });
    }

    // A runner of its own: the solve step holds on to its puzzle until the
    // runner goes, and no puzzle may outlive a restart.
    void solve(const std::string& command = "solve") const {
        engine::ScriptRunner runner;
        registerGameScriptCommands(runner);
        ASSERT_TRUE(runner.load(command));
        ASSERT_EQ(driver->runScript(runner, kSolveLimitSec), engine::ScriptRunner::State::Finished)
            << runner.getError();
    }

    [[nodiscard]] bool played(const std::string& sound) const {
        return std::ranges::any_of(driver->audio().playedPaths(), [&](const std::string& path) {
            return path.find("/" + sound + ".") != std::string::npos;
        });
    }

    // The tutorial overlay's text in the current language, once it is drawn.
    [[nodiscard]] bool waitForTutorialText(const std::string& key) const {
        const std::string text = LocalizationManager::create()->getLocalizedString(key, false);
        return waitFor(*driver, [&]() -> engine::Node* {
                   engine::Node* overlay = driver->find("tutorial_overlay");
                   return overlay != nullptr ? labelSaying(overlay, text) : nullptr;
               }) != nullptr;
    }

    // The first puzzle's seven steps as a new player meets them: two
    // explanations, a free hint, the hinted piece (after one wrong drop), a
    // second free hint and its piece, the closing words, then the last piece.
    void playFirstPuzzleTutorial(GameScene& scene) {
        ASSERT_TRUE(waitForTutorialText("kTutorialText5"));
        // The overlay covers the board: the real hint button does nothing.
        ASSERT_TRUE(driver->tap("hint"));
        driver->advance(kNoReactionSec);
        EXPECT_EQ(shownHints(scene), 0);
        ASSERT_TRUE(driver->tap(waitForTutorial("tutorial_ok")));

        ASSERT_TRUE(waitForTutorialText("kTutorialText7"));
        ASSERT_TRUE(driver->tap(waitForTutorial("tutorial_ok")));

        ASSERT_TRUE(waitForTutorialText("kTutorialText8"));
        ASSERT_TRUE(driver->tap(waitForTutorial("tutorial_hint")));
        driver->advance(kNoReactionSec);
        EXPECT_EQ(shownHints(scene), 1);
        EXPECT_TRUE(scene.getHintLayers().at(GameScene::kTutorialFirstPiece)->getIsShown());
        EXPECT_TRUE(played("Hex_UseHint_1"));

        // A drop beside the hint goes back to the tray and the step shows again.
        ASSERT_TRUE(waitForTutorialText("kTutorialText9"));
        OptionLayer* firstPiece = scene.getPieces().at(GameScene::kTutorialFirstPiece).get();
        const engine::Node* leftCell = scene.getCells().at({2, 0}).get();
        driver->drag(engine::worldCentreOf(*firstPiece->getVtrHex().front()),
                     engine::worldCentreOf(*leftCell));
        driver->advance(kNoReactionSec);
        EXPECT_EQ(firstPiece->getLastPlacedArea(), PLACED_AREA_OPTIONS);
        EXPECT_EQ(scene.getTutorialStep(), 3);
        ASSERT_TRUE(waitForTutorialText("kTutorialText9"));
        ASSERT_NO_FATAL_FAILURE(solve("solve 1"));
        EXPECT_EQ(firstPiece->getLastPlacedArea(), PLACED_AREA_BOARD);

        ASSERT_TRUE(waitForTutorialText("kTutorialText11"));
        ASSERT_TRUE(driver->tap(waitForTutorial("tutorial_hint")));
        driver->advance(kNoReactionSec);
        EXPECT_EQ(shownHints(scene), 2);
        EXPECT_TRUE(played("Hex_UseHint_2"));
        ASSERT_TRUE(waitForTutorialText("kTutorialText9"));
        ASSERT_NO_FATAL_FAILURE(solve("solve 1"));

        ASSERT_TRUE(waitForTutorialText("kTutorialText12"));
        ASSERT_TRUE(driver->tap(waitForTutorial("tutorial_ok")));
        driver->advance(kNoReactionSec);
        EXPECT_EQ(scene.getTutorialStep(), GameScene::kTutorialEndStep);
        EXPECT_FALSE(scene.isTutorialRunning());
        ASSERT_NO_FATAL_FAILURE(solve());
        EXPECT_TRUE(scene.getIsCompleted());
    }

    static int rewardCells(const GameScene& scene) {
        int count = 0;
        for (const auto& [pos, cell] : scene.getCells()) {
            count += cell->isRewardable() ? 1 : 0;
        }
        return count;
    }

    static int shownHints(const GameScene& scene) {
        int count = 0;
        for (const auto& [type, hint] : scene.getHintLayers()) {
            count += hint->getIsShown() && hint->isVisible() ? 1 : 0;
        }
        return count;
    }

    static engine::Label* labelSaying(engine::Node* root, const std::string& text) {
        for (const auto& child : root->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child.get());
                label != nullptr && label->isVisible() && label->getString() == text) {
                return label;
            }
            if (engine::Label* found = labelSaying(child.get(), text); found != nullptr) {
                return found;
            }
        }
        return nullptr;
    }

    static bool showsFrame(const engine::Node* node, const std::string& frame) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite != nullptr && sprite->getSpriteFrame() != nullptr &&
               sprite->getSpriteFrame() ==
                   engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }

    // The stages screen draws the current stage in the level's own hex with
    // its number; completed stages are gold with a check mark.
    static void expectFrontierLook(StagesScene& stages, int frontier) {
        engine::ScrollView* area = stages.getStageArea();
        for (int stage = 0; stage < frontier; ++stage) {
            const engine::Node* cell = area->getChildByTag(stage);
            ASSERT_NE(cell, nullptr) << stage;
            bool checked = false;
            for (const auto& child : cell->getChildren()) {
                checked = checked || showsFrame(child.get(), "stage_complete.png");
            }
            EXPECT_TRUE(checked) << "stage " << stage << " should look completed";
        }
        auto* current = dynamic_cast<CButton*>(area->getChildByTag(frontier));
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->getTextureName(), GameManager::getInstance()->getHexSprite(0));
        EXPECT_NE(labelSaying(current, std::to_string(frontier + 1)), nullptr);
    }

    // One stage after the tutorial: solve it and check what it paid on the
    // stage complete screen; `beeCoins` gets the coins the board carried.
    void playStage(int stage, int& beeCoins) {
        auto* game = waitForScreen<GameScene>(*driver, "hint");
        ASSERT_NE(game, nullptr) << "stage " << stage;
        ASSERT_EQ(game->getGameConfig().level, 0);
        ASSERT_EQ(game->getGameConfig().stage, stage);
        const int coinsBefore = GameManager::getInstance()->getCoins();
        beeCoins = rewardCells(*game);
        if (stage == kBeeStage) {
            EXPECT_GE(beeCoins, kMinBeeCoins);
            EXPECT_LE(beeCoins, kMaxBeeCoins);
            EXPECT_EQ(beeCoins, LevelManager::getInstance()->getCurStageBeeCoinsAllocated());
        } else {
            EXPECT_EQ(beeCoins, 0) << "stage " << stage;
        }
        ASSERT_NO_FATAL_FAILURE(solve()) << "stage " << stage;
        EXPECT_TRUE(game->getIsCompleted());

        // Covering the cells collected every coin on the board.
        auto* done = waitForScreen<StageCompleteScene>(*driver, "continue");
        ASSERT_NE(done, nullptr) << "stage " << stage;
        EXPECT_EQ(GameManager::getInstance()->getCoins(), coinsBefore + beeCoins);
        EXPECT_EQ(done->getGameConfig().beeCoinsAllocated, beeCoins);
        EXPECT_EQ(done->getCoinsLabel()->getString(), std::to_string(coinsBefore + beeCoins));
        LevelManager* levels = LevelManager::getInstance();
        EXPECT_EQ(levels->getLastUnlockedLevel(), 0);
        EXPECT_EQ(levels->getLastUnlockedStage(), stage + 1);
        if (beeCoins > 0) {
            EXPECT_NE(driver->find("box"), nullptr);
            EXPECT_NE(driver->find("watch_ad"), nullptr);
            EXPECT_NE(labelSaying(done->getContentLayer(), "+" + std::to_string(beeCoins)),
                      nullptr);
        } else {
            EXPECT_EQ(driver->find("box"), nullptr) << "stage " << stage;
        }
    }

    std::unique_ptr<engine::TestDriver> driver;
};

TEST_F(PlayerJourney, ANewPlayerReachesTheFirstBeeStageAndTheNextLaunchResumesThere) {
    GameManager* game = GameManager::getInstance();
    ASSERT_EQ(DDNAManager::create()->getGameParamString("mainPuzzleRewardSchedule"), "0,5,2,10");

    // While the splash loads, the platform asks for consent: the terms come
    // before the home screen. Declining only says why; then both pages are
    // accepted.
    handlePromptConsent();
    ASSERT_NE(waitFor(*driver, [] { return engine::TestDriver::find("terms_accept"); }), nullptr);
    EXPECT_EQ(driver->find("play"), nullptr);
    ASSERT_TRUE(driver->tap("terms_decline"));
    driver->advance(kNoReactionSec);
    ASSERT_EQ(driver->platform().messageBoxes().size(), 1u);
    ASSERT_NE(driver->find("terms_accept"), nullptr);
    ASSERT_TRUE(driver->tap("terms_accept"));
    ASSERT_NE(waitFor(*driver, [] { return engine::TestDriver::find("accept"); }), nullptr);
    ASSERT_TRUE(driver->tap("accept"));
    const auto consents = driver->javaBridge().callsTo("notifyConsent");
    ASSERT_EQ(consents.size(), 1u);
    EXPECT_EQ(consents.front().args.front().asInt(), 1);
    const size_t messageBoxes = driver->platform().messageBoxes().size();

    // Home, with the tutorial laid over it.
    auto* home = waitForScreen<HomeScene>(*driver, "play");
    ASSERT_NE(home, nullptr);
    const int startingCoins = game->getCoins();
    EXPECT_EQ(startingCoins, DDNAManager::create()->getGameParamInt("startingCoinAmmount"));
    EXPECT_EQ(game->getUserSession(), 1);
    EXPECT_FALSE(game->isTutorialsCompleted());
    engine::Node* playCopy = waitForTutorial("play");
    ASSERT_NE(playCopy, nullptr);
    driver->advance(kHomeSlideInSec);

    // Only the highlighted play area reacts: challenges would show a message
    // box and the links would open pages.
    for (const char* elsewhere :
         {"challenges", "privacy_policy", "license_agreement", "save_progress"}) {
        ASSERT_TRUE(driver->tap(elsewhere)) << elsewhere;
    }
    driver->advance(kNoReactionSec);
    EXPECT_EQ(driver->getRunningScene(), home);
    EXPECT_EQ(driver->platform().messageBoxes().size(), messageBoxes);
    EXPECT_TRUE(driver->platform().openedURLs().empty());
    ASSERT_TRUE(driver->tap(playCopy));

    // Levels: the back key does nothing during the tutorial; its button opens level 1.
    auto* levels = waitForScreen<LevelsScene>(*driver, "tutorial_overlay");
    ASSERT_NE(levels, nullptr);
    engine::Node* levelButton = waitForTutorial("tutorial_play");
    ASSERT_NE(levelButton, nullptr);
    engine::TestDriver::pressBack();
    driver->advance(kNoReactionSec);
    EXPECT_EQ(driver->getRunningScene(), levels);
    ASSERT_TRUE(driver->tap(levelButton));

    // Stages: only the tutorial's first-stage button is within reach.
    auto* stages = waitForScreen<StagesScene>(*driver, "tutorial_overlay");
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->getLevel(), 0);
    engine::Node* firstStage = waitForTutorial("stage");
    ASSERT_NE(firstStage, nullptr);
    EXPECT_EQ(firstStage->getTag(), 0);
    ASSERT_TRUE(driver->tap(firstStage));

    // Stage 1, with every step of its tutorial; its two hints are free.
    auto* first = waitForScreen<GameScene>(*driver, "hint");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getGameConfig().stage, 0);
    EXPECT_EQ(rewardCells(*first), 0);
    ASSERT_NO_FATAL_FAILURE(playFirstPuzzleTutorial(*first));
    EXPECT_EQ(game->getCoins(), startingCoins);
    EXPECT_EQ(first->getCoinsLabel()->getString(), std::to_string(startingCoins));

    // Stage complete: Continue waits behind the tutorial until OK is tapped.
    auto* complete = waitForScreen<StageCompleteScene>(*driver, "continue");
    ASSERT_NE(complete, nullptr);
    EXPECT_EQ(LevelManager::getInstance()->getLastUnlockedStage(), 1);
    engine::Node* ok = waitForTutorial("tutorial_ok");
    ASSERT_NE(ok, nullptr);
    driver->advance(kPopInSec);
    ASSERT_TRUE(driver->tap("continue"));
    driver->advance(kNoReactionSec);
    EXPECT_EQ(driver->getRunningScene(), complete);
    ASSERT_TRUE(driver->tap(ok));
    EXPECT_TRUE(game->isTutorialsCompleted());
    EXPECT_EQ(driver->find("tutorial_ok"), nullptr);
    ASSERT_TRUE(driver->tap("continue"));

    // Stages 2 … 5, each by Continue; the fifth pays its bee coins.
    int beeCoins = 0;
    for (int stage = 1; stage <= kBeeStage; ++stage) {
        ASSERT_NO_FATAL_FAILURE(playStage(stage, beeCoins));
        if (stage < kBeeStage) {
            driver->advance(kPopInSec);
            ASSERT_TRUE(driver->tap("continue"));
        }
    }
    const int coins = startingCoins + beeCoins;
    EXPECT_EQ(game->getCoins(), coins);

    // Back from the last stage complete screen: the sixth stage is current.
    driver->advance(kPopInSec);
    engine::TestDriver::pressBack();
    stages = waitForScreen<StagesScene>(*driver, "stage");
    ASSERT_NE(stages, nullptr);
    ASSERT_NO_FATAL_FAILURE(expectFrontierLook(*stages, kBeeStage + 1));

    // What the settings file holds (only flushed values reach it).
    std::ifstream file(driver->getDataDir() + "/" + engine::SettingsStore::kFileName,
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::optional<engine::SettingsMap> stored = engine::parseSettings(bytes.str());
    ASSERT_TRUE(stored.has_value());
    const auto storedInt = [&](const std::string& key) -> std::optional<int> {
        const auto found = stored->find(key);
        return found == stored->end() ? std::nullopt : std::optional<int>(found->second.asInt());
    };
    EXPECT_EQ(storedInt("user_coins_count"), coins);
    EXPECT_EQ(storedInt("session_count"), 1);
    // Never written while the first level lasts: the default 0 stands.
    EXPECT_EQ(storedInt("last_unlocked_level").value_or(0), 0);
    EXPECT_EQ(storedInt("last_unlocked_level_stage"), kBeeStage + 1);
    EXPECT_EQ(storedInt("cur_level_stage_reward_allocated"), 0);
    EXPECT_EQ(storedInt("cur_level_stage_rewarded_bee_coins"), 0);
    ASSERT_EQ(stored->count("tutorials_completed"), 1u);
    EXPECT_TRUE(stored->at("tutorials_completed").asBool());
    // The consent was answered: the next start goes straight home.
    ASSERT_EQ(stored->count("show_terms"), 1u);
    EXPECT_FALSE(stored->at("show_terms").asBool());
    ASSERT_EQ(stored->count("consent_dialog_shown"), 1u);
    EXPECT_TRUE(stored->at("consent_dialog_shown").asBool());

    // The next launch on the same data: no tutorial, the same balance, one more session.
    driver->restart();
    game = GameManager::getInstance();
    home = waitForScreen<HomeScene>(*driver, "play");
    ASSERT_NE(home, nullptr);
    driver->advance(kHomeSlideInSec);
    EXPECT_EQ(driver->find("tutorial_overlay"), nullptr);
    EXPECT_EQ(game->getUserSession(), 2);
    EXPECT_EQ(game->getCoins(), coins);
    EXPECT_TRUE(game->isTutorialsCompleted());
    // The tap that did nothing under the tutorial now reaches the button.
    ASSERT_TRUE(driver->tap("challenges"));
    EXPECT_EQ(driver->platform().messageBoxes().size(), messageBoxes + 1);
    ASSERT_TRUE(driver->tap("play"));

    levels = waitForScreen<LevelsScene>(*driver, "hex");
    ASSERT_NE(levels, nullptr);
    driver->advance(kNoReactionSec);
    EXPECT_EQ(driver->find("tutorial_overlay"), nullptr);
    EXPECT_EQ(levels->getCoinsLabel()->getString(), std::to_string(coins));
    ASSERT_TRUE(driver->tap(levels->getLevelList()->getItem(1)));

    stages = waitForScreen<StagesScene>(*driver, "stage");
    ASSERT_NE(stages, nullptr);
    EXPECT_EQ(stages->getLevel(), 0);
    driver->advance(kNoReactionSec);
    EXPECT_EQ(driver->find("tutorial_overlay"), nullptr);
    ASSERT_NO_FATAL_FAILURE(expectFrontierLook(*stages, kBeeStage + 1));
    // The stage after the current one is still locked.
    ASSERT_TRUE(driver->tap(stages->getStageArea()->getChildByTag(kBeeStage + 2)));
    driver->advance(kNoReactionSec);
    EXPECT_EQ(driver->getRunningScene(), stages);
    ASSERT_TRUE(driver->tap(stages->getStageArea()->getChildByTag(kBeeStage + 1)));

    auto* resumed = waitForScreen<GameScene>(*driver, "hint");
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->getGameConfig().level, 0);
    EXPECT_EQ(resumed->getGameConfig().stage, kBeeStage + 1);
    EXPECT_EQ(rewardCells(*resumed), 0);
    EXPECT_EQ(resumed->getCoinsLabel()->getString(), std::to_string(coins));
}

// Español chosen in the slide menu: the home screen is built again in Spanish,
// and the next start keeps it.
TEST_F(PlayerJourney, SpanishChosenInTheSlideMenuRebuildsHomeAndStaysAfterARestart) {
    startReturningPlayer();
    const std::string englishPlay = shippedText("en", "kPlay");
    const std::string spanishPlay = shippedText("es", "kPlay");
    ASSERT_FALSE(spanishPlay.empty());
    ASSERT_NE(spanishPlay, englishPlay);

    auto* home = waitForScreen<HomeScene>(*driver, "play");
    ASSERT_NE(home, nullptr);
    driver->advance(kHomeSlideInSec);
    EXPECT_NE(labelSaying(home, englishPlay), nullptr);
    ASSERT_TRUE(driver->tap("play"));
    auto* levels = waitForScreen<LevelsScene>(*driver, "menu");
    ASSERT_NE(levels, nullptr);
    ASSERT_TRUE(driver->tap("menu"));
    engine::Node* languageRow =
        waitFor(*driver, [] { return engine::TestDriver::find("lang_select"); });
    ASSERT_NE(languageRow, nullptr);
    driver->advance(kNoReactionSec);
    ASSERT_TRUE(driver->tap(languageRow));

    auto* languages = waitForScreen<LangSelectScene>(*driver, "es");
    ASSERT_NE(languages, nullptr);
    ASSERT_TRUE(driver->tap("es"));
    ASSERT_TRUE(driver->tap("back"));
    auto* spanishHome = waitForScreen<HomeScene>(*driver, "play");
    ASSERT_NE(spanishHome, nullptr);
    driver->advance(kHomeSlideInSec);
    EXPECT_NE(labelSaying(spanishHome, spanishPlay), nullptr);
    EXPECT_EQ(labelSaying(spanishHome, englishPlay), nullptr);

    driver->restart();
    home = waitForScreen<HomeScene>(*driver, "play");
    ASSERT_NE(home, nullptr);
    driver->advance(kHomeSlideInSec);
    EXPECT_NE(labelSaying(home, spanishPlay), nullptr);
    EXPECT_EQ(engine::SettingsStore::getInstance()->getStringForKey("language", ""), "es");
}

}  // namespace
