/*
 * Builds the JSON texts of the game's protocol and gives tests a running server with a client for
 * it. SetUp() goes from database to server to client, as each step needs something from the one
 * before. read() and write() build a body and pass it to post(), which adds the headers.
 */
#include "tests/server/ServerTest.h"

namespace testsupport {

// Values are inserted without JSON escaping, so they must not hold quotes or backslashes. A
// default Progress gives "coins":35,"lvl":[0,0],"lastUpdatedtime":"1700000000", with the time as a
// string and the other values as numbers.
std::string writeBody(const Progress& progress, const std::string& appId) {
    return R"({"appId":")" + appId + R"(","fbId":")" + progress.fbId + R"(","coins":)" +
           std::to_string(progress.coins) + R"(,"lvl":[)" + std::to_string(progress.level) + "," +
           std::to_string(progress.stage) + R"(],"lastUpdatedtime":")" + progress.lastUpdatedtime +
           R"(","appVersion":"1.0","OS":"ANDROID"})";
}

std::string readBody(const std::string& fbId, const std::string& appId) {
    return R"({"appId":")" + appId + R"(","fbId":")" + fbId + R"("})";
}

// Here lastUpdatedtime comes before coins, unlike in a write. The order matters when a test
// compares whole bodies.
std::string readReply(const Progress& progress, bool forceUpdateProgress) {
    return std::string(R"({"forceUpdateProgress":)") + (forceUpdateProgress ? "true" : "false") +
           R"(,"lastUpdatedtime":")" + progress.lastUpdatedtime + R"(","coins":)" +
           std::to_string(progress.coins) + R"(,"lvl":[)" + std::to_string(progress.level) + "," +
           std::to_string(progress.stage) + "]}";
}

void ServerTest::SetUp() {
    database_ = std::make_unique<BackendDatabase>(GetParam());
    if (!database_->isAvailable()) {
        // The skip returns from SetUp() with server_ still null, which is why TearDown() tests the
        // pointer first.
        GTEST_SKIP() << database_->skipReason();
    }
    ASSERT_TRUE(database_->error().empty()) << database_->error();
    TestServer::Options options;
    options.database = database_->database();
    server_ = std::make_unique<TestServer>(options);
    ASSERT_TRUE(server_->start()) << server_->error();
    client_ = std::make_unique<HttpsTestClient>(server_->caFile());
}

void ServerTest::TearDown() {
    // A server that the test has stopped itself is not checked here.
    if (server_ && server_->isRunning()) {
        server_->stop();
        EXPECT_TRUE(server_->endedCleanly()) << server_->log();
    }
}

HttpsTestClient::Reply ServerTest::post(const std::string& path, const std::string& body,
                                        const std::string& authorization) {
    std::vector<std::string> headers{"Content-Type: application/json; charset=utf-8"};
    // An empty string sends no Authorization header at all, which differs from sending wrong
    // credentials.
    if (!authorization.empty()) {
        headers.push_back("Authorization: " + authorization);
    }
    if (path == "/saveData") {
        headers.emplace_back("Accept: application/json");
    }
    return client_->post(server_->url() + path, body, headers);
}

HttpsTestClient::Reply ServerTest::read(const std::string& fbId) {
    return post("/getData", readBody(fbId), authorization());
}

HttpsTestClient::Reply ServerTest::write(const Progress& progress) {
    return post("/saveData", writeBody(progress), authorization());
}

}  // namespace testsupport
