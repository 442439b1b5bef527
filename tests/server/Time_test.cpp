/*
 * Checks the server's clock through GET /time, first unmoved and then shifted by a clock offset.
 * serverTime() turns a reply into seconds, and expectMovedTime() allows for the time that passes
 * while the test runs. The offset is a start option, so each change of it needs a restart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>
#include <string>

#include "tests/support/HttpsTestClient.h"
#include "tests/support/TestServer.h"

namespace testsupport {
namespace {

// The server's time from GET /time, checking the reply's shape; -1 if wrong.
std::int64_t serverTime(HttpsTestClient& client, const TestServer& server) {
    const HttpsTestClient::Reply reply = client.get(server.url() + "/time");
    const std::string head = R"({"dateString":")";
    const std::string tail = R"("})";
    const std::string& body = reply.body;
    // The size check leaves room for at least one digit and keeps head and tail from overlapping.
    // In {"dateString":"1719359970"} the head takes 15 characters and the tail 2, which leaves the
    // 10 digits.
    const bool shaped = body.size() > head.size() + tail.size() && body.rfind(head, 0) == 0 &&
                        body.compare(body.size() - tail.size(), tail.size(), tail) == 0;
    const std::string digits =
        shaped ? body.substr(head.size(), body.size() - head.size() - tail.size()) : "";
    if (reply.status != 200 || digits.empty() ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
        // The -1 returned with this failure lies below the times the callers expect, so their own
        // checks fail as well.
        ADD_FAILURE() << reply.status << " " << reply.body << " " << reply.error;
        return -1;
    }
    return std::stoll(digits);
}

TEST(TimeTest, TimeIsTheServersClockInDecimalSeconds) {
    TestServer server;
    ASSERT_TRUE(server.start()) << server.error();
    HttpsTestClient client(server.caFile());
    // Both clocks belong to the same machine, so the reply must lie between the two readings
    // without any tolerance.
    const std::int64_t before = std::time(nullptr);
    const std::int64_t time = serverTime(client, server);
    const std::int64_t after = std::time(nullptr);
    EXPECT_GE(time, before);
    EXPECT_LE(time, after);
}

// The server's time, when it was moved to read `target` at the moment
// `movedAt`, is `target` plus the seconds since then.
void expectMovedTime(std::int64_t time, std::int64_t target, std::int64_t movedAt) {
    EXPECT_GE(time, target);
    // If movedAt is 1000 and the clock now shows 1003, the time may be from target to target + 4;
    // the extra second is slack.
    EXPECT_LE(time, target + (std::time(nullptr) - movedAt) + 1);
}

TEST(TimeTest, TheClockOffsetMovesTheTimeAndARestartOnTheSamePortMovesItAgain) {
    // A Tuesday 23:59:30 UTC, and a moment past the end of 32-bit time.
    const std::int64_t tuesdayNight = 1719359970;  // 2024-06-25 23:59:30 UTC
    // This is 4294967301. Cut to 32 bits it would read 5, far below the expected range.
    const std::int64_t past2038 = (std::int64_t{1} << 32) + 5;
    TestServer::Options options;
    // Read before offsetToReach() reads the clock, so the elapsed time is never counted too short.
    std::int64_t movedAt = std::time(nullptr);
    options.clockOffsetSec = TestServer::offsetToReach(tuesdayNight);
    TestServer server(options);
    ASSERT_TRUE(server.start()) << server.error();
    HttpsTestClient client(server.caFile());
    expectMovedTime(serverTime(client, server), tuesdayNight, movedAt);

    // restart() listens on the old port again, so the URL stays valid for the same client.
    const int port = server.port();
    movedAt = std::time(nullptr);
    options.clockOffsetSec = TestServer::offsetToReach(past2038);
    ASSERT_TRUE(server.restart(options)) << server.error();
    EXPECT_EQ(server.port(), port);
    expectMovedTime(serverTime(client, server), past2038, movedAt);

    constexpr std::int64_t kWeekSec = std::int64_t{7} * 86400;
    movedAt = std::time(nullptr);
    options.clockOffsetSec = -kWeekSec;
    ASSERT_TRUE(server.restart(options)) << server.error();
    // This offset is fixed instead of aimed at a moment, so the target is a week, 604800 seconds,
    // before movedAt.
    expectMovedTime(serverTime(client, server), movedAt - kWeekSec, movedAt);
    // Stopped by hand, because the result of the shutdown can't be read once the destructor has
    // run.
    server.stop();
    EXPECT_TRUE(server.endedCleanly()) << server.log();
}

}  // namespace
}  // namespace testsupport
