#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/app/View.h"
#include "engine/backend/headless/FakeHttpTransport.h"
#include "engine/backend/web/LitehtmlWebEngine.h"
#include "engine/events/EventDispatcher.h"
#include "engine/render/Texture2D.h"
#include "engine/services/HttpClient.h"
#include "engine/ui/WebEngine.h"
#include "engine/ui/WebView.h"
#include "tests/engine/ui/UiTest.h"

namespace engine {
namespace {

// A page of 16 bands of 100 CSS pixels, each a link; the first is in the
// interface scheme, the second leads to another page of the site.
std::string bandsPage() {
    std::string html = "<html><body style='margin:0'>";
    html += "<a href='combwork:back' style='display:block; height:100px'>back</a>";
    html += "<a href='/license' style='display:block; height:100px'>terms</a>";
    for (int i = 2; i < 16; ++i) {
        html += "<div style='height:100px'>band " + std::to_string(i) + "</div>";
    }
    return html + "</body></html>";
}

// A web view 400 × 600 points (200 × 300 page pixels) at (0, 0), painting with
// the desktop's web engine; pages come from a fake transport.
class WebViewPagingTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        setWebEngine(std::make_unique<LitehtmlWebEngine>());
        auto transport = std::make_unique<FakeHttpTransport>();
        http = transport.get();
        HttpClient::getInstance()->setTransport(std::move(transport));
        view->setAnchorPoint({0, 0});
        view->setPosition(0, 0);
        view->setContentSize({400, 600});
        view->setJavascriptInterfaceScheme("combwork");
        view->setOnJSCallback(
            [this](WebView*, const std::string& url) { messages.push_back(url); });
        root->addChild(view);
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        view = nullptr;
        setWebEngine(nullptr);
        UiTest::TearDown();
    }
    void open(const std::string& html) {
        view->loadURL("https://site.example.test/page.html");
        ASSERT_TRUE(http->respond("webview", 200, html));
        advance(3 * kFrame);
        ASSERT_TRUE(view->hasPage());
    }
    // Screen point of the page point (x, y) in page pixels, for the current scroll.
    [[nodiscard]] Vec2 onScreen(float x, float y) const {
        return {x * WebView::kPointsPerCssPixel,
                600 - y * WebView::kPointsPerCssPixel + view->getScrollY()};
    }

    FakeHttpTransport* http = nullptr;
    RefPtr<WebView> view = WebView::create();
    std::vector<std::string> messages;
};

TEST_F(WebViewPagingTest, ThePageIsPaintedIntoATextureOfTheViewsPixels) {
    open(bandsPage());
    Texture2D* texture = view->getPageTexture();
    ASSERT_NE(texture, nullptr);
    const float scale = Director::getInstance()->getOpenGLView()->getScale();
    EXPECT_EQ(texture->getPixelsWide(), int(std::lround(400 * scale)));
    EXPECT_EQ(texture->getPixelsHigh(), int(std::lround(600 * scale)));
    // 1600 page pixels are 3200 points, of which 600 show.
    EXPECT_FLOAT_EQ(view->getMaxScrollY(), 3200 - 600);
}

TEST_F(WebViewPagingTest, ATapOnALinkInThePageSchemeReachesTheCallback) {
    open(bandsPage());
    tap(onScreen(50, 50));
    EXPECT_EQ(messages, std::vector<std::string>{"combwork:back"});
    EXPECT_EQ(http->pending().size(), 0U);
}

TEST_F(WebViewPagingTest, TheLinkUnderAScreenPointFollowsTheScroll) {
    open(bandsPage());
    EXPECT_EQ(view->linkAt(onScreen(50, 50)), "combwork:back");
    EXPECT_EQ(view->linkAt(onScreen(50, 150)), "https://site.example.test/license");
    EXPECT_EQ(view->linkAt(onScreen(50, 250)), "");
    EXPECT_EQ(view->linkAt({500, 500}), "");  // beside the view
    view->setScrollY(200);
    EXPECT_EQ(view->linkAt({50, 590}), "https://site.example.test/license");
}

TEST_F(WebViewPagingTest, ATapOnAnotherLinkLoadsThatPageInPlace) {
    open(bandsPage());
    tap(onScreen(50, 150));
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(http->pending().size(), 1U);
    EXPECT_EQ(http->pending().front().url, "https://site.example.test/license");
    EXPECT_EQ(view->getURL(), "https://site.example.test/license");
}

