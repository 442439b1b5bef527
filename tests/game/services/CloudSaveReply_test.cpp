/*
 * Pins down how the JSON answer of the cloud save server is read. A body that isn't a single JSON
 * object gives no reply at all, while a bad member inside a proper object is dropped alone and
 * leaves its neighbours in place. Saved levels are checked against the stage counts of the
 * campaign passed in, so the parser can be tested without starting the game.
 */
#include "game/services/CloudSaveReply.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Three levels of 3, 4 and 2 stages.
const std::vector<int> kCampaign = {3, 4, 2};

// The expected outcome per member. An empty optional stands both for a member that is absent and
// for one that was refused, since the parser reports them alike.
struct ReplyCase {
    const char* body;
    std::optional<bool> force;
    std::optional<uint64_t> time;
    std::optional<int> coins;
    std::optional<SavedLevel> lvl;
};

class CloudSaveReplyMembers : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(CloudSaveReplyMembers, KeepsOnlyMembersOfTheRightTypeAndRange) {
    const ReplyCase& c = GetParam();
    const std::optional<CloudSaveReply> reply = parseCloudSaveReply(c.body, kCampaign);
    ASSERT_TRUE(reply) << c.body;
    // True even where every member is refused, as with {"coins":-1}: it tells whether the object
    // held anything, not whether anything was usable.
    EXPECT_TRUE(reply->hasMembers) << c.body;
    EXPECT_EQ(reply->forceUpdateProgress, c.force) << c.body;
    EXPECT_EQ(reply->lastUpdatedTime, c.time) << c.body;
    EXPECT_EQ(reply->coins, c.coins) << c.body;
    EXPECT_EQ(reply->lvl, c.lvl) << c.body;
}

// The limit on time stamps is their length: 10000000000000000000 would still fit into 64 bits but
// has 20 digits. With three levels, [3,0] means that the whole campaign is done, so [3,1] and
// [4,0] name nothing. 4294967297 is 2^32 + 1 and would turn into level 1 if it were cut to 32 bits
// before the range check.
INSTANTIATE_TEST_SUITE_P(
    Replies, CloudSaveReplyMembers,
    ::testing::Values(
        // What the reference server sends.
        ReplyCase{R"({"forceUpdateProgress":false,"lastUpdatedtime":"1719359970","coins":120,)"
                  R"("lvl":[1,3]})",
                  false, 1719359970, 120, SavedLevel{1, 3}},
        ReplyCase{
            R"({"forceUpdateProgress":true,"coins":0,"lvl":[0,0]})", true, {}, 0, SavedLevel{0, 0}},
        // Time stamps: 1 to 19 digits, leading zeros allowed, nothing else.
        ReplyCase{R"({"lastUpdatedtime":"0"})", {}, 0, {}, {}},
        ReplyCase{R"({"lastUpdatedtime":"0000000000000000042"})", {}, 42, {}, {}},
        ReplyCase{R"({"lastUpdatedtime":"9999999999999999999"})", {}, 9999999999999999999u, {}, {}},
        ReplyCase{R"({"lastUpdatedtime":"10000000000000000000"})", {}, {}, {}, {}},
        ReplyCase{R"({"lastUpdatedtime":""})", {}, {}, {}, {}},
        ReplyCase{R"({"lastUpdatedtime":"-5"})", {}, {}, {}, {}},
        ReplyCase{R"({"lastUpdatedtime":"+5"})", {}, {}, {}, {}},
        ReplyCase{R"({"lastUpdatedtime":" 5"})", {}, {}, {}, {}},
        ReplyCase{R"({"lastUpdatedtime":"12a"})", {}, {}, {}, {}},
        ReplyCase{R"({"lastUpdatedtime":1719359970})", {}, {}, {}, {}},
        // Coins: a non-negative 32-bit integer.
        ReplyCase{R"({"coins":2147483647})", {}, {}, 2147483647, {}},
        ReplyCase{R"({"coins":2147483648})", {}, {}, {}, {}},
        ReplyCase{R"({"coins":-1})", {}, {}, {}, {}}, ReplyCase{R"({"coins":5.0})", {}, {}, {}, {}},
        ReplyCase{R"({"coins":"5"})", {}, {}, {}, {}},
        ReplyCase{R"({"coins":null})", {}, {}, {}, {}},
        // Levels: two integers naming a stage of the campaign, or every level done.
        ReplyCase{R"({"lvl":[2,1]})", {}, {}, {}, SavedLevel{2, 1}},
        ReplyCase{R"({"lvl":[3,0]})", {}, {}, {}, SavedLevel{3, 0}},
        ReplyCase{R"({"lvl":[3,1]})", {}, {}, {}, {}},
        ReplyCase{R"({"lvl":[4,0]})", {}, {}, {}, {}},
        ReplyCase{R"({"lvl":[0,3]})", {}, {}, {}, {}},
        ReplyCase{R"({"lvl":[-1,0]})", {}, {}, {}, {}},
        ReplyCase{R"({"lvl":[0,-1]})", {}, {}, {}, {}}, ReplyCase{R"({"lvl":[1]})", {}, {}, {}, {}},
        ReplyCase{R"({"lvl":[1,2,0]})", {}, {}, {}, {}},
        ReplyCase{R"({"lvl":["1","2"]})", {}, {}, {}, {}},
        ReplyCase{R"({"lvl":[1.0,2]})", {}, {}, {}, {}},
        ReplyCase{R"({"lvl":{"0":1,"1":2}})", {}, {}, {}, {}},
        ReplyCase{R"({"lvl":[4294967297,0]})", {}, {}, {}, {}},
        // The flag: a JSON boolean only.
        ReplyCase{R"({"forceUpdateProgress":"true"})", {}, {}, {}, {}},
        ReplyCase{R"({"forceUpdateProgress":1})", {}, {}, {}, {}},
        // One bad member leaves the others.
        ReplyCase{R"({"forceUpdateProgress":"yes","lastUpdatedtime":"77","coins":-3,"lvl":[0,2]})",
                  {},
                  77,
                  {},
                  SavedLevel{0, 2}},
        // Members the game does not read.
        ReplyCase{R"({"error":"unknown"})", {}, {}, {}, {}}));

