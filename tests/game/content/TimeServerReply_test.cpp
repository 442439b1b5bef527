/*
 * Passes reply bodies to parseTimeServerReply and checks that a time comes back only from a JSON
 * object whose dateString is a string of decimal digits, at most nineteen of them, with a value up
 * to 2147483647. Other members of the object do not matter.
 */
#include "game/content/TimeServerReply.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ReplyCase {
    const char* name;
    std::string body;
    std::optional<int32_t> time;
};

class TimeServerReplyCase : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(TimeServerReplyCase, TakesOnlyDecimalDigitsThatFitTheTime) {
    // An empty optional equals only another empty one, so a rejected reply cannot pass for the
    // valid time 0.
    EXPECT_EQ(parseTimeServerReply(GetParam().body), GetParam().time);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, TimeServerReplyCase,
    ::testing::Values(
        ReplyCase{"Plain", R"({"dateString":"1797983970"})", 1797983970},
        ReplyCase{"OtherMembersIgnored", R"({"zone":"UTC","dateString":"42","x":[1]})", 42},
        ReplyCase{"Zero", R"({"dateString":"0"})", 0},
        ReplyCase{"LastSecondOf32Bits", R"({"dateString":"2147483647"})", 2147483647},
        ReplyCase{"NineteenDigitsWithLeadingZeros", R"({"dateString":"0000000001797983970"})",
                  1797983970},
        ReplyCase{"PastThe32BitRange", R"({"dateString":"2147483648"})", std::nullopt},
        ReplyCase{"TwentyDigits", R"({"dateString":"00000000001797983970"})", std::nullopt},
        ReplyCase{"NineteenNines", R"({"dateString":"9999999999999999999"})", std::nullopt},
        ReplyCase{"Empty", R"({"dateString":""})", std::nullopt},
        ReplyCase{"Letters", R"({"dateString":"abc"})", std::nullopt},
        ReplyCase{"LeadingDigitsOnly", R"({"dateString":"1797983970abc"})", std::nullopt},
        ReplyCase{"Negative", R"({"dateString":"-5"})", std::nullopt},
        ReplyCase{"Plus", R"({"dateString":"+5"})", std::nullopt},
        ReplyCase{"Space", R"({"dateString":" 5"})", std::nullopt},
        ReplyCase{"Fraction", R"({"dateString":"5.0"})", std::nullopt},
        ReplyCase{"EmbeddedNul", R"({"dateString":"5\u00006"})", std::nullopt},
        ReplyCase{"NumberNotString", R"({"dateString":1797983970})", std::nullopt},
        ReplyCase{"Null", R"({"dateString":null})", std::nullopt},
        ReplyCase{"Missing", R"({"time":"1797983970"})", std::nullopt},
        ReplyCase{"NotAnObject", R"(["1797983970"])", std::nullopt},
        ReplyCase{"NotJson", "<html>502 Bad Gateway</html>", std::nullopt},
        ReplyCase{"Truncated", R"({"dateString":"17979)", std::nullopt},
        ReplyCase{"NoBody", "", std::nullopt}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
