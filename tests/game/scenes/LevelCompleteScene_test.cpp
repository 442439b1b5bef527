/*
 * Checks the screen shown after a finished level, mostly by moving the driver's clock to chosen
 * moments and looking at nodes, sounds and recorded Java calls. The central rule is that the 25
 * coin bonus is paid when the scene is created, while the counter catches up only when the flying
 * coins arrive. Tests therefore start with open(), which notes the balance, creates the scene,
 * checks the payment and then shows it. The exits are tested as well: they lead to the levels list
 * with a click and a full-screen ad, and leaving early must not cost the player the bonus.
 */
#include "game/scenes/LevelCompleteScene.h"

#include "game/scenes/CompletionAnimations.h"
#include "game/scenes/LevelsScene.h"
#include "game/services/LocalizationManager.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "tests/game/scenes/ScreenTest.h"

namespace {

// When "notif_1" goes out after the screen was built: the coins leave from
// 1.3666667 s on, one every 2/30 s.
constexpr float kFlightEndSec =
    LevelCompleteScene::kCoinFlightStartSec + kFlightCoinCount * kFlightCoinIntervalSec;

// A single press of the back key acts once no second press followed.
constexpr float kBackKeyWaitSec = 0.45f;

// Holds the balance from before the bonus, which the counter and the saved total are later
// compared with.
class LevelCompleteSceneTest : public ScreenTest {
  protected:
    // Builds the screen for `level` (its bonus is paid here) and shows it.
    LevelCompleteScene* open(int level) {
        launch();
        // Must be read between launch() and createScene(): the launch sets up the game state and
        // creating the scene already adds the bonus.
        coinsBefore = GameManager::getInstance()->getCoins();
        // Cleared before the scene is built so that the check below proves that building it makes
        // no sound.
        clearRecords();
        auto scene = LevelCompleteScene::createScene(level);
        EXPECT_EQ(GameManager::getInstance()->getCoins(), coinsBefore + 25);
        EXPECT_TRUE(sounds().empty());
        return show(scene);
    }
    // Collects the texts of the direct CLabel children in child order, so comparing the result
    // with a list also checks their order and that there is no further label.
    static std::vector<std::string> labelTexts(const engine::Node* parent) {
        std::vector<std::string> texts;
        for (const auto& child : parent->getChildren()) {
            if (const auto* label = dynamic_cast<const CLabel*>(child.get())) {
                texts.push_back(label->getString());
            }
        }
        return texts;
    }
    // Counts the coins now to be seen. A coin that is still a child but hidden does not count, so
    // the result can be 0 while the nodes remain.
    static int flyingCoins(const LevelCompleteScene* scene) {
        int count = 0;
        for (const auto& child : scene->getContentLayer()->getChildren()) {
            // The && binds tighter than ?:, so a child adds 1 only when it both shows the coin
            // image and is visible.
            count += showsFrame(child, "hex_reward.png") && child->isVisible() ? 1 : 0;
        }
        return count;
    }

    // The balance after launch and before the bonus, set by open().
    int coinsBefore = 0;
};

TEST_F(LevelCompleteSceneTest, ShowsTheTitleTheBonusCoinAndContinueWithoutAnOffer) {
    LevelCompleteScene* scene = open(2);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getTag(), LevelCompleteScene::kSceneTag);
    EXPECT_EQ(scene->getLevel(), 2);
    driver->advance(1.5f);  // every pop-in has ended
    engine::Layer* content = scene->getContentLayer();
    LocalizationManager* texts = LocalizationManager::create();
    // Exactly three labels in this order. The list comparison also ensures that the loop below has
    // a "kLevel" label to check the letter spacing on.
    EXPECT_EQ(labelTexts(content),
              (std::vector<std::string>{texts->getLocalizedString("kLevel", false),
                                        texts->getLocalizedString("kComplete", false), "+25"}));
    for (const auto& child : content->getChildren()) {
        const auto* label = dynamic_cast<const CLabel*>(child.get());
        if (label != nullptr && label->getString() == texts->getLocalizedString("kLevel", false)) {
            EXPECT_FLOAT_EQ(label->getAdditionalKerning(), 20);
        }
    }
    // Neither of these two nodes may exist on the screen, and the content layer keeps its full
    // scale.
    EXPECT_EQ(content->getChildByName("lbl_complete"), nullptr);
    EXPECT_EQ(content->getChildByName("box"), nullptr);
    EXPECT_FLOAT_EQ(content->getScale(), 1.0f);
    engine::Node* button = content->getChildByName("continue");
    ASSERT_NE(button, nullptr);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    // The height is a share of the visible height: on a screen 1280 high the button would stand at
    // 550.4.
    EXPECT_FLOAT_EQ(button->getPositionY(), 0.43f * scene->getVisibleSize().height);
    // The bonus coin is a CButton found by its image. Full opacity is part of the match, so a coin
    // still popping in would not count.
    bool coinShown = false;
    for (const auto& child : content->getChildren()) {
        const auto* coin = dynamic_cast<const CButton*>(child.get());
        coinShown =
            coinShown || (coin != nullptr && coin->getTextureName() == "bee_coin_with_shadow.png" &&
                          coin->getOpacity() == 255);
    }
    EXPECT_TRUE(coinShown);
}

