// The more-apps page as the player meets it: fetched from the reference server
// on loopback with the game's curl transport and laid out by the desktop's web
// engine, headless; the links are found on the laid-out page and tapped.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/backend/curl/CurlHttpTransport.h"
#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/backend/web/LitehtmlWebEngine.h"
#include "engine/ui/WebEngine.h"
#include "game/app/AppConfig.h"
#include "game/ui/MoreApps.h"
#include "tests/game/ui/PopupTest.h"
#include "tests/support/TestServer.h"

namespace {

constexpr const char* kStorePrefix = "combwork:https://play.google.com/store/apps/details?id=";

class MoreAppsPageTest : public PopupTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server.start()) << server.error();
        makeTransport = [ca = server.caFile()] {
            return std::make_unique<engine::CurlHttpTransport>(
                engine::CurlHttpTransport::Options{ca});
        };
        saved = appConfig();
        appConfig().moreAppsSiteUrl = server.url() + "/";
        engine::setWebEngine(std::make_unique<engine::LitehtmlWebEngine>());
        PopupTest::SetUp();
    }
    void TearDown() override {
        page = nullptr;
        PopupTest::TearDown();
        engine::setWebEngine(nullptr);
        appConfig() = saved;
    }

    // Opens the page and runs frames until it has arrived (real time: the
    // reply comes over the network), at most 20 s.
    MoreApps* openPage() {
        page = MoreApps::create(screen);
        page->show();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (page->isLoading() && std::chrono::steady_clock::now() < giveUp) {
            driver->advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(page->isLoading());
        advance(0.1f);
        return page.get();
    }
    // The first point of the screen, row by row from the top, whose link starts
    // with `prefix`.
    [[nodiscard]] std::optional<engine::Vec2> findLink(const std::string& prefix) const {
        for (float y = 1275; y > 0; y -= 10) {
            for (float x = 5; x < 800; x += 10) {
                if (page->linkAt({x, y}).starts_with(prefix)) {
                    return engine::Vec2(x, y);
                }
            }
        }
        return std::nullopt;
    }
    [[nodiscard]] bool pageIsOpen() const { return page->getParent() == overlay(); }

    testsupport::TestServer server;
    AppConfig saved;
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
    server.stop();
    openPage();
    EXPECT_FALSE(page->hasPage());
    EXPECT_TRUE(page->isPageUnavailable());
    EXPECT_EQ(textsUnder(page.get()), std::vector<std::string>{"Page not available"});
    driver->pressBack();
    EXPECT_FALSE(pageIsOpen());
}

}  // namespace
