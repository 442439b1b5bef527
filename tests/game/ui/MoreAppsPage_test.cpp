// The more-apps page as the player meets it: fetched from the reference server
// on loopback with the game's curl transport and laid out by the desktop's web
// engine, headless; the links are found on the laid-out page and tapped.
#include <gtest/gtest.h>

#include <optional>

#include "engine/backend/headless/RecordingPlatform.h"
#include "game/ui/MoreApps.h"
#include "tests/game/ui/PopupTest.h"
#include "tests/game/ui/ServerPages.h"

namespace {

constexpr const char* kStorePrefix = "combwork:https://play.google.com/store/apps/details?id=";

class MoreAppsPageTest : public PopupTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pages.start());
        makeTransport = pages.transport();
        PopupTest::SetUp();
    }
    void TearDown() override {
        page = nullptr;
        PopupTest::TearDown();
    }

    MoreApps* openPage() {
        page = MoreApps::create(screen);
        page->show();
        ServerPages::waitFor(*driver, *page);
        return page.get();
    }
    // The first point of the screen, row by row from the top, whose link starts
    // with `prefix`.
    [[nodiscard]] std::optional<engine::Vec2> findLink(const std::string& prefix) const {
        return ServerPages::findLink(*page, {0, 0, 800, 1280}, prefix);
    }
    [[nodiscard]] bool pageIsOpen() const { return page->getParent() == overlay(); }

    ServerPages pages;
    engine::RefPtr<MoreApps> page;
};

TEST_F(MoreAppsPageTest, BackInThePageClosesItAndGivesTouchesBack) {
    openPage();
    ASSERT_TRUE(page->hasPage());
    tapBelow();
    EXPECT_EQ(tapsBelow(), 0);
    const std::optional<engine::Vec2> back = findLink("combwork:back");
    ASSERT_TRUE(back.has_value());
    EXPECT_GT(back->y, 1100);  // at the top of the page

    driver->tap(*back);

    EXPECT_FALSE(pageIsOpen());
    EXPECT_FALSE(overlay()->isTouchEnabled());
    EXPECT_EQ(countSound("Hex_Popup_Close"), 1U);
    tapBelow();
    EXPECT_EQ(tapsBelow(), 1);
}

TEST_F(MoreAppsPageTest, AGameOfThePageOpensItsStorePage) {
    openPage();
    const std::optional<engine::Vec2> get = findLink(kStorePrefix);
    ASSERT_TRUE(get.has_value());
    const std::string link = page->linkAt(*get);

    driver->tap(*get);

    EXPECT_EQ(driver->platform().openedURLs(), std::vector<std::string>{link.substr(9)});
    EXPECT_TRUE(pageIsOpen());
    // This game is not among the others.
    EXPECT_EQ(findLink(std::string(kStorePrefix) + MoreApps::kAppId), std::nullopt);
}

TEST_F(MoreAppsPageTest, AnythingButWebAndStoreLinksIsNotOpened) {
    openPage();
    for (const char* payload : {"file:///etc/passwd", "javascript:alert(1)", "intent://x"}) {
        page->simulateNavigation(std::string("combwork:") + payload);
    }
    EXPECT_TRUE(driver->platform().openedURLs().empty());
    EXPECT_TRUE(pageIsOpen());
}

TEST_F(MoreAppsPageTest, AServerThatIsDownShowsAPlainMessage) {
    pages.server.stop();
    openPage();
    EXPECT_FALSE(page->hasPage());
    EXPECT_TRUE(page->isPageUnavailable());
    EXPECT_EQ(textsUnder(page.get()), std::vector<std::string>{"Page not available"});
    driver->pressBack();
    EXPECT_FALSE(pageIsOpen());
}

}  // namespace
