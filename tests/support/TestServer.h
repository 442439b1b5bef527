#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/engine/services/TempDir.h"

namespace testsupport {

// The reference server, run for one test: the real combwork-server binary on
// 127.0.0.1 on a port the system picks, with a certificate authority and a
// server certificate made for it, cloud-save credentials made up now, and its
// data (an SQLite file unless a PostgreSQL database is given) in a temporary
// directory of its own. start() waits until the server listens; the
// destructor stops it and removes the directory.
//
// The server is ended (SIGTERM) if the thread that started it ends first, so
// a killed test leaves nothing running: start and restart it from the
// test's own thread.
//
// To point the game at it: time_server_url and cloud_save_url = url(),
// ca_file = caFile(), cloud_save_user and cloud_save_password = user() and
// password(). To move its clock, restart it with another clockOffsetSec: the
// port, the certificate, the credentials and the data stay.
class TestServer {
  public:
    struct Options {
        // Added to the server's clock; see offsetToReach().
        std::int64_t clockOffsetSec = 0;
        // A --database value; empty: an SQLite file in the server's directory.
        std::string database;
        // False: the server gets no credentials, so its cloud save refuses all.
        bool withCredentials = true;
    };

    TestServer();
    explicit TestServer(Options options);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Starts the server and waits (at most 60 s) until it listens. False, with
    // the reason in error(), when it could not be started.
    [[nodiscard]] bool start();
    // Stops the server and starts it again on the same port with `options`
    // (data, certificate and credentials kept).
    [[nodiscard]] bool restart(Options options);
    [[nodiscard]] bool restart() { return restart(options_); }
    // SIGTERM, then waits for the server to finish the requests under way (at
    // most 15 s, then SIGKILL).
    void stop();
    // SIGKILL: the server ends at once, as in a crash.
    void kill();
    [[nodiscard]] bool isRunning() const { return pid_ > 0; }
    // After stop(): whether the server ended by itself with status 0 (no
    // SIGKILL needed, nothing reported by the sanitizers).
    [[nodiscard]] bool endedCleanly() const { return endedCleanly_; }

    [[nodiscard]] int port() const { return port_; }
    // "https://127.0.0.1:PORT", without a trailing slash.
    [[nodiscard]] std::string url() const;
    [[nodiscard]] std::string caFile() const;
    [[nodiscard]] const std::string& user() const { return user_; }
    [[nodiscard]] const std::string& password() const { return password_; }
    // The Base64 of "user:password", as the Authorization header carries it.
    [[nodiscard]] std::string basicCredentials() const;
    // What the server wrote on stderr so far: one line per request, errors.
    [[nodiscard]] std::string log() const;
    // The log once it holds `text` (a request's line comes just after its
    // reply), waiting at most 10 s.
    [[nodiscard]] std::string logOnceItHas(const std::string& text) const;
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] const std::string& directory() const { return dir_.path(); }

    // Runs the server binary once more with the same config file (so the
    // same database) plus `arguments` (e.g. {"admin", "force", APPID, FBID})
    // and returns its exit status; its stdout and stderr go to `output`.
    int runCommand(const std::vector<std::string>& arguments, std::string& output) const;
    // Runs the server binary with `arguments` only, at most 30 s; the exit
    // status (-1 when it did not end normally), stdout and stderr in `output`.
    static int runBinary(const std::vector<std::string>& arguments, std::string& output);

    // The clockOffsetSec that makes the server's clock read `epochSec` now.
    static std::int64_t offsetToReach(std::int64_t epochSec);

  private:
    bool launch(int listenPort);
    bool writeConfig();
    bool waitUntilListening();
    bool reap(bool wait);

    Options options_;
    TempDir dir_;
    std::string user_;
    std::string password_;
    std::string error_;
    pid_t pid_ = -1;
    int port_ = 0;
    bool endedCleanly_ = false;
};

}  // namespace testsupport
