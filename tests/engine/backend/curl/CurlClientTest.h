#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Director.h"
#include "engine/backend/curl/CurlHttpTransport.h"
#include "engine/services/HttpClient.h"

namespace engine {

// Tests of the curl transport through the HttpClient, as the game uses it:
// requests sent, frames run until the replies come (bounded), the client and
// the Director dropped afterwards.
class CurlClientTest : public testing::Test {
  protected:
    void TearDown() override {
        HttpClient::destroyInstance();
        Director::resetInstance();
    }

    static void useTransport(CurlHttpTransport::Options options) {
        HttpClient::getInstance()->setTransport(
            std::make_unique<CurlHttpTransport>(std::move(options)));
    }

    static RefPtr<HttpRequest> makeRequest(const std::string& url, const std::string& tag,
                                           std::vector<RefPtr<HttpResponse>>& replies) {
        auto request = HttpRequest::create();
        request->setUrl(url);
        request->setTag(tag);
        request->setResponseCallback(
            [&replies](HttpClient*, HttpResponse* response) { replies.emplace_back(response); });
        return request;
    }

    // Runs frames until `done` holds; false after 20 s of waiting.
    static bool runFramesUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Director::getInstance()->mainLoop(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Sends a GET through the client and waits for its reply.
    RefPtr<HttpResponse> get(const std::string& url) {
        std::vector<RefPtr<HttpResponse>> replies;
        HttpClient::getInstance()->send(makeRequest(url, "get", replies).get());
        EXPECT_TRUE(runFramesUntil([&replies] { return !replies.empty(); })) << url;
        return replies.empty() ? nullptr : replies.front();
    }
};

}  // namespace engine
