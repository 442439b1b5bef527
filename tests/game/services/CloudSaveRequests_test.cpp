#include "game/services/CloudSaveRequests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(CloudSaveRequests, BodiesAreCompactWithTheMembersInOrder) {
    EXPECT_EQ(cloudSaveReadBody("10203040"), R"({"appId":"favohummle","fbId":"10203040"})");
    const LocalProgress progress{"10203040", 57, {2, 4}, "1719359970", "1.4.2", "ANDROID"};
    EXPECT_EQ(cloudSaveWriteBody(progress),
              R"({"appId":"favohummle","fbId":"10203040","coins":57,"lvl":[2,4],)"
              R"("lastUpdatedtime":"1719359970","appVersion":"1.4.2","OS":"ANDROID"})");
}

TEST(CloudSaveRequests, TextsAreEscapedNotSpliced) {
    const std::string id = std::string("a\"b\\c\n", 6) + std::string(1, '\0') + "Año";
    EXPECT_EQ(cloudSaveReadBody(id),
              "{\"appId\":\"favohummle\",\"fbId\":\"a\\\"b\\\\c\\n\\u0000Año\"}");
    const LocalProgress progress{"x", -2, {0, 0}, "5", "1\",\"OS\":\"IOS", "ANDROID"};
    EXPECT_EQ(cloudSaveWriteBody(progress),
              R"({"appId":"favohummle","fbId":"x","coins":-2,"lvl":[0,0],"lastUpdatedtime":"5",)"
              R"("appVersion":"1\",\"OS\":\"IOS","OS":"ANDROID"})");
}

TEST(CloudSaveRequests, HeadersInOrderWithBasicCredentials) {
    EXPECT_EQ(cloudSaveHeaders(false, "Aladdin", "open sesame"),
              (std::vector<std::string>{"Content-Type: application/json; charset=utf-8",
                                        "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="}));
    EXPECT_EQ(cloudSaveHeaders(true, "Aladdin", "open sesame"),
              (std::vector<std::string>{"Content-Type: application/json; charset=utf-8",
                                        "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ==",
                                        "Accept: application/json"}));
}

TEST(CloudSaveRequests, Base64PadsEachLength) {
    // RFC 4648's test vectors, and bytes with the high bit set.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xff\xfe\xfd", "//79"},
        {std::string("\0\0", 2), "AAA="},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(base64Encode(bytes), text) << bytes;
    }
}

}  // namespace
