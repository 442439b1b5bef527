#include "game/content/ChallengeManager.h"

#include <cstdint>
#include <cstdlib>
#include <ctime>

#include "engine/backend/headless/FakeHttpTransport.h"
#include "engine/backend/headless/VirtualClock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/HttpClient.h"
#include "engine/services/WallClock.h"
#include "game/app/AppConfig.h"
#include "game/content/PuzzleManager.h"
#include "tests/game/ServiceTest.h"

namespace {

// Tuesday 2026-12-22 23:59:30 UTC; its week began on Wednesday 2026-12-16, week 440.
constexpr int64_t kTuesdayLate = 1797983970;
constexpr int kTuesdayWeek = 440;

class ChallengeManagerTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        setenv("TZ", "UTC", 1);
        tzset();
        clock.setNowMs(1000000);
        engine::setWallClock(&clock);
        auto fake = std::make_unique<engine::FakeHttpTransport>();
        transport = fake.get();
        engine::HttpClient::getInstance()->setTransport(std::move(fake));
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "custom_event", [this](engine::EventCustom* event) {
                notifications +=
                    std::string(static_cast<const char*>(event->getUserData())) == "notif_2" ? 1
                                                                                             : 0;
            });
        writeFixture("puzzleFiles/weekly_challenges.json", "[[1, 2, 3], [4, 5], [6, 7, 8, 9]]");
    }
    void TearDown() override {
        ChallengeManager::destroyInstance();
        engine::HttpClient::destroyInstance();
        engine::setWallClock(nullptr);
        ServiceTest::TearDown();
    }
    void advance(float seconds) {
        for (int frame = 0; frame < int(seconds * 60 + 0.5f); ++frame) {
            clock.advanceSeconds(1.0 / 60.0);
            engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
        }
    }
    void answer(int64_t epoch) {
        advance(1.0f / 60.0f);
        ASSERT_TRUE(transport->respond("GET Time", 200,
                                       R"({"dateString": ")" + std::to_string(epoch) + R"("})"));
        advance(1.0f / 60.0f);
    }

    engine::VirtualClock clock;
    engine::FakeHttpTransport* transport = nullptr;
    int notifications = 0;
};

TEST_F(ChallengeManagerTest, AsksTheTimeServerAtOnceWithTheTaggedRequest) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    advance(1.0f / 60.0f);
    ASSERT_EQ(transport->pending().size(), 1u);
    EXPECT_EQ(transport->pending()[0].tag, "GET Time");
    EXPECT_EQ(transport->pending()[0].url, appConfig().timeServerUrl + "/time");
    EXPECT_FALSE(challenges->getNetworkTimeLoaded());
}

TEST_F(ChallengeManagerTest, AFirstAnswerStartsANewWeekAndTheNextWednesdayAnother) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    answer(kTuesdayLate);
    EXPECT_TRUE(challenges->getNetworkTimeLoaded());
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kTuesdayWeek);
    EXPECT_EQ(notifications, 1);
    EXPECT_TRUE(challenges->isExclaMarkEnabled());

    challenges->setLastUnlockedStage(2);
    challenges->setCurWeekChallengesStarted(true);
    challenges->setExclaMarkEnabled(false);
    advance(29);
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kTuesdayWeek);
    advance(1.5f);
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kTuesdayWeek + 1);
    EXPECT_EQ(challenges->getLastUnlockedStage(), 0);
    EXPECT_FALSE(challenges->getCurWeekChallengesStarted());
    EXPECT_TRUE(challenges->isExclaMarkEnabled());
    EXPECT_EQ(notifications, 2);
    advance(5);
    EXPECT_EQ(notifications, 2);
}

TEST_F(ChallengeManagerTest, ResetTimeRoundsUpToTheMinute) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    answer(kTuesdayLate);
    const std::tm left = challenges->getResetInTime();
    EXPECT_EQ(left.tm_mday - 1, 0);
    EXPECT_EQ(left.tm_hour, 0);
    EXPECT_EQ(left.tm_min, 1);
}

