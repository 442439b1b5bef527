/*
 * Drives the weekly challenges with a fake time server and a virtual clock, so that weeks, retries
 * and countdowns pass in frames instead of real time. Creating the manager leads to a time
 * request; answer() supplies the epoch, and from then on the manager counts forward itself and
 * begins a new week at local Wednesday midnight, announced by notif_2. The stored week, the
 * metadata file and the time zone are prepared before getInstance() creates the manager. Further
 * tests cover server failures, broken metadata and zones that change their clocks.
 */
#include "game/content/ChallengeManager.h"

#include <cmath>
#include <cstdint>
#include <ctime>
#include <functional>
#include <vector>

#include "engine/backend/headless/FakeHttpTransport.h"
#include "engine/backend/headless/VirtualClock.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/HttpClient.h"
#include "engine/services/MonotonicClock.h"
#include "engine/services/WallClock.h"
#include "game/app/AppConfig.h"
#include "game/content/PuzzleManager.h"
#include "tests/game/ScopedTimeZone.h"
#include "tests/game/ServiceTest.h"

namespace {

// Tuesday 2026-12-22 23:59:30 UTC; its week began on Wednesday 2026-12-16, week 440.
constexpr int64_t kTuesdayLate = 1797983970;
// Week numbers go up by one every 604800 s. In UTC, week 0 begins at 1531267200, since (1797379200
// - 1531267200) / 604800 = 440.
constexpr int kTuesdayWeek = 440;
constexpr float kFrameSec = 1.0f / 60.0f;

// The epoch is sent as a JSON string, not as a number: 100 becomes {"dateString": "100"}.
std::string timeReply(int64_t epoch) {
    return R"({"dateString": ")" + std::to_string(epoch) + R"("})";
}

class ChallengeManagerTest : public ServiceTest {
  protected:
    void SetUp() override {
        ServiceTest::SetUp();
        clock.setNowMs(1000000);
        // Wall clock and monotonic clock come from the same VirtualClock, so one advance in a
        // frame moves both.
        engine::setWallClock(&clock);
        engine::setMonotonicClock(&clock.monotonic());
        auto fake = std::make_unique<engine::FakeHttpTransport>();
        // The raw pointer is taken before ownership moves to HttpClient; the tests use it until
        // TearDown() destroys the client.
        transport = fake.get();
        engine::HttpClient::getInstance()->setTransport(std::move(fake));
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            "custom_event", [this](engine::EventCustom* event) {
                // Counts notif_2 and ignores other names, so notifications is the number of weeks
                // announced.
                notifications +=
                    std::string(static_cast<const char*>(event->getUserData())) == "notif_2" ? 1
                                                                                             : 0;
            });
        // Three weeks of 3, 2 and 4 puzzles: the different lengths let a test tell from the stage
        // count which week was picked.
        writeFixture("puzzleFiles/weekly_challenges.json", "[[1, 2, 3], [4, 5], [6, 7, 8, 9]]");
    }
    void TearDown() override {
        // The manager goes first, while the client and the clocks it works with still exist. The
        // clocks are then detached because they belong to this fixture and end with it.
        ChallengeManager::destroyInstance();
        engine::HttpClient::destroyInstance();
        engine::setWallClock(nullptr);
        engine::setMonotonicClock(nullptr);
        ServiceTest::TearDown();
    }
    // Frames of 1/60 s; `eachFrame` runs after every one.
    void advance(float seconds, const std::function<void()>& eachFrame = nullptr) {
        // Rounding matters for advance(kFrameSec): the float product may come out just under 1,
        // and a plain cast would then run no frame at all.
        for (int frame = 0; frame < int(std::lround(seconds * 60)); ++frame) {
            // Time moves before the frame runs, so code in that frame already sees the new time.
            // elapsed keeps the same sum for tests that measure gaps.
            clock.advanceSeconds(1.0 / 60.0);
            elapsed += 1.0 / 60.0;
            engine::Director::getInstance()->mainLoop(kFrameSec);
            if (eachFrame) {
                eachFrame();
            }
        }
    }
    // The first frame lets the request go out, the second delivers the reply. A failed ASSERT
    // leaves this helper but not the test, so tests that depend on the reply check
    // getNetworkTimeLoaded() or the week themselves.
    void answer(int64_t epoch) {
        advance(kFrameSec);
        ASSERT_TRUE(transport->respond("GET Time", 200, timeReply(epoch)));
        advance(kFrameSec);
    }

    // Weeks follow local time, so the zone is fixed here. Tests for other zones open a second
    // ScopedTimeZone on top of it.
    const ScopedTimeZone utc{"UTC"};
    engine::VirtualClock clock;
    engine::FakeHttpTransport* transport = nullptr;
    int notifications = 0;
    double elapsed = 0;
};

