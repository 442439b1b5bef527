/*
 * Runs the home screen in the headless game and checks its layout, its buttons, its notifications
 * and its back key. A test launches the game, which brings up the home screen, then taps by node
 * name or presses back and advances time by hand. Results are read from the scene that is running
 * afterwards and from what the fakes recorded: sounds, message boxes, opened URLs and Java calls.
 * Launching leaves records of its own, so tests that look at the effect of one action clear them
 * just before it. State the screen must find when it is built goes into `beforeStart`.
 */
#include "game/scenes/HomeScene.h"

#include "engine/backend/headless/FakeHttpTransport.h"
#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/services/JavaBridge.h"
#include "engine/ui/ImageView.h"
#include "game/app/AppConfig.h"
#include "game/content/ChallengeManager.h"
#include "game/scenes/ChallengesScene.h"
#include "game/scenes/LevelsScene.h"
#include "game/scenes/ScreenParts.h"
#include "game/ui/CLabel.h"
#include "tests/game/ScopedTimeZone.h"
#include "tests/game/scenes/ScreenTest.h"

namespace {

class HomeSceneTest : public ScreenTest {
  protected:
    // Looked up afresh on each call, so after a fade the tests use it to tell whether the home
    // screen is still the one running.
    HomeScene* home() const { return running<HomeScene>(); }
};

// `frame` is the window's size, while `menuBaseY` is in scene coordinates: 1080 pixels across
// still show 800 units.
struct MenuLayoutCase {
    const char* name;
    engine::Size frame;
    float menuBaseY;
};

class HomeMenuLayout : public HomeSceneTest,
                       public ::testing::WithParamInterface<MenuLayoutCase> {};

TEST_P(HomeMenuLayout, TheMenuStandsOnItsBaseLineForTheScreenShape) {
    launch({.frame = GetParam().frame});
    HomeScene* scene = home();
    ASSERT_NE(scene, nullptr);
    driver->advance(2);  // every slide-in has ended
    EXPECT_FLOAT_EQ(scene->getMenuBaseY(), GetParam().menuBaseY);
    engine::Node* play = scene->getChildByName("play");
    engine::Node* challenges = scene->getChildByName("challenges");
    ASSERT_NE(play, nullptr);
    ASSERT_NE(challenges, nullptr);
    // The entries stand 72 apart above the base: on the 800 × 1280 frame, with its base at 110,
    // play is at 218 and challenges at 146.
    EXPECT_FLOAT_EQ(play->getPositionY(), GetParam().menuBaseY + 108);
    EXPECT_FLOAT_EQ(challenges->getPositionY(), GetParam().menuBaseY + 36);
    EXPECT_FLOAT_EQ(play->getPositionX(), 35);
    // The save-progress button stands on the same line, at the right edge.
    engine::Node* save = scene->getChildByName("save_progress");
    ASSERT_NE(save, nullptr);
    // The button's bottom edge is what rests on the base line, so its bounding box is compared and
    // not its position, with a small tolerance for the computed edge.
    EXPECT_NEAR(save->getBoundingBox().getMinY(), GetParam().menuBaseY, 1e-3);
    EXPECT_FLOAT_EQ(save->getPositionX(), 800);
}

// Visible heights of 1000, 1280, 1400 and 1733.33 expect bases of 100, 110, 140 and 260. These are
// 10, about 8.6, 10 and 15 % of the height, so no single fraction gives them all.
INSTANTIATE_TEST_SUITE_P(
    Shapes, HomeMenuLayout,
    ::testing::Values(MenuLayoutCase{"Wide", {800, 1000}, 100},
                      MenuLayoutCase{"Design", {800, 1280}, 110},
                      MenuLayoutCase{"Tall", {800, 1400}, 140},
                      // 1080 × 2340 shows 800 × 1733.33: the base is 15 % of that.
                      MenuLayoutCase{"Tallest", {1080, 2340}, 0.15f * 800 * 2340 / 1080}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(HomeSceneTest, TheTitleAndMenuSlideInAndTheSecondWordIsDark) {
    launch();
    HomeScene* scene = home();
    ASSERT_NE(scene, nullptr);
    driver->advance(2);
    CLabel* title = nullptr;
    for (const auto& child : scene->getChildren()) {
        // Keeps the first label among the direct children; the text check below confirms that it
        // is the title.
        title = title ? title : dynamic_cast<CLabel*>(child.get());
    }
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->getString(), "Comb Work");
    EXPECT_EQ(title->getPosition(), engine::Vec2(0.99f * 800, 0.91f * 1280));
    EXPECT_EQ(title->getOpacity(), 255);
    for (int i = 0; i < title->getStringLength(); ++i) {
        // In "Comb Work" the space has index 4, so letters 0 to 4 are expected white and 5 to 8
        // dark.
        EXPECT_EQ(title->getLetter(i)->getColor(), i > 4 ? kDarkTextColor : engine::Color3B::WHITE)
            << i;
    }
    for (const char* entry : {"play", "challenges"}) {
        for (const auto& child : scene->getChildByName(entry)->getChildren()) {
            EXPECT_EQ(child->getOpacity(), 255) << entry;
        }
    }
    engine::Node* playText = scene->getChildByName("play")->getChildren().front();
    EXPECT_FLOAT_EQ(playText->getPositionX(), 0);  // back at the button's left edge
}

TEST_F(HomeSceneTest, ChallengesWithoutNetworkTimeShowTheMessageBoxAndStay) {
    launch();
    // The time request has not been answered at this point, which is the condition under test.
    ASSERT_FALSE(ChallengeManager::getInstance()->getNetworkTimeLoaded());
    clearRecords();
    ASSERT_TRUE(driver->tap("challenges"));
    waitForFade();
    EXPECT_NE(home(), nullptr);
    const std::vector<engine::RecordingPlatform::MessageBox> expected = {
        {"Connect to WIFI or Data Network.", "Internet required for Challenges"}};
    EXPECT_EQ(driver->platform().messageBoxes(), expected);
    EXPECT_TRUE(played("Hex_Click"));
}

TEST_F(HomeSceneTest, ChallengesOnceTheTimeServerAnsweredOpenTheChallengesScreen) {
    // Pins the time zone, so the outcome does not depend on the machine running the test.
    const ScopedTimeZone utc("UTC");
    launch();
    ASSERT_TRUE(driver->fakeHttp()->respond("GET Time", 200, R"({"dateString":"1797983970"})"));
    // Two frames let the game take in the answer before its effects are checked.
    driver->advance(2.0f / 60);
    ASSERT_TRUE(ChallengeManager::getInstance()->getNetworkTimeLoaded());
    EXPECT_TRUE(home()->findDescendantByName("excla_mark")->isVisible());  // a new week
    clearRecords();
    ASSERT_TRUE(driver->tap("challenges"));
    waitForFade();
    EXPECT_NE(running<ChallengesScene>(), nullptr);
    EXPECT_TRUE(driver->platform().messageBoxes().empty());
    EXPECT_TRUE(played("Hex_Click"));
}

TEST_F(HomeSceneTest, PlayOpensTheLevelsScreen) {
    launch();
    clearRecords();
    ASSERT_TRUE(driver->tap("play"));
    waitForFade();
    EXPECT_NE(running<LevelsScene>(), nullptr);
    // The click has to be the first sound after the tap, ahead of anything played later.
    EXPECT_EQ(sounds().front(), "Hex_Click");
}

TEST_F(HomeSceneTest, TheLinksOpenTheLegalPagesOfTheConfiguredSite) {
    launch();
    ASSERT_TRUE(driver->tap("privacy_policy"));
    ASSERT_TRUE(driver->tap("license_agreement"));
    // The page names are appended directly, so the configured URL has to bring its own separator.
    // The order of the list matters too: it follows the order of the taps.
    const std::vector<std::string> expected = {appConfig().legalSiteUrl + "privacy_policy.php",
                                               appConfig().legalSiteUrl + "license-agreement.php"};
    EXPECT_EQ(driver->platform().openedURLs(), expected);
    EXPECT_NE(home(), nullptr);
}

TEST_F(HomeSceneTest, ALoggedInPlayerNeverSeesTheSaveProgressButton) {
    // The login is set up in both places, the stored id and the Java side's answer, before the
    // game starts, so the screen is already built for a logged-in player.
    launch({.beforeStart = [] {
        engine::SettingsStore::getInstance()->setStringForKey("fb_id", "1234");
        engine::SettingsStore::getInstance()->flush();
        auto& java = dynamic_cast<engine::RecordingJavaBridge&>(engine::javaBridge());
        java.setAnswer("isFbLogined", engine::JavaValue(true));
    }});
    ASSERT_NE(home(), nullptr);
    // Long enough for the slide-in to have ended, so a button that only appeared late would be
    // noticed.
    driver->advance(3);
    EXPECT_FALSE(home()->getChildByName("save_progress")->isVisible());
}

TEST_F(HomeSceneTest, ALoginWhileShownHidesTheSaveProgressButtonAtOnce) {
    launch();
    engine::Node* save = home()->getChildByName("save_progress");
    ASSERT_TRUE(save->isVisible());
    GameManager::getInstance()->triggerNotification("notif_7");
    // No frame runs between the notification and this check, so the button has to be hidden within
    // the notification call itself.
    EXPECT_FALSE(save->isVisible());
}

TEST_F(HomeSceneTest, ANewChallengeWeekShowsTheExclamationMark) {
    launch();
    engine::Node* mark = home()->findDescendantByName("excla_mark");
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
    ChallengeManager::getInstance()->setExclaMarkEnabled(true);
    // The flag is set first because the notification carries no state; the mark was checked as
    // hidden above, so its appearance comes from these two calls.
    GameManager::getInstance()->triggerNotification("notif_2");
    EXPECT_TRUE(mark->isVisible());
}

TEST_F(HomeSceneTest, EnteringPlaysTheIntroAndHidesTheBannerUntilLeaving) {
    launch();
    EXPECT_TRUE(played("Hex_Intro"));
    EXPECT_FALSE(javaCalls("hideBannerAd").empty());
    clearRecords();
    show(LevelsScene::createScene());
    // Exactly one call, counted after the records were cleared: leaving must bring the banner back
    // once, not once per step of the scene change.
    EXPECT_EQ(javaCalls("showBannerAd").size(), 1u);
}

TEST_F(HomeSceneTest, TheBuzzPlaysEveryFiveSecondsAndCleansUp) {
    launch();
    HomeScene* scene = home();
    const size_t children = scene->getChildrenCount();
    // Stops 0.2 s before the interval ends, then 0.1 s after it, to catch the moment the two nodes
    // appear. The last wait, 17 / 15 or about 1.13 s, covers the time in which both must be gone
    // again.
    driver->advance(HomeScene::kBuzzEverySec - 0.2f);
    EXPECT_EQ(scene->getChildrenCount(), children);
    driver->advance(0.3f);
    EXPECT_EQ(scene->getChildrenCount(), children + 2);  // the cover and the buzz
    driver->advance(17.0f / 15.0f);
    EXPECT_EQ(scene->getChildrenCount(), children);
}

// The popup on the home screen's popup overlay, by type name; empty when none.
std::string popupOn(HomeScene* scene) {
    engine::ImageView* overlay = scene->getPopupOverlay();
    return overlay->getChildren().empty() ? std::string()
                                          : overlay->getChildren().back()->getTypeName();
}

TEST_F(HomeSceneTest, ASingleBackPressOffersToLeaveFourTenthsOfASecondLater) {
    launch();
    driver->pressBack();
    // The checks at 0.35 s and 0.45 s enclose the 0.4 s the screen waits for a possible second
    // press.
    driver->advance(0.35f);
    EXPECT_EQ(popupOn(home()), "");
    driver->advance(0.1f);
    EXPECT_EQ(popupOn(home()), "LeavePopup");
    EXPECT_TRUE(played("Hex_Popup_Open"));
}

TEST_F(HomeSceneTest, ADoubleBackPressOffersToLeaveAtOnceAndOnlyOnce) {
    launch();
    driver->pressBack();
    driver->advance(0.1f);
    driver->pressBack();
    // Checked without advancing a frame: the second press opens the popup itself.
    EXPECT_EQ(popupOn(home()), "LeavePopup");
    engine::Node* popup = home()->getPopupOverlay()->getChildren().back().get();
    // Runs past the moment when the first press alone would have made its offer. The same single
    // popup must still be there, neither doubled nor replaced.
    driver->advance(1);
    ASSERT_EQ(home()->getPopupOverlay()->getChildrenCount(), 1U);
    EXPECT_EQ(home()->getPopupOverlay()->getChildren().back().get(), popup);
}

TEST_F(HomeSceneTest, SaveProgressOffersTheSocialLogin) {
    launch();
    driver->advance(3);  // the button has slid in
    ASSERT_TRUE(driver->tap("save_progress"));
    EXPECT_EQ(popupOn(home()), "SaveProgressPopup");
}

TEST_F(HomeSceneTest, SaveProgressDoesNothingWhileTheCloudSaveHasALoginId) {
    launch({.beforeStart = [] {
        engine::SettingsStore::getInstance()->setStringForKey("fb_id", "1234");
        engine::SettingsStore::getInstance()->flush();
        auto& java = dynamic_cast<engine::RecordingJavaBridge&>(engine::javaBridge());
        java.setAnswer("isFbLogined", engine::JavaValue(true));
    }});
    driver->advance(3);
    // The button is hidden then; its handler still must not offer the login.
    auto sender = engine::Node::create();
    // The handler is called directly with a stand-alone node, whose name marks it as the
    // save-progress button.
    sender->setName("save_progress");
    home()->onClick(sender.get());
    EXPECT_EQ(popupOn(home()), "");
}

// A player who has not done the tutorials. Launching and waiting out the tutorial's delay happen
// here, so the tests start with the overlay in place and do not launch again.
class HomeTutorialTest : public HomeSceneTest {
  protected:
    void SetUp() override {
        launch({.tutorialsCompleted = false});
        driver->advance(HomeScene::kTutorialDelaySec + 0.1f);
    }
};

TEST_F(HomeTutorialTest, OnlyTheHighlightedPlayAreaReacts) {
    HomeScene* scene = home();
    ASSERT_NE(scene, nullptr);
    engine::ImageView* overlay = scene->getTutorialOverlay();
    EXPECT_TRUE(overlay->isTouchEnabled());
    // Fully transparent yet touch-enabled: the overlay blocks touches without being seen.
    EXPECT_EQ(overlay->getOpacity(), 0);
    clearRecords();
    // A true result only says that the tap was made; that the button ignored it is shown by the
    // empty records below.
    ASSERT_TRUE(driver->tap(scene->getChildByName("challenges")));
    ASSERT_TRUE(driver->tap(scene->getChildByName("privacy_policy")));
    waitForFade();
    EXPECT_EQ(home(), scene);
    EXPECT_TRUE(driver->platform().messageBoxes().empty());
    EXPECT_TRUE(driver->platform().openedURLs().empty());
    EXPECT_TRUE(sounds().empty());

    // Comes last because this tap leaves the home screen, after which `scene` is no longer the
    // running one.
    ASSERT_TRUE(driver->tap(scene->getChildByName("play")));
    waitForFade();
    EXPECT_NE(running<LevelsScene>(), nullptr);
}

TEST_F(HomeTutorialTest, TheBackKeyDoesNothing) {
    HomeScene* scene = home();
    driver->pressBack();
    driver->advance(1);
    EXPECT_EQ(home(), scene);
}

}  // namespace
