// combwork-server: the reference time and cloud-save server of the game. It
// reads its options, opens the storage and serves HTTPS until SIGTERM or
// SIGINT, or runs one admin command and exits.
#include <pthread.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "server/AdminCommand.h"
#include "server/BasicAuth.h"
#include "server/CloudSaveRoutes.h"
#include "server/HttpsServer.h"
#include "server/PageRoutes.h"
#include "server/ServerOptions.h"
#include "server/StorageFactory.h"
#include "server/TimeRoute.h"

namespace {

constexpr int kBadUsage = 2;
// Far beyond any date worth showing, far from the 64-bit limit.
constexpr std::int64_t kMaxServerTimeSec = std::int64_t{1} << 40;

int fail(const std::string& message, int code = 1) {
    std::fprintf(stderr, "combwork-server: %s\n", message.c_str());
    return code;
}

// Writes the port next to `path` and renames it into place, so a reader
// never sees half a number.
bool writePortFile(const std::string& path, int port) {
    const std::string partial = path + ".partial";
    {
        std::ofstream out(partial, std::ios::trunc);
        out << port << "\n";
        if (!out.flush()) {
            return false;
        }
    }
    std::error_code problem;
    std::filesystem::rename(partial, path, problem);
    return !problem;
}

std::string urlHost(const std::string& host) {
    return host.find(':') != std::string::npos ? "[" + host + "]" : host;
}

// SIGTERM and SIGINT are taken by one thread that stops the server; every
// other thread (the request pool among them) has them blocked. SIGUSR1 only
// wakes that thread when the server ends by itself.
class StopOnSignal {
  public:
    explicit StopOnSignal(server::HttpsServer& https) {
        sigemptyset(&signals_);
        sigaddset(&signals_, SIGTERM);
        sigaddset(&signals_, SIGINT);
        sigaddset(&signals_, SIGUSR1);
        pthread_sigmask(SIG_BLOCK, &signals_, nullptr);
        waiter_ = std::thread([this, &https] {
            int signal = 0;
            while (sigwait(&signals_, &signal) == 0 && signal == SIGUSR1 && !finished_) {
            }
            https.stop();
        });
    }
    ~StopOnSignal() {
        finished_ = true;
        pthread_kill(waiter_.native_handle(), SIGUSR1);
        waiter_.join();
    }
    StopOnSignal(const StopOnSignal&) = delete;
    StopOnSignal& operator=(const StopOnSignal&) = delete;

  private:
    sigset_t signals_{};
    std::atomic<bool> finished_{false};
    std::thread waiter_;
};

// What serving needs beyond the flags' own checks; "" when all is there.
std::string servingProblem(const server::ServerOptions& options) {
    const std::int64_t now = server::serverTimeSec(0);
    if (options.clockOffsetSec < -now || options.clockOffsetSec > kMaxServerTimeSec - now) {
        return "--clock-offset moves the clock out of range (before 1970 or too far ahead)";
    }
    if (options.certFile.empty() || options.keyFile.empty()) {
        return "serving HTTPS needs --cert FILE and --key FILE (PEM)";
    }
    return {};
}

int serve(const server::ServerOptions& options, server::Storage& storage) {
    server::HttpsServer https(options.certFile, options.keyFile, options.threads);
    if (!https.isValid()) {
        return fail("cannot load the certificate " + options.certFile + " with the key " +
                    options.keyFile);
    }
    const server::BasicAuth auth(options.cloudSaveUser, options.cloudSavePassword);
    if (options.cloudSaveUser.empty() || options.cloudSavePassword.empty()) {
        std::fprintf(stderr,
                     "combwork-server: no cloud_save_user and cloud_save_password in the config; "
                     "/getData and /saveData refuse every request\n");
    }
    server::addTimeRoute(https.routes(), options.clockOffsetSec);
    server::addCloudSaveRoutes(https.routes(), storage, auth);
    server::addPageRoutes(https.routes());

    StopOnSignal stopOnSignal(https);
    const int port = https.bind(options.listenHost, options.listenPort);
    if (port < 0) {
        return fail("cannot listen on " + options.listenHost + ":" +
                    std::to_string(options.listenPort));
    }
    if (!options.portFile.empty() && !writePortFile(options.portFile, port)) {
        return fail("cannot write the port file " + options.portFile);
    }
    std::printf("combwork-server listening on https://%s:%d\n", urlHost(options.listenHost).c_str(),
                port);
    std::fflush(stdout);
    return https.run() ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    server::ServerOptions options;
    std::string error;
    if (!parseServerOptions(argc, argv, options, error)) {
        return fail(error, kBadUsage);
    }
    if (options.help) {
        std::fputs(server::serverUsage().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::printf("combwork-server %s\n", COMBWORK_VERSION);
        return 0;
    }
    if (options.command.empty()) {
        if (const std::string problem = servingProblem(options); !problem.empty()) {
            return fail(problem, kBadUsage);
        }
    }
    // A client that goes away mid-reply must not end the process.
    signal(SIGPIPE, SIG_IGN);
    std::unique_ptr<server::Storage> storage;
    try {
        storage = server::openStorage(options.database,
                                      static_cast<std::size_t>(options.databaseConnections));
        if (!options.command.empty()) {
            return server::runAdminCommand(options.command, *storage);
        }
        return serve(options, *storage);
    } catch (const server::StorageError& failure) {
        return fail(failure.what());
    }
}