TEST_F(ChallengeManagerTest, AsksTheTimeServerAtOnceWithTheTaggedRequest) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    advance(kFrameSec);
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

    // These are the values a new week has to undo; without them the checks after midnight could
    // pass on what was there before.
    challenges->setLastUnlockedStage(2);
    challenges->setCurWeekChallengesStarted(true);
    challenges->setExclaMarkEnabled(false);
    // Tuesday 23:59:30 plus 29 s is still Tuesday; another 1.5 s crosses midnight.
    advance(29);
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kTuesdayWeek);
    advance(1.5f);
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kTuesdayWeek + 1);
    EXPECT_EQ(challenges->getLastUnlockedStage(), 0);
    EXPECT_FALSE(challenges->getCurWeekChallengesStarted());
    EXPECT_TRUE(challenges->isExclaMarkEnabled());
    EXPECT_EQ(notifications, 2);
    // The new week is announced once, not again in the frames that follow midnight.
    advance(5);
    EXPECT_EQ(notifications, 2);

    // The new week was written in full.
    reloadSettings();
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kTuesdayWeek + 1);
    EXPECT_EQ(challenges->getLastUnlockedStage(), 0);
    EXPECT_TRUE(challenges->isExclaMarkEnabled());
}

TEST_F(ChallengeManagerTest, ResetTimeRoundsUpToTheMinute) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    answer(kTuesdayLate);
    const std::tm left = challenges->getResetInTime();
    // tm_mday counts from 1, so the whole days left are tm_mday - 1. The 30 s that remain are
    // shown as one minute, not as zero.
    EXPECT_EQ(left.tm_mday - 1, 0);
    EXPECT_EQ(left.tm_hour, 0);
    EXPECT_EQ(left.tm_min, 1);
}

TEST_F(ChallengeManagerTest, WeeksRepeatOnceTheFileRunsOut) {
    // Stored before the manager exists, so that it starts out in week 4. That falls on the list
    // [4, 5], which has two stages.
    settings().setIntegerForKey("last_unlocked_week", 4);
    ChallengeManager* challenges = ChallengeManager::getInstance();
    EXPECT_EQ(challenges->getTotalStagesCount(), 2);  // week list 4 mod 3 = 1
    // Stage 1 of that week, counted from 0, is puzzle 5, hence set/5.json. The first element of
    // the file holds the rows.
    writeFixture("puzzleFiles/set/5.json", "[[5, 5], 0]");
    ASSERT_TRUE(challenges->parseChallengeFile(1));
    EXPECT_EQ(PuzzleManager::getInstance()->getStageData(), (PuzzleManager::Rows{{5, 5}}));
}

TEST_F(ChallengeManagerTest, DefaultScheduleRewardsEveryThirdStage) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    // Stages count from 0, so stage 2 is the third. Its amount is checked as a range, 5 to 10 with
    // both ends allowed, not as one value.
    EXPECT_TRUE(challenges->isStageContainsBeeCoins(2));
    EXPECT_FALSE(challenges->isStageContainsBeeCoins(1));
    const int coins = challenges->getTotalBeeCoinsInStage(2);
    EXPECT_GE(coins, 5);
    EXPECT_LE(coins, 10);
}

TEST_F(ChallengeManagerTest, RepliesAfterTheTimeIsLoadedChangeNothing) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    // A day earlier than in the other tests, so the 120 s below stay clear of Wednesday and no
    // second week is announced.
    answer(kTuesdayLate - 86400);
    const int32_t loaded = challenges->getEpochTimeNow();
    const size_t requests = transport->started().size();

    auto request = engine::HttpRequest::create();
    const std::string body = timeReply(100);
    // The reply is built by hand and passed straight to the callback, as no request is waiting for
    // one any more.
    auto late = engine::RefPtr<engine::HttpResponse>::adopt(new engine::HttpResponse(
        request.get(), true, 200, std::vector<char>(body.begin(), body.end()), ""));
    challenges->onDataTimeResponse(nullptr, late.get());
    challenges->onDataTimeResponse(nullptr, nullptr);  // nor does a failure ask again
    advance(120);
    // Had the late reply been taken, the time would be near 100 instead of loaded + 120.
    EXPECT_EQ(challenges->getEpochTimeNow(), loaded + 120);
    EXPECT_EQ(transport->started().size(), requests);
    EXPECT_EQ(notifications, 1);
}

