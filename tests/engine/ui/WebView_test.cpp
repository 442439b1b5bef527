#include "engine/ui/WebView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"

namespace engine {
namespace {

class WebViewTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        page->setOnJSCallback(
            [this](WebView*, const std::string& url) { heard.push_back("js " + url); });
        page->setOnDidFinishLoading(
            [this](WebView*, const std::string& url) { heard.push_back("loaded " + url); });
        root->addChild(page);
    }

    RefPtr<WebView> page = WebView::create();
    std::vector<std::string> heard;
};

TEST_F(WebViewTest, LoadFinishesOnTheNextFrame) {
    page->loadURL("https://example.test/license");
    EXPECT_TRUE(page->isLoading());
    EXPECT_TRUE(heard.empty());

    advance(kFrame);

    EXPECT_FALSE(page->isLoading());
    EXPECT_EQ(page->getURL(), "https://example.test/license");
    EXPECT_EQ(heard, std::vector<std::string>{"loaded https://example.test/license"});
}

TEST_F(WebViewTest, PageOutsideTheRunningTreeLoadsOnceItRuns) {
    auto detached = WebView::create();
    int loads = 0;
    detached->setOnDidFinishLoading([&](WebView*, const std::string&) { ++loads; });
    detached->loadURL("https://example.test/");

    advance(kFrame);
    EXPECT_EQ(loads, 0);
    root->addChild(detached);
    advance(kFrame);
    EXPECT_EQ(loads, 1);
}

struct NavigationCase {
    const char* scheme;
    const char* url;
    bool toScript;
};

void PrintTo(const NavigationCase& c, std::ostream* os) {
    *os << c.url << " with scheme " << c.scheme;
}

class WebViewNavigationTest : public WebViewTest,
                              public testing::WithParamInterface<NavigationCase> {};

TEST_P(WebViewNavigationTest, InterfaceSchemeGoesToTheScriptCallbackOtherUrlsLoad) {
    const NavigationCase& c = GetParam();
    page->setJavascriptInterfaceScheme(c.scheme);

    page->simulateNavigation(c.url);
    advance(kFrame);

    const std::string expected = std::string(c.toScript ? "js " : "loaded ") + c.url;
    EXPECT_EQ(heard, std::vector<std::string>{expected});
    EXPECT_EQ(page->isInterfaceURL(c.url), c.toScript);
}

INSTANTIATE_TEST_SUITE_P(
    Urls, WebViewNavigationTest,
    testing::Values(NavigationCase{"moreapps", "moreapps:back", true},
                    NavigationCase{"moreapps", "moreapps:market://details", true},
                    NavigationCase{"moreapps", "https://example.test/a", false},
                    NavigationCase{"moreapps", "moreappsx:back", false},
                    NavigationCase{"http", "http://example.test/terms", true},
                    NavigationCase{"http", "https://example.test/terms", false},
                    NavigationCase{"", "moreapps:back", false}));

TEST_F(WebViewTest, ScriptCallbackMayRemoveThePage) {
    page->setJavascriptInterfaceScheme("moreapps");
    page->setOnJSCallback([](WebView* sender, const std::string&) { sender->removeFromParent(); });
    WebView* raw = page.get();
    page = nullptr;

    raw->simulateNavigation("moreapps:back");

    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(WebViewTest, KeepsItsPresentationSettings) {
    page->setScalesPageToFit(true);
    page->setBackgroundTransparent(true);
    page->setJavascriptInterfaceScheme("http");

    RefPtr<Widget> copy = page->clone();
    auto* copied = dynamic_cast<WebView*>(copy.get());

    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(copied->isScalesPageToFit());
    EXPECT_TRUE(copied->isBackgroundTransparent());
    EXPECT_EQ(copied->getJavascriptInterfaceScheme(), "http");
}

}  // namespace
}  // namespace engine
