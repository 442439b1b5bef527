/*
 * Drives the game's side menu through the headless driver and checks which rows it builds, where
 * they lie, how it opens and closes, and what a tap on a row does. Settings, login answers and
 * sound state are set before openMenu() builds and shows the menu, as the expected rows depend on
 * them. Taps go through the driver, and results are read back from the popup overlay, the recorded
 * sounds and the recorded Java calls. The parameterised suites run one body over a table of row
 * lists, ways to close, or popup entries.
 */
#include "game/ui/SlideMenu.h"

#include <gtest/gtest.h>

#include "engine/app/Director.h"
#include "engine/backend/headless/RecordingJavaBridge.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/script/NodeSearch.h"
#include "engine/services/SettingsStore.h"
#include "game/scenes/LangSelectScene.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SoundManager.h"
#include "game/services/SyncManager.h"
#include "game/ui/MoreApps.h"
#include "tests/game/ui/PopupTest.h"
#include "tests/game/ui/TopBarScene.h"

namespace {

class SlideMenuTest : public PopupTest {
  protected:
    // Leaves the menu fully slid in: the extra 0.05 s carries it past the end of the slide. The
    // opening sound is dropped, so sounds() afterwards lists just what the test itself caused.
    SlideMenu* openMenu() {
        menu = SlideMenu::create(screen);
        menu->show();
        advance(SlideMenu::kShowSec + 0.05f);
        forgetSounds();
        return menu.get();
    }
    // Looks the row up by its current name, so a row that renames itself, as the sound row does,
    // is no longer found under the old one.
    [[nodiscard]] engine::Node* row(const std::string& name) const {
        return menu->getChildByName(name);
    }
    [[nodiscard]] bool tapRow(const std::string& name) const { return driver->tap(row(name)); }
    [[nodiscard]] bool menuIsOpen() const { return menu->getParent() == overlay(); }

    static void setConsentShown() {
        engine::SettingsStore::getInstance()->setBoolForKey("consent_dialog_shown", true);
    }
    // Changes just the Java layer's answer; the login id that SyncManager keeps is separate from
    // it.
    void setLoggedIn() const {
        driver->javaBridge().setAnswer("isFbLogined", engine::JavaValue(true));
    }

    // Holds its own reference, so menuIsOpen() can still ask the menu for its parent after the
    // overlay has let it go.
    engine::RefPtr<SlideMenu> menu;
};

struct EntriesCase {
    const char* name;
    bool consentShown;
    bool loggedIn;
    bool soundOn;
    std::vector<std::string> entries;
};

class SlideMenuEntriesTest : public SlideMenuTest,
                             public ::testing::WithParamInterface<EntriesCase> {};

TEST_P(SlideMenuEntriesTest, TheRowsFollowConsentLoginAndSound) {
    const EntriesCase& c = GetParam();
    if (c.consentShown) {
        setConsentShown();
    }
    if (c.loggedIn) {
        setLoggedIn();
    }
    SoundManager::getInstance()->setSoundEnabled(c.soundOn);
    openMenu();
    EXPECT_EQ(menu->getEntryNames(), c.entries);
    // Rows of 90 below the 120-high header, each with its icon and capitalised text.
    float y = 1280 - 120 - 90;
    // The first row sits at y = 1280 - 120 - 90 = 1070, the next at 980, and a list of eight ends
    // at 440.
    for (const std::string& name : c.entries) {
        const engine::Node* entry = row(name);
        EXPECT_EQ(entry->getPosition(), engine::Vec2(0, y)) << name;
        EXPECT_EQ(entry->getContentSize(), engine::Size(425, 90)) << name;
        // The icon has to be the row's first child; a failed cast stops the case, as the check
        // after it dereferences the pointer.
        const auto* icon = dynamic_cast<const engine::Sprite*>(entry->getChildren().at(0).get());
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_EQ(icon->getSpriteFrame(),
                  engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name + ".png"))
            << name;
        // The language row's text key differs from its name; in the other rows one name serves for
        // both.
        const std::string key = name == "lang_select" ? "kChooseyourlanguage" : name;
        EXPECT_EQ(
            textsUnder(entry),
            std::vector<std::string>{LocalizationManager::create()->getLocalizedString(key, true)})
            << name;
        y -= 90;
    }
}

