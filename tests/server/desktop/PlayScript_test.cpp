// scripts/play as a player runs it: the game in a real window (under Xvfb)
// with the reference server started beside it, and the game alone when the
// server cannot start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/engine/services/TempDir.h"
#include "tests/support/HttpsTestClient.h"

namespace testsupport {
namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int permissions(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

class PlayScriptTest : public testing::Test {
  protected:
    // Runs scripts/play with the XDG folders in the temp dir and a script that
    // lets the game start, then quits; its exit status, output in `output`.
    int play(const std::string& dataHome, std::string& output) {
        const std::string script = home_.write("play.txt", "wait 3\nquit\n");
        const std::string command =
            "env XDG_DATA_HOME='" + dataHome + "' XDG_CONFIG_HOME='" + home_.file("config") +
            "' HOME='" + home_.path() + "' COMBWORK_BUILD_DIR='" + COMBWORK_BUILD_DIR + "' '" +
            COMBWORK_SOURCE_DIR + "/scripts/play' --window 450x720 --fixed-step --data-dir '" +
            home_.file("game") + "' --script '" + script + "' > '" + home_.file("output") +
            "' 2>&1";
        const int status = std::system(command.c_str());
        output = readFile(home_.file("output"));
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    TempDir home_;
};

TEST_F(PlayScriptTest, TheGameAsksTheServerStartedForItAndTheServerStopsAfterwards) {
    std::string output;
    ASSERT_EQ(play(home_.file("data"), output), 0) << output;

    const std::string serverDir = home_.file("data/combwork-server");
    const std::string log = readFile(serverDir + "/server.log");
    EXPECT_NE(log.find(" GET /time 200 "), std::string::npos) << log << output;
    // The secrets stay private to the player.
    EXPECT_EQ(permissions(serverDir), 0700);
    EXPECT_EQ(permissions(serverDir + "/server.conf"), 0600);
    EXPECT_EQ(permissions(serverDir + "/certs/server.key"), 0600);

    const std::string listening = "listening on ";
    const size_t at = log.find(listening);
    ASSERT_NE(at, std::string::npos) << log;
    const size_t begin = at + listening.size();
    const std::string url = log.substr(begin, log.find('\n', begin) - begin);
    HttpsTestClient client(serverDir + "/certs/ca.crt");
    const HttpsTestClient::Reply after = client.get(url + "/time");
    EXPECT_FALSE(after.answered) << "the server still runs after the game: " << after.body;
}

TEST_F(PlayScriptTest, TheGamePlaysWhenTheServerCannotStart) {
    // A data home below a plain file: the server has nowhere to keep its files.
    const std::string blocked = home_.write("not-a-folder", "") + "/data";
    std::string output;
    EXPECT_EQ(play(blocked, output), 0) << output;
    EXPECT_NE(output.find("playing without it"), std::string::npos) << output;
}

}  // namespace
}  // namespace testsupport