// What a server may do wrong, each answered at once, every time.
struct FailureCase {
    const char* name;
    // Answers one pending request in the case's own wrong way. True means it was answered; the
    // test's loop needs that to empty the queue.
    std::function<bool(engine::FakeHttpTransport&)> answer;
};

class ChallengeRetrySchedule : public ChallengeManagerTest,
                               public ::testing::WithParamInterface<FailureCase> {};

// 2 s after the first request, then 4, 8, 16, 32 and from then on 60 s: eight
// requests in 200 s, never two at once, however quickly the server fails.
TEST_P(ChallengeRetrySchedule, FailuresAreAskedAgainByTheDoublingTimer) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    std::vector<double> startedAt;
    size_t mostAtOnce = 0;
    advance(200, [&] {
        // After each frame this notes when new requests started, takes the peak of pending ones
        // and then fails them all. The peak has to be read before the failures empty the queue.
        while (startedAt.size() < transport->started().size()) {
            startedAt.push_back(elapsed);
        }
        mostAtOnce = std::max(mostAtOnce, transport->pending().size());
        while (!transport->pending().empty()) {
            ASSERT_TRUE(GetParam().answer(*transport));
        }
    });
    EXPECT_EQ(mostAtOnce, 1u);
    EXPECT_FALSE(challenges->getNetworkTimeLoaded());
    // The gaps add up to 182 s, so the eighth request falls within the 200 s, while a ninth would
    // be due at 242 s.
    const std::vector<double> gaps{2, 4, 8, 16, 32, 60, 60};
    ASSERT_EQ(startedAt.size(), gaps.size() + 1);
    for (size_t i = 0; i < gaps.size(); ++i) {
        // A timer set in a frame starts counting in the next one.
        EXPECT_NEAR(startedAt[i + 1] - startedAt[i], gaps[i], 2.5 * kFrameSec) << "retry " << i;
    }
    // Doubling 32 would give 64, but the delay is held at the maximum.
    EXPECT_EQ(challenges->getTimeServerRetrySec(), ChallengeManager::kTimeServerMaxRetrySec);
}

// The cases run from no connection to a well-formed reply with unusable content. NoDateString
// carries a good epoch under the wrong key, and NegativeDateString shows that the sign is checked,
// although an epoch of 0 is accepted. The names become part of the test names, so they have to
// stay unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Failures, ChallengeRetrySchedule,
    ::testing::Values(FailureCase{"Refused",
                                  [](engine::FakeHttpTransport& fake) {
                                      return fake.failAt(0, "Couldn't connect to server");
                                  }},
                      FailureCase{"HttpError",
                                  [](engine::FakeHttpTransport& fake) {
                                      return fake.respondAt(0, 500, "Internal Server Error");
                                  }},
                      FailureCase{"NotJson",
                                  [](engine::FakeHttpTransport& fake) {
                                      return fake.respondAt(0, 200, "<html>hello</html>");
                                  }},
                      FailureCase{"NoDateString",
                                  [](engine::FakeHttpTransport& fake) {
                                      return fake.respondAt(0, 200, R"({"time": "1797983970"})");
                                  }},
                      FailureCase{"NegativeDateString",
                                  [](engine::FakeHttpTransport& fake) {
                                      return fake.respondAt(0, 200, R"({"dateString": "-5"})");
                                  }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(ChallengeManagerTest, AnUnansweredRequestIsNeverJoinedByAnotherAndASuccessEndsTheRetries) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    // The timer comes due at 2, 6, 14, 30 and 62 s while the first request is still open, and
    // sends nothing each time.
    advance(100);
    EXPECT_EQ(transport->started().size(), 1u);
    EXPECT_TRUE(challenges->isTimeRequestInFlight());

    // It ends after 100 s; the timer, due at 122 s, asks again then, not at once.
    ASSERT_TRUE(transport->failAt(0, "Timeout was reached"));
    // 100 + 21 = 121 s is just short of the timer, and 1.2 s more is just past it.
    advance(21);
    EXPECT_EQ(transport->started().size(), 1u);
    advance(1.2f);
    ASSERT_EQ(transport->started().size(), 2u);

    ASSERT_TRUE(transport->respondAt(0, 200, timeReply(kTuesdayLate)));
    advance(kFrameSec);
    EXPECT_TRUE(challenges->getNetworkTimeLoaded());
    // A success sets the delay back from its grown value to the starting one.
    EXPECT_EQ(challenges->getTimeServerRetrySec(), ChallengeManager::kTimeServerRetrySec);
    // 300 s is far beyond the longest delay, so a timer left running would show up as a third
    // request.
    advance(300);
    EXPECT_EQ(transport->started().size(), 2u);
}

// The player sets the device clock a week back, then two weeks on: the week
// follows time itself, measured by the monotonic clock.
TEST_F(ChallengeManagerTest, SettingTheDeviceClockMovesNeitherTheTimeNorTheWeek) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    answer(kTuesdayLate);
    // A stage other than 0 exposes a false new week, since a new week sets it back to 0.
    challenges->setLastUnlockedStage(3);
    clock.setNowMs(clock.nowMs() - int64_t(7) * 86400 * 1000);
    advance(10);
    clock.setNowMs(clock.nowMs() + int64_t(14) * 86400 * 1000);
    advance(10);
    // Just the two advances count, 10 + 10 = 20 s, although the device clock has been moved a net
    // week forward.
    EXPECT_NEAR(challenges->getEpochTimeNow(), kTuesdayLate + 20, 1);
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kTuesdayWeek);
    EXPECT_EQ(challenges->getLastUnlockedStage(), 3);
    EXPECT_EQ(notifications, 1);
    advance(10);  // and time still goes on to Wednesday
    EXPECT_EQ(challenges->getLastUnlockedWeek(), kTuesdayWeek + 1);
}

