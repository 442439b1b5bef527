// End-to-end: the whole game with the real HTTP transport against time
// servers that fail in every way a network can. Requests go out at most one
// at a time and no more often than the doubling retry timer allows, and the
// game stays playable throughout.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/app/Director.h"
#include "engine/backend/curl/CurlHttpTransport.h"
#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/backend/headless/TestDriver.h"
#include "engine/services/FileUtils.h"
#include "engine/services/SettingsStore.h"
#include "game/app/AppConfig.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameManager.h"
#include "game/app/GameServices.h"
#include "game/content/ChallengeManager.h"
#include "game/scenes/HomeScene.h"
#include "game/scenes/LevelsScene.h"
#include "tests/e2e/TimeServerPeers.h"
#include "tests/engine/backend/curl/LoopbackSocketServer.h"
#include "tests/support/TestServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// How the game reaches a peer: its address, and the peer itself (kept alive).
struct Peer {
    std::string url{};
    std::shared_ptr<void> keepAlive{};
    // False for a peer that never answers: the test cannot wait for it.
    bool answers = true;
    // The certificate authority the game trusts; empty: the system's.
    std::string caFile{};
};

// The reference server, started.
std::shared_ptr<testsupport::TestServer> referenceServer() {
    auto server = std::make_shared<testsupport::TestServer>();
    EXPECT_TRUE(server->start()) << server->error();
    return server;
}

std::shared_ptr<engine::LoopbackSocketServer> socketPeer(std::optional<std::string> reply) {
    return std::make_shared<engine::LoopbackSocketServer>(std::move(reply));
}

struct PeerCase {
    const char* name;
    std::function<Peer()> make;
};

// The whole game against one time server peer.
class TimeServerGame : public ::testing::Test {
  protected:
    void launch(Peer game) {
        savedConfig = appConfig();
        peer = std::move(game);
        appConfig().timeServerUrl = peer.url;
        log = std::make_shared<RequestLog>();
        engine::TestDriver::Options options;
        options.searchPaths = {COMBWORK_ASSET_DIR};
        options.onReset = resetGameServices;
        options.makeHttpTransport = [this] {
            return std::make_unique<CountingTransport>(
                std::make_unique<engine::CurlHttpTransport>(
                    engine::CurlHttpTransport::Options{peer.caFile}),
                log);
        };
        options.makeApplication = [] {
            engine::FileUtils::getInstance()->loadFilenameLookupDictionaryFromFile(
                "filenameLookup.plist");
            engine::SettingsStore* store = engine::SettingsStore::getInstance();
            store->setBoolForKey("tutorials_completed", true);
            store->flush();
            return std::make_unique<AppDelegate>();
        };
        driver = std::make_unique<engine::TestDriver>(options);
    }
    void TearDown() override {
        driver.reset();
        peer = {};
        appConfig() = savedConfig;
    }

    // Runs frames for `seconds` of game time. A peer that answers is given
    // the real time it needs (bounded) before the next frame, as on a device
    // where a loopback reply arrives well within a frame.
    void play(float seconds) {
        const int frames = int(seconds * 60);
        for (int frame = 0; frame < frames; ++frame) {
            const auto giveUp = Clock::now() + std::chrono::seconds(5);
            while (peer.answers && log->underWay() > 0 && Clock::now() < giveUp) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
            driver->advanceFrames(1);
        }
    }

    AppConfig savedConfig;
    Peer peer;
    std::shared_ptr<RequestLog> log;
    std::unique_ptr<engine::TestDriver> driver;
};

class TimeServerRetry : public TimeServerGame, public ::testing::WithParamInterface<PeerCase> {
  protected:
    void SetUp() override { launch(GetParam().make()); }
};

