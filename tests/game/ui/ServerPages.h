#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/backend/curl/CurlHttpTransport.h"
#include "engine/backend/headless/TestDriver.h"
#include "engine/backend/web/LitehtmlWebEngine.h"
#include "engine/ui/WebEngine.h"
#include "engine/ui/WebView.h"
#include "game/app/AppConfig.h"
#include "tests/support/TestServer.h"

// The reference server on loopback serving the game's web pages, for headless
// tests that lay those pages out with the desktop's web engine. start() points
// the game's page addresses at the server and installs the engine; the
// destructor puts both back. The game's HTTP must go through transport().
class ServerPages {
  public:
    ServerPages() = default;
    ServerPages(const ServerPages&) = delete;
    ServerPages& operator=(const ServerPages&) = delete;
    ~ServerPages() {
        if (started_) {
            engine::setWebEngine(nullptr);
            appConfig() = saved_;
        }
    }

    [[nodiscard]] ::testing::AssertionResult start() {
        if (!server.start()) {
            return ::testing::AssertionFailure() << server.error();
        }
        saved_ = appConfig();
        started_ = true;
        appConfig().moreAppsSiteUrl = server.url() + "/";
        appConfig().dataRequestSiteUrl = server.url();
        engine::setWebEngine(std::make_unique<engine::LitehtmlWebEngine>());
        return ::testing::AssertionSuccess();
    }
    // The curl transport trusting the server's certificate.
    [[nodiscard]] std::function<std::unique_ptr<engine::HttpTransport>()> transport() const {
        return [ca = server.caFile()] {
            return std::make_unique<engine::CurlHttpTransport>(
                engine::CurlHttpTransport::Options{ca});
        };
    }

    // Runs frames until `view` has its page or knows it has none (real time:
    // the reply comes over the network), at most 20 s.
    static void waitFor(engine::TestDriver& driver, const engine::WebView& view) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (view.isLoading() && std::chrono::steady_clock::now() < giveUp) {
            driver.advanceFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_FALSE(view.isLoading()) << view.getURL();
        driver.advance(0.1f);
    }
    // The first point of `area` (world space), row by row from the top every
    // 10 points, whose link starts with `prefix` (an empty one: any link).
    [[nodiscard]] static std::optional<engine::Vec2> findLink(const engine::WebView& view,
                                                              const engine::Rect& area,
                                                              const std::string& prefix) {
        for (float y = area.getMaxY() - 5; y > area.getMinY(); y -= 10) {
            for (float x = area.getMinX() + 5; x < area.getMaxX(); x += 10) {
                const std::string link = view.linkAt({x, y});
                if (!link.empty() && link.starts_with(prefix)) {
                    return engine::Vec2(x, y);
                }
            }
        }
        return std::nullopt;
    }

    testsupport::TestServer server;

  private:
    AppConfig saved_;
    bool started_ = false;
};
