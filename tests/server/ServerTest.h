#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/server/BackendDatabase.h"
#include "tests/support/HttpsTestClient.h"
#include "tests/support/TestServer.h"

namespace testsupport {

// One progress record in the game's terms, and the body the game sends for it.
struct Progress {
    std::string fbId = "player-1";
    int coins = 35;
    int level = 0;
    int stage = 0;
    std::string lastUpdatedtime = "1700000000";
};

// The body of a write exactly as the game builds it: compact, members in
// the game's order.
std::string writeBody(const Progress& progress, const std::string& appId = "favohummle");
std::string readBody(const std::string& fbId, const std::string& appId = "favohummle");
// The reply to a read of `progress` with the given force flag.
std::string readReply(const Progress& progress, bool forceUpdateProgress = false);

// A test server on one backend with a client that speaks as the game does.
// Tests on PostgreSQL are skipped (never passed) when no cluster is there.
class ServerTest : public testing::TestWithParam<Backend> {
  protected:
    void SetUp() override;
    // Stops the server and checks that it ended cleanly.
    void TearDown() override;

    // The game's requests: the headers it sends, in its order.
    HttpsTestClient::Reply read(const std::string& fbId);
    HttpsTestClient::Reply write(const Progress& progress);
    HttpsTestClient::Reply post(const std::string& path, const std::string& body,
                                const std::string& authorization);
    [[nodiscard]] std::string authorization() const {
        return "Basic " + server_->basicCredentials();
    }

    std::unique_ptr<BackendDatabase> database_;
    std::unique_ptr<TestServer> server_;
    std::unique_ptr<HttpsTestClient> client_;
};

// Names the instances of a ServerTest suite by backend.
struct BackendNames {
    std::string operator()(const testing::TestParamInfo<Backend>& info) const {
        return backendName(info.param);
    }
};

}  // namespace testsupport