// An empty object is a valid answer, unlike a body that cannot be parsed, and hasMembers is what
// sets it apart from an object whose members were all refused. Surrounding white space makes no
// difference.
TEST(CloudSaveReply, TheEmptyObjectSaysTheServerHoldsNothing) {
    for (const char* body : {"{}", " { } ", "{}\n"}) {
        const std::optional<CloudSaveReply> reply = parseCloudSaveReply(body, kCampaign);
        ASSERT_TRUE(reply) << body;
        EXPECT_FALSE(reply->hasMembers) << body;
    }
}

TEST(CloudSaveReply, AnythingButAJsonObjectIsNoReply) {
    // So many open brackets would exhaust the stack of a parser that recurses without a depth
    // limit. The body must be refused like any other broken one.
    const std::string deep(200000, '[');
    for (const std::string& body :
         {std::string(), std::string("null"), std::string("[]"), std::string("\"{}\""),
          std::string("5"), std::string("{"), std::string("{} {}"), std::string("{'a':1}"),
          std::string(R"({"coins":1,})"), std::string("\xff\xfe{}"), deep}) {
        // The message shows only the first 20 bytes, or a failure on the deep body would print
        // 200000 brackets.
        EXPECT_FALSE(parseCloudSaveReply(body, kCampaign)) << body.substr(0, 20);
    }
}

// With an empty campaign, level 0 and stage 0 also match the pattern for "every level done", as
// [3,0] does for three levels. It must still be refused, or a missing level list would pass for a
// finished game.
TEST(CloudSaveReply, WithoutLevelsNoSavedLevelFits) {
    const std::optional<CloudSaveReply> reply = parseCloudSaveReply(R"({"lvl":[0,0]})", {});
    ASSERT_TRUE(reply);
    EXPECT_FALSE(reply->lvl);
}

// The text keeps its leading zeros while the number loses them, so the original can't be rebuilt
// from 120 and both have to be stored.
TEST(CloudSaveReply, KeepsTheTimeStampAsSent) {
    const std::optional<CloudSaveReply> reply =
        parseCloudSaveReply(R"({"lastUpdatedtime":"00120"})", kCampaign);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->lastUpdatedTimeText, "00120");
    EXPECT_EQ(reply->lastUpdatedTime, 120u);
}

}  // namespace
