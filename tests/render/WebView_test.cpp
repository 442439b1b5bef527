#include "engine/ui/WebView.h"

#include <httplib.h>

#include <chrono>
#include <thread>

#include "engine/backend/curl/CurlHttpTransport.h"
#include "engine/backend/web/LitehtmlWebEngine.h"
#include "engine/services/HttpClient.h"
#include "engine/ui/WebEngine.h"
#include "tests/render/GLRenderTest.h"
#include "tests/support/TestServer.h"

namespace engine {
namespace {

// A blue band of 100 page pixels on a honey page three views long.
constexpr const char* kBandPage =
    "<html><body style='margin:0; background:#f0c020'>"
    "<div style='height:100px; background:#2050d0'></div>"
    "<div style='height:1100px'></div></body></html>";

const Color4B kBlue{0x20, 0x50, 0xd0, 255};
const Color4B kHoney{0xf0, 0xc0, 0x20, 255};

// A web page server on 127.0.0.1, on its own thread.
class PageServer {
  public:
    PageServer() {
        server.Get("/page.html", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(kBandPage, "text/html");
        });
        server.set_keep_alive_max_count(1);
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        // Stopping a server that has not started listening would not stop it.
        for (int i = 0; i < 1000 && !server.is_running(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    ~PageServer() {
        server.stop();
        thread.join();
    }
    [[nodiscard]] std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    int port = 0;
    std::thread thread;
};

// A web view of 600 × 800 points at (100, 100) on the real renderer, its page
// fetched with curl and painted by the desktop's web engine.
class WebViewRenderTest : public GLRenderTest {
  protected:
    void SetUp() override {
        GLRenderTest::SetUp();
        HttpClient::getInstance()->setTransport(std::make_unique<CurlHttpTransport>());
        setWebEngine(std::make_unique<LitehtmlWebEngine>());
        WebView::setMessageFont(COMBWORK_TEST_FONT);
        page = WebView::create();
        page->setAnchorPoint({0, 0});
        page->setPosition(100, 100);
        page->setContentSize({600, 800});
        scene->addChild(page);
    }
    void TearDown() override {
        HttpClient::destroyInstance();
        page = nullptr;
        GLRenderTest::TearDown();
        setWebEngine(nullptr);
        WebView::setMessageFont("");
    }
    // Frames until the page is shown or known to be unavailable (at most 10 s).
    void loadAndWait(const std::string& url) {
        page->loadURL(url);
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (page->isLoading() && std::chrono::steady_clock::now() < giveUp) {
            director()->mainLoop(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_FALSE(page->isLoading());
    }

    RefPtr<WebView> page;
};

TEST_F(WebViewRenderTest, APageFromTheNetworkIsPaintedInTheView) {
    PageServer server;
    loadAndWait(server.url("/page.html"));
    ASSERT_TRUE(page->hasPage());
    const Image frame = draw();
    // The band is 200 points high at the view's top edge (900).
    EXPECT_TRUE(colorNear(at(frame, 400, 890), kBlue));
    EXPECT_TRUE(colorNear(at(frame, 400, 710), kBlue));
    EXPECT_TRUE(colorNear(at(frame, 400, 690), kHoney));
    EXPECT_TRUE(colorNear(at(frame, 110, 110), kHoney));
    EXPECT_TRUE(colorNear(at(frame, 50, 50), {0, 0, 0, 255}));    // outside the view
    EXPECT_TRUE(colorNear(at(frame, 400, 950), {0, 0, 0, 255}));  // above it
}

TEST_F(WebViewRenderTest, ScrollingShowsTheRestOfThePage) {
    PageServer server;
    loadAndWait(server.url("/page.html"));
    page->setScrollY(150);
    director()->mainLoop(1.0f / 60.0f);
    const Image frame = draw();
    EXPECT_TRUE(colorNear(at(frame, 400, 860), kBlue));  // 50 points of the band are left
    EXPECT_TRUE(colorNear(at(frame, 400, 840), kHoney));
}

TEST_F(WebViewRenderTest, AServerThatIsDownShowsAPlainMessageOnWhite) {
    int closedPort = 0;
    {
        PageServer gone;
        closedPort = gone.port;
    }
    loadAndWait("http://127.0.0.1:" + std::to_string(closedPort) + "/page.html");
    ASSERT_TRUE(page->isPageUnavailable());
    const Image frame = draw();
    EXPECT_TRUE(colorNear(at(frame, 120, 880), {255, 255, 255, 255}));
    EXPECT_TRUE(colorNear(at(frame, 400, 150), {255, 255, 255, 255}));
    // The grey text across the middle.
    const int text = countIn(frame, {250, 480, 300, 40}, [](Color4B p) {
        return p.r < 200 && std::abs(int(p.r) - int(p.b)) < 10;
    });
    EXPECT_GT(text, 200);
}

TEST_F(WebViewRenderTest, TheReferenceServersMoreAppsPageIsPainted) {
    testsupport::TestServer server;
    ASSERT_TRUE(server.start()) << server.error();
    HttpClient::getInstance()->setTransport(
        std::make_unique<CurlHttpTransport>(CurlHttpTransport::Options{server.caFile()}));
    page->setPosition(0, 0);
    page->setContentSize({800, 1000});
    page->setScalesPageToFit(true);
    loadAndWait(server.url() + "/index1.html?app=com.quillfengames.favohummle");
    ASSERT_TRUE(page->hasPage());
    const Image frame = draw();
    EXPECT_TRUE(colorNear(at(frame, 790, 990), {0xf9, 0xc9, 0x0e, 255}));  // the honey header
    EXPECT_TRUE(colorNear(at(frame, 10, 100), {0xfd, 0xf3, 0xd0, 255}));   // the page beside a card
    // Text and icons somewhere on the page.
    const int dark = countIn(frame, {0, 0, 800, 1000},
                             [](Color4B p) { return p.r < 100 && p.g < 40 && p.b < 40; });
    EXPECT_GT(dark, 2000);
}

}  // namespace
}  // namespace engine
