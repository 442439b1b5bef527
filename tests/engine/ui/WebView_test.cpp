/*
 * Tests the web view against a fake transport whose replies the test chooses, so no network is
 * involved. A typical test starts a load, finds the request waiting in the transport, answers it
 * and then runs frames of the main loop so that the reply can arrive. The callbacks set in the
 * fixture write to one list, `heard`, so a single comparison shows which callback fired, for which
 * address and how often. The parameterised part checks which addresses go to the script callback
 * and which are loaded as pages.
 */
#include "engine/ui/WebView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/backend/headless/FakeHttpTransport.h"
#include "engine/services/HttpClient.h"
#include "engine/text/Label.h"

namespace engine {
namespace {

// A web view without a web engine (as headless): pages come from a fake
// transport the test answers.
class WebViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        auto transport = std::make_unique<FakeHttpTransport>();
        // The client takes ownership on the next line, so the plain pointer has to be taken before
        // the move.
        http = transport.get();
        HttpClient::getInstance()->setTransport(std::move(transport));
        // The centre of this size, (350, 450), is where the failure message is expected further
        // down.
        page->setContentSize({700, 900});
        page->setOnJSCallback(
            [this](WebView*, const std::string& url) { heard.push_back("js " + url); });
        page->setOnDidFinishLoading(
            [this](WebView*, const std::string& url) { heard.push_back("loaded " + url); });
        page->setOnDidFailLoading(
            [this](WebView*, const std::string& url) { heard.push_back("failed " + url); });
        root->addChild(page);
    }
    void TearDown() override {
        // The fake transport goes with the client, so `http` must not be used from here on. The
        // base class comes last because it resets the Director.
        HttpClient::destroyInstance();
        page = nullptr;
        UiTest::TearDown();
    }

    // Answers the oldest request for a page and lets the reply arrive.
    void serve(int status, const std::string& body) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(http->respond("webview", status, body));
        // Two frames: the loop in advance runs for t = 0 and t = 1/60 and stops at 2/60.
        advance(2 * kFrame);
    }
    // Empty both when there is no such label and when its text is empty; the child count tells the
    // two apart.
    [[nodiscard]] std::string message() const {
        const auto* label = dynamic_cast<const Label*>(page->getChildByName("page_message"));
        return label == nullptr ? std::string() : label->getString();
    }

    FakeHttpTransport* http = nullptr;
    // Created with the fixture, so before SetUp installs the fake transport.
    RefPtr<WebView> page = WebView::create();
    std::vector<std::string> heard;
};

TEST_F(WebViewTest, LoadFinishesWhenThePageArrives) {
    page->loadURL("https://example.test/license");
    EXPECT_TRUE(page->isLoading());
    // Ten frames without an answer must not end the load by themselves.
    advance(10 * kFrame);
    EXPECT_TRUE(heard.empty());
    // ASSERT, because front() on an empty list would be undefined.
    ASSERT_EQ(http->pending().size(), 1U);
    EXPECT_EQ(http->pending().front().url, "https://example.test/license");

    serve(200, "<p>Terms</p>");

    EXPECT_FALSE(page->isLoading());
    EXPECT_FALSE(page->isPageUnavailable());
    EXPECT_EQ(message(), "");
    EXPECT_EQ(page->getURL(), "https://example.test/license");
    // The single entry also rules out a second "loaded" and any "failed".
    EXPECT_EQ(heard, std::vector<std::string>{"loaded https://example.test/license"});
}

TEST_F(WebViewTest, PageOutsideTheRunningTreeLoadsOnceItRuns) {
    auto detached = WebView::create();
    int loads = 0;
    detached->setOnDidFinishLoading([&](WebView*, const std::string&) { ++loads; });
    detached->loadURL("https://example.test/");
    // The request goes out even though the view has no parent; only the news of the finished load
    // waits until the view is in the running tree.
    serve(200, "<p>Hello</p>");
    EXPECT_EQ(loads, 0);
    root->addChild(detached);
    advance(kFrame);
    EXPECT_EQ(loads, 1);
}

TEST_F(WebViewTest, APageThatCannotBeHadShowsAPlainMessage) {
    struct Case {
        const char* name;
        std::function<void(FakeHttpTransport&)> answer;
    };
    // One byte over the limit, the shortest page that counts as too long.
    const std::string tooLong(WebView::kMaxPageBytes + 1, 'x');
    const Case cases[] = {
        {"server down", [](FakeHttpTransport& t) { t.fail("webview", "connection refused"); }},
        {"not found", [](FakeHttpTransport& t) { t.respond("webview", 404, "<p>gone</p>"); }},
        {"server error", [](FakeHttpTransport& t) { t.respond("webview", 500, ""); }},
        {"too long", [&](FakeHttpTransport& t) { t.respond("webview", 200, tooLong); }},
    };
    // The same view is used throughout, so from the second case on a load starts with the previous
    // message still showing.
    for (const Case& c : cases) {
        heard.clear();
        page->loadURL("https://example.test/page");
        c.answer(*http);
        advance(2 * kFrame);
        EXPECT_TRUE(page->isPageUnavailable()) << c.name;
        EXPECT_EQ(message(), WebView::kUnavailableText) << c.name;
        EXPECT_EQ(heard, std::vector<std::string>{"failed https://example.test/page"}) << c.name;
        EXPECT_EQ(page->getChildByName("page_message")->getPosition(), Vec2(350, 450)) << c.name;
    }
    // A page that arrives afterwards takes the message away.
    page->loadURL("https://example.test/page");
    serve(200, "<p>back</p>");
    EXPECT_EQ(message(), "");
    // The label has to be removed, not merely emptied or hidden.
    EXPECT_EQ(page->getChildrenCount(), 0U);
}

