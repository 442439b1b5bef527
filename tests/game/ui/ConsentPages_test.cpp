// The consent screen's two legal pages as the player meets them: fetched from
// the reference server on loopback and laid out by the desktop's web engine,
// headless. They must arrive, carry no link (a followed link would leave the
// screen for the browser, or replace the text in the small view), and scroll
// to the end of their text.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/WebView.h"
#include "game/scenes/PrivacyScene.h"
#include "tests/game/HeadlessGameTest.h"
#include "tests/game/ui/ServerPages.h"

namespace {

class ConsentPagesTest : public HeadlessGameTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(pages.start());
        makeTransport = pages.transport();
        HeadlessGameTest::SetUp();
    }

    // The consent screen opened on one of its pages, once that page is there.
    engine::WebView* open(bool adConsent) {
        show(PrivacyScene::createScene(adConsent), 0.1f);
        auto* web = dynamic_cast<engine::WebView*>(
            runningScene()->getChildren().front()->getChildByName("web_page"));
        if (web != nullptr) {
            ServerPages::waitFor(*driver, *web);
        }
        return web;
    }

    ServerPages pages;
};

TEST_F(ConsentPagesTest, BothPagesArriveWithoutLinksAndScrollToTheirEnd) {
    const struct {
        bool adConsent;
        const char* path;
    } cases[] = {{false, PrivacyScene::kTermsPage}, {true, PrivacyScene::kAdConsentPage}};
    for (const auto& page : cases) {
        SCOPED_TRACE(page.path);
        engine::WebView* web = open(page.adConsent);
        ASSERT_NE(web, nullptr);
        EXPECT_EQ(web->getURL(), pages.server.url() + page.path);
        ASSERT_TRUE(web->hasPage());
        EXPECT_FALSE(web->isPageUnavailable());

        const engine::Vec2 corner = web->convertToWorldSpace({0, 0});
        const engine::Rect area(corner, web->getContentSize());
        const float end = web->getMaxScrollY();
        EXPECT_GT(end, 0) << "the text is longer than the view";
        for (const float scrollY : {0.0f, end / 2, end}) {
            web->setScrollY(scrollY);
            const std::optional<engine::Vec2> link = ServerPages::findLink(*web, area, "");
            EXPECT_FALSE(link.has_value())
                << "scrolled " << scrollY << ": " << web->linkAt(link.value_or(engine::Vec2()));
        }
        EXPECT_FLOAT_EQ(web->getScrollY(), end);
    }
}

}  // namespace