// Under the sanitizer build an overflow in the week or clock sums stops the test.
TEST_F(ChallengeManagerTest, ServerTimesAtTheEndsOfTheRangeAreTakenWithoutOverflow) {
    ChallengeManager* challenges = ChallengeManager::getInstance();
    answer(INT32_MAX);  // Tuesday 2038-01-19 03:14:07
    ASSERT_TRUE(challenges->getNetworkTimeLoaded());
    EXPECT_EQ(challenges->getWeekStartTime(), 2146953600);  // Wednesday 2038-01-13 00:00
    // (2146953600 - 1531267200) / 604800 = 1018, by the same count that gives 440 above.
    EXPECT_EQ(challenges->getLastUnlockedWeek(), 1018);
    // Two more seconds pass the largest 32-bit value. The check asks merely that the time has
    // moved on, not for a particular result.
    advance(2);
    EXPECT_NE(challenges->getEpochTimeNow(), INT32_MAX);

    // The second half needs a new manager and a reset week; the first half has left it at 1018.
    ChallengeManager::destroyInstance();
    settings().setIntegerForKey("last_unlocked_week", -1);
    const int before = notifications;
    challenges = ChallengeManager::getInstance();
    answer(0);  // Thursday 1970-01-01; its Wednesday lies before 1970
    ASSERT_TRUE(challenges->getNetworkTimeLoaded());
    EXPECT_EQ(challenges->getWeekStartTime(), -86400);
    // (-86400 - 1531267200) / 604800 = -2532. The number lies far below the stored -1, yet it is
    // taken as a new week and announced.
    EXPECT_EQ(challenges->getLastUnlockedWeek(), -2532);
    EXPECT_EQ(notifications, before + 1);
}

struct BadMetadataCase {
    const char* name;
    const char* content;  // null: no file at all
    const char* message;
};

class ChallengeMetadataFailure : public ChallengeManagerTest,
                                 public ::testing::WithParamInterface<BadMetadataCase> {};

TEST_P(ChallengeMetadataFailure, IsReportedAndNeverAsksForTheTime) {
    // SetUp() has written a valid file, which must go first: the case without content would
    // otherwise find it.
    std::filesystem::remove(root / "fixtures" / "puzzleFiles" / "weekly_challenges.json");
    // Narrows the search to the fixtures, so that no file of the same name elsewhere can stand in
    // for the removed one.
    engine::FileUtils::getInstance()->setSearchPaths({(root / "fixtures").string()});
    if (GetParam().content != nullptr) {
        writeFixture("puzzleFiles/weekly_challenges.json", GetParam().content);
    }
    ChallengeManager* challenges = ChallengeManager::getInstance();
    // Longer than the first retry delay of 2 s, so a request sent by the timer would be noticed as
    // well as one sent at once.
    advance(3);
    EXPECT_TRUE(transport->started().empty());
    EXPECT_EQ(challenges->getTotalStagesCount(), 0);
    EXPECT_FALSE(challenges->parseChallengeFile(0));
    // One box in all: asking for stages and for a puzzle afterwards fails without a further
    // message.
    ASSERT_EQ(platform->messageBoxes().size(), 1u);
    EXPECT_EQ(platform->messageBoxes()[0].message, GetParam().message);
    EXPECT_EQ(platform->messageBoxes()[0].title, "Error!");
}

