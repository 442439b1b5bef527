#include "engine/services/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "TempDir.h"

namespace engine {
namespace {

class SettingsStoreTest : public testing::Test {
  protected:
    void SetUp() override { reopen(); }
    void TearDown() override { SettingsStore::destroyInstance(); }

    // Drops the store as a restart of the game would, and reads the file again.
    SettingsStore& reopen() {
        SettingsStore::destroyInstance();
        SettingsStore::getInstance()->setStorageDirectory(dir.path());
        return *SettingsStore::getInstance();
    }

    std::vector<std::string> damagedFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("settings.dat.damaged-", 0) == 0) {
                names.push_back(entry.path().string());
            }
        }
        return names;
    }

    static std::string contentsOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    TempDir dir;
};

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefaults) {
    SettingsStore& store = *SettingsStore::getInstance();
    EXPECT_TRUE(store.getBoolForKey("sound_enabled", true));
    EXPECT_EQ(store.getIntegerForKey("last_unlocked_week", -1), -1);
    EXPECT_EQ(store.getFloatForKey("f", 2.5f), 2.5f);
    EXPECT_EQ(store.getDoubleForKey("d", -0.25), -0.25);
    EXPECT_EQ(store.getStringForKey("last_updated_time", "0"), "0");
    EXPECT_FALSE(std::filesystem::exists(store.getFilePath()));
}

TEST_F(SettingsStoreTest, FlushedValuesSurviveARestart) {
    SettingsStore& store = *SettingsStore::getInstance();
    store.setBoolForKey("sound_enabled", false);
    store.setIntegerForKey("user_coins_count", 1234567);
    store.setFloatForKey("f", 0.1f);
    store.setDoubleForKey("d", 1.0 / 3.0);
    store.setStringForKey("fb_id", "line one\nline two");
    store.setStringForKey("gone", "soon");
    store.deleteValueForKey("gone");
    ASSERT_TRUE(store.flush());

    SettingsStore& again = reopen();
    EXPECT_FALSE(again.getBoolForKey("sound_enabled", true));
    EXPECT_EQ(again.getIntegerForKey("user_coins_count"), 1234567);
    EXPECT_EQ(again.getFloatForKey("f"), 0.1f);
    EXPECT_EQ(again.getDoubleForKey("d"), 1.0 / 3.0);
    EXPECT_EQ(again.getStringForKey("fb_id"), "line one\nline two");
    EXPECT_EQ(again.getStringForKey("gone", "default"), "default");
}

TEST_F(SettingsStoreTest, ValuesNotFlushedAreLost) {
    SettingsStore::getInstance()->setIntegerForKey("a", 1);
    SettingsStore::getInstance()->flush();
    SettingsStore::getInstance()->setIntegerForKey("a", 2);

    EXPECT_EQ(reopen().getIntegerForKey("a"), 1);
}

TEST_F(SettingsStoreTest, ReadingAsAnotherKindConverts) {
    SettingsStore& store = *SettingsStore::getInstance();
    store.setIntegerForKey("n", 1);
    store.setStringForKey("s", "12");
    EXPECT_TRUE(store.getBoolForKey("n"));
    EXPECT_EQ(store.getStringForKey("n"), "1");
    EXPECT_EQ(store.getIntegerForKey("s"), 12);
}

TEST_F(SettingsStoreTest, CreatesTheStorageDirectoryOnFlush) {
    SettingsStore& store = *SettingsStore::getInstance();
    store.setStorageDirectory(dir.file("deep/er"));
    store.setIntegerForKey("a", 5);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(std::filesystem::exists(dir.file("deep/er/settings.dat")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("deep/er/settings.dat.tmp")));
}

class DamagedSettingsFile : public SettingsStoreTest,
                            public testing::WithParamInterface<std::string> {};

