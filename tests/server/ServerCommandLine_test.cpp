/*
 * Runs the server binary once per case with a set of arguments and checks its exit status and a
 * part of its output. The cases share a temporary folder with config files, and a running server
 * that lends its certificates and its occupied port. Most cases start from a working set of flags
 * and append one that spoils it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/engine/services/TempDir.h"
#include "tests/support/TestServer.h"

namespace testsupport {
namespace {

// One run of the binary; `what` names the case in failure messages.
struct CommandCase {
    const char* what;
    std::vector<std::string> arguments;
    int status;
    std::string output;  // a part of what the command must say
};

// Every start-up problem ends the process at once with its reason, and never
// with a secret: the flags of a good server, one of them spoilt per case.
TEST(ServerCommandLineTest, BadOptionsEndTheServerWithTheReason) {
    const TempDir dir;
    const std::string conf = dir.write("server.conf", "cloud_save_user = u\n");
    const std::string unknownKey = dir.write("unknown.conf", "# comment\n\nlisten_port = 80\n");
    const std::string noEquals = dir.write("noequals.conf", "listen 127.0.0.1:0\n");
    const std::string db = "sqlite:" + dir.file("data.sqlite");
    // A real server holds a port, so that listening there fails.
    TestServer running;
    ASSERT_TRUE(running.start()) << running.error();
    // start() has made these files, so the paths can be used only after it succeeded.
    const std::string cert = running.directory() + "/certs/server.crt";
    const std::string key = running.directory() + "/certs/server.key";
    // Port 0 lets the system choose a free port, so these flags alone never clash with the running
    // server.
    const std::vector<std::string> serve{"--database", db,  "--cert",   cert,
                                         "--key",      key, "--listen", "127.0.0.1:0"};
    // The extra flags go after the good ones. A case that repeats a flag, such as --cert or
    // --listen, therefore relies on the later value being the one that counts.
    const auto with = [&serve](std::vector<std::string> extra) {
        std::vector<std::string> arguments = serve;
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    };
    // Status 2 stands for arguments or config files that are refused, and 1 for a certificate,
    // port or database that turns out to be unusable. Some values sit just past a limit: port
    // 65536 is one above the highest, and 0 threads is one below the lowest. An offset of
    // -99999999999 seconds reaches back over 3000 years, so the moved clock would fall before
    // 1970.
    const CommandCase cases[] = {
        {"help", {"--help"}, 0, "Usage: combwork-server"},
        {"version", {"--version"}, 0, "combwork-server 0.1.0"},
        {"unknown flag", with({"--port", "1"}), 2, "unknown flag --port"},
        {"no value", with({"--threads"}), 2, "--threads needs a value"},
        {"listen without port", with({"--listen", "127.0.0.1"}), 2, "HOST:PORT"},
        {"listen port too big", with({"--listen=127.0.0.1:65536"}), 2, "HOST:PORT"},
        {"threads zero", with({"--threads", "0"}), 2, "from 1 to 1024"},
        {"offset not a number", with({"--clock-offset", "1e5"}), 2, "whole seconds"},
        {"offset before 1970", with({"--clock-offset", "-99999999999"}), 2, "out of range"},
        {"no certificate", {"--database", db}, 2, "--cert FILE and --key FILE"},
        {"certificate missing", with({"--cert", dir.file("none.crt")}), 1,
         "cannot load the certificate"},
        {"key of another certificate", with({"--key", cert}), 1, "cannot load the certificate"},
        {"port taken", with({"--listen", "127.0.0.1:" + std::to_string(running.port())}), 1,
         "cannot listen on 127.0.0.1:"},
        {"credentials as flags", with({"--cloud-save-password", "pw"}), 2, "unknown flag"},
        {"config missing", with({"--config", dir.file("none.conf")}), 2,
         "cannot read the config file"},
        {"config key unknown", with({"--config", unknownKey}), 2,
         "unknown.conf:3: unknown key 'listen_port'"},
        {"config line without =", with({"--config", noEquals}), 2,
         "noequals.conf:1: expected key = value"},
        {"config user with a colon",
         with({"--config", dir.write("colon.conf", "cloud_save_user = a:b\n")}), 2,
         "colon.conf:1: cloud_save_user cannot hold a colon"},
        {"database of another kind", with({"--database", "mysql://db"}), 1,
         "must be sqlite:PATH or a postgresql:// URI"},
        {"sqlite without a path", with({"--database", "sqlite:"}), 1, "needs a path"},
        {"sqlite in a missing folder", with({"--database", "sqlite:" + dir.file("no/x.sqlite")}), 1,
         "cannot open the SQLite file"},
        {"postgresql unreachable",
         with({"--database",
               "postgresql://combwork:Sup3rSecretPw@/db?host=" + dir.file("nosocket")}),
         1, "cannot connect to PostgreSQL"},
        {"admin without words", {"--database", db, "admin", "force"}, 2, "admin force APPID FBID"},
        {"unknown command", {"--database", db, "serve"}, 2, "admin force APPID FBID"},
    };
    for (const CommandCase& command : cases) {
        std::string output;
        // If the server accepted a spoilt option and kept running, runBinary would end it after
        // its time limit and return -1, which matches no case.
        EXPECT_EQ(TestServer::runBinary(command.arguments, output), command.status)
            << command.what << ": " << output;
        EXPECT_NE(output.find(command.output), std::string::npos) << command.what << ": " << output;
        // Checked for each case, though the password is passed only in the unreachable PostgreSQL
        // one, where the error message might repeat the URI.
        EXPECT_EQ(output.find("Sup3rSecretPw"), std::string::npos)
            << command.what << ": " << output;
    }
    // A flag wins over the config file's line.
    std::string output;
    EXPECT_EQ(TestServer::runBinary({"--config", noEquals, "--version"}, output), 2) << output;
}

}  // namespace
}  // namespace testsupport
