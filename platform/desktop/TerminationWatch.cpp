/*
 * Turns signals into bytes on a pipe that a watching thread reads, so the real work happens
 * outside the handler. The first signal asks the main loop to end; a second one, or the end of the
 * grace period, makes the thread end the process itself. endMutex_ decides between that forced end
 * and the main thread's own shutdown.
 */
#include "platform/desktop/TerminationWatch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

namespace {

constexpr int kWatchedSignals[] = {SIGTERM, SIGINT};
// Written to the wake pipe by the destructor instead of a signal number.
constexpr unsigned char kStopByte = 0;

// Static because a signal handler gets no object to work with.
int& wakeWriteFd() {
    static int fd = -1;
    return fd;
}

// Only what is safe in a signal handler: one write to the pipe.
void onSignal(int number) {
    // The handler may interrupt code that is about to read errno, and write can change it.
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(wakeWriteFd(), &byte, 1);
    errno = savedErrno;
}

void setHandler(void (*handler)(int)) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kWatchedSignals) {
        ::sigaction(number, &action, nullptr);
    }
}

}  // namespace

TerminationWatch::TerminationWatch(Hooks hooks, std::chrono::milliseconds grace)
    : hooks_(std::move(hooks)), grace_(grace) {
    int fds[2];
    // Without a pipe no thread starts and the signals keep their former handling; the destructor
    // sees this by the thread not being joinable.
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return;
    }
    wakeRead_ = fds[0];
    wakeWriteFd() = fds[1];
    // Installed only once the write end is set, so that the handler has a pipe to write to.
    setHandler(onSignal);
    thread_ = std::thread([this] { watch(); });
}

TerminationWatch::~TerminationWatch() {
    if (!thread_.joinable()) {
        return;
    }
    // Comes before the pipe is closed, so a later signal does not write to a closed descriptor.
    setHandler(SIG_DFL);
    {
        const std::lock_guard lock(endMutex_);
        stopping_ = true;
    }
    [[maybe_unused]] const ssize_t written = ::write(wakeWriteFd(), &kStopByte, 1);
    thread_.join();
    ::close(wakeRead_);
    ::close(wakeWriteFd());
    wakeWriteFd() = -1;
}

void TerminationWatch::loopEnded() {
    const std::lock_guard lock(endMutex_);
    loopEnded_ = true;
}

void TerminationWatch::watch() {
    using Clock = std::chrono::steady_clock;
    const int first = waitForSignal(Clock::time_point::max());
    if (first <= 0) {
        return;
    }
    // Set before the hook runs, so a main thread that ends because of it finds the signal for its
    // exit code.
    signal_ = first;
    if (hooks_.requestEnd) {
        hooks_.requestEnd();
    }
    // Both 0 (time is up) and a second signal go on to the forced end; only a stop or a failed
    // poll returns.
    if (waitForSignal(Clock::now() + grace_) < 0) {
        return;
    }
    // Held to the end: a main thread that reaches loopEnded() now waits here,
    // so it never tears the game down under the flush.
    const std::lock_guard lock(endMutex_);
    // The destructor may have taken the lock after the wait ended; then the normal shutdown goes
    // on.
    if (stopping_) {
        return;
    }
    // After loopEnded() the main thread may already be tearing down what the flush would use. The
    // exit code keeps the first signal: SIGTERM, 15, gives 143.
    if (!loopEnded_ && hooks_.emergencyFlush) {
        hooks_.emergencyFlush();
    }
    ::_exit(128 + first);
}

int TerminationWatch::waitForSignal(std::chrono::steady_clock::time_point deadline) const {
    using Clock = std::chrono::steady_clock;
    for (;;) {
        int timeoutMs = -1;
        if (deadline != Clock::time_point::max()) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
            if (left.count() <= 0) {
                return 0;
            }
            // Capped to fit poll's int; after a shorter wait the loop works out the rest anew. An
            // interrupted poll goes round the same way.
            timeoutMs = int(std::min<int64_t>(left.count(), 60000));
        }
        pollfd wake{wakeRead_, POLLIN, 0};
        const int ready = ::poll(&wake, 1, timeoutMs);
        if (ready < 0 && errno != EINTR) {
            return -1;
        }
        unsigned char byte = 0;
        if (ready > 0 && ::read(wakeRead_, &byte, 1) == 1) {
            return byte == kStopByte ? -1 : int(byte);
        }
    }
}
