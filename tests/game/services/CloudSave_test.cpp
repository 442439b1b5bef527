// The cloud save against the real reference server on loopback, over HTTPS
// through the curl transport, on both storage backends: what reaches the
// server's record and what the game takes from it. The exact bytes and the
// timing rules are in SyncManager_test.cpp.
#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/backend/curl/CurlHttpTransport.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/HttpClient.h"
#include "game/app/AppConfig.h"
#include "game/app/GameManager.h"
#include "game/app/PlatformCallbacks.h"
#include "game/content/ChallengeManager.h"
#include "game/content/LevelManager.h"
#include "game/services/CloudSaveReply.h"
#include "game/services/CloudSaveRequests.h"
#include "game/services/SyncManager.h"
#include "tests/e2e/TimeServerPeers.h"
#include "tests/engine/backend/curl/LoopbackSocketServer.h"
#include "tests/game/ServiceTest.h"
#include "tests/server/BackendDatabase.h"
#include "tests/support/HttpsTestClient.h"
#include "tests/support/TestServer.h"

namespace {

using testsupport::Backend;
using Clock = std::chrono::steady_clock;

constexpr const char* kPlayer = "player-7";

// The record the server holds for a player, read as the game reads it.
struct Record {
    bool exists = false;
    int coins = -1;
    SavedLevel lvl{-1, -1};
    std::string time;
};

class CloudSaveLoopback : public ServiceTest, public ::testing::WithParamInterface<Backend> {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        database = std::make_unique<testsupport::BackendDatabase>(GetParam());
        if (!database->isAvailable()) {
            GTEST_SKIP() << database->skipReason();
        }
        ASSERT_TRUE(database->error().empty()) << database->error();
        testsupport::TestServer::Options options;
        options.database = database->database();
        server = std::make_unique<testsupport::TestServer>(options);
        ASSERT_TRUE(server->start()) << server->error();
        client = std::make_unique<testsupport::HttpsTestClient>(server->caFile());