// Consent adds menu_my_data after the sound row, and a login swaps menu_save_progress for
// menu_logout_of_fb. The sound row is named after what a tap would do: with the sound on it is
// menu_sound_off.
INSTANTIATE_TEST_SUITE_P(
    States, SlideMenuEntriesTest,
    ::testing::Values(EntriesCase{"BeforeConsent",
                                  false,
                                  false,
                                  true,
                                  {"menu_more_apps", "menu_sound_off", "menu_rate", "menu_help",
                                   "menu_share", "menu_save_progress", "lang_select"}},
                      EntriesCase{"AfterConsent",
                                  true,
                                  false,
                                  true,
                                  {"menu_more_apps", "menu_sound_off", "menu_my_data", "menu_rate",
                                   "menu_help", "menu_share", "menu_save_progress", "lang_select"}},
                      EntriesCase{"LoggedInSoundOff",
                                  false,
                                  true,
                                  false,
                                  {"menu_more_apps", "menu_sound_on", "menu_rate", "menu_help",
                                   "menu_share", "menu_logout_of_fb", "lang_select"}}),
    [](const auto& test) { return std::string(test.param.name); });

// Uses the button instead of openMenu(), so the `menu` field stays empty and the menu is fetched
// from the overlay. The sound and the overlay's touch state are checked before the slide has run;
// afterwards the left edge is at 800 - 425 = 375.
TEST_F(SlideMenuTest, TheMenuButtonSlidesANewMenuInFromTheRight) {
    auto* top = show(TopBarScene::create(), 0.1f);
    forgetSounds();
    ASSERT_TRUE(driver->tap(top->getNavBar()->getChildByName("menu")));
    engine::ImageView* popups = top->getPopupOverlay();
    ASSERT_EQ(popups->getChildrenCount(), 1U);
    auto* opened = dynamic_cast<SlideMenu*>(popups->getChildren().front().get());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_SideBar_Open"});
    EXPECT_TRUE(popups->isTouchEnabled());
    advance(SlideMenu::kShowSec + 0.02f);
    EXPECT_EQ(opened->getPosition(), engine::Vec2(800 - 425, 0));
    EXPECT_EQ(popups->getOpacity(), SlideMenu::kOverlayOpacity);
}

// Created but not shown, the menu waits with its left edge at 800 + 256 = 1056, which is 256 units
// beyond the right edge of the 800-wide screen.
TEST_F(SlideMenuTest, ItWaitsOffTheScreenBesideItsShadow) {
    menu = SlideMenu::create(screen);
    EXPECT_FLOAT_EQ(menu->getHiddenOffset(), 256);
    EXPECT_EQ(menu->getPosition(), engine::Vec2(800 + 256, 0));
    EXPECT_EQ(menu->getContentSize(), engine::Size(425, 1280));
    // The area left of the menu covers the rest of the screen.
    const engine::Node* outside = row("menu_inactive");
    // The box is in the menu's own coordinates: with the menu open at x = 375 it spans 0 to 375 on
    // the screen, and the menu's 425 fill the rest up to 800.
    EXPECT_EQ(outside->getBoundingBox(), engine::Rect(-375, 0, 375, 1280));
}

struct ClosingCase {
    const char* name;
    std::function<void(engine::TestDriver&)> close;
};

class SlideMenuClosingTest : public SlideMenuTest,
                             public ::testing::WithParamInterface<ClosingCase> {};

// The sound and the overlay's touch state are checked before any more time is advanced, so closing
// has to take effect with the input, not at the end of the slide.
TEST_P(SlideMenuClosingTest, SlidesOutAndIsDestroyed) {
    openMenu();
    GetParam().close(*driver);
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_SideBar_Close"});
    EXPECT_FALSE(overlay()->isTouchEnabled());
    // The menu is still attached 0.05 s before the end of the slide and gone 0.05 s after it,
    // which pins the duration to kHideSec within that margin.
    advance(SlideMenu::kHideSec - 0.05f);
    EXPECT_TRUE(menuIsOpen());
    advance(0.1f);
    EXPECT_FALSE(menuIsOpen());
    EXPECT_TRUE(overlay()->getChildren().empty());
    EXPECT_EQ(overlay()->getOpacity(), 0);
    // A count of exactly 1 shows that touches get through again and that the tap which closed the
    // menu was not counted below it.
    tapBelow();
    EXPECT_EQ(tapsBelow(), 1);
}

