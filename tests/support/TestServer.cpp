/*
 * Runs the real server binary as a child process in a temporary directory with its own
 * certificates, config, log and random credentials. start() makes the certificates if needed,
 * writes the config and launches; restart() repeats the last two steps on the same port. The
 * server reports its port through a file, which waitUntilListening() polls. pid_ holds the child
 * until stop(), kill() or a failed start has reaped it. runBinary() is separate from this state
 * and runs the binary once to its end.
 */
#include "tests/support/TestServer.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <ctime>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

namespace testsupport {

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The error texts further down spell out 60 s and 30 s, so they must change along with
// kStartTimeout and kCommandTimeout.
constexpr auto kStartTimeout = 60s;
constexpr auto kStopTimeout = 15s;
constexpr auto kCommandTimeout = 30s;
constexpr auto kLogTimeout = 10s;
constexpr auto kPollInterval = 10ms;

std::string randomHex(size_t length) {
    std::random_device random;
    std::string text;
    for (size_t i = 0; i < length; ++i) {
        text += "0123456789abcdef"[random() % 16];
    }
    return text;
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts `arguments` with stdout and stderr sent to the files given (the
// same file for both is fine); -1 when it cannot be started. The child gets
// SIGTERM when the thread that started it ends, so a test process that is
// killed (a ctest timeout) leaves no server behind.
pid_t spawn(const std::vector<std::string>& arguments, const std::string& stdoutFile,
            const std::string& stderrFile, bool truncate) {
    // The array is built before the fork, because allocating memory in the child is not safe if
    // another thread held the allocator's lock. It points into `arguments` and doesn't copy the
    // strings.
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const int mode = O_WRONLY | O_CREAT | (truncate ? O_TRUNC : O_APPEND);
    const pid_t parent = ::getpid();
    const pid_t pid = ::fork();
    // Covers the parent, which gets the child's id, and a failed fork, which gives -1.
    if (pid != 0) {
        return pid;
    }
    // In the child only calls that are safe after fork, up to exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // If the parent ended before prctl took effect, no signal would ever come, so the child gives
    // up by itself.
    if (::getppid() != parent) {
        ::_exit(127);
    }
    // A failure here happens after spawn() has returned a valid id, so the caller sees it as exit
    // status 127, just like a failed exec.
    const auto redirect = [](int fd, const char* path, int flags) {
        const int opened = ::open(path, flags, 0600);
        if (opened < 0 || ::dup2(opened, fd) < 0) {
            ::_exit(127);
        }
        ::close(opened);
    };
    redirect(STDIN_FILENO, "/dev/null", O_RDONLY);
    redirect(STDOUT_FILENO, stdoutFile.c_str(), mode);
    // Duplicating the descriptor makes both streams share one file position. Opening the file
    // twice without O_APPEND would let them overwrite each other.
    if (stderrFile == stdoutFile) {
        ::dup2(STDOUT_FILENO, STDERR_FILENO);
    } else {
        redirect(STDERR_FILENO, stderrFile.c_str(), mode);
    }
    ::execve(argv[0], argv.data(), environ);
    ::_exit(127);
}

// Waits for `pid` to end, at most `timeout`; true when it ended (status in
// `status`).
bool waitFor(pid_t pid, Clock::duration timeout, int& status) {
    const auto deadline = Clock::now() + timeout;
    while (true) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        // ECHILD means there is no such child left to wait for, so polling on would be pointless.
        if (done == pid || (done < 0 && errno == ECHILD)) {
            return true;
        }
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
}

}  // namespace

TestServer::TestServer() : TestServer(Options{}) {}

// The credentials are made once per object and so stay the same over a restart. The user name
// holds no colon, since that is what separates it from the password in Basic authentication.
TestServer::TestServer(Options options)
    : options_(std::move(options)), user_("test-" + randomHex(8)), password_(randomHex(22)) {}

TestServer::~TestServer() {
    stop();
}

std::string TestServer::url() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

std::string TestServer::caFile() const {
    return dir_.file("certs/ca.crt");
}

std::string TestServer::basicCredentials() const {
    const std::string text = user_ + ":" + password_;
    // Base64 turns every 3 bytes, or a rest of them, into 4 characters, and EVP_EncodeBlock adds a
    // null byte. The text has 13 + 1 + 22 = 36 bytes, so the buffer has 49 and the returned length
    // is 48, without the null.
    std::vector<unsigned char> out(4 * ((text.size() + 2) / 3) + 1);
    const int length =
        EVP_EncodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    return {reinterpret_cast<const char*>(out.data()), static_cast<size_t>(length)};
}

std::string TestServer::log() const {
    return readFile(dir_.file("server.log"));
}

std::string TestServer::logOnceItHas(const std::string& text) const {
    const auto deadline = Clock::now() + kLogTimeout;
    std::string written = log();
    // On a timeout the log is returned as it stands, so the caller's own check fails and can show
    // it.
    while (written.find(text) == std::string::npos && Clock::now() < deadline) {
        std::this_thread::sleep_for(kPollInterval);
        written = log();
    }
    return written;
}

// The result is negative for a moment in the past. With the clock at 1700000000, reaching
// 1719359970 takes an offset of 19359970.
std::int64_t TestServer::offsetToReach(std::int64_t epochSec) {
    return epochSec - static_cast<std::int64_t>(std::time(nullptr));
}

bool TestServer::start() {
    if (isRunning()) {
        return true;
    }
    if (dir_.path().empty()) {
        error_ = "cannot make a temporary directory";
        return false;
    }
    // Certificates from an earlier start are used again, so clients that trust this CA file keep
    // working.
    if (::access(caFile().c_str(), R_OK) != 0) {
        const std::string command = std::string(COMBWORK_SOURCE_DIR) + "/scripts/lib/make-certs " +
                                    dir_.file("certs") + " > " + dir_.file("certs.log") + " 2>&1";
        if (std::system(command.c_str()) != 0) {
            error_ = "cannot make the certificates: " + readFile(dir_.file("certs.log"));
            return false;
        }
    }
    return writeConfig() && launch(0);
}

bool TestServer::restart(Options options) {
    // The old process must be gone first, since the new one listens on the same port. Certificates
    // are not made here, so start() must have succeeded before.
    stop();
    options_ = std::move(options);
    return writeConfig() && launch(port_);
}

bool TestServer::writeConfig() {
    const std::string path = dir_.file("server.conf");
    // Created private before anything secret is written into it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd < 0) {
        error_ = "cannot write " + path;
        return false;
    }
    ::close(fd);
    // Opening the existing file again keeps its 0600 permissions.
    std::ofstream out(path, std::ios::trunc);
    if (options_.withCredentials) {
        out << "cloud_save_user = " << user_ << "\n"
            << "cloud_save_password = " << password_ << "\n";
    }
    // The default database lies in the object's own directory, so its data is still there after a
    // restart.
    out << "database = "
        << (options_.database.empty() ? "sqlite:" + dir_.file("data.sqlite") : options_.database)
        << "\n";
    // Without the flush, a write error could stay hidden in the buffer until after the check.
    out.flush();
    if (!out) {
        error_ = "cannot write " + path;
        return false;
    }
    return true;
}

bool TestServer::launch(int listenPort) {
    // A port file from an earlier launch must go, or waitUntilListening() would take the old port
    // for the new server's and return too early.
    const std::string portFile = dir_.file("port");
    ::unlink(portFile.c_str());
    // The last argument makes spawn() append, so server.log keeps the lines from before a restart.
    pid_ = spawn({COMBWORK_SERVER_BINARY, "--config", dir_.file("server.conf"), "--cert",
                  dir_.file("certs/server.crt"), "--key", dir_.file("certs/server.key"), "--listen",
                  "127.0.0.1:" + std::to_string(listenPort), "--port-file", portFile,
                  "--clock-offset", std::to_string(options_.clockOffsetSec)},
                 dir_.file("stdout.log"), dir_.file("server.log"), false);
    if (pid_ < 0) {
        error_ = std::string("cannot start ") + COMBWORK_SERVER_BINARY;
        return false;
    }
    return waitUntilListening();
}

bool TestServer::waitUntilListening() {
    const auto deadline = Clock::now() + kStartTimeout;
    while (Clock::now() < deadline) {
        std::ifstream in(dir_.file("port"));
        int port = 0;
        // Reading fails while the file is absent or still empty, and the loop then tries again.
        if (in >> port && port > 0) {
            port_ = port;
            return true;
        }
        int status = 0;
        // This call also reaps a server that has ended, so pid_ is cleared: the system may give
        // the number to another process.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            error_ = "the server ended at start: " + log();
            return false;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    kill();
    error_ = "the server did not listen within 60 s: " + log();
    return false;
}

void TestServer::stop() {
    if (!isRunning()) {
        return;
    }
    ::kill(pid_, SIGTERM);
    int status = 0;
    // A server that ignores SIGTERM for 15 s is killed, and kill() then records that it did not
    // end cleanly.
    if (!waitFor(pid_, kStopTimeout, status)) {
        kill();
        return;
    }
    pid_ = -1;
    endedCleanly_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void TestServer::kill() {
    if (!isRunning()) {
        return;
    }
    ::kill(pid_, SIGKILL);
    int status = 0;
    // Waiting without a limit is fine here, as a process can't catch or ignore SIGKILL.
    waitpid(pid_, &status, 0);
    pid_ = -1;
    endedCleanly_ = false;
}

// Uses the config file written by start() or restart(), so the command works on the same database
// as the server.
int TestServer::runCommand(const std::vector<std::string>& arguments, std::string& output) const {
    std::vector<std::string> withConfig{"--config", dir_.file("server.conf")};
    withConfig.insert(withConfig.end(), arguments.begin(), arguments.end());
    return runBinary(withConfig, output);
}

int TestServer::runBinary(const std::vector<std::string>& arguments, std::string& output) {
    std::vector<std::string> command{COMBWORK_SERVER_BINARY};
    command.insert(command.end(), arguments.begin(), arguments.end());
    // A new directory for each call keeps the outputs of simultaneous runs apart.
    const TempDir scratch;
    const std::string outputFile = scratch.file("output");
    const pid_t pid = spawn(command, outputFile, outputFile, true);
    if (pid < 0) {
        output = "cannot start the server binary";
        return -1;
    }
    int status = 0;
    if (!waitFor(pid, kCommandTimeout, status)) {
        ::kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        output = "the command did not end within 30 s";
        return -1;
    }
    output = readFile(outputFile);
    // Death by a signal gives -1, the same as a failed fork or a timeout, but here the output is
    // what the command wrote.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace testsupport
