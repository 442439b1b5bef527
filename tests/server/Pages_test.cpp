/*
 * Fetches the game's web pages over HTTPS and checks their text. One server and one client are
 * started for the whole suite and shared through static pointers, so the tests must not change the
 * server's state. Each test gets its bodies through page(), which also checks for status 200, and
 * then searches them with contains() for exact pieces of HTML.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/support/HttpsTestClient.h"
#include "tests/support/TestServer.h"

namespace testsupport {
namespace {

// The game's web pages from one running server.
class PagesTest : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        server = new TestServer();
        ASSERT_TRUE(server->start()) << server->error();
        // The client comes after start(), because starting is what makes the certificate authority
        // file that it trusts.
        client = new HttpsTestClient(server->caFile());
    }
    static void TearDownTestSuite() {
        delete client;
        delete server;
        client = nullptr;
        server = nullptr;
    }
    static std::string page(const std::string& path) {
        const HttpsTestClient::Reply reply = client->get(server->url() + path);
        // EXPECT rather than ASSERT, as gtest's fatal checks can't be used in a function that
        // returns a value. After a wrong status the caller still gets the body.
        EXPECT_EQ(reply.status, 200) << path << " " << reply.error;
        return reply.body;
    }
    static bool contains(const std::string& body, const std::string& text) {
        return body.find(text) != std::string::npos;
    }

    static TestServer* server;
    static HttpsTestClient* client;
};

TestServer* PagesTest::server = nullptr;
HttpsTestClient* PagesTest::client = nullptr;

TEST_F(PagesTest, EveryPageTheGameAsksForIsThere) {
    struct Case {
        const char* path;
        const char* heading;
    };
    const Case cases[] = {
        {"/license", "<h1>Terms of Use</h1>"},
        {"/ad_consent", "<h1>Our advertising partners</h1>"},
        {"/index1.html?app=com.quillfengames.favohummle", "<h1>More games from Quillfen</h1>"},
        {"/privacy_policy.php", "<h1>Privacy Policy</h1>"},
        {"/license-agreement.php", "<h1>License Agreement</h1>"},
    };
    for (const Case& c : cases) {
        const std::string body = page(c.path);
        EXPECT_TRUE(body.starts_with("<!DOCTYPE html>")) << c.path;
        EXPECT_TRUE(contains(body, c.heading)) << c.path;
        EXPECT_TRUE(contains(body, "</html>")) << c.path;
    }
}

TEST_F(PagesTest, TheConsentPagesLeaveTheirBackgroundToTheScreen) {
    for (const char* path : {"/license", "/ad_consent"}) {
        EXPECT_FALSE(contains(page(path), "background")) << path;
    }
}

TEST_F(PagesTest, TheMoreAppsPageListsTheMakersOtherGamesAndABackLink) {
    // The app parameter names the game that asks, and the page leaves that game out of its list.
    const std::string forUs = page("/index1.html?app=com.quillfengames.favohummle");
    EXPECT_TRUE(contains(forUs, "href=\"combwork:back\""));
    // The angle brackets match a whole element text, so the word may still appear elsewhere, as it
    // does in the combwork: links.
    EXPECT_FALSE(contains(forUs, ">Combwork<"));
    for (const char* game : {"hivesort", "pollenpairs", "nectarlines"}) {
        EXPECT_TRUE(contains(forUs, std::string("href=\"combwork:https://play.google.com/store/"
                                                "apps/details?id=com.quillfengames.") +
                                        game + "\""))
            << game;
    }

    const std::string forAnother = page("/index1.html?app=com.quillfengames.hivesort");
    EXPECT_TRUE(contains(forAnother, ">Combwork<"));
    EXPECT_FALSE(contains(forAnother, ">Hive Sort<"));

    // Without an app parameter nothing is left out, so all four names must be there.
    const std::string forNobody = page("/index1.html");
    for (const char* name : {">Combwork<", ">Hive Sort<", ">Pollen Pairs<", ">Nectar Lines<"}) {
        EXPECT_TRUE(contains(forNobody, name)) << name;
    }
}

TEST_F(PagesTest, WhatTheAppIdSaysNeverGetsIntoThePage) {
    const std::string body = page("/index1.html?app=%3Cscript%3Ealert(1)%3C%2Fscript%3E");
    EXPECT_FALSE(contains(body, "<script"));
    // HTML escaping would change the tag but leave this text as it is, so even an escaped echo of
    // the parameter fails here.
    EXPECT_FALSE(contains(body, "alert(1)"));
    EXPECT_TRUE(contains(body, ">Combwork<"));
}

}  // namespace
}  // namespace testsupport
