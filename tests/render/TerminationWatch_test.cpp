// The desktop game's answer to SIGTERM and SIGINT, in child processes: a game
// that cooperates ends through its own loop; one whose main thread is stuck
// is ended by the watch, with the settings it still held written first.
#include "platform/desktop/TerminationWatch.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/services/SettingsStore.h"
#include "tests/engine/services/TempDir.h"
#include "tests/render/ChildExit.h"

namespace {

using namespace std::chrono_literals;
using engine::SettingsStore;

// In the child: a store with 10 coins on disk and 11 only in memory.
void holdUnflushedCoins(const std::string& directory) {
    SettingsStore::destroyInstance();
    SettingsStore& store = *SettingsStore::getInstance();
    store.setStorageDirectory(directory);
    store.setIntegerForKey("user_coins_count", 10);
    store.flush();
    store.setIntegerForKey("user_coins_count", 11);
}

void emergencyFlush() {
    SettingsStore::getInstance()->flushFromAnotherThread(1s);
}

// Forks a child that runs `game` once it is ready, and returns its pid.
template <class Game>
pid_t startChild(Game game) {
    int ready[2];
    if (::pipe(ready) != 0) {
        return -1;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        game(ready[1]);
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    const bool started = ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    return started ? child : -1;
}

void reportReady(int fd) {
    const char byte = 'r';
    if (::write(fd, &byte, 1) != 1) {
        ::_exit(3);
    }
}

int coinsOnDisk(const std::string& directory) {
    SettingsStore::destroyInstance();
    SettingsStore::getInstance()->setStorageDirectory(directory);
    const int coins = SettingsStore::getInstance()->getIntegerForKey("user_coins_count", -1);
    SettingsStore::destroyInstance();
    return coins;
}

struct StuckCase {
    std::chrono::milliseconds grace;
    std::vector<int> signals;
    int expectedStatus;
};

class StuckGame : public testing::TestWithParam<StuckCase> {};

TEST_P(StuckGame, EndsWithItsSettingsFlushed) {
    const StuckCase& test = GetParam();
    TempDir dir;
    const pid_t child = startChild([&](int readyFd) {
        holdUnflushedCoins(dir.path());
        const TerminationWatch watch({[] {}, emergencyFlush}, test.grace);
        reportReady(readyFd);
        for (volatile bool stuck = true; stuck;) {
        }
    });
    ASSERT_GT(child, 0);
    for (const int number : test.signals) {
        ::kill(child, number);
        std::this_thread::sleep_for(50ms);
    }

    EXPECT_EQ(waitForChildExit(child, 20s), test.expectedStatus);
    EXPECT_EQ(coinsOnDisk(dir.path()), 11);
}

INSTANTIATE_TEST_SUITE_P(Signals, StuckGame,
                         testing::Values(StuckCase{300ms, {SIGTERM}, 128 + SIGTERM},
                                         StuckCase{300ms, {SIGINT}, 128 + SIGINT},
                                         // A second signal does not wait out the grace period.
                                         StuckCase{60s, {SIGINT, SIGINT}, 128 + SIGINT}));

TEST(TerminationWatchTest, AGameThatLeavesItsLoopEndsItsOwnWay) {
    TempDir dir;
    const pid_t child = startChild([&](int readyFd) {
        holdUnflushedCoins(dir.path());
        std::atomic<bool> endRequested{false};
        int code = 0;
        {
            TerminationWatch watch({[&] { endRequested = true; }, [] { ::_exit(5); }}, 2s);
            reportReady(readyFd);
            while (!endRequested) {
                std::this_thread::sleep_for(1ms);
            }
            watch.loopEnded();
            SettingsStore::getInstance()->flush();
            code = 100 + watch.getSignal();
        }
        ::_exit(code);
    });
    ASSERT_GT(child, 0);
    ::kill(child, SIGTERM);

    EXPECT_EQ(waitForChildExit(child, 20s), 100 + SIGTERM);
    EXPECT_EQ(coinsOnDisk(dir.path()), 11);
}

}  // namespace
