/*
 * Exercises the cloud save requests of a running server over HTTPS, with every test run on both
 * SQLite and PostgreSQL. Most tests send progress to /saveData, then read it back through /getData
 * and compare the whole body, so a refused write shows up as an unchanged or absent record. The
 * fixture's server, client and database are shared by the steps of a test. The two threaded tests
 * give each writer its own client and note the latest time answered 200 per player, which is what
 * the stored records are checked against after the threads are joined.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "tests/server/ServerTest.h"

namespace testsupport {
namespace {

using CloudSaveTest = ServerTest;

TEST_P(CloudSaveTest, AWrittenRecordIsReadBackInTheGameFormatUnderItsAppAndPlayer) {
    // A player without a record reads as an empty object; later checks use "{}" as the sign that
    // nothing was stored.
    EXPECT_EQ(read("player-1").body, "{}");

    const Progress progress{"player-1", 120, 3, 7, "1700000123"};
    const HttpsTestClient::Reply written = write(progress);
    // Stops here when no HTTP reply came at all, so a connection problem is not mistaken for a
    // wrong status.
    ASSERT_TRUE(written.answered) << written.error;
    EXPECT_EQ(written.status, 200) << written.body;

    const HttpsTestClient::Reply reply = read("player-1");
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, readReply(progress));
    // The record is keyed by both the app and the player.
    EXPECT_EQ(read("player-2").body, "{}");
    EXPECT_EQ(post("/getData", readBody("player-1", "otherapp"), authorization()).body, "{}");
}

TEST_P(CloudSaveTest, AWriteOlderThanTheStoredRecordIsKeptOutWith409) {
    ASSERT_EQ(write({"p", 10, 1, 1, "200"}).status, 200);

    // The time alone decides: 150 is before 200, so the write is refused although its other values
    // differ and one is larger.
    const HttpsTestClient::Reply late = write({"p", 99, 0, 0, "150"});
    EXPECT_EQ(late.status, 409);
    EXPECT_NE(late.body.find(R"("error")"), std::string::npos) << late.body;
    EXPECT_EQ(read("p").body, readReply({"p", 10, 1, 1, "200"}));

    // The same time is not older: it replaces the record, as a later one does.
    EXPECT_EQ(write({"p", 11, 1, 2, "200"}).status, 200);
    EXPECT_EQ(read("p").body, readReply({"p", 11, 1, 2, "200"}));
    EXPECT_EQ(write({"p", 12, 2, 0, "201"}).status, 200);
    EXPECT_EQ(read("p").body, readReply({"p", 12, 2, 0, "201"}));
    // Times compare as numbers, not as text.
    EXPECT_EQ(write({"p", 13, 2, 1, "1000"}).status, 200);
    // As text, "1000" sorts before "201" and "999" after "1000", so a text comparison would turn
    // both of these replies around.
    EXPECT_EQ(write({"p", 14, 2, 2, "999"}).status, 409);
    EXPECT_EQ(read("p").body, readReply({"p", 13, 2, 1, "1000"}));
}

TEST_P(CloudSaveTest, RequestsWithoutTheConfiguredCredentialsAre401AndChangeNothing) {
    const std::string good = server_->basicCredentials();
    std::string wrongPassword = good;
    // Swaps the last character for one that surely differs, keeping the length, so a comparison
    // that stops early or checks only the size would be caught.
    wrongPassword.back() = wrongPassword.back() == 'A' ? 'B' : 'A';
    const struct {
        const char* what;
        std::string authorization;
    } cases[] = {
        {"no header", ""},
        {"wrong password", "Basic " + wrongPassword},
        {"a prefix of the credentials", "Basic " + good.substr(0, good.size() - 4)},
        {"the credentials twice", "Basic " + good + good},
        {"another scheme", "Bearer " + good},
        {"no credentials", "Basic "},
        {"the plain user and password", "Basic " + server_->user() + ":" + server_->password()},
    };
    // Each header is tried on both paths, since reading and writing must each ask for credentials.
    for (const auto& refused : cases) {
        for (const std::string path : {"/getData", "/saveData"}) {
            const std::string body = path == "/getData" ? readBody("p") : writeBody({"p"});
            const HttpsTestClient::Reply reply = post(path, body, refused.authorization);
            EXPECT_EQ(reply.status, 401) << refused.what << " on " << path;
            EXPECT_EQ(reply.body.find("coins"), std::string::npos) << reply.body;
        }
    }
    // This read carries valid credentials, so "{}" shows that none of the refused writes got
    // through.
    EXPECT_EQ(read("p").body, "{}");
    // The scheme's name is not case-sensitive.
    EXPECT_EQ(post("/saveData", writeBody({"p"}), "basic " + good).status, 200);
}

TEST_P(CloudSaveTest, AServerWithoutCredentialsRefusesEveryCloudSaveRequest) {
    TestServer::Options options;
    // Keeps the restarted server on this test's own database, and so on the backend under test.
    options.database = database_->database();
    options.withCredentials = false;
    ASSERT_TRUE(server_->restart(options)) << server_->error();
    EXPECT_EQ(write({"p"}).status, 401);
    EXPECT_EQ(read("p").status, 401);
    // A path outside cloud save still answers, so the 401s come from the missing credentials and
    // not from a server that is down.
    EXPECT_EQ(client_->get(server_->url() + "/time").status, 200);
}

TEST_P(CloudSaveTest, MalformedOrWronglyTypedBodiesAre400AndStoreNothing) {
    const std::string good = writeBody({"p"});
    // Changes the first match in a valid body, so a case differs from a good write in one place.
    // The text to replace must occur in the body: otherwise find() gives npos and
    // std::string::replace throws, which exposes a case that no longer fits the body's format.
    const auto replace = [&good](const std::string& from, const std::string& to) {
        std::string body = good;
        body.replace(body.find(from), from.size(), to);
        return body;
    };
    // Several cases sit just past a limit. 2147483648 is 2^31, one more than a signed 32-bit
    // number holds, and 9223372036854775808 is 2^63, one more than 64 bits hold. The 20-digit time
    // is 1700000000 with ten zeros in front, so its length is refused and not its value. OS is the
    // last member, so its removal takes the comma before it; the other removals take the comma
    // after, which leaves valid JSON that lacks just that member.
    const struct {
        const char* what;
        std::string body;
    } writes[] = {
        {"empty", ""},
        {"not JSON", "coins=5"},
        {"cut short", good.substr(0, good.size() - 1)},
        {"trailing text", good + "x"},
        {"two objects", good + good},
        {"an array", "[" + good + "]"},
        {"no appId", replace(R"("appId":"favohummle",)", "")},
        {"no fbId", replace(R"("fbId":"p",)", "")},
        {"no coins", replace(R"("coins":35,)", "")},
        {"no lvl", replace(R"("lvl":[0,0],)", "")},
        {"no lastUpdatedtime", replace(R"("lastUpdatedtime":"1700000000",)", "")},
        {"no appVersion", replace(R"("appVersion":"1.0",)", "")},
        {"no OS", replace(R"(,"OS":"ANDROID")", "")},
        {"an extra member", replace("{", R"({"extra":1,)")},
        {"a member twice", replace(R"("coins":35,)", R"("coins":35,"coins":36,)")},
        {"coins as text", replace(R"("coins":35)", R"("coins":"35")")},
        {"coins as a fraction", replace(R"("coins":35)", R"("coins":35.5)")},
        {"coins past 32 bits", replace(R"("coins":35)", R"("coins":2147483648)")},
        {"coins null", replace(R"("coins":35)", R"("coins":null)")},
        {"lvl with one number", replace("[0,0]", "[0]")},
        {"lvl with three numbers", replace("[0,0]", "[0,0,0]")},
        {"lvl of texts", replace("[0,0]", R"(["0","0"])")},
        {"lvl as an object", replace("[0,0]", R"({"level":0,"stage":0})")},
        {"time as a number", replace(R"("1700000000")", "1700000000")},
        {"time empty", replace(R"("1700000000")", R"("")")},
        {"time with a sign", replace(R"("1700000000")", R"("-5")")},
        {"time with a letter", replace(R"("1700000000")", R"("17000x0000")")},
        {"time with a space", replace(R"("1700000000")", R"(" 1700000000")")},
        {"time past 64 bits", replace(R"("1700000000")", R"("9223372036854775808")")},
        {"time of 20 digits", replace(R"("1700000000")", R"("00000000001700000000")")},
        {"appVersion a number", replace(R"("1.0")", "1.0")},
        {"OS null", replace(R"("ANDROID")", "null")},
        {"fbId empty", replace(R"("fbId":"p")", R"("fbId":"")")},
        {"fbId a number", replace(R"("fbId":"p")", R"("fbId":7)")},
        {"fbId with a NUL", replace(R"("fbId":"p")", R"("fbId":"p\u0000q")")},
        {"fbId past 256 bytes",
         replace(R"("fbId":"p")", R"("fbId":")" + std::string(257, 'p') + R"(")")},
        {"bytes that are not UTF-8", replace(R"("fbId":"p")", "\"fbId\":\"p\xff\xfe\"")},
    };
    for (const auto& bad : writes) {
        const HttpsTestClient::Reply reply = post("/saveData", bad.body, authorization());
        EXPECT_EQ(reply.status, 400) << bad.what << ": " << reply.body;
        // rfind() with position 0 can match only at the start, so this checks that the body begins
        // with the error object.
        EXPECT_EQ(reply.body.rfind(R"({"error":")", 0), 0u) << bad.what << ": " << reply.body;
    }
    // A read takes exactly appId and fbId, so a member that is fine in a write is refused here.
    const struct {
        const char* what;
        std::string body;
    } reads[] = {
        {"no appId", R"({"fbId":"p"})"},
        {"an extra member", R"({"appId":"favohummle","fbId":"p","coins":1})"},
        {"fbId a number", R"({"appId":"favohummle","fbId":1})"},
        {"not an object", R"("p")"},
    };
    for (const auto& bad : reads) {
        const HttpsTestClient::Reply reply = post("/getData", bad.body, authorization());
        EXPECT_EQ(reply.status, 400) << bad.what << ": " << reply.body;
    }
    // None of the refused writes left a record, under any of the ids they named.
    for (const std::string& fbId :
         std::vector<std::string>{"p", "", "p\xff\xfe", std::string(257, 'p')}) {
        // Looks for the absence of coins instead of "{}", so the check also holds where the read
        // itself is refused for its id.
        EXPECT_EQ(read(fbId).body.find("coins"), std::string::npos) << fbId;
    }
    // The largest id that is allowed is stored.
    EXPECT_EQ(write({std::string(256, 'p')}).status, 200);
    EXPECT_EQ(read(std::string(256, 'p')).body, readReply({std::string(256, 'p')}));
}

TEST_P(CloudSaveTest, ABodyOver64KiBIs413AndNotStored) {
    constexpr size_t kLimit = size_t{64} * 1024;
    // JSON allows blanks after the object, so a valid body can be any length.
    const auto paddedTo = [](std::string body, size_t size) {
        // resize() would also cut a longer text, so the body must be shorter than the size asked
        // for.
        body.resize(size, ' ');
        return body;
    };
    // Exactly 65536 bytes are still accepted; the next request has 65537.
    const HttpsTestClient::Reply fits =
        post("/saveData", paddedTo(writeBody({"p", 1, 0, 0, "100"}), kLimit), authorization());
    EXPECT_EQ(fits.status, 200) << fits.body;

    // The times rise from 100 to 101 and 102, so a body over the limit that was stored by mistake
    // would replace the first record and show in the last read.
    const HttpsTestClient::Reply over =
        post("/saveData", paddedTo(writeBody({"p", 2, 0, 0, "101"}), kLimit + 1), authorization());
    EXPECT_EQ(over.status, 413);
    EXPECT_EQ(over.body.rfind(R"({"error":")", 0), 0u) << over.body;

    // At 1 MiB the body is far over the limit, and the client must still get a proper 413 reply
    // instead of a broken connection.
    const HttpsTestClient::Reply huge =
        post("/saveData", paddedTo(writeBody({"p", 3, 0, 0, "102"}), 16 * kLimit), authorization());
    EXPECT_EQ(huge.status, 413);
    EXPECT_EQ(read("p").body, readReply({"p", 1, 0, 0, "100"}));
}

TEST_P(CloudSaveTest, AnOperatorsForceReachesTheNextReadOnce) {
    const Progress progress{"p", 500, 4, 2, "1700000500"};
    ASSERT_EQ(write(progress).status, 200);

    std::string output;
    EXPECT_EQ(server_->runCommand({"admin", "force", "favohummle", "p"}, output), 0) << output;
    // The first read carries the force flag and uses it up; the second returns the same progress
    // without it.
    EXPECT_EQ(read("p").body, readReply(progress, true));
    EXPECT_EQ(read("p").body, readReply(progress, false));

    // The exit codes differ: 1 when the player has no record, 2 when an argument is missing. The
    // read below shows that a failed force creates no record.
    EXPECT_EQ(server_->runCommand({"admin", "force", "favohummle", "nobody"}, output), 1);
    EXPECT_NE(output.find("no saved progress"), std::string::npos) << output;
    EXPECT_EQ(read("nobody").body, "{}");
    EXPECT_EQ(server_->runCommand({"admin", "force", "favohummle"}, output), 2) << output;
}

// Many devices at once, each uploading progress of its own moment, so that
// about half the writes arrive after a later one: every reply is 200 or 409,
// each record in the end is the latest write answered 200 to its player, and
// every record reads whole (no field from another write).
TEST_P(CloudSaveTest, ConcurrentWritersLoseNoRecordAndTearNone) {
    // 32 threads with 50 writes each make 1600 requests, 200 for each of the 8 players, so many
    // threads compete for the same record.
    constexpr int kThreads = 32;
    constexpr int kWritesPerThread = 50;
    constexpr int kPlayers = 8;
    // Every field derives from the time, so a record mixed from two writes shows.
    const auto progressAt = [](int player, long time) {
        // For the time 1700000123 the three numbers are 123, 45 and 87. Two writes with equal
        // times are therefore identical, and it does not matter which of them is stored last.
        return Progress{"player-" + std::to_string(player), static_cast<int>(time % 100000),
                        static_cast<int>(time % 97), static_cast<int>(time % 89),
                        std::to_string(time)};
    };
    // Guards latestStored, keptOut and problems, which all writers change.
    std::mutex mutex;
    std::map<int, long> latestStored;
    int keptOut = 0;
    std::vector<std::string> problems;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            HttpsTestClient client(server_->caFile());
            // Fixed seeds give the same times in every run. This engine treats seed 0 as 1, so
            // without the + 1 threads 0 and 1 would draw the same sequence.
            std::minstd_rand moments(static_cast<unsigned>(t) + 1);
            for (int i = 0; i < kWritesPerThread; ++i) {
                const int player = (t + i) % kPlayers;
                const long time = 1700000000 + static_cast<long>(moments() % 1000000);
                const HttpsTestClient::Reply reply =
                    client.post(server_->url() + "/saveData", writeBody(progressAt(player, time)),
                                {"Content-Type: application/json; charset=utf-8",
                                 "Authorization: " + authorization(), "Accept: application/json"});
                // Taken only after the reply is in, so the requests themselves overlap; holding it
                // around the post would make the writers take turns.
                const std::lock_guard lock(mutex);
                if (reply.status == 200) {
                    // Threads may get here in another order than the server stored their writes,
                    // so the larger time is kept. A player's first entry starts from 0.
                    latestStored[player] = std::max(latestStored[player], time);
                } else if (reply.status == 409) {
                    ++keptOut;
                } else {
                    problems.push_back(std::to_string(reply.status) + " " + reply.error);
                }
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // The message is built only when the check fails, so front() is not called on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.size() << " failed, first: " << problems.front();
    // Without a single 409 the run would not have tested the refusal of late writes under load.
    EXPECT_GT(keptOut, 0)
        << "none kept out, though about half the writes were older than a stored one";
    // The first write to reach a player finds no record to be older than, so each player must have
    // an accepted one.
    ASSERT_EQ(latestStored.size(), size_t{kPlayers});
    for (const auto& [player, time] : latestStored) {
        EXPECT_EQ(read("player-" + std::to_string(player)).body,
                  readReply(progressAt(player, time)));
    }
}

// A write the server answered is on disk: killing the server mid-stream and
// starting it again loses none of them.
TEST_P(CloudSaveTest, EveryAcknowledgedWriteSurvivesAServerKilledMidStream) {
    constexpr int kThreads = 8;
    constexpr int kPlayers = 16;
    std::atomic<bool> killed{false};
    std::atomic<int> acknowledged{0};
    std::mutex mutex;
    std::map<int, long> latestStored;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([&, t] {
            HttpsTestClient client(server_->caFile());
            for (long time = 1000; !killed; ++time) {
                // Each thread has two players to itself: thread 3 writes player 6 at even times
                // and player 7 at odd ones. With no rival and rising times, a player's writes are
                // never late.
                const int player = t * (kPlayers / kThreads) + static_cast<int>(time % 2);
                const HttpsTestClient::Reply reply = client.post(
                    server_->url() + "/saveData",
                    writeBody({"player-" + std::to_string(player), 1, 0, 0, std::to_string(time)}),
                    {"Authorization: " + authorization()});
                // Other replies are ignored, as requests are bound to fail between the kill and
                // the moment a writer sees the flag.
                if (reply.status == 200) {
                    const std::lock_guard lock(mutex);
                    latestStored[player] = std::max(latestStored[player], time);
                    ++acknowledged;
                }
            }
        });
    }
    // Let enough writes through, bounded in time, then kill it as a crash would.
    for (int wait = 0; wait < 2000 && acknowledged < 300; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The server must die before the flag is set: the other way round the writers could finish
    // first, and the kill would not hit requests under way.
    server_->kill();
    killed = true;
    for (std::thread& writer : writers) {
        writer.join();
    }
    // With nothing acknowledged the loop below would have no records to check and would pass
    // without proof.
    ASSERT_GE(acknowledged.load(), 1);
    ASSERT_TRUE(server_->restart()) << server_->error();
    for (const auto& [player, time] : latestStored) {
        const HttpsTestClient::Reply reply = read("player-" + std::to_string(player));
        const size_t at = reply.body.find(R"("lastUpdatedtime":")");
        ASSERT_NE(at, std::string::npos) << reply.body;
        // 19 is the length of the searched text up to the opening quote of the value, and stol()
        // stops at the closing one. A later time than the noted one is fine, since a write may be
        // stored while its reply is lost in the kill; an earlier time means an acknowledged write
        // is gone.
        EXPECT_GE(std::stol(reply.body.substr(at + 19)), time) << "player " << player;
    }
}

// The parameter picks the backend, so a new one added to this list runs through all the tests
// above.
INSTANTIATE_TEST_SUITE_P(Backends, CloudSaveTest,
                         testing::Values(Backend::Sqlite, Backend::Postgres), BackendNames());

}  // namespace
}  // namespace testsupport