TEST_F(LevelCompleteSceneTest, ContinuePopsInLastAfterTheCoin) {
    LevelCompleteScene* scene = open(0);
    engine::Node* button = scene->getContentLayer()->getChildByName("continue");
    ASSERT_NE(button, nullptr);
    // Built, then shown through the fade: the pop-in starts 0.8666667 s after the screen entered.
    driver->advance(0.45f);
    EXPECT_EQ(button->getOpacity(), 0);
    // Now 1.45 s have passed since show() returned, at least 0.58 s beyond the start of the
    // pop-in, so it must have ended at full opacity and scale.
    driver->advance(1.0f);
    EXPECT_EQ(button->getOpacity(), 255);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
}

// Follows the counter over the whole flight. The bonus is already in the balance all along; what
// is tested is when the label shows it.
TEST_F(LevelCompleteSceneTest, TheCounterShowsTheBonusOnlyWhenTheCoinsArrive) {
    LevelCompleteScene* scene = open(4);
    const std::string before = std::to_string(coinsBefore);
    const std::string after = std::to_string(coinsBefore + 25);
    EXPECT_EQ(scene->getCoinsLabel()->getString(), before);
    driver->advance(LevelCompleteScene::kCoinFlightStartSec);  // the fade and the first coin
    EXPECT_TRUE(played("Hex_Coins"));
    EXPECT_GT(flyingCoins(scene), 0);
    // Stops 0.5 s short of kFlightEndSec, counted from the moment show() returned: coins have been
    // leaving for a while, but the label still has the old total.
    driver->advance(kFlightEndSec - LevelCompleteScene::kCoinFlightStartSec - 0.5f);
    EXPECT_EQ(scene->getCoinsLabel()->getString(), before);
    // Goes 0.1 s past the computed end plus the length of a fade, which leaves room for the time
    // the screen needed to come in.
    driver->advance(0.6f + kFadeSec);
    EXPECT_EQ(scene->getCoinsLabel()->getString(), after);
    // The last coin may still be in the air when the label changes; one more flight time lets it
    // land.
    driver->advance(kFlightSec);
    EXPECT_EQ(flyingCoins(scene), 0);
}

TEST_F(LevelCompleteSceneTest, ContinueBackAndTheBackKeyAllLeadToTheLevelsWithAClickAndAnAd) {
    // The ways out, each with the preparation it needs. An ASSERT inside one of these functions
    // leaves that function only, and the checks after it still run.
    const struct {
        const char* how;
        std::function<void(LevelCompleteScene*)> leave;
    } cases[] = {
        {"continue",
         [this](LevelCompleteScene* scene) {
             // The button has to pop in before it can be tapped. By then the coins have been
             // heard, so the records are cleared again to keep the click the first sound.
             driver->advance(1.5f);  // popped in; the coins' sound has played
             clearRecords();
             ASSERT_TRUE(driver->tap(scene->getContentLayer()->getChildByName("continue")));
         }},
        {"top bar back",
         [this](LevelCompleteScene* scene) {
             ASSERT_TRUE(driver->tap(scene->getNavBar()->getChildByName("back")));
         }},
        {"back key",
         [this](LevelCompleteScene* /*scene*/) {
             engine::TestDriver::pressBack();
             driver->advance(kBackKeyWaitSec);
         }},
    };
    int level = 0;
    for (const auto& c : cases) {
        LevelCompleteScene* scene = open(level++);  // the first level too: every exit has its ad
        clearRecords();
        c.leave(scene);
        waitForFade();
        EXPECT_NE(running<LevelsScene>(), nullptr) << c.how;
        // Only the first sound is compared, because the levels screen may add its own after the
        // fade.
        EXPECT_EQ(sounds().front(), "Hex_Click") << c.how;
        // The whole list is compared, so a second ad for the same exit would fail as well.
        EXPECT_EQ(javaTextArgs("showFullscreenAd"), std::vector<std::string>{"PUZZLE_COMPLETED"})
            << c.how;
        // Ends this run by hand so that the next open() can launch again. The framework calls
        // TearDown() once more after the test, so it has to bear a repeated call.
        TearDown();
    }
}

TEST_F(LevelCompleteSceneTest, LeavingBeforeTheFlightEndsKeepsTheBonus) {
    open(1);
    engine::TestDriver::pressBack();
    driver->advance(kBackKeyWaitSec);
    waitForFade();
    ASSERT_NE(running<LevelsScene>(), nullptr);
    // Runs on well after the scene has gone, so anything still left over from the coin flight
    // would have had its effect before the balance is read.
    driver->advance(3);
    engine::SettingsStore::destroyInstance();  // what was written, read back
    // Exactly 25 more: the early exit neither loses the bonus nor pays it a second time.
    EXPECT_EQ(GameManager::getInstance()->getCoins(), coinsBefore + 25);
}

TEST_F(LevelCompleteSceneTest, TapsAndTheBackKeyDoNothingWhileInteractionIsOff) {
    LevelCompleteScene* scene = open(1);
    // Waits until the button has popped in, so that the switched-off interaction is what stops the
    // tap and not a button that is not there yet.
    driver->advance(1.5f);
    GameManager::getInstance()->setUserIntractionEnabled(false);
    driver->tap(scene->getContentLayer()->getChildByName("continue"));
    driver->tap(scene->getNavBar()->getChildByName("back"));
    engine::TestDriver::pressBack();
    driver->advance(kBackKeyWaitSec);
    waitForFade();
    EXPECT_EQ(running<LevelCompleteScene>(), scene);
    // Asks for the click alone rather than for silence, because the coins make their sound during
    // the wait above.
    EXPECT_FALSE(played("Hex_Click"));
    GameManager::getInstance()->setUserIntractionEnabled(true);
}

}  // namespace