        savedConfig = appConfig();
        pointAt(server->url(), server->password());
        java->setAnswer("getAppVersion", engine::JavaValue("2.0.1"));
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "custom_event", [this](engine::EventCustom* event) {
                if (std::string(static_cast<const char*>(event->getUserData())) == "notif_1") {
                    ++coinNotifications;
                }
            });
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        if (server) {
            server->stop();
            EXPECT_TRUE(server->endedCleanly()) << server->log();
            appConfig() = savedConfig;
        }
        ServiceTest::TearDown();
    }

    // The game's cloud save and time server at `url`, through a real transport
    // that trusts the test server's CA and gives up on an exchange after
    // `ceilingSec` (short only where the peer never answers: a loaded machine
    // can be slow to answer).
    void pointAt(const std::string& url, const std::string& password,
                 int ceilingSec = engine::HttpTransport::kMaxTotalTimeoutSec) {
        appConfig().timeServerUrl = server->url();
        appConfig().cloudSaveUrl = url;
        appConfig().cloudSaveUser = server->user();
        appConfig().cloudSavePassword = password;
        appConfig().caFile = server->caFile();
        log = std::make_shared<RequestLog>();
        engine::CurlHttpTransport::Options transport{server->caFile()};
        transport.maxConnectTimeoutSec =
            std::min(ceilingSec, engine::HttpTransport::kMaxConnectTimeoutSec);
        transport.maxTotalTimeoutSec = ceilingSec;
        engine::HttpClient::getInstance()->setTransport(std::make_unique<CountingTransport>(
            std::make_unique<engine::CurlHttpTransport>(transport), log));
    }

    // Runs frames until no request has been under way for a few frames in a
    // row (at most 15 s of real time).
    void settle() {
        const auto giveUp = Clock::now() + std::chrono::seconds(15);
        int quietFrames = 0;
        while (quietFrames < 3 && Clock::now() < giveUp) {
            engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
            if (log->underWay() == 0) {
                ++quietFrames;
            } else {
                quietFrames = 0;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        ASSERT_EQ(log->underWay(), 0) << "a request still under way after 15 s";
    }

    void loadNetworkTime() {
        ChallengeManager::getInstance();
        settle();
        ASSERT_TRUE(ChallengeManager::getInstance()->getNetworkTimeLoaded());
        networkAtLoad = std::to_string(ChallengeManager::getInstance()->getEpochTimeNow());
    }

    // Local progress of an earlier start with this time stamp.
    void storeLocal(const std::string& time, int coins, SavedLevel lvl, bool loggedIn) {
        if (loggedIn) {
            java->setAnswer("isFbLogined", engine::JavaValue(true));
            settings().setStringForKey("fb_id", kPlayer);
        }
        settings().setStringForKey("last_updated_time", time);
        settings().setIntegerForKey("user_coins_count", coins);
        settings().setIntegerForKey("last_unlocked_level", lvl.level);
        settings().setIntegerForKey("last_unlocked_level_stage", lvl.stage);
        settings().flush();
    }

    // A record written by another install.
    void storeOnServer(const std::string& time, int coins, SavedLevel lvl) {
        const LocalProgress progress{kPlayer, coins, lvl, time, "2.0.0", "ANDROID"};
        const auto reply = client->post(server->url() + "/saveData", cloudSaveWriteBody(progress),
                                        cloudSaveHeaders(true, server->user(), server->password()));
        ASSERT_EQ(reply.status, 200) << reply.body << reply.error;
    }

    Record recordOnServer() const {
        const auto reply =
            client->post(server->url() + "/getData", cloudSaveReadBody(kPlayer),
                         cloudSaveHeaders(false, server->user(), server->password()));
        EXPECT_EQ(reply.status, 200) << reply.body << reply.error;
        const std::optional<CloudSaveReply> parsed = parseCloudSaveReply(reply.body, campaign());
        Record record;
        if (parsed && parsed->hasMembers) {
            record.exists = true;
            record.coins = parsed->coins.value_or(-1);
            record.lvl = parsed->lvl.value_or(SavedLevel{-1, -1});
            record.time = parsed->lastUpdatedTimeText;
        }
        return record;
    }

    static std::vector<int> campaign() {
        std::vector<int> stages;
        const LevelManager* levels = LevelManager::getInstance();
        for (int level = 0; level < levels->getTotalLevelsCount(); ++level) {
            stages.push_back(levels->getTotalStagesCount(level));
        }
        return stages;
    }

    static int coins() { return GameManager::getInstance()->getCoins(); }
    static SavedLevel local() {
        const LevelManager* levels = LevelManager::getInstance();
        return {levels->getLastUnlockedLevel(), levels->getLastUnlockedStage()};
    }
    std::string storedTime() const { return settings().getStringForKey("last_updated_time", ""); }

    std::unique_ptr<testsupport::BackendDatabase> database;
    std::unique_ptr<testsupport::TestServer> server;
    std::unique_ptr<testsupport::HttpsTestClient> client;
    std::shared_ptr<RequestLog> log;
    AppConfig savedConfig;
    // The network time when it was loaded (ten digits until 2286, so it
    // compares as text).
    std::string networkAtLoad;
    int coinNotifications = 0;
};

TEST_P(CloudSaveLoopback, AFreshLoginUploadsAtOnceThenEveryChange) {
    storeLocal("0", 40, {0, 2}, false);
    loadNetworkTime();
    SyncManager::getInstance()->init();
    settle();
    EXPECT_FALSE(recordOnServer().exists) << "nothing before a login";

    handleFBLoginSuccess(kPlayer);
    settle();
    Record record = recordOnServer();
    ASSERT_TRUE(record.exists);
    EXPECT_EQ(record.coins, 40);
    EXPECT_EQ(record.lvl, (SavedLevel{0, 2}));
    EXPECT_EQ(record.time, storedTime());
    EXPECT_GE(record.time, networkAtLoad);

    // Synced: a coin change and an advance each reach the server.
    GameManager::getInstance()->addCoins(-15, true);
    settle();
    EXPECT_EQ(recordOnServer().coins, 25);
    LevelManager::getInstance()->setLastUnlockedStage(3);
    SyncManager::getInstance()->writeLocalProgressToServer(false);
    settle();
    record = recordOnServer();
    EXPECT_EQ(record.coins, 25);
    EXPECT_EQ(record.lvl, (SavedLevel{0, 3}));
}

TEST_P(CloudSaveLoopback, ANewerRecordReplacesTheLocalProgressFieldByField) {
    storeOnServer("2000", 321, {1, 2});
    storeLocal("1000", 40, {0, 5}, true);
    loadNetworkTime();
    SyncManager::getInstance()->init();
    settle();
    EXPECT_EQ(coins(), 321);
    EXPECT_EQ(local(), (SavedLevel{1, 2}));
    EXPECT_EQ(coinNotifications, 1);
    reloadSettings();
    EXPECT_EQ(storedTime(), "2000");

    // Synced: the next change goes up with the network time.
    GameManager::getInstance()->addCoins(4, true);
    settle();
    const Record record = recordOnServer();
    EXPECT_EQ(record.coins, 325);
    EXPECT_EQ(record.lvl, (SavedLevel{1, 2}));
    EXPECT_EQ(record.time, storedTime());
}

TEST_P(CloudSaveLoopback, AnOlderRecordGetsTheLocalProgress) {
    storeOnServer("1000", 321, {1, 2});
    storeLocal("2000", 40, {0, 5}, true);
    loadNetworkTime();
    SyncManager::getInstance()->init();
    settle();
    EXPECT_EQ(coins(), 40);
    EXPECT_EQ(coinNotifications, 0);
    const Record record = recordOnServer();
    EXPECT_EQ(record.coins, 40);
    EXPECT_EQ(record.lvl, (SavedLevel{0, 5}));
    EXPECT_EQ(record.time, storedTime());
    EXPECT_GE(record.time, networkAtLoad);
}

TEST_P(CloudSaveLoopback, EqualStampsChangeNothingButTurnOnUploads) {
    storeOnServer("1500", 321, {1, 2});
    storeLocal("1500", 40, {0, 5}, true);
    loadNetworkTime();
    SyncManager::getInstance()->init();
    settle();
    EXPECT_EQ(coins(), 40);
    EXPECT_EQ(local(), (SavedLevel{0, 5}));
    EXPECT_EQ(recordOnServer().coins, 321) << "no upload for equal stamps";

    GameManager::getInstance()->addCoins(2, true);
    settle();
    EXPECT_EQ(recordOnServer().coins, 42);
}

TEST_P(CloudSaveLoopback, AForcedRecordReplacesEvenANewerLocalProgressOnce) {
    storeOnServer("1000", 321, {1, 2});
    std::string output;
    ASSERT_EQ(server->runCommand({"admin", "force", "favohummle", kPlayer}, output), 0) << output;
    storeLocal("2000", 40, {0, 5}, true);
    loadNetworkTime();
    SyncManager::getInstance()->init();
    settle();
    EXPECT_EQ(coins(), 321);
    EXPECT_EQ(local(), (SavedLevel{1, 2}));
    EXPECT_EQ(storedTime(), "1000");

    // The mark is gone: the next start compares stamps again.
    SyncManager::destroyInstance();
    storeLocal("2000", 5, {0, 1}, true);
    SyncManager::getInstance()->init();
    settle();
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(recordOnServer().coins, 5) << "the older record got the local progress";
}

// A server that cannot be used: the game runs on, its progress untouched,
// and nothing is uploaded or asked again in this process.
TEST_P(CloudSaveLoopback, AnUnusableServerChangesNothing) {
    struct Failure {
        const char* what;
        std::function<std::string()> url;
        std::string password;
        int ceilingSec = engine::HttpTransport::kMaxTotalTimeoutSec;
    };
    std::shared_ptr<engine::LoopbackSocketServer> hanging;
    const std::vector<Failure> failures = {
        {"down", [] { return "https://127.0.0.1:" + std::to_string(refusingLoopbackPort()); },
         server->password()},
        {"wrong credentials", [this] { return server->url(); }, server->password() + "x"},
        {"hung",
         [&hanging] {
             hanging = std::make_shared<engine::LoopbackSocketServer>(std::nullopt);
             return "https://127.0.0.1:" + std::to_string(hanging->port());
         },
         server->password(), 2},
    };
    storeOnServer("2000", 321, {1, 2});
    for (const Failure& failure : failures) {
        SCOPED_TRACE(failure.what);
        SyncManager::destroyInstance();
        storeLocal("1000", 40, {0, 5}, true);
        pointAt(failure.url(), failure.password, failure.ceilingSec);
        loadNetworkTime();
        const size_t before = log->count();
        SyncManager::getInstance()->init();
        settle();
        EXPECT_EQ(log->count(), before + 1) << "one read, never repeated";
        EXPECT_EQ(coins(), 40);
        EXPECT_EQ(local(), (SavedLevel{0, 5}));
        GameManager::getInstance()->addCoins(1, true);
        settle();
        EXPECT_EQ(log->count(), before + 1) << "no upload before a completed exchange";
        EXPECT_EQ(storedTime(), "1000");
    }
    EXPECT_EQ(recordOnServer().coins, 321);
}

INSTANTIATE_TEST_SUITE_P(Backends, CloudSaveLoopback,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         [](const auto& param) { return testsupport::backendName(param.param); });

}  // namespace
