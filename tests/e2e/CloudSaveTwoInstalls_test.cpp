// End-to-end: one player on two installs (two data dirs) of the headless game,
// each with the desktop's stand-in of the Java layer, the curl transport and
// the reference server on loopback. Progress made on the first reaches the
// second through the cloud save.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "engine/backend/curl/CurlHttpTransport.h"
#include "engine/backend/headless/TestDriver.h"
#include "engine/scene/LayerColor.h"
#include "engine/script/ScriptRunner.h"
#include "engine/services/FileUtils.h"
#include "engine/services/HttpClient.h"
#include "engine/services/JavaBridge.h"
#include "engine/services/SettingsStore.h"
#include "game/app/AppConfig.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameManager.h"
#include "game/app/GameServices.h"
#include "game/content/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/play/SolveCommand.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LevelsScene.h"
#include "game/services/SyncManager.h"
#include "game/ui/CLabel.h"
#include "platform/desktop/DesktopJavaLayer.h"
#include "platform/desktop/StandInStore.h"
#include "tests/e2e/TimeServerPeers.h"
#include "tests/engine/services/TempDir.h"
#include "tests/support/TestServer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Progress {
    int coins = 0;
    int level = 0;
    int stage = 0;
    bool operator==(const Progress&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Progress& progress) {
    return out << progress.coins << " coins, level " << progress.level << " stage "
               << progress.stage;
}