TEST_P(DamagedSettingsFile, IsMovedAsideAndTheStoreStartsFromDefaults) {
    SettingsStore::getInstance()->setIntegerForKey("user_coins_count", 70);
    SettingsStore::getInstance()->setStringForKey("language", "es");
    SettingsStore::getInstance()->flush();
    const std::string good = contentsOf(dir.file("settings.dat"));
    const std::string damaged = GetParam() == "truncated" ? good.substr(0, good.size() - 3)
                                : GetParam() == "empty"   ? std::string()
                                                          : GetParam();
    dir.write("settings.dat", damaged);

    SettingsStore& store = reopen();
    EXPECT_EQ(store.getIntegerForKey("user_coins_count", -1), -1);
    EXPECT_EQ(store.getStringForKey("language"), "");
    const std::vector<std::string> aside = damagedFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(contentsOf(aside[0]), damaged);
    EXPECT_FALSE(std::filesystem::exists(store.getFilePath()));

    store.setIntegerForKey("user_coins_count", 3);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(reopen().getIntegerForKey("user_coins_count"), 3);
    EXPECT_EQ(damagedFiles().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Contents, DamagedSettingsFile,
                         testing::Values("truncated", "empty",
                                         "\x7f"
                                         "ELF\x02\x01 garbage",
                                         "combwork-settings 1\ni 1:a 1:5\nend 1 00000000\n",
                                         "combwork-settings 2\nend 0 00000000\n"));

TEST_F(SettingsStoreTest, EachDamagedFileIsKeptUnderItsOwnName) {
    for (int i = 0; i < 3; ++i) {
        dir.write("settings.dat", "garbage " + std::to_string(i));
        reopen().getIntegerForKey("a");
    }
    EXPECT_EQ(damagedFiles().size(), 3u);
}

// The child sets and flushes values in a loop and reports each completed flush
// through a pipe; the parent kills it with SIGKILL at a random moment. Slot
// k % kSlots holds k and "last" holds k, so after the kill the file must hold
// the slots of every flush up to "last", and "last" must be at least the last
// flush reported.
constexpr int kSlots = 16;

[[noreturn]] void flushUntilKilled(const std::string& directory, int reportFd) {
    SettingsStore::destroyInstance();
    SettingsStore& store = *SettingsStore::getInstance();
    store.setStorageDirectory(directory);
    for (int k = store.getIntegerForKey("last", -1) + 1;; ++k) {
        store.setIntegerForKey("slot" + std::to_string(k % kSlots), k);
        store.setStringForKey("padding", std::string(static_cast<size_t>(k % 300), 'p'));
        store.setIntegerForKey("last", k);
        if (!store.flush() || ::write(reportFd, &k, sizeof k) != sizeof k) {
            ::_exit(2);
        }
    }
}

TEST_F(SettingsStoreTest, KillDuringABurstOfFlushesKeepsEveryFlushedValue) {
    constexpr int kRuns = 200;
    std::mt19937 chance(20240611);
    int lastReported = -1;

    for (int run = 0; run < kRuns; ++run) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            flushUntilKilled(dir.path(), fds[1]);
        }
        ::close(fds[1]);

        // Let a random number of flushes complete, then kill at a random point of the next ones.
        const int flushesBeforeKill = std::uniform_int_distribution<int>(0, 8)(chance);
        int k = 0;
        for (int seen = 0; seen < flushesBeforeKill && ::read(fds[0], &k, sizeof k) == sizeof k;
             ++seen) {
            lastReported = k;
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(chance)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself in run " << run;
        while (::read(fds[0], &k, sizeof k) == sizeof k) {
            lastReported = k;
        }
        ::close(fds[0]);

        SettingsStore& store = reopen();
        const int last = store.getIntegerForKey("last", -1);
        ASSERT_GE(last, lastReported) << "run " << run;
        for (int slot = 0; slot < kSlots && slot <= last; ++slot) {
            const int expected = last - ((last - slot) % kSlots);
            ASSERT_EQ(store.getIntegerForKey("slot" + std::to_string(slot), -1), expected)
                << "run " << run << ", slot " << slot;
        }
        ASSERT_EQ(store.getStringForKey("padding").size(), static_cast<size_t>(last % 300));
        ASSERT_TRUE(damagedFiles().empty()) << "run " << run;
    }
    EXPECT_GT(lastReported, kRuns);
}

}  // namespace
}  // namespace engine
