// End-to-end: one player on two installs (two data dirs) of the headless game,
// each with the desktop's stand-in of the Java layer, the curl transport and
// the reference server on loopback. Progress made on the first reaches the
// second through the cloud save.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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

// What the game hands the network: each request's tag, the bytes the game
// itself builds for it (request line, its headers, body; the transport adds
// Host, Content-Length and TLS on top) and the reply body.
class TrafficLog {
  public:
    struct Exchange {
        std::string tag;
        std::string body;
        size_t requestBytes = 0;
        size_t replyBytes = 0;
    };

    void add(Exchange exchange) {
        const std::lock_guard lock(mutex_);
        exchanges_.push_back(std::move(exchange));
    }
    void replied(size_t index, size_t bytes) {
        const std::lock_guard lock(mutex_);
        exchanges_[index].replyBytes = bytes;
    }
    [[nodiscard]] size_t size() const {
        const std::lock_guard lock(mutex_);
        return exchanges_.size();
    }
    [[nodiscard]] std::vector<Exchange> since(size_t first) const {
        const std::lock_guard lock(mutex_);
        return {exchanges_.begin() + std::ptrdiff_t(first), exchanges_.end()};
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Exchange> exchanges_;
};

class TrafficTransport : public engine::HttpTransport {
  public:
    TrafficTransport(std::unique_ptr<engine::HttpTransport> inner, std::shared_ptr<TrafficLog> log)
        : inner_(std::move(inner)), log_(std::move(log)) {}

    void start(Request request, Done done) override {
        const std::string path = request.url.substr(request.url.find('/', 8));
        size_t bytes = (request.type == engine::HttpRequest::Type::POST ? 5 : 4) + path.size() +
                       std::string_view(" HTTP/1.1\r\n\r\n").size() + request.body.size();
        for (const std::string& header : request.headers) {
            bytes += header.size() + 2;
        }
        const size_t index = log_->size();
        log_->add({request.tag, {request.body.begin(), request.body.end()}, bytes, 0});
        inner_->start(std::move(request),
                      [log = log_, index, done = std::move(done)](Result result) {
                          log->replied(index, result.data.size());
                          done(std::move(result));
                      });
    }

  private:
    std::unique_ptr<engine::HttpTransport> inner_;
    std::shared_ptr<TrafficLog> log_;
};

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
                std::make_unique<TrafficTransport>(
                    std::make_unique<engine::CurlHttpTransport>(
                        engine::CurlHttpTransport::Options{server.caFile()}),
                    traffic),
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
    std::shared_ptr<TrafficLog> traffic = std::make_shared<TrafficLog>();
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

// Twenty stages in a row once logged in: one upload for each change of the
// progress (each bee coin, each advance), each carrying that change, no
// request of any other kind, and the server holding the final state. The
// figures go to the test's output for the notes.
TEST_F(CloudSaveTwoInstalls, TwentyStagesUploadEachChangeOnce) {
    ASSERT_NO_FATAL_FAILURE(startInstall(first.path()));
    ASSERT_NO_FATAL_FAILURE(logInFromTheHomeScreen());
    const size_t before = traffic->size();
    const auto state = [] {
        const Progress progress = localProgress();
        return "\"coins\":" + std::to_string(progress.coins) + ",\"lvl\":[" +
               std::to_string(progress.level) + "," + std::to_string(progress.stage) + "]";
    };
    for (int stage = 0; stage < 20; ++stage) {
        ASSERT_NO_FATAL_FAILURE(playFrontierStage(false));
    }
    ASSERT_EQ(localProgress(), (Progress{localProgress().coins, 1, 8}));

    const std::vector<TrafficLog::Exchange> sent = traffic->since(before);
    size_t requestBytes = 0;
    size_t replyBytes = 0;
    std::string previous;
    for (const TrafficLog::Exchange& exchange : sent) {
        ASSERT_EQ(exchange.tag, "write") << exchange.body;
        const std::string body =
            exchange.body.substr(0, exchange.body.find(",\"lastUpdatedtime\""));
        EXPECT_NE(body, previous) << "an upload without a change";
        EXPECT_EQ(exchange.replyBytes, 2u) << "not accepted ({}): " << exchange.body;
        previous = body;
        requestBytes += exchange.requestBytes;
        replyBytes += exchange.replyBytes;
    }
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.back().body.find(state()), std::string::npos)
        << sent.back().body << " is not " << state();
    std::printf("20 stages: %zu uploads, %zu bytes sent (%zu per upload), %zu reply bytes\n",
                sent.size(), requestBytes, requestBytes / sent.size(), replyBytes);
}
