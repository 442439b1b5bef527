// The language screen: its layout on each screen shape, choosing, resetting to
// the device language, and closing back to the screen below or, after a
// change, to a fresh home screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/services/SettingsStore.h"
#include "engine/text/Label.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LangSelectScene.h"
#include "game/scenes/ScreenParts.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "tests/game/scenes/ScreenTest.h"

namespace {

using engine::Vec2;

// The two text colours of a language button: white while its language is chosen, grey otherwise.
// White is also the fixed colour of the reset button's text.
const engine::Color4B kWhite(255, 255, 255, 255);
const engine::Color4B kGrey(143, 143, 143, 255);

// Stacks the language screen on a real home screen, so closing can be told apart by pointer: the
// same home object means the screen was popped, another one means the home screen was rebuilt.
class LangSelectSceneTest : public ScreenTest {
  protected:
    // The home screen with the language screen pushed over it, as the slide menu does.
    LangSelectScene* openOverHome(const Launch& how = Launch()) {
        launch(how);
        // The home scene must be running before the push, since it is the scene that closing has
        // to uncover.
        home = show(HomeScene::createScene());
        auto screen = LangSelectScene::createScene();
        engine::Director::getInstance()->pushScene(screen.get());
        // Gives the push a moment to take effect, so that running() below finds the language
        // screen and not the home screen.
        driver->advance(0.1f);
        // Drops whatever the launch and the home screen recorded, so the sounds a test reads come
        // from the language screen onwards.
        clearRecords();
        return running<LangSelectScene>();
    }

    // Looks among the direct children of the running scene. The cast gives null when no child has
    // that name or when it is not a CButton.
    [[nodiscard]] CButton* button(const std::string& name) const {
        return dynamic_cast<CButton*>(driver->getRunningScene()->getChildByName(name));
    }
    // A language button as the player sees it: its image and its text colour.
    [[nodiscard]] bool looksSelected(const std::string& code) const {
        // The image decides the answer and the text colour is checked against it on the way, so
        // each call also fails the test when the two disagree, for example a selected image with
        // grey text.
        CButton* shown = button(code);
        const auto* text = dynamic_cast<const engine::Label*>(shown->getChildren().front().get());
        const bool selected = shown->getTextureName() == "lang_selected.png";
        EXPECT_EQ(text->getTextColor(), selected ? kWhite : kGrey) << code;
        return selected;
    }
    // Taps and then runs 0.1 s so that the reaction is over before the test looks. The ASSERT
    // leaves this helper only; the calling test goes on after a failed tap.
    void tap(const std::string& name) const {
        ASSERT_TRUE(driver->tap(button(name))) << name;
        driver->advance(0.1f);
    }
    static void expectAt(const engine::Node* node, Vec2 at) {
        EXPECT_NEAR(node->getPositionX(), at.x, 0.01f) << node->getName();
        EXPECT_NEAR(node->getPositionY(), at.y, 0.01f) << node->getName();
    }
    // Reads the settings store directly rather than asking the screen, so a test sees what a
    // choice has saved and not just what is on show.
    static std::string storedLanguage() {
        return engine::SettingsStore::getInstance()->getStringForKey("language", "");
    }

    // The scene under the language screen, set by openOverHome() and not owned here. Tests compare
    // its address with the running scene after closing.
    HomeScene* home = nullptr;
};

// One screen shape with what the scene should make of it: the frame it is launched with, the
// height type it should report and the line its buttons should stand on.
struct LangLayout {
    engine::Size frame;
    int heightType;
    float rowY;  // the line of the reset and close buttons
};

class LangSelectLayoutTest : public LangSelectSceneTest,
                             public ::testing::WithParamInterface<LangLayout> {};

TEST_P(LangSelectLayoutTest, ButtonsTitleAndLanguagesStandOnTheirLines) {
    const LangLayout layout = GetParam();
    // Only the frame is named here, so the other launch options keep their defaults, among them
    // the device language that leaves English chosen at the end of this test.
    LangSelectScene* screen = openOverHome({.frame = layout.frame});
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->getScreenHeightType(), layout.heightType);
    EXPECT_EQ(screen->getTag(), LangSelectScene::kSceneTag);
    const float w = screen->getVisibleSize().width;
    const float y = layout.rowY;

