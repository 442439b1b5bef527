// End-to-end: a week of challenges played through against the reference time
// server on loopback, in Berlin time. A fresh install sees the new-challenges
// mark, opens the challenges, solves every stage of the week with `solve`
// through real touches, collects the bee coins and reads the countdown; then
// the server's clock is moved to a minute before Wednesday 00:00 (the week
// stays) and past it (a new week begins), each time for a new start of the game;
// last, the game runs on across the next Wednesday 00:00 with a challenge open.
// Weeks 451 and 452 have no clock change (Berlin changes on 28 March), so each
// lasts 7 days.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/curl/CurlHttpTransport.h"
#include "engine/backend/headless/RecordingJavaBridge.h"
#include "engine/backend/headless/TestDriver.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/script/ScriptRunner.h"
#include "engine/services/FileUtils.h"
#include "engine/services/MonotonicClock.h"
#include "engine/services/SettingsStore.h"
#include "game/app/AppConfig.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameManager.h"
#include "game/app/GameServices.h"
#include "game/content/ChallengeManager.h"
#include "game/play/GameScene.h"
#include "game/play/SolveCommand.h"
#include "game/scenes/ChallengesScene.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/StageCompleteScene.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "tests/e2e/ScreenWaits.h"
#include "tests/game/ScopedTimeZone.h"
#include "tests/support/TestServer.h"

namespace {

using e2e::waitFor;
using e2e::waitForScreen;

using Clock = std::chrono::steady_clock;

// Week 450 began on Wednesday 2027-02-24 00:00 in Berlin; its list (450 mod
// 30 = 0) has 8 stages. The server starts on Monday 2027-03-01 12:00, 36 hours
// before week 451 begins; week 451's list has 13 stages.
constexpr int64_t kMondayNoon = 1803898800;
constexpr int64_t kWeek451Start = 1804028400;
constexpr int64_t kWeekSec = int64_t(7) * 86400;
constexpr int64_t kWeek452Start = kWeek451Start + kWeekSec;
constexpr int kWeek = 450;
constexpr int kStagesThisWeek = 8;
constexpr int kStagesNextWeek = 13;
constexpr int kStagesWeek452 = 9;
constexpr int kFirstLaunchCoins = 35;
constexpr float kSolveLimitSec = 120;
// Continue pops in after 0.6 s and takes 0.6 s to reach full size.
constexpr float kPopInSec = 1.2f;

class WeeklyChallenges : public ::testing::Test {
  protected:
    void SetUp() override {
        savedConfig = appConfig();
        testsupport::TestServer::Options at;
        at.clockOffsetSec = testsupport::TestServer::offsetToReach(kMondayNoon);
        server = std::make_unique<testsupport::TestServer>(at);
        ASSERT_TRUE(server->start()) << server->error();
        appConfig().timeServerUrl = server->url();
        appConfig().caFile = server->caFile();

        engine::TestDriver::Options options;
        options.searchPaths = {COMBWORK_ASSET_DIR};
        options.onReset = resetGameServices;
        options.makeHttpTransport = [] {
            return std::make_unique<engine::CurlHttpTransport>(
                engine::CurlHttpTransport::Options{appConfig().caFile});
        };
        // A fresh install, past the first-puzzle tutorial (a journey of its own).
        options.makeApplication = [] {
            engine::FileUtils::getInstance()->loadFilenameLookupDictionaryFromFile(
                "filenameLookup.plist");
            engine::SettingsStore* store = engine::SettingsStore::getInstance();
            if (!store->getBoolForKey("tutorials_completed", false)) {
                store->setBoolForKey("tutorials_completed", true);
                store->flush();
            }
            return std::make_unique<AppDelegate>();
        };
        driver = std::make_unique<engine::TestDriver>(options);
        waitForTheTime();
    }
    void TearDown() override {
        driver.reset();
        server.reset();
        appConfig() = savedConfig;
    }

