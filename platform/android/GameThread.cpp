/*
 * Hands callbacks from any thread to the game's thread through one mutex-guarded State:
 * runOnGameThread parks them in early until becomeGameThread records a thread id, and from then on
 * runs or schedules them.
 */
#include "platform/android/GameThread.h"

#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "engine/app/Director.h"
#include "engine/scheduler/Scheduler.h"

namespace {

struct State {
    std::mutex mutex;
    std::optional<std::thread::id> gameThread;
    std::vector<std::function<void()>> early;
};

State& state() {
    static State shared;
    return shared;
}

void queueForNextFrame(std::function<void()> callback) {
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
        std::move(callback));
}

}  // namespace

void becomeGameThread() {
    State& shared = state();
    const std::lock_guard<std::mutex> lock(shared.mutex);
    shared.gameThread = std::this_thread::get_id();
    for (auto& callback : shared.early) {
        queueForNextFrame(std::move(callback));
    }
    shared.early.clear();
}

void runOnGameThread(std::function<void()> callback) {
    State& shared = state();
    std::unique_lock<std::mutex> lock(shared.mutex);
    if (!shared.gameThread) {
        shared.early.push_back(std::move(callback));
    } else if (*shared.gameThread == std::this_thread::get_id()) {
        // Unlocked before the call because the callback may call runOnGameThread again, and one
        // thread cannot lock the mutex twice.
        lock.unlock();
        callback();
    } else {
        queueForNextFrame(std::move(callback));
    }
}
