// The cloud save's exchange with exact control of timing: every request waits
// in a fake transport until the test answers it. The same rules against the
// real reference server are in CloudSave_test.cpp.
#include "game/services/SyncManager.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/FakeHttpTransport.h"
#include "engine/backend/headless/VirtualClock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MonotonicClock.h"
#include "engine/services/WallClock.h"
#include "game/app/AppConfig.h"
#include "game/app/GameManager.h"
#include "game/content/ChallengeManager.h"
#include "game/content/LevelManager.h"
#include "game/services/CloudSaveReply.h"
#include "tests/game/ServiceTest.h"

namespace {

using Request = engine::HttpTransport::Request;

constexpr int64_t kServerTime = 1719359970;
constexpr const char* kPlayer = "10203040";

class SyncManagerTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        savedConfig = appConfig();
        appConfig().cloudSaveUrl = "https://cloud.example.test";
        appConfig().cloudSaveUser = "combwork-user";
        appConfig().cloudSavePassword = "secret-password";
        clock.setNowMs(1000000);
        engine::setWallClock(&clock);
        engine::setMonotonicClock(&clock.monotonic());
        auto fake = std::make_unique<engine::FakeHttpTransport>();
        transport = fake.get();
        engine::HttpClient::getInstance()->setTransport(std::move(fake));
        java->setAnswer("getAppVersion", engine::JavaValue("1.4.2"));
        // Levels of 3, 4 and 2 stages.
        writeFixture("puzzleFiles/levels.json",
                     R"([{"stages_count": 3}, {"stages_count": 4}, {"stages_count": 2}])");
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "custom_event", [this](engine::EventCustom* event) {
                if (std::string(static_cast<const char*>(event->getUserData())) == "notif_1") {
                    ++coinNotifications;
                }
            });
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        resetGameServices();
        engine::setWallClock(nullptr);
        engine::setMonotonicClock(nullptr);
        appConfig() = savedConfig;
        ServiceTest::TearDown();
    }

    void advance(float seconds) {
        for (int frame = 0; frame < std::max(1, int(std::lround(seconds * 60))); ++frame) {
            clock.advanceSeconds(1.0 / 60.0);
            engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        }
    }

    // A player known from an earlier start, with this local progress.
    SyncManager* startLoggedIn(const std::string& localTime, int coins = 50,
                               SavedLevel lvl = {1, 1}) {
        java->setAnswer("isFbLogined", engine::JavaValue(true));
        settings().setStringForKey("fb_id", kPlayer);
        settings().setStringForKey("last_updated_time", localTime);
        settings().setIntegerForKey("user_coins_count", coins);
        settings().setIntegerForKey("last_unlocked_level", lvl.level);
        settings().setIntegerForKey("last_unlocked_level_stage", lvl.stage);
        settings().flush();
        return SyncManager::getInstance();
    }

    void loadNetworkTime() {
        ChallengeManager::getInstance();
        ASSERT_TRUE(transport->respond("GET Time", 200,
                                       R"({"dateString":")" + std::to_string(kServerTime) + "\"}"));
        advance(1.0f / 60);
        ASSERT_TRUE(ChallengeManager::getInstance()->getNetworkTimeLoaded());
    }

    std::vector<Request> startedWithTag(const std::string& tag) const {
        std::vector<Request> found;
        for (const Request& request : transport->started()) {
            if (request.tag == tag) {
                found.push_back(request);
            }
        }
        return found;
    }
    size_t writesSent() const { return startedWithTag("write").size(); }
    static std::string bodyOf(const Request& request) {
        return {request.body.begin(), request.body.end()};
    }

    // Answers the read with `body`, then every write with 200 as they come.
    void answerRead(const std::string& body) {
        ASSERT_TRUE(transport->respond("read", 200, body));
        advance(1.0f / 60);
    }
    void acceptWrites() {
        while (transport->respond("write", 200, "{}")) {
            advance(1.0f / 60);
        }
    }

    // Whether ordinary uploads are on: a coin change uploads at once.
    bool uploadsOrdinaryChanges() {
        const size_t before = writesSent();
        GameManager::getInstance()->addCoins(1, true);
        const bool uploaded = writesSent() > before;
        acceptWrites();
        return uploaded;
    }

    std::string storedTime() const { return settings().getStringForKey("last_updated_time", ""); }

    AppConfig savedConfig;
    engine::VirtualClock clock;
    engine::FakeHttpTransport* transport = nullptr;
    int coinNotifications = 0;
};