    // Frames until the server's time has come (the reply travels in real
    // time), then until the home screen shows; notes when the time came.
    void waitForTheTime() {
        const auto giveUp = Clock::now() + std::chrono::seconds(30);
        while (!ChallengeManager::getInstance()->getNetworkTimeLoaded() && Clock::now() < giveUp) {
            driver->advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(ChallengeManager::getInstance()->getNetworkTimeLoaded());
        timeCameAtMs = engine::monotonicClock().nowMs();
        ASSERT_NE(waitForScreen<HomeScene>(*driver, "challenges"), nullptr);
    }

    // Moves the server's clock to `epoch` and starts the game again on the same data.
    void restartAt(int64_t epoch) {
        testsupport::TestServer::Options at;
        at.clockOffsetSec = testsupport::TestServer::offsetToReach(epoch);
        ASSERT_TRUE(server->restart(at)) << server->error();
        driver->restart();
        waitForTheTime();
    }

    [[nodiscard]] GameScene* waitForChallenge(int stage) const {
        return dynamic_cast<GameScene*>(waitFor(*driver, [&]() -> engine::Node* {
            auto* game = dynamic_cast<GameScene*>(driver->getRunningScene());
            return game != nullptr && game->getGameConfig().mode == 1 &&
                           game->getGameConfig().stage == stage && !game->getPieces().empty()
                       ? game
                       : nullptr;
        }));
    }
    void solve() const {
        engine::ScriptRunner runner;
        registerGameScriptCommands(runner);
        ASSERT_TRUE(runner.load("solve"));
        ASSERT_EQ(driver->runScript(runner, kSolveLimitSec), engine::ScriptRunner::State::Finished)
            << runner.getError();
    }
    [[nodiscard]] bool markShown() const {
        const engine::Node* mark = driver->find("excla_mark");
        return mark != nullptr && mark->isVisible();
    }
    static bool showsFrame(const engine::Node* node, const std::string& frame) {
        const auto* sprite = dynamic_cast<const engine::Sprite*>(node);
        return sprite != nullptr && sprite->getSpriteFrame() != nullptr &&
               sprite->getSpriteFrame() ==
                   engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    }
    static bool showsTick(const engine::Node* cell) {
        return std::ranges::any_of(cell->getChildren(), [](const auto& child) {
            return showsFrame(child, "stage_complete.png");
        });
    }
    [[nodiscard]] std::vector<std::string> trackedEvents() const {
        std::vector<std::string> names;
        for (const auto& call : driver->javaBridge().callsTo("trackEvent")) {
            names.push_back(call.args.empty() ? "" : call.args.front().asString());
        }
        return names;
    }
    // The countdown reads "Resets in" days D hours H minutes M: the time left
    // after the server's `serverTime` and the time played since it came,
    // rounded up to the minute (within a minute: the server's clock ran on a
    // moment before it answered).
    void expectCountdown(const ChallengesScene& scene, int64_t serverTime, int64_t weekEnd) const {
        const int64_t played = (engine::monotonicClock().nowMs() - timeCameAtMs) / 1000;
        const int64_t minutesLeft = (weekEnd - (serverTime + played) + 59) / 60;
        const std::vector<std::string> shown = countdown(scene);
        ASSERT_EQ(shown.size(), 7u);
        EXPECT_EQ(shown[0], "Resets in");
        EXPECT_EQ((std::vector<std::string>{shown[2], shown[4], shown[6]}),
                  (std::vector<std::string>{"D", "H", "M"}));
        const int64_t minutesShown =
            std::stoll(shown[1]) * 1440 + std::stoll(shown[3]) * 60 + std::stoll(shown[5]);
        EXPECT_NEAR(double(minutesShown), double(minutesLeft), 1.0)
            << shown[1] << " D " << shown[3] << " H " << shown[5] << " M";
    }
    // The countdown as it reads, left to right.
    static std::vector<std::string> countdown(const ChallengesScene& scene) {
        std::vector<std::string> texts;
        for (const auto& child : scene.getTimerLayer()->getChildren()) {
            texts.insert(texts.begin(), dynamic_cast<const CLabel&>(*child).getString());
        }
        return texts;
    }

    AppConfig savedConfig;
    std::unique_ptr<testsupport::TestServer> server;
    std::unique_ptr<engine::TestDriver> driver;
    int64_t timeCameAtMs = 0;
    const ScopedTimeZone berlin{"Europe/Berlin"};
};

TEST_F(WeeklyChallenges, AWeekIsPlayedThroughAndTheNextBeginsPastWednesdayMidnight) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kWeek);
    EXPECT_TRUE(markShown()) << "a new week on a fresh install";
    EXPECT_EQ(GameManager::getInstance()->getCoins(), kFirstLaunchCoins);

    ASSERT_TRUE(driver->tap("challenges"));
    auto* list = waitForScreen<ChallengesScene>(*driver, "stage", 0);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(challenges->isExclaMarkEnabled());
    ASSERT_EQ(challenges->getTotalStagesCount(), kStagesThisWeek);

