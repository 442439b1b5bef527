#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

// Ends the desktop game promptly on SIGTERM or SIGINT, even when its main
// thread is stuck. A thread of its own waits for the signals (the handler only
// wakes it). On the first one:
// 1. `requestEnd` runs on that thread, so it must be safe there (the desktop
//    pushes a quit event, which also wakes a loop that sleeps on events);
// 2. the main thread is expected to leave its loop within the grace period,
//    call loopEnded(), flush the settings and tear down as usual;
// 3. when it has not called loopEnded() by then, or a second signal comes,
//    `emergencyFlush` runs on the watch's thread and the process ends at once
//    with 128 + the signal's number. A teardown that hangs past the grace
//    period ends the same way, without touching the game.
// One per process (it owns the two signals' handlers); made by main, which
// owns it until the end.
class TerminationWatch {
  public:
    struct Hooks {
        std::function<void()> requestEnd;
        std::function<void()> emergencyFlush;
    };
    static constexpr std::chrono::milliseconds kGrace{3000};

    explicit TerminationWatch(Hooks hooks, std::chrono::milliseconds grace = kGrace);
    // Stops watching; the default handlers come back.
    ~TerminationWatch();
    TerminationWatch(const TerminationWatch&) = delete;
    TerminationWatch& operator=(const TerminationWatch&) = delete;

    // Main thread: the frame loop is over; the game flushes and tears down next.
    void loopEnded();
    // The first signal received, or 0.
    [[nodiscard]] int getSignal() const { return signal_.load(); }

  private:
    void watch();
    // The next signal before `deadline`; 0 at the deadline, -1 when asked to stop.
    [[nodiscard]] int waitForSignal(std::chrono::steady_clock::time_point deadline) const;

    Hooks hooks_;
    std::chrono::milliseconds grace_;
    int wakeRead_ = -1;
    std::atomic<int> signal_{0};
    std::mutex endMutex_;
    bool loopEnded_ = false;  // guarded by endMutex_
    bool stopping_ = false;   // guarded by endMutex_
    std::thread thread_;
};