    // The horizontal places are shares of the visible width: at 800 wide, reset stands at 144 and
    // the close button, named "back", at 752.
    expectAt(button("reset"), {0.18f * w, y});
    expectAt(button("back"), {0.94f * w, y});
    const auto* resetText =
        dynamic_cast<const engine::Label*>(button("reset")->getChildren().front().get());
    ASSERT_NE(resetText, nullptr);
    EXPECT_EQ(resetText->getString(), localized("kResetDefault"));
    EXPECT_EQ(resetText->getTextColor(), kWhite);

    // The title has no name to look it up by, so it is found by type. Button texts do not get in
    // the way: they are children of their buttons, not of the screen. With several labels the last
    // one would win.
    const CLabel* title = nullptr;
    for (const auto& child : screen->getChildren()) {
        if (const auto* label = dynamic_cast<const CLabel*>(child.get())) {
            title = label;
        }
    }
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), localized("kChooseyourlanguage"));
    // Title and languages hang below the button line at fixed distances. On the 800 x 1280 frame
    // the line is 1230, so the title is at 1105, English at 965 and Spanish at 870.
    expectAt(title, {w / 2, y - 125});
    EXPECT_LE(title->getContentSize().width, 290);
    // It stays clear of the first language button below it.
    EXPECT_GE(title->getBoundingBox().getMinY(), button("en")->getBoundingBox().getMaxY());

    // Codes and names are parallel arrays: the same index must give the button's name, its visible
    // text and its place from the top.
    for (int i = 0; i < 2; ++i) {
        const std::string code = LangSelectScene::kCodes[size_t(i)];
        expectAt(button(code), {w / 2, y - 265 - 95 * float(i)});
        const auto* name =
            dynamic_cast<const engine::Label*>(button(code)->getChildren().front().get());
        EXPECT_EQ(name->getString(), LangSelectScene::kNames[size_t(i)]);
    }
    EXPECT_TRUE(looksSelected("en"));
    EXPECT_FALSE(looksSelected("es"));
}

// Row line: H − 175 + 125 below type 4, H − 0.13 H + 125 from it, plus 36 on type 5.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LangSelectLayoutTest,
    ::testing::Values(LangLayout{{800, 1280}, 2, 1230}, LangLayout{{800, 1600}, 4, 1517},
                      LangLayout{{1080, 2340}, 5, 1733.3334f * 0.87f + 125 + 36}));

TEST_F(LangSelectSceneTest, TappingTheChosenLanguageOnlyClicksAndClosingShowsTheScreenBelow) {
    openOverHome();
    tap("en");
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_Click"});
    EXPECT_TRUE(looksSelected("en"));
    // Tapping the language already in use must not save a choice, or a later change of the device
    // language would be overruled by it.
    EXPECT_EQ(storedLanguage(), "");
    tap("back");
    driver->advance(0.1f);
    // The same object as before the push, so the screen was popped and the home screen was not
    // built again.
    EXPECT_EQ(driver->getRunningScene(), home);
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 1u);
    // Closing makes no click of its own (the home screen greets its return).
    const std::vector<std::string> played = sounds();
    // The one click comes from tapping English above; the list has been growing since
    // openOverHome() cleared it.
    EXPECT_EQ(std::count(played.begin(), played.end(), "Hex_Click"), 1);
}

// Going back to the first language does not undo the change: texts and selection are as at the
// start, yet closing must still replace the home screen instead of popping back to it.
TEST_F(LangSelectSceneTest, SpanishThenEnglishAgainStillOpensAFreshHomeScreen) {
    openOverHome();
    const std::string english = localized("kPlay");
    tap("es");
    EXPECT_TRUE(looksSelected("es"));
    EXPECT_FALSE(looksSelected("en"));
    EXPECT_EQ(storedLanguage(), "es");
    EXPECT_NE(localized("kPlay"), english);
    tap("en");
    EXPECT_TRUE(looksSelected("en"));
    // English is now stored explicitly, unlike in the test before, where it was merely the
    // language in use.
    EXPECT_EQ(storedLanguage(), "en");
    EXPECT_EQ(localized("kPlay"), english);
    tap("back");
    // Closing after a change goes through a scene fade, so the new home screen is running only
    // once that is over.
    waitForFade();
    auto* fresh = running<HomeScene>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, home);
}