class CloudSaveTwoInstalls : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.error();
        savedConfig = appConfig();
        appConfig().timeServerUrl = server.url();
        appConfig().cloudSaveUrl = server.url();
        appConfig().cloudSaveUser = server.user();
        appConfig().cloudSavePassword = server.password();
        appConfig().caFile = server.caFile();
    }
    void TearDown() override {
        driver.reset();
        appConfig() = savedConfig;
    }

    // Starts the game on `dataDir` and waits for the home screen.
    void startInstall(const std::string& dataDir) {
        driver.reset();
        log = std::make_shared<RequestLog>();
        engine::TestDriver::Options options;
        options.dataDir = dataDir;
        options.searchPaths = {COMBWORK_ASSET_DIR};
        options.onReset = resetGameServices;
        options.makeHttpTransport = [this] {
            return std::make_unique<CountingTransport>(
                std::make_unique<engine::CurlHttpTransport>(
                    engine::CurlHttpTransport::Options{server.caFile()}),
                log);
        };
        options.makeApplication = [dataDir] {
            engine::FileUtils::getInstance()->loadFilenameLookupDictionaryFromFile(
                "filenameLookup.plist");
            engine::SettingsStore* store = engine::SettingsStore::getInstance();
            store->setBoolForKey("tutorials_completed", true);
            store->flush();
            engine::setJavaBridge(std::make_unique<DesktopJavaLayer>(
                DesktopJavaLayer::Options{dataDir, "2.0.1", "", ""}));
            return std::make_unique<AppDelegate>();
        };
        driver = std::make_unique<engine::TestDriver>(options);
        // The sheets decode on worker threads in real time.
        const auto giveUp = Clock::now() + std::chrono::seconds(30);
        while (!GameManager::getInstance()->splashFinished && Clock::now() < giveUp) {
            driver->advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(GameManager::getInstance()->splashFinished);
        // The fade to the home screen.
        driver->advance(1);
        settle();
        ASSERT_NE(dynamic_cast<HomeScene*>(driver->getRunningScene()), nullptr)
            << driver->getRunningScene()->getTypeName();
    }

    // Runs frames until no request has been under way for a few frames in a
    // row (at most 15 s of real time), giving each reply the real time it needs.
    void settle() {
        const auto giveUp = Clock::now() + std::chrono::seconds(15);
        int quietFrames = 0;
        while (quietFrames < 3 && Clock::now() < giveUp) {
            driver->advanceFrames(1);
            if (log->underWay() == 0) {
                ++quietFrames;
            } else {
                quietFrames = 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        ASSERT_EQ(log->underWay(), 0) << "a request still under way after 15 s";
    }

    // The home screen's save-progress button, then the popup's login.
    void logInFromTheHomeScreen() {
        engine::Node* save = driver->find("save_progress");
        ASSERT_NE(save, nullptr) << "the save-progress button before a login";
        ASSERT_TRUE(driver->tap(save));
        driver->advance(1);
        ASSERT_TRUE(driver->tap("fb_login"));
        driver->advance(1);
        settle();
        EXPECT_EQ(driver->find("save_progress"), nullptr) << "still offered after the login";
    }

    // Opens the frontier stage as the stages screen does, optionally buys a
    // hint, and solves it through real touches.
    void playFrontierStage(bool withHint) {
        const LevelManager* levels = LevelManager::getInstance();
        GameConfig config;
        config.level = levels->getLastUnlockedLevel();
        config.stage = levels->getLastUnlockedStage();
        GameManager::getInstance()->loadScene(GameScene::createScene(config));
        driver->advance(0.6f);
        auto* scene = dynamic_cast<GameScene*>(driver->getRunningScene());
        ASSERT_NE(scene, nullptr);
        if (withHint) {
            const int before = GameManager::getInstance()->getCoins();
            ASSERT_TRUE(driver->tap(scene->getTrayLayer()->getChildByName("hint")));
            driver->advance(1);
            ASSERT_LT(GameManager::getInstance()->getCoins(), before) << "the hint was not bought";
        }
        engine::ScriptRunner runner;
        registerGameScriptCommands(runner);
        ASSERT_TRUE(runner.load("solve"));
        ASSERT_EQ(driver->runScript(runner, 120), engine::ScriptRunner::State::Finished)
            << runner.getError();
        ASSERT_TRUE(scene->getIsCompleted());
        // The reward flights, the delayed exit and the fade.
        driver->advance(3);
        settle();
    }

    static Progress localProgress() {
        const LevelManager* levels = LevelManager::getInstance();
        return {GameManager::getInstance()->getCoins(), levels->getLastUnlockedLevel(),
                levels->getLastUnlockedStage()};
    }

    // The coin balance the levels screen's counter shows (opened from the
    // home screen's play button), back on the home screen afterwards.
    std::string shownCoins() const {
        if (!driver->tap("play")) {
            return "(no play button)";
        }
        driver->advance(1);
        auto* levels = dynamic_cast<LevelsScene*>(driver->getRunningScene());
        const std::string shown = levels != nullptr && levels->getCoinsLabel() != nullptr
                                      ? levels->getCoinsLabel()->getString()
                                      : "(no levels screen)";
        engine::TestDriver::pressBack();
        driver->advance(1);
        return shown;
    }

    testsupport::TestServer server;
    AppConfig savedConfig;
    std::shared_ptr<RequestLog> log;
    std::unique_ptr<engine::TestDriver> driver;
    TempDir first;
    TempDir second;
};

TEST_F(CloudSaveTwoInstalls, ProgressOnTheFirstInstallAppearsOnTheSecond) {
    ASSERT_NO_FATAL_FAILURE(startInstall(first.path()));
    ASSERT_NO_FATAL_FAILURE(logInFromTheHomeScreen());
    const std::string player = SyncManager::getInstance()->getFBID();
    ASSERT_FALSE(player.empty());

    ASSERT_NO_FATAL_FAILURE(playFrontierStage(true));
    ASSERT_NO_FATAL_FAILURE(playFrontierStage(false));
    ASSERT_NO_FATAL_FAILURE(playFrontierStage(false));
    const Progress made = localProgress();
    ASSERT_EQ(made.stage, 3);
    driver.reset();

    // The second install: the same player (the stand-in keeps the login's id
    // where the social network would), with its own fresh progress.
    StandInStore(second.file(StandInStore::kFileName)).set(DesktopJavaLayer::kPlayerIdKey, player);
    ASSERT_NO_FATAL_FAILURE(startInstall(second.path()));
    const Progress fresh = localProgress();
    ASSERT_NE(fresh, made);
    ASSERT_EQ(shownCoins(), std::to_string(fresh.coins));
    ASSERT_NO_FATAL_FAILURE(logInFromTheHomeScreen());
    EXPECT_EQ(SyncManager::getInstance()->getFBID(), player);
    EXPECT_EQ(localProgress(), made);
    EXPECT_EQ(shownCoins(), std::to_string(made.coins));

    // Its next start: still logged in, no button, the same progress.
    ASSERT_NO_FATAL_FAILURE(startInstall(second.path()));
    EXPECT_EQ(driver->find("save_progress"), nullptr);
    EXPECT_EQ(localProgress(), made);
    EXPECT_EQ(shownCoins(), std::to_string(made.coins));
}

}  // namespace