TEST_F(ChallengeManagerTest, WeeksRepeatOnceTheFileRunsOut) {
    settings().setIntegerForKey("last_unlocked_week", 4);
    ChallengeManager* challenges = ChallengeManager::getInstance();
    EXPECT_EQ(challenges->getTotalStagesCount(), 2);  // week list 4 mod 3 = 1
    writeFixture("puzzleFiles/set/5.json", "[[5, 5], 0]");
    ASSERT_TRUE(challenges->parseChallengeFile(1));
    EXPECT_EQ(PuzzleManager::getInstance()->getStageData(), (PuzzleManager::Rows{{5, 5}}));
}

TEST_F(ChallengeManagerTest, DefaultScheduleRewardsEveryThirdStage) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    EXPECT_TRUE(challenges->isStageContainsBeeCoins(2));
    EXPECT_FALSE(challenges->isStageContainsBeeCoins(1));
    const int coins = challenges->getTotalBeeCoinsInStage(2);
    EXPECT_GE(coins, 5);
    EXPECT_LE(coins, 10);
}

TEST_F(ChallengeManagerTest, LateAndBrokenRepliesChangeNothingAndFailuresAskAgain) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    advance(1.0f / 60.0f);
    ASSERT_TRUE(transport->fail("GET Time"));
    advance(2.0f / 60.0f);
    EXPECT_EQ(transport->pending().size(), 1u);  // asked again at once

    ASSERT_TRUE(transport->respond("GET Time", 200, "not json"));
    advance(1.0f);
    EXPECT_FALSE(challenges->getNetworkTimeLoaded());
    EXPECT_TRUE(transport->pending().empty());
    advance(1.2f);  // the 2 s timeout asks again
    ASSERT_EQ(transport->pending().size(), 1u);

    answer(kTuesdayLate);
    const int32_t loaded = challenges->getEpochTimeNow();
    challenges->onDataTimeResponse(nullptr, nullptr);  // a failure after loading asks again
    advance(1.0f / 60.0f);
    ASSERT_FALSE(transport->pending().empty());
    transport->respond("GET Time", 200, R"({"dateString": "100"})");
    advance(1.0f / 60.0f);
    EXPECT_GE(challenges->getEpochTimeNow(), loaded);
}

// Under the sanitizer build an overflow in the week or clock sums stops the test.
TEST_F(ChallengeManagerTest, ServerTimesAtTheEndsOfThe32BitRangeAreTakenWithoutOverflow) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    answer(INT32_MAX);  // Tuesday 2038-01-19 03:14:07
    ASSERT_TRUE(challenges->getNetworkTimeLoaded());
    EXPECT_EQ(challenges->getWeekStartTime(), 2146953600);  // Wednesday 2038-01-13 00:00
    EXPECT_EQ(challenges->getLastUnlockedWeek(), 1018);
    advance(2);
    EXPECT_NE(challenges->getEpochTimeNow(), INT32_MAX);

    ChallengeManager::destroyInstance();
    settings().setIntegerForKey("last_unlocked_week", -1);
    const int before = notifications;
    challenges = ChallengeManager::getInstance();
    answer(INT32_MIN);  // Friday 1901-12-13; its Wednesday lies below the 32-bit range
    ASSERT_TRUE(challenges->getNetworkTimeLoaded());
    EXPECT_EQ(challenges->getLastUnlockedWeek(), -6083);
    EXPECT_EQ(notifications, before + 1);
}

TEST_F(ChallengeManagerTest, MissingMetadataIsReportedAndNeverAsksForTheTime) {
    std::filesystem::remove(root / "fixtures" / "puzzleFiles" / "weekly_challenges.json");
    engine::FileUtils::getInstance()->setSearchPaths({(root / "fixtures").string()});
    ChallengeManager* challenges = ChallengeManager::getInstance();
    advance(3);
    EXPECT_TRUE(transport->started().empty());
    EXPECT_EQ(challenges->getTotalStagesCount(), 0);
    EXPECT_FALSE(challenges->parseChallengeFile(0));
    ASSERT_FALSE(platform->messageBoxes().empty());
    EXPECT_EQ(platform->messageBoxes()[0].message, "Challenges Metadata not exists");
}

}  // namespace