// 70 s of failures: asked at 0, 2, 6, 14, 30 and 62 s, never two at once.
TEST_P(TimeServerRetry, RetriesNoFasterThanTheDoublingTimerAndTheGameStaysPlayable) {
    play(70);
    ChallengeManager* challenges = ChallengeManager::getInstance();
    EXPECT_FALSE(challenges->getNetworkTimeLoaded());
    EXPECT_EQ(log->mostAtOnce(), 1);
    const std::vector<int64_t> started = log->startedAtMs();
    ASSERT_FALSE(started.empty());
    if (peer.answers) {
        EXPECT_EQ(started.size(), 6u);
    } else {
        EXPECT_EQ(started.size(), 1u) << "a request still under way is never joined";
    }
    const int64_t gapsMs[] = {2000, 4000, 8000, 16000, 32000};
    for (size_t i = 1; i < started.size() && i <= std::size(gapsMs); ++i) {
        EXPECT_GE(started[i] - started[i - 1], gapsMs[i - 1] - 50) << "retry " << i;
    }

    // Playable: the home screen answers, the challenges say they need the
    // internet, and play opens the levels.
    ASSERT_NE(dynamic_cast<HomeScene*>(driver->getRunningScene()), nullptr);
    ASSERT_TRUE(driver->tap("challenges"));
    driver->advance(0.5f);
    ASSERT_FALSE(driver->platform().messageBoxes().empty());
    EXPECT_EQ(driver->platform().messageBoxes().back().title, "Internet required for Challenges");
    ASSERT_TRUE(driver->tap("play"));
    driver->advance(0.5f);
    EXPECT_NE(dynamic_cast<LevelsScene*>(driver->getRunningScene()), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Peers, TimeServerRetry,
    ::testing::Values(
        PeerCase{"ReferenceServerStopped",
                 [] {
                     auto server = referenceServer();
                     server->stop();
                     return Peer{
                         .url = server->url(), .keepAlive = server, .caFile = server->caFile()};
                 }},
        PeerCase{"ReferenceServerNotTrusted",
                 [] {
                     auto server = referenceServer();
                     return Peer{.url = server->url(), .keepAlive = server};
                 }},
        PeerCase{"Refusing",
                 [] {
                     return Peer{.url =
                                     "http://127.0.0.1:" + std::to_string(refusingLoopbackPort())};
                 }},
        PeerCase{"Http500",
                 [] {
                     auto server = socketPeer(
                         "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 21\r\n"
                         "Connection: close\r\n\r\nInternal Server Error");
                     return Peer{.url = server->url(""), .keepAlive = server};
                 }},
        PeerCase{"GarbageBytes",
                 [] {
                     auto server = socketPeer(std::string("\x16\x03\x01 not HTTP at all\r\n\r\n"));
                     return Peer{.url = server->url(""), .keepAlive = server};
                 }},
        PeerCase{
            "GarbageBody",
            [] {
                auto server = socketPeer(
                    "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n"
                    "Content-Length: 22\r\nConnection: close\r\n\r\n{\"dateString\": \"-5\"}\r\n");
                return Peer{.url = server->url(""), .keepAlive = server};
            }},
        PeerCase{"Hanging",
                 [] {
                     auto server = socketPeer(std::nullopt);
                     return Peer{.url = server->url(""), .keepAlive = server, .answers = false};
                 }}),
    [](const auto& test) { return std::string(test.param.name); });

// The server is down for the first 20 s; the retry 30 s in finds it back,
// and nothing is asked after that.
TEST_F(TimeServerGame, TheTimeComesWithTheFirstRetryAfterTheServerIsBack) {
    auto server = referenceServer();
    server->stop();
    launch(Peer{.url = server->url(), .keepAlive = server, .caFile = server->caFile()});
    play(20);
    EXPECT_EQ(log->count(), 4u);  // 0, 2, 6 and 14 s
    ASSERT_TRUE(server->restart()) << server->error();
    play(15);
    ChallengeManager* challenges = ChallengeManager::getInstance();
    ASSERT_TRUE(challenges->getNetworkTimeLoaded());
    EXPECT_EQ(log->count(), 5u);
    EXPECT_EQ(challenges->getTimeServerRetrySec(), ChallengeManager::kTimeServerRetrySec);
    // The server's clock, the device's own wall clock set far off.
    EXPECT_NEAR(double(challenges->getEpochTimeNow()),
                double(std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count()),
                120.0);
    play(120);
    EXPECT_EQ(log->count(), 5u);
    EXPECT_EQ(log->mostAtOnce(), 1);
}

}  // namespace
