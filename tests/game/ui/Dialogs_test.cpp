/*
 * Opens the leave, help, save-progress and data-settings popups on a bare screen and checks their
 * layout, their buttons and when each effect sets in. Popup types are turned into openers of one
 * common signature, so a table of cases and the single tests share the same way of opening. Time
 * moves when a test advances it or drives the game, so delays are checked by stopping shortly
 * before and shortly after the moment an effect is due. Effects outside the popup are read from
 * recorded sounds and platform calls, the running scene and the game singletons.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/Director.h"
#include "game/app/AppConfig.h"
#include "game/app/PlatformBridge.h"
#include "game/content/LevelManager.h"
#include "game/scenes/HandOver.h"
#include "game/services/SyncManager.h"
#include "game/ui/DataSettingsPopup.h"
#include "game/ui/HelpPopup.h"
#include "game/ui/LeavePopup.h"
#include "game/ui/SaveProgressPopup.h"
#include "tests/game/ui/PopupTest.h"

namespace {

using Opener = std::function<engine::RefPtr<CPopup>(BaseScene*)>;

// Gives popups of different types one signature, so they fit in one table. Nothing is created
// here: the popup is made when the opener runs, since no screen exists yet while the parameter
// table is being built.
template <class Popup>
Opener opener() {
    return [](BaseScene* scene) { return engine::RefPtr<CPopup>(Popup::createPopup(scene)); };
}

class DialogTest : public PopupTest {
  protected:
    // Runs the game for a second after show(), so callers start from a popup that has had time to
    // come in. Opening again replaces the reference to the previous popup.
    CPopup* open(const Opener& make) {
        popup = make(screen);
        popup->show();
        advance(1);
        return popup.get();
    }
    // The result tells whether the tap could be delivered, not whether the button acted on it: it
    // is still true while user interaction is disabled.
    [[nodiscard]] bool tapButton(const std::string& name) const {
        return driver->tap(popup->getChildByName(name));
    }
    // Holding a reference lets a test go on asking the popup for its state after a tap has started
    // to close it.
    engine::RefPtr<CPopup> popup;
};

struct ContentCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    Opener make;
    engine::Size size;
    // In tree order, so moving a label or a button within the popup changes the expected list.
    std::vector<std::string> texts;
    std::vector<std::string> buttons;
};

class DialogContentTest : public DialogTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(DialogContentTest, ShowsItsTextsAndButtons) {
    const ContentCase& c = GetParam();
    open(c.make);
    EXPECT_EQ(popup->getContentSize(), c.size);
    EXPECT_EQ(textsUnder(popup.get()), c.texts);
    std::vector<std::string> buttons;
    // Looks at direct children and keeps their order, which the comparison below depends on. A
    // button nested deeper would not be counted.
    for (const auto& child : popup->getChildren()) {
        if (dynamic_cast<CButton*>(child.get()) != nullptr) {
            buttons.push_back(child->getName());
        }
    }
    EXPECT_EQ(buttons, c.buttons);
}

// Texts in tree order: the panel's own, each button's text after its button.
INSTANTIATE_TEST_SUITE_P(
    Dialogs, DialogContentTest,
    ::testing::Values(ContentCase{"Leave",
                                  opener<LeavePopup>(),
                                  {718, 980},
                                  {"Leaving\nalready?", "Yes, leave"},
                                  {"close", "exit"}},
                      ContentCase{"Help",
                                  opener<HelpPopup>(),
                                  {718, 980},
                                  {"Feedback", "support@quillfengames.com",
                                   "Found a bug or have an idea?\nWrite to us, we read every mail!",
                                   "Send mail", "No, thanks"},
                                  {"close", "send_mail", "no_thanks"}},
                      ContentCase{
                          "SaveProgress",
                          opener<SaveProgressPopup>(),
                          {718, 980},
                          {"Save your\nprogress",
                           "Log in to keep your progress safe\nand play on all your devices.",
                           "Log in with Facebook", "No, thanks"},
                          {"close", "fb_login", "no_thanks"}},
                      ContentCase{"DataSettings",
                                  opener<DataSettingsPopup>(),
                                  {718, 830},
                                  {"Data Settings", "Request my data", "Change consent"},
                                  {"close", "my_data", "change_consent"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(DialogTest, HelpShowsTheConfiguredSupportAddressBelowItsTitle) {
    // The configuration is shared by the whole process. The copy is put back straight after
    // opening, ahead of the assertions, because a failing ASSERT leaves the test at once and would
    // otherwise carry the changed address into later tests.
    const AppConfig saved = appConfig();
    appConfig().supportEmail = "help@example.test";
    open(opener<HelpPopup>());
    appConfig() = saved;
    const std::vector<std::string> texts = textsUnder(popup.get());
    ASSERT_GE(texts.size(), 2U);
    EXPECT_EQ(texts[1], "help@example.test");
    // Title and address are found by their place among the children, so adding a child before them
    // shifts both indexes.
    const engine::Node* title = popup->getChildren().at(2).get();
    const engine::Node* address = popup->getChildren().at(3).get();
    // The address hangs 8 units below the bottom edge of the title, wherever the title ends.
    EXPECT_FLOAT_EQ(address->getPositionY(), title->getBoundingBox().getMinY() - 8);
}

TEST_F(DialogTest, LeaveExitPlaysTheClickAndEndsTheGameHalfASecondLater) {
    open(opener<LeavePopup>());
    // Drops what was recorded while opening, so the exact comparison below sees just the click.
    forgetSounds();
    ASSERT_TRUE(tapButton("exit"));
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_Click"});
    // Stops 0.05 s before the exit is due; the next step of 0.1 s ends 0.05 s after it.
    advance(LeavePopup::kExitDelaySec - 0.05f);
    EXPECT_FALSE(engine::Director::getInstance()->isEnded());
    EXPECT_TRUE(popup->isPopupShown());
    advance(0.1f);
    EXPECT_TRUE(engine::Director::getInstance()->isEnded());
}

TEST_F(DialogTest, LeaveCloseOrTheBackKeyOnlyClosesThePopup) {
    // Each round opens a fresh popup: first the close button is tapped, then the back key is
    // pressed.
    for (const bool byBackKey : {false, true}) {
        open(opener<LeavePopup>());
        if (byBackKey) {
            driver->pressBack();
        } else {
            ASSERT_TRUE(tapButton("close"));
        }
        advance(1);
        EXPECT_TRUE(overlay()->getChildren().empty()) << byBackKey;
        EXPECT_FALSE(engine::Director::getInstance()->isEnded()) << byBackKey;
    }
}

TEST_F(DialogTest, HelpComposesTheSupportMailOnlyAfterSendMailOnceItHasFlownOut) {
    open(opener<HelpPopup>());
    driver->pressBack();  // no button tapped: clickedName stays "close"
    advance(1);
    open(opener<HelpPopup>());
    ASSERT_TRUE(tapButton("no_thanks"));
    advance(1);
    EXPECT_TRUE(javaCalls("supportMail").empty());

    open(opener<HelpPopup>());
    ASSERT_TRUE(tapButton("send_mail"));
    // Stops 0.1 s before the fly-out ends, then goes on to 0.1 s after it, so the mail must start
    // in between.
    advance(CPopup::kHideSec - 0.1f);
    EXPECT_TRUE(javaCalls("supportMail").empty());
    advance(0.2f);
    // The expected body is built from the current progress and cohort, so the test doesn't depend
    // on particular starting values.
    LevelManager* levels = LevelManager::getInstance();
    EXPECT_EQ(javaCalls("supportMail"),
              std::vector<std::string>{
                  supportMailBody(levels->getLastUnlockedLevel(), levels->getLastUnlockedStage(),
                                  GameManager::getInstance()->getCohortNumber())});
}

TEST_F(DialogTest, SaveProgressLoginStartsAtOnceAndClosesThePopupOnly) {
    open(opener<SaveProgressPopup>());
    // Remembered to show that starting a login changes no coins by itself.
    const int coins = GameManager::getInstance()->getCoins();
    ASSERT_TRUE(tapButton("fb_login"));
    EXPECT_EQ(javaCalls("fbLogin").size(), 1U);
    EXPECT_FALSE(popup->isPopupShown());
    advance(1);
    EXPECT_TRUE(overlay()->getChildren().empty());
    // Counted again after the popup has gone, as the end of the fly-out must not start a second
    // login.
    EXPECT_EQ(javaCalls("fbLogin").size(), 1U);
    EXPECT_TRUE(SyncManager::getInstance()->getFBID().empty());
    EXPECT_EQ(GameManager::getInstance()->getCoins(), coins);
    EXPECT_EQ(driver->getRunningScene(), screen);
}

TEST_F(DialogTest, SaveProgressNoThanksDoesNotLogIn) {
    open(opener<SaveProgressPopup>());
    ASSERT_TRUE(tapButton("no_thanks"));
    advance(1);
    EXPECT_TRUE(overlay()->getChildren().empty());
    EXPECT_TRUE(javaCalls("fbLogin").empty());
}

TEST_F(DialogTest, DataSettingsChangeConsentFliesOutThenOpensTheConsentScreen) {
    open(opener<DataSettingsPopup>());
    ASSERT_TRUE(tapButton("change_consent"));
    // Still 0.1 s of fly-out left: the old screen runs and the popup hangs on its overlay. The
    // later step covers that rest, the scene fade and 0.05 s to spare.
    advance(CPopup::kHideSec - 0.1f);
    EXPECT_EQ(driver->getRunningScene(), screen);
    ASSERT_EQ(popup->getParent(), overlay());
    advance(0.1f + GameManager::kSceneFadeSec + 0.05f);
    EXPECT_NE(driver->getRunningScene(), screen);
    // Compared by name, because the consent screen built here is a different object from the
    // running one.
    EXPECT_EQ(driver->getRunningScene()->getName(), createConsentScreen(true)->getName());
    EXPECT_TRUE(javaCalls("requestUserData").empty());
}

TEST_F(DialogTest, DataSettingsMyDataAsksForTheStoredDataAfterTheFlyOut) {
    open(opener<DataSettingsPopup>());
    ASSERT_TRUE(tapButton("my_data"));
    // The tap alone must not send the request; it goes out once the popup has flown out.
    EXPECT_TRUE(javaCalls("requestUserData").empty());
    advance(CPopup::kHideSec + 0.05f);
    EXPECT_EQ(javaCalls("requestUserData").size(), 1U);
    EXPECT_EQ(driver->getRunningScene(), screen);
}

TEST_F(DialogTest, TapsDoNothingWhileTheGateIsClosed) {
    open(opener<SaveProgressPopup>());
    GameManager::getInstance()->setUserIntractionEnabled(false);
    ASSERT_TRUE(tapButton("fb_login"));
    ASSERT_TRUE(tapButton("close"));
    advance(1);
    EXPECT_TRUE(popup->isPopupShown());
    // "close" is also the value before any tap, so this shows that the tap on the login button was
    // not recorded.
    EXPECT_EQ(popup->getClickedName(), "close");
    EXPECT_TRUE(javaCalls("fbLogin").empty());
}

}  // namespace
