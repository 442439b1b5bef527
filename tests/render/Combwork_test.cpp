// The combwork executable as a player or a tester runs it, in a window under
// Xvfb: a scripted run leaves a screenshot of the game, a failing script
// names its line, bad flags are refused.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <rapidjson/document.h>

#include "engine/render/Image.h"
#include "engine/services/SettingsStore.h"
#include "tests/engine/services/TempDir.h"
#include "tests/render/ChildExit.h"
#include "tests/support/TestServer.h"

namespace {

class CombworkTest : public testing::Test {
  protected:
    // Runs combwork in the temp dir with these arguments; its exit status,
    // with stderr kept in `errors`.
    int run(const std::string& arguments) {
        const std::string command =
            "cd '" + dir.path() + "' && '" COMBWORK_EXECUTABLE "' --data-dir '" + dir.file("data") +
            "' " + arguments + " >'" + dir.file("out.txt") + "' 2>'" + dir.file("err.txt") + "'";
        const int status = std::system(command.c_str());
        errors = read("err.txt");
        output = read("out.txt");
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Starts combwork in the background as run() does (stderr in `errName`); its pid.
    pid_t start(const std::string& arguments, const std::string& errName) {
        const std::string command =
            "cd '" + dir.path() + "' && exec '" COMBWORK_EXECUTABLE "' --data-dir '" +
            dir.file("data") + "' " + arguments + " >/dev/null 2>'" + dir.file(errName) + "'";
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        return child;
    }

    // Waits (at most `limit`) until the file holds `text`.
    bool waitForText(const std::string& name, const std::string& text,
                     std::chrono::seconds limit) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (read(name).find(text) == std::string::npos) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    std::string read(const std::string& name) const {
        std::ifstream in(dir.file(name));
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // A PNG the run wrote; empty (0 x 0) when there is none.
    engine::Image image(const std::string& name) const {
        engine::Image decoded;
        const std::string png = read(name);
        decoded.initWithData(reinterpret_cast<const uint8_t*>(png.data()), png.size());
        return decoded;
    }

    // The text of the first label that is a child of the node named `name` in
    // a scene dump, or "" when there is none.
    static std::string labelText(const std::string& dumpJson, const std::string& name) {
        rapidjson::Document dump;
        dump.Parse(dumpJson.c_str());
        const rapidjson::Value* node = dump.IsObject() ? findNamed(dump, name) : nullptr;
        if (node == nullptr) {
            return "";
        }
        if (node->HasMember("text")) {
            return (*node)["text"].GetString();
        }
        for (const auto& child : (*node)["children"].GetArray()) {
            if (child.HasMember("text")) {
                return child["text"].GetString();
            }
        }
        return "";
    }
    // The first label text in the dump that starts with `prefix`.
    static std::string labelStartingWith(const std::string& dumpJson, const std::string& prefix) {
        rapidjson::Document dump;
        dump.Parse(dumpJson.c_str());
        return dump.IsObject() ? firstTextStartingWith(dump, prefix) : "";
    }
    static const rapidjson::Value* findNamed(const rapidjson::Value& node,
                                             const std::string& name) {
        if (node.HasMember("name") && node["name"].GetString() == name) {
            return &node;
        }
        if (node.HasMember("children")) {
            for (const auto& child : node["children"].GetArray()) {
                if (const rapidjson::Value* found = findNamed(child, name)) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    static std::string firstTextStartingWith(const rapidjson::Value& node,
                                             const std::string& prefix) {
        if (node.HasMember("text") && std::string(node["text"].GetString()).starts_with(prefix)) {
            return node["text"].GetString();
        }
        if (node.HasMember("children")) {
            for (const auto& child : node["children"].GetArray()) {
                const std::string found = firstTextStartingWith(child, prefix);
                if (!found.empty()) {
                    return found;
                }
            }
        }
        return "";
    }

    TempDir dir;
    std::string errors;
    std::string output;
};

TEST_F(CombworkTest, ScriptedRunWritesAScreenshotShowingTheGame) {
    dir.write("s.txt", "# let the splash hand over\nwait 2\nscreenshot shot.png\nquit\n");
    ASSERT_EQ(run("--fixed-step --window 400x640 --script s.txt"), 0) << errors;
    const engine::Image shot = image("shot.png");
    ASSERT_EQ(shot.getWidth(), 400);
    ASSERT_EQ(shot.getHeight(), 640);
    int notClear = 0;
    std::set<uint32_t> colours;
    for (int y = 0; y < shot.getHeight(); y += 4) {
        for (int x = 0; x < shot.getWidth(); x += 4) {
            const engine::Color4B c = shot.getPixel(x, y);
            notClear += (c.r | c.g | c.b) != 0 ? 1 : 0;
            colours.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
    }
    const int probes = (400 / 4) * (640 / 4);
    EXPECT_GT(notClear, probes * 3 / 4) << "most of the screen is drawn";
    EXPECT_GT(colours.size(), 50u) << "a scene, not a flat fill";
}

// 512 x 384 is wider than the game's 3 : 4: the home screen shows in the middle
// 288 x 384, the honeycomb ground on both sides, and the screenshot is the
// whole window. (The home screen, once its fade is over: the splash hands over
// as soon as the sheets are loaded, which takes its own time.)
TEST_F(CombworkTest, AWideWindowShowsTheGameInAPortraitAreaWithTheGroundBeside) {
    dir.write("s.txt", "expect play 30\nwait 1\nscreenshot shot.png\nquit\n");
    ASSERT_EQ(run("--fixed-step --window 512x384 --script s.txt"), 0) << errors;
    const engine::Image shot = image("shot.png");
    ASSERT_EQ(shot.getWidth(), 512);
    ASSERT_EQ(shot.getHeight(), 384);
    const auto homeYellow = [](engine::Color4B c) {
        return c.r > 230 && c.g > 180 && c.g < 225 && c.b < 60;
    };
    EXPECT_TRUE(homeYellow(shot.getPixel(113, 5)));
    EXPECT_TRUE(homeYellow(shot.getPixel(398, 5)));
    for (const int x : {0, 60, 111, 400, 460, 511}) {
        std::set<uint32_t> shades;
        for (int y = 0; y < 384; y += 3) {
            const engine::Color4B c = shot.getPixel(x, y);
            EXPECT_TRUE(c.r > c.g && c.g > c.b && c.r < 180)
                << "brown ground at " << x << ", " << y;
            shades.insert(uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b);
        }
        EXPECT_GT(shades.size(), 5u) << "the honeycomb, not a flat fill, at x " << x;
    }
}

TEST_F(CombworkTest, FailingScriptNamesItsLineAndExitsNonZero) {
    dir.write("s.txt", "wait 0.1\nexpect no_such_node 0.2\nquit\n");
    EXPECT_NE(run("--fixed-step --window 400x640 --script s.txt"), 0);
    EXPECT_NE(errors.find("s.txt line 2"), std::string::npos) << errors;
}

TEST_F(CombworkTest, ScriptWithAnUnknownCommandIsRefusedBeforeTheGameStarts) {
    dir.write("s.txt", "wait 1\nfly away\n");
    EXPECT_EQ(run("--script s.txt"), 2);
    EXPECT_NE(errors.find("line 2"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("native start"), std::string::npos) << "the game never started";
}

TEST_F(CombworkTest, StatsArePrintedAtTheEnd) {
    dir.write("s.txt", "wait 0.5\nquit\n");
    ASSERT_EQ(run("--fixed-step --stats --window 400x640 --script s.txt"), 0) << errors;
    for (const char* part : {"stats total:", "frame wall", "main thread cpu", "process cpu",
                             "draw calls", "damaged"}) {
        EXPECT_NE(output.find(part), std::string::npos) << part << " in " << output;
    }
}

TEST_F(CombworkTest, HelpVersionAndBadFlags) {
    EXPECT_EQ(run("--help"), 0);
    EXPECT_NE(output.find("--script FILE"), std::string::npos);
    EXPECT_EQ(run("--version"), 0);
    EXPECT_EQ(output.rfind("combwork ", 0), 0u) << output;
    EXPECT_EQ(run("--window tiny"), 2);
    EXPECT_NE(errors.find("WIDTHxHEIGHT"), std::string::npos) << errors;
}

TEST_F(CombworkTest, ASecondGameOnTheSameDataSaysSoAndEnds) {
    dir.write("s.txt", "wait 60\nquit\n");
    const pid_t first = start("--fixed-step --window 400x640 --script s.txt", "first.txt");
    ASSERT_TRUE(waitForText("first.txt", "native start", std::chrono::seconds(30)));

    EXPECT_EQ(run("--fixed-step --window 400x640 --script s.txt"), 1);
    EXPECT_NE(errors.find("already running"), std::string::npos) << errors;

    ::kill(first, SIGTERM);
    EXPECT_EQ(waitForChildExit(first, std::chrono::seconds(30)), 128 + SIGTERM);
    dir.write("quick.txt", "wait 0.1\nquit\n");
    EXPECT_EQ(run("--fixed-step --window 400x640 --script quick.txt"), 0)
        << "the data is free once the first game has ended: " << errors;
}

// The first flush of the session (the splash counts it) meets a full disk and
// stays in memory; SIGTERM ends the game with it written.
TEST_F(CombworkTest, SigtermEndsTheGameWithWhatItHeldWritten) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    std::filesystem::create_directories(dir.file("data"));
    std::filesystem::create_symlink("/dev/full", dir.file("data/settings.dat.tmp"));
    dir.write("s.txt", "wait 60\nquit\n");
    const pid_t game = start("--fixed-step --window 400x640 --script s.txt", "err.txt");
    ASSERT_TRUE(waitForText("err.txt", "cannot be saved", std::chrono::seconds(30)))
        << read("err.txt");

    ::kill(game, SIGTERM);
    EXPECT_EQ(waitForChildExit(game, std::chrono::seconds(30)), 128 + SIGTERM) << read("err.txt");
    engine::SettingsStore::getInstance()->setStorageDirectory(dir.file("data"));
    EXPECT_EQ(engine::SettingsStore::getInstance()->getIntegerForKey("session_count"), 1);
    engine::SettingsStore::destroyInstance();
}

// The desktop stands in for the Java layer: on a stage with bee coins, "watch
// video" shows the overlay with its countdown, and when it ends the stage's
// coins are paid a second time and reach the counter.
TEST_F(CombworkTest, TheDesktopRewardVideoDoublesAStagesBeeCoins) {
    // A player who finished the tutorial and stands at the first stage with bee coins.
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setStorageDirectory(dir.file("data"));
    store->setBoolForKey("tutorials_completed", true);
    store->setIntegerForKey("last_unlocked_level_stage", 4);
    store->flush();
    engine::SettingsStore::destroyInstance();
    dir.write("s.txt",
              "wait 3\ntap play\nexpect hex 3\nwait 1.5\ntap hex\nexpect stage#4 3\nwait 1.5\n"
              "tap stage#4\nexpect hint 3\nwait 1\nsolve\nexpect watch_ad 8\nwait 1.5\n"
              "dump before.json\ntap watch_ad\nexpect video_countdown 1\nscreenshot video.png\n"
              "wait 7\ndump after.json\nquit\n");
    ASSERT_EQ(run("--fixed-step --window 800x1280 --script s.txt"), 0) << errors;

    const int coinsBefore = std::stoi(labelText(read("before.json"), "coins"));
    const std::string amount = labelStartingWith(read("before.json"), "+");
    ASSERT_FALSE(amount.empty()) << "the stage carried no bee coins";
    const int beeCoins = std::stoi(amount.substr(1));
    EXPECT_GE(beeCoins, 2);
    EXPECT_EQ(coinsBefore, 35 + beeCoins);
    EXPECT_EQ(std::stoi(labelText(read("after.json"), "coins")), 35 + 2 * beeCoins);
    EXPECT_EQ(labelText(read("after.json"), "video_countdown"), "") << "the overlay has gone";

    engine::Image shot;
    const std::string png = read("video.png");
    ASSERT_TRUE(shot.initWithData(reinterpret_cast<const uint8_t*>(png.data()), png.size()));
    // The veil darkens the corners; the panel in the middle is light.
    const engine::Color4B corner = shot.getPixel(20, 1260);
    const engine::Color4B middle = shot.getPixel(150, 520);
    EXPECT_LT(int(corner.r) + corner.g + corner.b, 150);
    EXPECT_GT(int(middle.r) + middle.g + middle.b, 600);
}

// A player for whom consent is due meets the consent screen with the legal
// pages of the data-request site: the reference server on loopback, fetched
// over HTTPS, painted on the screen's white under the page titles.
TEST_F(CombworkTest, TheConsentScreenShowsTheDataRequestSitesPages) {
    testsupport::TestServer server;
    ASSERT_TRUE(server.start()) << server.error();
    engine::SettingsStore* store = engine::SettingsStore::getInstance();
    store->setStorageDirectory(dir.file("data"));
    store->setBoolForKey("show_terms", true);
    store->flush();
    engine::SettingsStore::destroyInstance();
    dir.write("game.conf",
              "data_request_site_url = " + server.url() + "\nca_file = " + server.caFile() + "\n");
    // In real time: the pages come over the network, well within the waits.
    dir.write("s.txt",
              "expect terms_accept 30\nwait 4\nscreenshot terms.png\ntap terms_accept\n"
              "expect accept 5\nwait 4\nscreenshot ad.png\nquit\n");
    ASSERT_EQ(run("--config game.conf --window 800x1280 --script s.txt"), 0) << errors;

    // Page text in the web view's upper part (its first 260 points, below the
    // title or the description); "Page not available" would stand in its middle.
    const auto pageText = [](const engine::Image& shot, int top) {
        int dark = 0;
        for (int y = top; y < top + 260; ++y) {
            for (int x = 60; x < 760; ++x) {
                const engine::Color4B c = shot.getPixel(x, y);
                dark += c.r < 130 && c.g < 130 && c.b < 130 ? 1 : 0;
            }
        }
        return dark;
    };
    const engine::Image terms = image("terms.png");
    const engine::Image ad = image("ad.png");
    ASSERT_EQ(terms.getHeight(), 1280);
    ASSERT_EQ(ad.getHeight(), 1280);
    // The web views start at 0.1 H below the top, the ad-consent one 70 further.
    EXPECT_GT(pageText(terms, 140), 1500) << "the terms page";
    EXPECT_GT(pageText(ad, 210), 1500) << "the advertising partners page";
    // Transparent: the page's ground is the screen's white.
    const engine::Color4B ground = terms.getPixel(64, 960);
    EXPECT_GT(int(ground.r) + ground.g + ground.b, 750);
    EXPECT_NE(server.log().find("/license"), std::string::npos) << server.log();
    EXPECT_NE(server.log().find("/ad_consent"), std::string::npos) << server.log();
}

TEST_F(CombworkTest, UnreadableConfigFileStopsTheStart) {
    EXPECT_EQ(run("--config missing.conf"), 1);
    EXPECT_NE(errors.find("missing.conf"), std::string::npos) << errors;
}

}  // namespace