    int coins = kFirstLaunchCoins;
    int beeStages = 0;
    for (int stage = 0; stage < kStagesThisWeek; ++stage) {
        ASSERT_TRUE(driver->tap(stage == 0 ? driver->find("stage", 0) : driver->find("continue")));
        GameScene* game = waitForChallenge(stage);
        ASSERT_NE(game, nullptr) << "stage " << stage;
        int rewardCells = 0;
        for (const auto& [pos, cell] : game->getCells()) {
            rewardCells += cell->isRewardable() ? 1 : 0;
        }
        solve();
        if (HasFatalFailure()) {
            return;
        }
        auto* done = waitForScreen<StageCompleteScene>(*driver, "continue");
        ASSERT_NE(done, nullptr) << "stage " << stage;
        // Every bee on the board was covered, so the stage paid what it carried.
        const int paid = done->getGameConfig().beeCoinsAllocated;
        EXPECT_EQ(paid, rewardCells) << "stage " << stage;
        beeStages += paid > 0 ? 1 : 0;
        coins += paid;
        EXPECT_EQ(GameManager::getInstance()->getCoins(), coins) << "stage " << stage;
        EXPECT_EQ(challenges->getLastUnlockedStage(), stage + 1);
        driver->advance(kPopInSec);
    }
    // Stages 3 and 6 of the week carry bee coins with the default schedule.
    EXPECT_EQ(beeStages, 2);
    const std::vector<std::string> events = trackedEvents();
    EXPECT_EQ(std::count(events.begin(), events.end(), "Weekly Challenge Completed"), 1);

    ASSERT_TRUE(driver->tap("continue"));
    list = waitForScreen<ChallengesScene>(*driver, "stage", 0);
    ASSERT_NE(list, nullptr);
    for (int stage = 0; stage < kStagesThisWeek; ++stage) {
        EXPECT_TRUE(showsTick(driver->find("stage", stage))) << "stage " << stage;
    }
    expectCountdown(*list, kMondayNoon, kWeek451Start);

    driver->pressBack();
    ASSERT_NE(waitForScreen<HomeScene>(*driver, "challenges"), nullptr);
    driver->advance(2);
    EXPECT_FALSE(markShown());

    // A minute before Wednesday 00:00 the week is still this one.
    restartAt(kWeek451Start - 60);
    challenges = ChallengeManager::getInstance();
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kWeek);
    EXPECT_EQ(challenges->getLastUnlockedStage(), kStagesThisWeek);
    EXPECT_FALSE(markShown());
    EXPECT_EQ(GameManager::getInstance()->getCoins(), coins);

    // Past it, a new week with its own list, from the first stage.
    restartAt(kWeek451Start + 5400);  // Wednesday 01:30
    challenges = ChallengeManager::getInstance();
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kWeek + 1);
    EXPECT_EQ(challenges->getLastUnlockedStage(), 0);
    EXPECT_TRUE(markShown());
    ASSERT_TRUE(driver->tap("challenges"));
    list = waitForScreen<ChallengesScene>(*driver, "stage", 0);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(challenges->getTotalStagesCount(), kStagesNextWeek);
    EXPECT_EQ(dynamic_cast<CButton*>(driver->find("stage", 0))->getTextureName(),
              GameManager::getInstance()->getHexSprite(0));
    EXPECT_FALSE(showsTick(driver->find("stage", 0)));
    expectCountdown(*list, kWeek451Start + 5400, kWeek452Start);
    EXPECT_EQ(GameManager::getInstance()->getCoins(), coins);

    // The game left running across the next Wednesday 00:00, in the week's
    // first challenge: the new week's list replaces the puzzle.
    restartAt(kWeek452Start - 60);
    challenges = ChallengeManager::getInstance();
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kWeek + 1);
    EXPECT_FALSE(markShown()) << "cleared when the list was opened this week";
    ASSERT_TRUE(driver->tap("challenges"));
    list = waitForScreen<ChallengesScene>(*driver, "stage", 0);
    ASSERT_NE(list, nullptr);
    expectCountdown(*list, kWeek452Start - 60, kWeek452Start);
    ASSERT_TRUE(driver->tap(driver->find("stage", 0)));
    ASSERT_NE(waitForChallenge(0), nullptr);
    driver->advance(30);
    ASSERT_NE(dynamic_cast<GameScene*>(driver->getRunningScene()), nullptr)
        << "still this week 30 s in";
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kWeek + 1);
    driver->advance(40);
    list = waitForScreen<ChallengesScene>(*driver, "stage", 0);
    ASSERT_NE(list, nullptr) << "the puzzle gives way to the new week's list";
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kWeek + 2);
    EXPECT_EQ(challenges->getLastUnlockedStage(), 0);
    EXPECT_EQ(challenges->getTotalStagesCount(), kStagesWeek452);
    EXPECT_NE(driver->find("stage", kStagesWeek452 - 1), nullptr);
    EXPECT_EQ(driver->find("stage", kStagesWeek452), nullptr);
    EXPECT_EQ(dynamic_cast<CButton*>(driver->find("stage", 0))->getTextureName(),
              GameManager::getInstance()->getHexSprite(0));
    EXPECT_FALSE(challenges->isExclaMarkEnabled()) << "the new week's list is open";
    expectCountdown(*list, kWeek452Start - 60, kWeek452Start + kWeekSec);
    driver->pressBack();
    ASSERT_NE(waitForScreen<HomeScene>(*driver, "challenges"), nullptr);
    EXPECT_FALSE(markShown());
    EXPECT_EQ(GameManager::getInstance()->getCoins(), coins);
}

}  // namespace