// With the menu open from x = 375 and its header between y = 1160 and 1280, the point (600, 1220)
// hits the header and (200, 300) the area left of the menu. The back key is pressed through a
// static method, so that case leaves its driver unused.
INSTANTIATE_TEST_SUITE_P(
    Ways, SlideMenuClosingTest,
    ::testing::Values(
        ClosingCase{"Header", [](engine::TestDriver& game) { game.tap(engine::Vec2(600, 1220)); }},
        ClosingCase{"Outside", [](engine::TestDriver& game) { game.tap(engine::Vec2(200, 300)); }},
        ClosingCase{"BackKey",
                    [](engine::TestDriver& /*game*/) { engine::TestDriver::pressBack(); }}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(SlideMenuTest, TogglingTheSoundTwiceReturnsTheRowToItsFirstLook) {
    ASSERT_TRUE(SoundManager::getInstance()->isSoundEnabled());
    openMenu();
    // The pointer is kept because the tap renames this same node; looking it up by its first name
    // would fail afterwards.
    engine::Node* sound = row("menu_sound_off");
    ASSERT_TRUE(tapRow("menu_sound_off"));
    EXPECT_FALSE(SoundManager::getInstance()->isSoundEnabled());
    EXPECT_EQ(sound->getName(), "menu_sound_on");
    const auto* icon = dynamic_cast<const engine::Sprite*>(sound->getChildren().at(0).get());
    EXPECT_EQ(icon->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("menu_sound_on.png"));
    EXPECT_EQ(textsUnder(sound),
              std::vector<std::string>{
                  LocalizationManager::create()->getLocalizedString("menu_sound_on", false)});

    ASSERT_TRUE(driver->tap(sound));
    EXPECT_TRUE(SoundManager::getInstance()->isSoundEnabled());
    EXPECT_EQ(sound->getName(), "menu_sound_off");
    EXPECT_EQ(icon->getSpriteFrame(),
              engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("menu_sound_off.png"));
    EXPECT_TRUE(menuIsOpen());
}

struct PopupEntryCase {
    const char* entry;
    const char* popupType;
};

class SlideMenuPopupTest : public SlideMenuTest,
                           public ::testing::WithParamInterface<PopupEntryCase> {};

// Consent is set for every entry because menu_my_data has no row without it. No time is advanced
// after the tap, so the swap has to be immediate, and the overlay stays touchable for the popup
// that took the menu's place.
TEST_P(SlideMenuPopupTest, ReplacesTheMenuAtOnceWithoutItsSlideOut) {
    setConsentShown();
    openMenu();
    ASSERT_TRUE(tapRow(GetParam().entry));
    EXPECT_FALSE(menuIsOpen());
    EXPECT_EQ(onOverlay(), std::vector<std::string>{GetParam().popupType});
    EXPECT_EQ(countSound("Hex_SideBar_Close"), 0U);
    EXPECT_TRUE(overlay()->isTouchEnabled());
}

// The entry doubles as the test's name suffix, which has to be unique, so an entry can appear here
// only once.
INSTANTIATE_TEST_SUITE_P(Entries, SlideMenuPopupTest,
                         ::testing::Values(PopupEntryCase{"menu_help", "HelpPopup"},
                                           PopupEntryCase{"menu_my_data", "DataSettingsPopup"},
                                           PopupEntryCase{"menu_save_progress",
                                                          "SaveProgressPopup"},
                                           PopupEntryCase{"menu_more_apps", "MoreApps"}),
                         [](const auto& test) { return std::string(test.param.entry); });

TEST_F(SlideMenuTest, SaveProgressDoesNothingWhenTheCloudSaveHasALoginId) {
    // The id is written to the settings first and the instance dropped after that, so the next
    // getInstance() loads it.
    engine::SettingsStore::getInstance()->setStringForKey("fb_id", "1234");
    setLoggedIn();
    SyncManager::destroyInstance();  // reads the id again
    ASSERT_FALSE(SyncManager::getInstance()->getFBID().empty());
    // Logged out since: the id stays until the next start, the row offers saving.
    driver->javaBridge().setAnswer("isFbLogined", engine::JavaValue(false));
    // With the login answer now false the menu has a menu_save_progress row instead of the log-out
    // row, yet the kept id makes the tap open nothing.
    openMenu();
    ASSERT_TRUE(tapRow("menu_save_progress"));
    EXPECT_TRUE(menuIsOpen());
    EXPECT_EQ(onOverlay(), std::vector<std::string>{"SlideMenu"});
}

// Unlike the popup entries, this one closes with the normal slide, so the click is followed by the
// closing sound and the menu is gone only after kHideSec. The Java call is expected before the
// slide has run.
TEST_F(SlideMenuTest, LogOutClosesTheMenuAndLogsOut) {
    setLoggedIn();
    openMenu();
    ASSERT_TRUE(tapRow("menu_logout_of_fb"));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Hex_Click", "Hex_SideBar_Close"}));
    EXPECT_EQ(javaCalls("fbLogout").size(), 1U);
    advance(SlideMenu::kHideSec + 0.05f);
    EXPECT_FALSE(menuIsOpen());
}

TEST_F(SlideMenuTest, RateAndShareClickAndCallThePlatformWithTheMenuOpen) {
    openMenu();
    ASSERT_TRUE(tapRow("menu_rate"));
    ASSERT_TRUE(tapRow("menu_share"));
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Hex_Click", "Hex_Click"}));
    EXPECT_EQ(javaCalls("rateApp").size(), 1U);
    EXPECT_EQ(javaCalls("shareApp"),
              std::vector<std::string>{
                  LocalizationManager::create()->getLocalizedString("kShareText", false)});
    EXPECT_TRUE(menuIsOpen());
}

// A stack size of 2 shows that the language screen was pushed, not swapped in, which is why the
// same screen object, menu included, is there again after going back.
TEST_F(SlideMenuTest, TheLanguageRowPushesTheLanguageScreenOverTheScreenAndItsMenu) {
    openMenu();
    ASSERT_TRUE(tapRow("lang_select"));
    advance(0.5f);
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_Click"});
    ASSERT_NE(dynamic_cast<LangSelectScene*>(runningScene()), nullptr);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 2U);
    // Closed without a change, it gives back the screen with the menu still open.
    ASSERT_TRUE(driver->tap("back"));
    advance(0.5f);
    EXPECT_EQ(runningScene(), screen);
    EXPECT_TRUE(menuIsOpen());
}

// The scale is above 1 at 0.05 s and back to 1 at 0.15 s with the finger still down, so the pulse
// does not depend on the release. The finger is cancelled, not lifted, so that the press does not
// end as a tap on the help row.
TEST_F(SlideMenuTest, APressGivesTheRowAShortPulse) {
    openMenu();
    engine::Node* help = row("menu_help");
    Finger finger(engine::worldCentreOf(*help));
    advance(0.05f);
    EXPECT_GT(help->getScale(), 1.0f);
    advance(0.1f);
    EXPECT_FLOAT_EQ(help->getScale(), 1.0f);
    finger.cancel();
}

// The gate closes after the menu has opened. Each press is looked at after 0.03 s, when a pulse
// would still be running, and the action count catches one that has not yet changed the scale.
// Lifting the finger completes the tap, so the checks after the loop cover the rows' effects too.
TEST_F(SlideMenuTest, WithTheGateClosedTapsDoNothingAndGiveNoPulse) {
    openMenu();
    GameManager::getInstance()->setUserIntractionEnabled(false);
    for (const char* name : {"menu_help", "menu_sound_off", "menu_rate", "menu_close"}) {
        engine::Node* entry = row(name);
        Finger finger(engine::worldCentreOf(*entry));
        advance(0.03f);
        EXPECT_EQ(entry->getScale(), 1.0f) << name;
        EXPECT_EQ(entry->getNumberOfRunningActions(), 0U) << name;
        finger.lift();
    }
    advance(0.5f);
    EXPECT_TRUE(menuIsOpen());
    EXPECT_EQ(onOverlay(), std::vector<std::string>{"SlideMenu"});
    EXPECT_TRUE(SoundManager::getInstance()->isSoundEnabled());
    EXPECT_TRUE(javaCalls("rateApp").empty());
    EXPECT_TRUE(sounds().empty());
}

}  // namespace