TEST_F(SyncManagerTest, NothingIsSentWithoutALogin) {
    // An id from an earlier login counts only while the Java layer reports one.
    settings().setStringForKey("fb_id", kPlayer);
    settings().flush();
    loadNetworkTime();
    SyncManager* sync = SyncManager::getInstance();
    EXPECT_FALSE(sync->isFBLogined());
    sync->init();
    sync->readSavedProgressFromServer();
    sync->writeLocalProgressToServer(true);
    GameManager::getInstance()->addCoins(5, true);
    advance(2);
    EXPECT_TRUE(startedWithTag("read").empty());
    EXPECT_EQ(writesSent(), 0u);

    SyncManager::destroyInstance();
    java->setAnswer("isFbLogined", engine::JavaValue(true));
    EXPECT_EQ(SyncManager::getInstance()->getFBID(), kPlayer);
}

TEST_F(SyncManagerTest, ReadAndWriteRequestsAsTheServerReadsThem) {
    SyncManager* sync = startLoggedIn("0", 57, {2, 1});
    loadNetworkTime();
    sync->init();
    const std::vector<Request> reads = startedWithTag("read");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].type, engine::HttpRequest::Type::POST);
    EXPECT_EQ(reads[0].url, "https://cloud.example.test/getData");
    // Base64 of "combwork-user:secret-password".
    const std::string authorization =
        "Authorization: Basic Y29tYndvcmstdXNlcjpzZWNyZXQtcGFzc3dvcmQ=";
    EXPECT_EQ(
        reads[0].headers,
        (std::vector<std::string>{"Content-Type: application/json; charset=utf-8", authorization}));
    EXPECT_EQ(bodyOf(reads[0]), R"({"appId":"favohummle","fbId":"10203040"})");

    answerRead("{}");
    const std::vector<Request> writes = startedWithTag("write");
    ASSERT_EQ(writes.size(), 1u);
    const std::string now = std::to_string(ChallengeManager::getInstance()->getEpochTimeNow());
    EXPECT_EQ(writes[0].type, engine::HttpRequest::Type::POST);
    EXPECT_EQ(writes[0].url, "https://cloud.example.test/saveData");
    EXPECT_EQ(writes[0].headers,
              (std::vector<std::string>{"Content-Type: application/json; charset=utf-8",
                                        authorization, "Accept: application/json"}));
    EXPECT_EQ(bodyOf(writes[0]), R"({"appId":"favohummle","fbId":"10203040","coins":57,)"
                                 R"("lvl":[2,1],"lastUpdatedtime":")" +
                                     now + R"(","appVersion":"1.4.2","OS":"ANDROID"})");

    // The time of the upload is on disk before any reply.
    reloadSettings();
    EXPECT_EQ(storedTime(), now);
}

struct MergeCase {
    const char* name;
    const char* reply;
    bool uploadsAtOnce;  // a forced upload of the local progress
    int coins;
    SavedLevel lvl;
    // Empty: the time of the upload.
    std::optional<std::string> storedTime;
    int coinNotifications;
    bool synced;  // ordinary uploads on afterwards
};

// Local progress: 50 coins, level 1 stage 1, time stamp 1000.
class SyncManagerMerge : public SyncManagerTest, public ::testing::WithParamInterface<MergeCase> {};