TEST_F(LangSelectSceneTest, TheBackKeyClosesLikeTheCloseButton) {
    openOverHome();
    engine::TestDriver::pressBack();
    // A single press of the back key is held back in case a second one follows, so the clock has
    // to pass that delay before the screen closes.
    driver->advance(LangSelectScene::kSinglePressDelaySec + 0.1f);
    EXPECT_EQ(driver->getRunningScene(), home);

    // The first half popped back to the same home screen, so a second language screen can go over
    // it and home is still the right object to compare with.
    auto screen = LangSelectScene::createScene();
    engine::Director::getInstance()->pushScene(screen.get());
    driver->advance(0.1f);
    tap("es");
    engine::TestDriver::pressBack();
    driver->advance(LangSelectScene::kSinglePressDelaySec + 0.1f);
    waitForFade();
    auto* fresh = running<HomeScene>();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, home);
}

TEST_F(LangSelectSceneTest, OnAFrenchDeviceNeitherIsChosenUntilEnglishIsTapped) {
    openOverHome({.deviceLanguage = "fr"});
    // The current code may be one that has no button: "fr" is kept as it is and not turned into
    // "en", which is why neither button looks selected.
    EXPECT_EQ(running<LangSelectScene>()->getCurrentCode(), "fr");
    EXPECT_FALSE(looksSelected("en"));
    EXPECT_FALSE(looksSelected("es"));
    tap("en");
    EXPECT_TRUE(looksSelected("en"));
    EXPECT_EQ(storedLanguage(), "en");
}

// Reset follows the device, whatever was chosen: English on an English
// device; a device language without a table shows the English texts again.
struct ResetCase {
    // The device's language code, which reset is expected to store and make current.
    const char* device;
    // Whether the English button should look selected after the reset. For "fr" it does not,
    // though the texts are English.
    bool englishSelected;
};

class LangResetTest : public LangSelectSceneTest,
                      public ::testing::WithParamInterface<ResetCase> {};

TEST_P(LangResetTest, ResetWhileSpanishIsChosenGoesBackToTheDeviceLanguage) {
    const ResetCase reset = GetParam();
    openOverHome({.deviceLanguage = reset.device});
    // Taken before any tap, so this is the text the device language gives; after the reset the
    // same text must be back.
    const std::string english = localized("kPlay");
    tap("es");
    const std::string spanish = localized("kPlay");
    ASSERT_NE(spanish, english);
    tap("reset");
    EXPECT_EQ(sounds(), (std::vector<std::string>{"Hex_Click", "Hex_Click"}));
    // Reset saves the device's code itself, so "fr" is stored even though no button offers it.
    EXPECT_EQ(storedLanguage(), reset.device);
    EXPECT_EQ(running<LangSelectScene>()->getCurrentCode(), reset.device);
    EXPECT_EQ(looksSelected("en"), reset.englishSelected);
    EXPECT_FALSE(looksSelected("es"));
    EXPECT_EQ(localized("kPlay"), english);
    // A reset counts as a change even when it ends where the screen began, as on the English
    // device: en, es, en.
    EXPECT_TRUE(running<LangSelectScene>()->isChanged());
}

INSTANTIATE_TEST_SUITE_P(Devices, LangResetTest,
                         ::testing::Values(ResetCase{"en", true}, ResetCase{"fr", false}));

// The tap helper asserts its taps, so driver->tap must report success even with interaction off;
// what has to be missing is the reaction, meaning no new choice, no closing and no click.
TEST_F(LangSelectSceneTest, NothingReactsWhileInteractionIsOff) {
    openOverHome();
    GameManager::getInstance()->setUserIntractionEnabled(false);
    tap("es");
    tap("back");
    EXPECT_TRUE(looksSelected("en"));
    EXPECT_NE(running<LangSelectScene>(), nullptr);
    EXPECT_TRUE(sounds().empty());
    // The flag lives in the shared GameManager, not in the scene, so it is switched on again here
    // rather than left off for whatever follows.
    GameManager::getInstance()->setUserIntractionEnabled(true);
}

}  // namespace
