/*
 * Checks what the game singleton stores, announces and passes on to Java, together with a few
 * plain functions and tables that need no fixture. Tests on the fixture act through the singleton
 * and then look at its answers, at the notifications heard, at the recorded Java calls, or at the
 * settings after reloadSettings(), which shows what was really stored. listen() has to run before
 * the action, because a notification is delivered inside the call that raises it.
 */
#include "game/app/GameManager.h"

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "game/app/DDNAManager.h"
#include "game/app/PlatformBridge.h"
#include "tests/game/ServiceTest.h"

namespace {

class GameManagerTest : public ServiceTest {
  protected:
    // Every notification name dispatched while the test runs.
    void listen() {
        // The listener appends to heard through the captured fixture, so a test sees just what is
        // dispatched after listen().
        auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
        dispatcher->addCustomEventListener("custom_event", [this](engine::EventCustom* event) {
            heard.emplace_back(static_cast<const char*>(event->getUserData()));
        });
    }
    int javaCallsTo(const std::string& method) const {
        int count = 0;
        for (const auto& call : java->calls()) {
            count += call.methodName == method ? 1 : 0;
        }
        return count;
    }
    void SetUp() override {
        ServiceTest::SetUp();
        game = GameManager::getInstance();
    }
    std::vector<std::string> heard;
    GameManager* game = nullptr;
};

// Edges to keep: 1.47 is still type 1 and 1.48 already 2, 1.6 is 2 and 1.62 is 3, and from 2.1 to
// 2.2 the answer stays 5.
TEST(ScreenHeightType, FollowsTheVisibleAspectRatio) {
    const struct {
        float ratio;
        int type;
    } cases[] = {{1.33f, 1}, {1.47f, 1}, {1.48f, 2}, {1.6f, 2},  {1.62f, 3},
                 {1.98f, 4}, {2.0f, 4},  {2.1f, 5},  {2.17f, 5}, {2.2f, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameManager::screenHeightTypeForRatio(c.ratio), c.type) << c.ratio;
    }
}

// Indexes wrap modulo 20, so 21 gives 1 and 25 gives 5. Index 22 is the exception: it has artwork
// and an outline of its own instead of wrapping to 2.
TEST_F(GameManagerTest, HexArtworkAndOutlineWrapAroundTheTwentyColours) {
    EXPECT_EQ(game->getHexSprite(20), "hex_0.png");
    EXPECT_EQ(game->getHexSprite(21), "hex_1.png");
    EXPECT_EQ(game->getHexSprite(22), "hex_22.png");
    EXPECT_EQ(game->getHexSprite(25), "hex_5.png");
    EXPECT_EQ(game->getHexOutlineColor(21), engine::Color3B(128, 36, 124));
    EXPECT_EQ(game->getHexOutlineColor(22), engine::Color3B(23, 23, 23));
    EXPECT_EQ(game->getHexOutlineColor(25), engine::Color3B(0, 130, 113));
    EXPECT_EQ(game->getHexOutlineColor(0), engine::Color3B(0, 115, 196));
}

TEST_F(GameManagerTest, FirstLaunchHasStartingCoinsAndAddingStoresAndAnnounces) {
    listen();
    EXPECT_EQ(game->getCoins(), 35);
    // Reading the balance must not create the settings file; that is left to the first change.
    EXPECT_FALSE(std::filesystem::exists(settings().getFilePath()));
    game->addCoins(5, true);
    EXPECT_EQ(heard, std::vector<std::string>{"notif_1"});
    reloadSettings();
    EXPECT_EQ(game->getCoins(), 40);
}

// Zero skips the write as well as the notification, even though announcing was asked for.
TEST_F(GameManagerTest, AddingZeroCoinsDoesNothing) {
    listen();
    game->addCoins(0, true);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(std::filesystem::exists(settings().getFilePath()));
}

// There is no floor at zero: 3 - 5 is kept as -2, so a caller that wants one has to check before
// spending.
TEST_F(GameManagerTest, SpendingIsWrittenLikeAnyOtherAmount) {
    game->setCoins(3);
    game->addCoins(-5, false);
    EXPECT_EQ(game->getCoins(), -2);
}

TEST_F(GameManagerTest, NotificationsAreCutTo29CharactersAndDeliveredBeforeReturning) {
    listen();
    game->triggerNotification(std::string(40, 'x'));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard.front(), std::string(29, 'x'));
}