TEST_P(SyncManagerMerge, NewerCopyWinsFieldByField) {
    const MergeCase& c = GetParam();
    SyncManager* sync = startLoggedIn("1000");
    loadNetworkTime();
    sync->init();
    answerRead(c.reply);
    EXPECT_EQ(writesSent(), c.uploadsAtOnce ? 1u : 0u);
    if (c.uploadsAtOnce) {
        const std::string body = bodyOf(startedWithTag("write")[0]);
        EXPECT_NE(body.find(R"("coins":50,"lvl":[1,1])"), std::string::npos) << body;
    }
    acceptWrites();
    reloadSettings();
    EXPECT_EQ(GameManager::getInstance()->getCoins(), c.coins);
    EXPECT_EQ(LevelManager::getInstance()->getLastUnlockedLevel(), c.lvl.level);
    EXPECT_EQ(LevelManager::getInstance()->getLastUnlockedStage(), c.lvl.stage);
    EXPECT_EQ(storedTime(), c.storedTime.value_or(std::to_string(kServerTime)));
    EXPECT_EQ(coinNotifications, c.coinNotifications);
    EXPECT_EQ(uploadsOrdinaryChanges(), c.synced);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, SyncManagerMerge,
    ::testing::Values(
        MergeCase{"NothingSaved", "{}", true, 50, {1, 1}, {}, 0, true},
        MergeCase{
            "Newer",
            R"({"forceUpdateProgress":false,"lastUpdatedtime":"2000","coins":90,"lvl":[2,1]})",
            false,
            90,
            {2, 1},
            "2000",
            1,
            true},
        MergeCase{
            "Equal",
            R"({"forceUpdateProgress":false,"lastUpdatedtime":"1000","coins":90,"lvl":[2,1]})",
            false,
            50,
            {1, 1},
            "1000",
            0,
            true},
        MergeCase{"Older",
                  R"({"forceUpdateProgress":false,"lastUpdatedtime":"999","coins":90,"lvl":[2,1]})",
                  true,
                  50,
                  {1, 1},
                  {},
                  0,
                  true},
        MergeCase{"ComparedAsNumbers",
                  R"({"lastUpdatedtime":"00000999","coins":90})",
                  true,
                  50,
                  {1, 1},
                  {},
                  0,
                  true},
        MergeCase{"ForcedOlder",
                  R"({"forceUpdateProgress":true,"lastUpdatedtime":"500","coins":90,"lvl":[2,1]})",
                  false,
                  90,
                  {2, 1},
                  "500",
                  1,
                  true},
        MergeCase{"ForcedWithoutTime",
                  R"({"forceUpdateProgress":true,"coins":7})",
                  false,
                  7,
                  {1, 1},
                  "1000",
                  1,
                  true},
        MergeCase{
            "NoTimeStamp", R"({"coins":90,"lvl":[2,1]})", false, 50, {1, 1}, "1000", 0, false},
        MergeCase{"TimeStampAsNumber",
                  R"({"lastUpdatedtime":2000,"coins":90})",
                  false,
                  50,
                  {1, 1},
                  "1000",
                  0,
                  false},
        MergeCase{"ForceAsText",
                  R"({"forceUpdateProgress":"true","lastUpdatedtime":"500","coins":90})",
                  true,
                  50,
                  {1, 1},
                  {},
                  0,
                  true},
        MergeCase{"NewerWithBadMembers",
                  R"({"lastUpdatedtime":"2000","coins":-5,"lvl":[7,0]})",
                  false,
                  50,
                  {1, 1},
                  "2000",
                  0,
                  true},
        MergeCase{"NewerStageOutsideTheLevel",
                  R"({"lastUpdatedtime":"2000","lvl":[1,4]})",
                  false,
                  50,
                  {1, 1},
                  "2000",
                  0,
                  true},
        MergeCase{"EveryLevelDone",
                  R"({"lastUpdatedtime":"2000","lvl":[3,0]})",
                  false,
                  50,
                  {3, 0},
                  "2000",
                  0,
                  true},
        MergeCase{"NotAnObject",
                  R"([{"lastUpdatedtime":"2000","coins":90}])",
                  false,
                  50,
                  {1, 1},
                  "1000",
                  0,
                  false},
        MergeCase{
            "NotJson", "<html>Service Unavailable</html>", false, 50, {1, 1}, "1000", 0, false},
        MergeCase{
            "OnlyOtherMembers", R"({"error":"try later"})", false, 50, {1, 1}, "1000", 0, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SyncManagerTest, ApplyingTheServerCopyClearsTheFrontierStagesBeeCoins) {
    settings().setIntegerForKey("cur_level_stage_reward_allocated", 7);
    settings().setIntegerForKey("cur_level_stage_rewarded_bee_coins", 3);
    SyncManager* sync = startLoggedIn("1000");
    loadNetworkTime();
    sync->init();
    answerRead(R"({"lastUpdatedtime":"2000","lvl":[2,0]})");
    reloadSettings();
    EXPECT_EQ(LevelManager::getInstance()->getCurStageBeeCoinsAllocated(), 0);
    EXPECT_EQ(LevelManager::getInstance()->getCurStageBeeCoinsRewarded(), 0);
}

TEST_F(SyncManagerTest, FailedExchangesChangeNothingAndAreNotRepeated) {
    struct Failure {
        int status;  // 0: no answer at all
        const char* body;
    };
    loadNetworkTime();
    for (const Failure& failure : {Failure{0, ""}, Failure{401, "{}"}, Failure{500, "{}"},
                                   Failure{503, R"({"lastUpdatedtime":"2000","coins":90})"}}) {
        SCOPED_TRACE(failure.status);
        SyncManager::destroyInstance();
        SyncManager* sync = startLoggedIn("1000");
        const size_t readsBefore = startedWithTag("read").size();
        sync->init();
        if (failure.status == 0) {
            ASSERT_TRUE(transport->fail("read"));
        } else {
            ASSERT_TRUE(transport->respond("read", failure.status, failure.body));
        }
        advance(10);
        EXPECT_EQ(startedWithTag("read").size(), readsBefore + 1) << "never asked again";
        EXPECT_EQ(writesSent(), 0u);
        EXPECT_EQ(GameManager::getInstance()->getCoins(), 50);
        EXPECT_FALSE(uploadsOrdinaryChanges());
        // A later login in the same process asks again.
        sync->init();
        EXPECT_EQ(startedWithTag("read").size(), readsBefore + 2);
        ASSERT_TRUE(transport->fail("read"));
        advance(1.0f / 60);
    }
}

TEST_F(SyncManagerTest, AFailedForcedUploadLeavesOrdinaryUploadsOff) {
    SyncManager* sync = startLoggedIn("1000");
    loadNetworkTime();
    sync->init();
    answerRead("{}");
    ASSERT_EQ(writesSent(), 1u);
    // The server refuses it (it holds a newer copy by now).
    ASSERT_TRUE(transport->respond("write", 409, R"({"error":"stored record is newer"})"));
    advance(1);
    EXPECT_FALSE(uploadsOrdinaryChanges());
    EXPECT_EQ(writesSent(), 1u);
}

TEST_F(SyncManagerTest, UploadsWaitForTheNetworkTimeThenGoOnce) {
    SyncManager* sync = startLoggedIn("1000");
    ChallengeManager::getInstance();
    sync->init();
    answerRead("{}");
    GameManager::getInstance()->addCoins(3, true);
    GameManager::getInstance()->addCoins(4, true);
    advance(10);
    EXPECT_EQ(writesSent(), 0u) << "no upload before the time server has answered";
    EXPECT_EQ(storedTime(), "1000");

    ASSERT_TRUE(transport->respond("GET Time", 200,
                                   R"({"dateString":")" + std::to_string(kServerTime) + "\"}"));
    advance(1.1f);
    const std::vector<Request> writes = startedWithTag("write");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_NE(bodyOf(writes[0]).find(R"("coins":57,)"), std::string::npos) << bodyOf(writes[0]);
    acceptWrites();
    advance(5);
    EXPECT_EQ(writesSent(), 1u);
    EXPECT_TRUE(uploadsOrdinaryChanges());
}

TEST_F(SyncManagerTest, UploadsGoOutOneAtATimeEachWithTheStateOfItsMoment) {
    SyncManager* sync = startLoggedIn("1000");
    loadNetworkTime();
    sync->init();
    answerRead(R"({"lastUpdatedtime":"1000"})");
    GameManager::getInstance()->addCoins(1, true);
    LevelManager::getInstance()->setLastUnlockedStage(2);
    sync->writeLocalProgressToServer(false);
    GameManager::getInstance()->addCoins(2, true);
    ASSERT_EQ(transport->pending().size(), 1u) << "the next waits for the reply before it";
    std::vector<std::string> bodies;
    while (!transport->pending().empty()) {
        bodies.push_back(bodyOf(transport->pending()[0]));
        ASSERT_TRUE(transport->respondAt(0, 200, "{}"));
        advance(1.0f / 60);
    }
    ASSERT_EQ(bodies.size(), 3u);
    EXPECT_NE(bodies[0].find(R"("coins":51,"lvl":[1,1])"), std::string::npos) << bodies[0];
    EXPECT_NE(bodies[1].find(R"("coins":51,"lvl":[1,2])"), std::string::npos) << bodies[1];
    EXPECT_NE(bodies[2].find(R"("coins":53,"lvl":[1,2])"), std::string::npos) << bodies[2];
}

TEST_F(SyncManagerTest, AReadLaterInTheProcessComparesWithTheTimeLoadedAtStart) {
    SyncManager* sync = startLoggedIn("1000");
    loadNetworkTime();
    sync->init();
    answerRead("{}");
    const std::string uploadTime = storedTime();
    ASSERT_NE(uploadTime, "1000");
    acceptWrites();

    // Still 1000 in memory: the same stamp is no news, and the upload's is newer.
    sync->readSavedProgressFromServer();
    answerRead(R"({"lastUpdatedtime":"1000","coins":90})");
    EXPECT_EQ(writesSent(), 1u);
    EXPECT_EQ(GameManager::getInstance()->getCoins(), 50);
    sync->readSavedProgressFromServer();
    answerRead(R"({"lastUpdatedtime":")" + uploadTime + R"(","coins":90})");
    EXPECT_EQ(GameManager::getInstance()->getCoins(), 90);
}

TEST_F(SyncManagerTest, AReplyAfterTheManagerIsGoneIsDropped) {
    startLoggedIn("1000")->init();
    loadNetworkTime();
    SyncManager::destroyInstance();
    answerRead("{}");
    advance(1);
    EXPECT_EQ(writesSent(), 0u);
}

TEST_F(SyncManagerTest, ADamagedLocalTimeStampCountsAsNone) {
    SyncManager* sync = startLoggedIn("12x");
    loadNetworkTime();
    sync->init();
    answerRead(R"({"lastUpdatedtime":"1","coins":90})");
    EXPECT_EQ(GameManager::getInstance()->getCoins(), 90);
}

TEST_F(SyncManagerTest, CredentialsGoOnlyOverHttps) {
    loadNetworkTime();
    for (const char* url : {"http://cloud.example.test", "cloud.example.test", "", "ftp://x"}) {
        SCOPED_TRACE(url);
        appConfig().cloudSaveUrl = url;
        SyncManager::destroyInstance();
        SyncManager* sync = startLoggedIn("1000");
        sync->init();
        sync->writeLocalProgressToServer(true);
        EXPECT_TRUE(transport->started().size() == 1u) << "only the time request";
        EXPECT_EQ(storedTime(), "1000") << "nothing was uploaded";
    }
    appConfig().cloudSaveUrl = "HTTPS://cloud.example.test";
    SyncManager::destroyInstance();
    startLoggedIn("1000")->init();
    EXPECT_EQ(startedWithTag("read").size(), 1u);
}

}  // namespace
