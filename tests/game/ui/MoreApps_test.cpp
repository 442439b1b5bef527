/*
 * Checks the more-apps page without loading a real one: the tests feed it the addresses a page
 * would navigate to and watch what it does with them. Addresses under the configured scheme word
 * are commands to the game, either to go back or to open the link that follows. Closing is seen on
 * the popup overlay, opened links in the recording platform.
 */
#include "game/ui/MoreApps.h"

#include <gtest/gtest.h>

#include "engine/backend/headless/FakeHttpTransport.h"
#include "engine/backend/headless/RecordingPlatform.h"
#include "game/app/AppConfig.h"
#include "tests/game/ui/PopupTest.h"

namespace {

class MoreAppsTest : public PopupTest {
  protected:
    MoreApps* openPage() {
        page = MoreApps::create(screen);
        page->show();
        advance(0.1f);
        return page.get();
    }
    // The page navigates to `url` (a tapped link, a script).
    void navigate(const std::string& url) const { page->simulateNavigation(url); }
    [[nodiscard]] bool pageIsOpen() const { return page->getParent() == overlay(); }

    // Keeps the page alive after it has left the overlay, so pageIsOpen() can still ask for its
    // parent.
    engine::RefPtr<MoreApps> page;
};

TEST_F(MoreAppsTest, CoversTheScreenOnTheTransparentOverlayAndLoadsTheConfiguredPage) {
    // Created without openPage() to see the state before show(): already on the overlay and set to
    // its address, but hidden.
    page = MoreApps::create(screen);
    EXPECT_EQ(onOverlay(), std::vector<std::string>{"MoreApps"});
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(page->getURL(),
              appConfig().moreAppsSiteUrl + "index1.html?app=com.quillfengames.favohummle");
    EXPECT_EQ(page->getJavascriptInterfaceScheme(), appConfig().urlSchemeWord);
    EXPECT_TRUE(page->isScalesPageToFit());
    EXPECT_EQ(page->getBoundingBox(), engine::Rect(0, 0, 800, 1280));

    page->show();
    EXPECT_TRUE(page->isVisible());
    EXPECT_TRUE(overlay()->isTouchEnabled());
    // The overlay takes touches but stays fully transparent, as the page itself covers the screen.
    EXPECT_EQ(overlay()->getOpacity(), 0);
    EXPECT_EQ(sounds(), std::vector<std::string>{"Hex_Popup_Open"});
}

TEST_F(MoreAppsTest, BackInThePageSchemeClosesItAndGivesTouchesBack) {
    openPage();
    // Shows that the open page holds touches back, so the count of 1 at the end comes from the tap
    // after closing.
    tapBelow();
    EXPECT_EQ(tapsBelow(), 0);
    navigate(appConfig().urlSchemeWord + ":back");
    EXPECT_FALSE(pageIsOpen());
    EXPECT_FALSE(overlay()->isTouchEnabled());
    EXPECT_EQ(countSound("Hex_Popup_Close"), 1U);
    tapBelow();
    EXPECT_EQ(tapsBelow(), 1);
}

TEST_F(MoreAppsTest, TheBackKeyClosesThePage) {
    openPage();
    driver->pressBack();
    EXPECT_FALSE(pageIsOpen());
    // Leaves time for a scene change, which must not follow: the key closes the page and nothing
    // more.
    advance(0.5f);
    EXPECT_EQ(driver->getRunningScene(), screen);
}

TEST_F(MoreAppsTest, OnlyWebAndStoreLinksReachTheUrlOpener) {
    struct LinkCase {
        const char* payload;
        bool opened;
    };
    // The scheme is matched as a whole and in either case: "HTTPS:" passes, while "https.evil:" is
    // refused although it starts with the same letters. A link with no scheme, or an empty one, is
    // refused too.
    const LinkCase cases[] = {
        {"https://play.google.com/store/apps/details?id=com.example", true},
        {"http://example.test/games", true},
        {"market://details?id=com.example", true},
        {"HTTPS://example.test/", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"intent://scan/#Intent;scheme=zxing;end", false},
        {"tel:+15550100", false},
        {"play.google.com/store", false},
        {"https.evil:payload", false},
        {"", false},
    };
    openPage();
    // Grows with each link that should open and is compared in full after every case, so a refused
    // link must leave the list as it was, and an opened one must arrive unchanged.
    std::vector<std::string> expected;
    for (const LinkCase& link : cases) {
        navigate(appConfig().urlSchemeWord + ":" + link.payload);
        if (link.opened) {
            expected.emplace_back(link.payload);
        }
        EXPECT_EQ(driver->platform().openedURLs(), expected) << link.payload;
    }
    EXPECT_TRUE(pageIsOpen());
}

}  // namespace