TEST_F(WebViewPagingTest, DraggingScrollsThePageAndFollowsNoLink) {
    open(bandsPage());
    drag({100, 100}, {100, 300});  // the finger goes up: the page shows more below
    EXPECT_FLOAT_EQ(view->getScrollY(), 200);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(http->pending().empty());
    // Now the second band (the terms link) is under the top of the view.
    tap({50, 590});
    EXPECT_EQ(http->pending().size(), 1U);

    drag({100, 500}, {100, 100});
    drag({100, 500}, {100, 100});
    EXPECT_FLOAT_EQ(view->getScrollY(), 0);  // never above the page's top
}

TEST_F(WebViewPagingTest, ADragStopsAtThePagesEnd) {
    open(bandsPage());
    for (int i = 0; i < 10; ++i) {
        drag({100, 20}, {100, 580});
    }
    EXPECT_FLOAT_EQ(view->getScrollY(), view->getMaxScrollY());
}

TEST_F(WebViewPagingTest, AShakyTapStillFollowsTheLink) {
    open(bandsPage());
    drag({100, 560}, {103, 568});
    EXPECT_FLOAT_EQ(view->getScrollY(), 0);
    EXPECT_EQ(messages, std::vector<std::string>{"combwork:back"});
}

TEST_F(WebViewPagingTest, TheWheelScrollsThePageUnderThePointer) {
    open(bandsPage());
    dispatcher().dispatchMouseScroll({100, 300}, -2);  // towards the player: down the page
    EXPECT_FLOAT_EQ(view->getScrollY(), 2 * WebView::kWheelStepPoints);
    dispatcher().dispatchMouseScroll({100, 300}, 1);
    EXPECT_FLOAT_EQ(view->getScrollY(), WebView::kWheelStepPoints);
    dispatcher().dispatchMouseScroll({600, 300}, -5);  // beside the view
    EXPECT_FLOAT_EQ(view->getScrollY(), WebView::kWheelStepPoints);
    view->setVisible(false);
    dispatcher().dispatchMouseScroll({100, 300}, -5);
    EXPECT_FLOAT_EQ(view->getScrollY(), WebView::kWheelStepPoints);
}

TEST_F(WebViewPagingTest, AWidePageIsShrunkToTheViewWhenScaledToFit) {
    const std::string wide =
        "<body style='margin:0'><div style='width:400px'>"
        "<a href='combwork:right' style='display:block; height:100px; margin-left:300px'>r</a>"
        "<div style='height:500px'></div></div></body>";
    open(wide);
    // Not fitted: the page's right half lies beyond the view's edge.
    tap(onScreen(175, 50));
    EXPECT_TRUE(messages.empty());
    view->setScalesPageToFit(true);
    advance(kFrame);
    // Fitted at half size: page pixel (350, 50) is at view pixel (175, 25).
    tap(onScreen(175, 25));
    EXPECT_EQ(messages, std::vector<std::string>{"combwork:right"});
    EXPECT_FLOAT_EQ(view->getMaxScrollY(), 0);  // 600 page pixels at half size fit in 600 points
}

TEST_F(WebViewPagingTest, ANewPageStartsAtItsTop) {
    open(bandsPage());
    view->setScrollY(1000);
    open(bandsPage());
    EXPECT_FLOAT_EQ(view->getScrollY(), 0);
}

TEST_F(WebViewPagingTest, ImagesOfThePageAreFetchedWithinTheLimit) {
    std::string html = "<body>";
    for (size_t i = 0; i < WebView::kMaxImages + 5; ++i) {
        html += "<img src='i" + std::to_string(i) + ".png' style='width:4px;height:4px'>";
    }
    open(html + "</body>");
    std::vector<std::string> asked;
    for (const auto& request : http->pending()) {
        asked.push_back(request.url);
    }
    ASSERT_EQ(asked.size(), WebView::kMaxImages);
    EXPECT_EQ(asked.front(), "https://site.example.test/i0.png");
    // A broken image and a failed one leave the page as it is.
    ASSERT_TRUE(http->respondAt(0, 200, "not a png"));
    ASSERT_TRUE(http->failAt(0));
    advance(2 * kFrame);
    EXPECT_TRUE(view->hasPage());
}

}  // namespace
}  // namespace engine