TEST_F(GameManagerTest, TheFirstSessionReportsANewPlayerOnce) {
    game->incrUserSession();
    game->incrUserSession();
    EXPECT_EQ(game->getUserSession(), 2);
    // Two sessions, one event. The use of front() below relies on trackEvent being the first Java
    // call of the test.
    ASSERT_EQ(javaCallsTo("trackEvent"), 1);
    const auto& call = java->calls().front();
    EXPECT_EQ(call.className, "com/quillfengames/favohummle/JNIHelper");
    EXPECT_EQ(call.signature, "(Ljava/lang/String;Ljava/lang/String;I)V");
    EXPECT_EQ(call.args,
              (std::vector<engine::JavaValue>{engine::JavaValue("new_player"),
                                              engine::JavaValue(""), engine::JavaValue(1)}));
}

TEST_F(GameManagerTest, CohortIsDrawnOnceAndKept) {
    const int cohort = game->getCohortNumber();
    EXPECT_GE(cohort, 1);
    EXPECT_LE(cohort, 10);
    reloadSettings();
    // The default -1 lies outside 1 to 10, so a cohort that was not saved fails here.
    EXPECT_EQ(settings().getIntegerForKey("cohort_number", -1), cohort);
    EXPECT_EQ(game->getCohortNumber(), cohort);
}

TEST_F(GameManagerTest, BannersStayHiddenUntilTheTutorialIsCompleted) {
    PCShowBannerAd();
    EXPECT_EQ(javaCallsTo("showBannerAd"), 0);
    // No second PCShowBannerAd() follows: completing the tutorial brings up the banner by itself.
    game->setTutorialCompleted();
    EXPECT_TRUE(game->isTutorialsCompleted());
    EXPECT_EQ(javaCallsTo("showBannerAd"), 1);
}

TEST_F(GameManagerTest, PlatformNameNeverReachesJava) {
    EXPECT_EQ(PCGetPlatform(), "ANDROID");
    EXPECT_TRUE(java->calls().empty());
}

TEST(SupportMail, NamesTheFrontierStageAndTheCohort) {
    // The indexes count from 0 and the mail from 1: 2 and 4 become 3-5, while cohort 7 is printed
    // as it is.
    EXPECT_EQ(supportMailBody(2, 4, 7), "INDEX: 3-5\nDDNA COHORT: 7\n");
}

TEST(GameParameters, AnswerFromTheBuiltInTable) {
    DDNAManager* params = DDNAManager::create();
    EXPECT_FALSE(params->getGameParamBool("suppressBanners"));
    EXPECT_FALSE(params->getGameParamBool("suppressInterstitials"));
    // The same 35 that a first launch finds as its balance.
    EXPECT_EQ(params->getGameParamInt("startingCoinAmmount"), 35);
    EXPECT_EQ(params->getGameParamString("mainPuzzleRewardSchedule"), "0,5,2,10");
    EXPECT_EQ(params->getGameParamString("weeklyPuzzleRewardSchedule"), "0,3,5,10");
    // A known name with an empty value reads the same as an unknown one, so the string alone
    // cannot tell them apart.
    EXPECT_EQ(params->getGameParamString("increaseDifficulty"), "");
    EXPECT_EQ(params->getGameParamInt("unknown"), 0);
    EXPECT_EQ(params->getGameParamString("unknown"), "");
}

}  // namespace
