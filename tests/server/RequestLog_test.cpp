/*
 * Sends four requests with different outcomes to a fresh server, then checks what its log says
 * about them. Three requests carry data that must stay out of the log, and the fourth tries to
 * forge a log line through its path.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/server/ServerTest.h"

namespace testsupport {
namespace {

using RequestLogTest = ServerTest;

// One line per request with method, path, status and duration, and nothing a
// client sent besides: no credentials, no body, no query.
TEST_P(RequestLogTest, EachRequestLogsOneLineWithoutCredentialsOrBody) {
    ASSERT_EQ(write({"secret-player-7f3a", 73914, 0, 0, "1700000000"}).status, 200);
    ASSERT_EQ(post("/getData", readBody("secret-player-7f3a"), "Basic d3Jrtmn8S0Fov0I=").status,
              401);
    ASSERT_EQ(client_->get(server_->url() + "/time?token=hidden-query").status, 200);
    // %0A and %20 decode to a newline and a space. The log must show them as \x0a and \x20, which
    // keeps this request on one line.
    ASSERT_EQ(client_->get(server_->url() + "/forged%0A2024-01-01%20GET%20/x%20200").status, 404);

    // Waits for the last request's status, since a log line may be written after the client has
    // its reply.
    const std::string log = server_->logOnceItHas(" 404 ");
    EXPECT_NE(log.find(" POST /saveData 200 "), std::string::npos) << log;
    EXPECT_NE(log.find(" POST /getData 401 "), std::string::npos) << log;
    EXPECT_NE(log.find(" GET /time 200 "), std::string::npos) << log;
    EXPECT_NE(log.find(" GET /forged\\x0a2024-01-01\\x20GET\\x20/x\\x20200 404 "),
              std::string::npos)
        << log;
    for (const std::string& secret :
         std::vector<std::string>{server_->password(), server_->basicCredentials(),
                                  "d3Jrtmn8S0Fov0I=", "secret-player", "73914", "hidden-query"}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
    }
    // Four requests make four newlines; an unescaped one from the forged path would make five.
    size_t lines = 0;
    for (const char c : log) {
        lines += c == '\n' ? 1 : 0;
    }
    EXPECT_EQ(lines, 4u) << log;
}

INSTANTIATE_TEST_SUITE_P(Backends, RequestLogTest, testing::Values(Backend::Sqlite),
                         BackendNames());

}  // namespace
}  // namespace testsupport