// One bad entry rejects the file as a whole: WeekNotAnArray and PuzzleNotAnInteger each contain a
// valid week too, yet the stage count is 0.
INSTANTIATE_TEST_SUITE_P(
    Files, ChallengeMetadataFailure,
    ::testing::Values(BadMetadataCase{"Missing", nullptr, "Challenges Metadata not exists"},
                      BadMetadataCase{"NotJson", "[[1, 2]", "Challenges Metadata error"},
                      BadMetadataCase{"WeekNotAnArray", "[[1, 2], 3]", "Challenges Metadata error"},
                      BadMetadataCase{"PuzzleNotAnInteger", R"([[1, "2"], [3]])",
                                      "Challenges Metadata error"}),
    [](const auto& test) { return std::string(test.param.name); });

struct ChangeCase {
    const char* name;
    const char* zone;
    int64_t moment;  // 30 s before the clocks change
    int week;
    // Epoch of the local Wednesday midnight that closes the week.
    int64_t weekEnd;
    int daysLeft, hoursLeft, minutesLeft;  // 2 minutes later
};

class ChallengeWeekAtAClockChange : public ChallengeManagerTest,
                                    public ::testing::WithParamInterface<ChangeCase> {};

// The clocks change on a Sunday night: the week stays, no new week is
// announced, and the countdown still ends at the local Wednesday midnight.
TEST_P(ChallengeWeekAtAClockChange, KeepsTheWeekAndItsEnd) {
    // Takes over from the fixture's UTC until the test ends. It comes before the manager, so that
    // its week sums use this zone from the start.
    const ScopedTimeZone zone(GetParam().zone);
    ChallengeManager* challenges = ChallengeManager::getInstance();
    answer(GetParam().moment);
    challenges->setLastUnlockedStage(2);
    // Covers the 30 s before the clocks change and 90 s after it.
    advance(120);
    EXPECT_EQ(challenges->getLastUnlockedWeek(), GetParam().week);
    EXPECT_EQ(challenges->getLastUnlockedStage(), 2);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(challenges->getWeekEndTime(), GetParam().weekEnd);
    const std::tm left = challenges->getResetInTime();
    EXPECT_EQ(left.tm_mday - 1, GetParam().daysLeft);
    EXPECT_EQ(left.tm_hour, GetParam().hoursLeft);
    EXPECT_EQ(left.tm_min, GetParam().minutesLeft);
}

// The countdown is in real seconds, so the lost or gained hour is part of it. BerlinSpring:
// 1806444000 - 1806195570 - 120 = 248310 s, which is 2 days, 20 hours and 58.5 minutes, rounded up
// to 59. The same sum gives 21 hours for BerlinAutumn and 22 for NewYorkAutumn.
INSTANTIATE_TEST_SUITE_P(
    Zones, ChallengeWeekAtAClockChange,
    ::testing::Values(
        ChangeCase{"BerlinSpring", "Europe/Berlin", 1806195570, 454, 1806444000, 2, 20, 59},
        ChangeCase{"BerlinAutumn", "Europe/Berlin", 1824944370, 485, 1825196400, 2, 21, 59},
        ChangeCase{"NewYorkSpring", "America/New_York", 1805007570, 452, 1805256000, 2, 20, 59},
        ChangeCase{"NewYorkAutumn", "America/New_York", 1825567170, 486, 1825822800, 2, 22, 59}),
    [](const auto& test) { return std::string(test.param.name); });

// Tuesday 23:59:30 in summer time, in both zones: 30 s later a new week, once.
TEST_F(ChallengeManagerTest, ANewWeekBeginsAtTheLocalWednesdayMidnightInSummerTime) {
    // The two moments lie 21600 s apart but are both 30 s before the same local Wednesday, so they
    // share the week numbers 454 and 455.
    for (const auto& [zoneName, tuesdayLate] :
         {std::pair{"Europe/Berlin", int64_t(1806443970)},
          std::pair{"America/New_York", int64_t(1806465570)}}) {
        const ScopedTimeZone zone(zoneName);
        // Each round needs its zone, then a new manager and a reset week; otherwise the second
        // zone would start from the 455 left by the first and the counts would not match.
        ChallengeManager::destroyInstance();
        settings().setIntegerForKey("last_unlocked_week", -1);
        notifications = 0;
        ChallengeManager* challenges = ChallengeManager::getInstance();
        answer(tuesdayLate);
        EXPECT_EQ(challenges->getLastUnlockedWeek(), 454) << zoneName;
        // After 28 s there is still just the announcement made by the first answer; 3 s more cross
        // midnight and bring the second.
        advance(28);
        EXPECT_EQ(notifications, 1) << zoneName;
        advance(3);
        EXPECT_EQ(challenges->getLastUnlockedWeek(), 455) << zoneName;
        EXPECT_EQ(notifications, 2) << zoneName;
    }
}

}  // namespace