TEST_F(WebViewTest, OnlyWebAddressesAreFetched) {
    page->loadURL("file:///etc/passwd");
    advance(2 * kFrame);
    // started() rather than pending(): the address must not reach the transport at all, yet the
    // failure is still reported.
    EXPECT_TRUE(http->started().empty());
    EXPECT_EQ(heard, std::vector<std::string>{"failed file:///etc/passwd"});
}

TEST_F(WebViewTest, AReplyToAnEarlierLoadIsDropped) {
    page->loadURL("https://example.test/first");
    page->loadURL("https://example.test/second");
    ASSERT_EQ(http->pending().size(), 2U);
    // Index 0 is the older request. Its reply must neither fire a callback nor end the loading
    // state, which now belongs to the second address.
    ASSERT_TRUE(http->respondAt(0, 200, "<p>first</p>"));
    advance(2 * kFrame);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(page->isLoading());
    serve(200, "<p>second</p>");
    EXPECT_EQ(heard, std::vector<std::string>{"loaded https://example.test/second"});
}

TEST_F(WebViewTest, AReplyAfterTheViewIsGoneIsHarmless) {
    page->loadURL("https://example.test/");
    page->removeFromParent();
    // The parent's reference went with the line above and this drops the fixture's, while the
    // transport still holds the request and can answer it.
    page = nullptr;
    ASSERT_TRUE(http->respond("webview", 200, "<p>late</p>"));
    advance(2 * kFrame);
    EXPECT_TRUE(heard.empty());
}

struct NavigationCase {
    const char* scheme;
    const char* url;
    bool toScript;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// NavigationCase.
void PrintTo(const NavigationCase& c, std::ostream* os) {
    *os << c.url << " with scheme " << c.scheme;
}

class WebViewNavigationTest : public WebViewTest,
                              public testing::WithParamInterface<NavigationCase> {};

TEST_P(WebViewNavigationTest, InterfaceSchemeGoesToTheScriptCallbackOtherUrlsLoad) {
    const NavigationCase& c = GetParam();
    page->setJavascriptInterfaceScheme(c.scheme);

    page->simulateNavigation(c.url);
    // Script addresses and those not on the web leave no request behind, and serve would fail
    // without one.
    if (!c.toScript && !http->pending().empty()) {
        serve(200, "<p>page</p>");
    }
    // Gives a frame to the cases that skipped serve.
    advance(kFrame);

    // Addresses that are not on the web do not load.
    const bool web = std::string(c.url).starts_with("http");
    // With scheme "moreapps", the address "moreappsx:back" is neither for the script nor on the
    // web, so "failed moreappsx:back" is expected.
    const std::string expected =
        std::string(c.toScript ? "js " : (web ? "loaded " : "failed ")) + c.url;
    EXPECT_EQ(heard, std::vector<std::string>{expected});
    EXPECT_EQ(page->isInterfaceURL(c.url), c.toScript);
}

// The scheme has to match in full up to the colon: "moreappsx" and "https" begin with the schemes
// "moreapps" and "http" but must not match them. An empty scheme matches nothing, though every
// address begins with an empty string.
INSTANTIATE_TEST_SUITE_P(
    Urls, WebViewNavigationTest,
    testing::Values(NavigationCase{"moreapps", "moreapps:back", true},
                    NavigationCase{"moreapps", "moreapps:market://details", true},
                    NavigationCase{"moreapps", "https://example.test/a", false},
                    NavigationCase{"moreapps", "moreappsx:back", false},
                    NavigationCase{"http", "http://example.test/terms", true},
                    NavigationCase{"http", "https://example.test/terms", false},
                    NavigationCase{"", "moreapps:back", false},
                    NavigationCase{"", "https://example.test/other", false}));

TEST_F(WebViewTest, ScriptCallbackMayRemoveThePage) {
    page->setJavascriptInterfaceScheme("moreapps");
    page->setOnJSCallback([](WebView* sender, const std::string&) { sender->removeFromParent(); });
    WebView* raw = page.get();
    // Leaves the root as the holder of the view, so the callback lets go of it while
    // simulateNavigation is still running. `raw` must not be used after that call.
    page = nullptr;

    raw->simulateNavigation("moreapps:back");

    EXPECT_EQ(root->getChildrenCount(), 0U);
}

TEST_F(WebViewTest, KeepsItsPresentationSettings) {
    page->setScalesPageToFit(true);
    page->setBackgroundTransparent(true);
    page->setJavascriptInterfaceScheme("http");

    RefPtr<Widget> copy = page->clone();
    // The copy must really be a WebView, not just a Widget.
    auto* copied = dynamic_cast<WebView*>(copy.get());

    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isScalesPageToFit());
    EXPECT_TRUE(copied->isBackgroundTransparent());
    EXPECT_EQ(copied->getJavascriptInterfaceScheme(), "http");
}

TEST_F(WebViewTest, WithoutAWebEngineThePageLoadsButNothingIsPaintedOrScrolled) {
    page->loadURL("https://example.test/");
    serve(200, "<p>text</p>");
    EXPECT_FALSE(page->hasPage());
    EXPECT_EQ(page->getPageTexture(), nullptr);
    // With no page there is nothing to scroll, so the offset stays at 0 instead of taking 500.
    page->setScrollY(500);
    EXPECT_EQ(page->getScrollY(), 0);
}

}  // namespace
}  // namespace engine
