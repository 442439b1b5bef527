/*
 * Tests the persistent settings store against real files: defaults, flushing, restart, damage,
 * read and write errors, directory locking and sudden death of the process. The fixture points the
 * singleton at a temporary directory and records message boxes; a restart is played by destroying
 * the instance and opening the directory again. A flush moves through a temporary file and keeps
 * the previous file as a backup, which a later start can fall back on. Tests that need another
 * process fork a child and hear from it through a pipe.
 */
#include "engine/services/SettingsStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "TempDir.h"
#include "engine/backend/headless/RecordingPlatform.h"
#include "engine/services/DataDirLock.h"

namespace engine {
namespace {

// Starts each test with an empty directory, a fresh store and a recording platform.
class SettingsStoreTest : public testing::Test {
  protected:
    void SetUp() override {
        auto recorder = std::make_unique<RecordingPlatform>();
        platform = recorder.get();
        setPlatform(std::move(recorder));
        reopen();
    }
    void TearDown() override {
        // The store goes before the platform it reports through. After the next line the raw
        // platform pointer is dangling.
        SettingsStore::destroyInstance();
        setPlatform(nullptr);
    }

    // Drops the store as a restart of the game would, and reads the file again.
    SettingsStore& reopen() {
        // References to the earlier store die here, so tests must use the one returned. Destroying
        // it does not flush: values set since the last flush are lost.
        SettingsStore::destroyInstance();
        SettingsStore::getInstance()->setStorageDirectory(dir.path());
        return *SettingsStore::getInstance();
    }

    std::vector<std::string> damagedFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            // rfind with position 0 tests only for a prefix. The rest of the name differs from
            // file to file.
            if (name.rfind("settings.dat.damaged-", 0) == 0) {
                names.push_back(entry.path().string());
            }
        }
        return names;
    }

    static std::string contentsOf(const std::string& path) {
        // Binary mode keeps the bytes exact for comparison. A file that cannot be opened gives an
        // empty string, so existence is checked separately where it matters.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }

    // Flushes a store whose only value is the coin count, as one session would.
    void flushCoins(int coins) {
        SettingsStore::getInstance()->setIntegerForKey("user_coins_count", coins);
        // ASSERT_TRUE returns from this helper only; the calling test continues, though it is
        // marked as failed.
        ASSERT_TRUE(SettingsStore::getInstance()->flush());
    }

    [[nodiscard]] size_t messageCount() const { return platform->messageBoxes().size(); }

    TempDir dir;
    // Owned by the global platform slot, not by the fixture. Within fixture tests this member
    // hides the platform() function of the same name.
    RecordingPlatform* platform = nullptr;
};

TEST_F(SettingsStoreTest, MissingKeysGiveTheDefaults) {
    SettingsStore& store = *SettingsStore::getInstance();
    EXPECT_TRUE(store.getBoolForKey("sound_enabled", true));
    EXPECT_EQ(store.getIntegerForKey("last_unlocked_week", -1), -1);
    EXPECT_EQ(store.getFloatForKey("f", 2.5f), 2.5f);
    EXPECT_EQ(store.getDoubleForKey("d", -0.25), -0.25);
    EXPECT_EQ(store.getStringForKey("last_updated_time", "0"), "0");
    // Reading defaults must not create a file.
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
    // No default is passed from here on, so a lost value could not be mistaken for the stored one.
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
    // Moves a store that already has a directory to one whose parent does not exist either; flush
    // has to create both levels.
    store.setStorageDirectory(dir.file("deep/er"));
    store.setIntegerForKey("a", 5);
    ASSERT_TRUE(store.flush());
    EXPECT_TRUE(std::filesystem::exists(dir.file("deep/er/settings.dat")));
    // The temporary name must be gone once the flush has succeeded.
    EXPECT_FALSE(std::filesystem::exists(dir.file("deep/er/settings.dat.tmp")));
}

class DamagedSettingsFile : public SettingsStoreTest,
                            public testing::WithParamInterface<std::string> {};

TEST_P(DamagedSettingsFile, IsMovedAsideAndTheStoreStartsFromDefaults) {
    SettingsStore::getInstance()->setIntegerForKey("user_coins_count", 70);
    SettingsStore::getInstance()->setStringForKey("language", "es");
    // Flushed just once, so there is no backup and the damaged file has to lead to defaults.
    SettingsStore::getInstance()->flush();
    const std::string good = contentsOf(dir.file("settings.dat"));
    // "truncated" and "empty" are labels turned into contents here; the other parameters are the
    // file contents themselves.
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
    // The damaged file was renamed, not copied, so nothing is left at the normal path until the
    // next flush.
    EXPECT_FALSE(std::filesystem::exists(store.getFilePath()));

    store.setIntegerForKey("user_coins_count", 3);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(reopen().getIntegerForKey("user_coins_count"), 3);
    // Opening a good file must not set another one aside.
    EXPECT_EQ(damagedFiles().size(), 1u);
}

// The first byte string is split because a hex escape takes as many hex digits as follow, and the
// E of "ELF" would be read as part of it. The last two cases look like settings files but carry a
// zero checksum.
INSTANTIATE_TEST_SUITE_P(Contents, DamagedSettingsFile,
                         testing::Values("truncated", "empty",
                                         "\x7f"
                                         "ELF\x02\x01 garbage",
                                         "combwork-settings 1\ni 1:a 1:5\nend 1 00000000\n",
                                         "combwork-settings 2\nend 0 00000000\n"));

TEST_F(SettingsStoreTest, EachDamagedFileIsKeptUnderItsOwnName) {
    for (int i = 0; i < 3; ++i) {
        dir.write("settings.dat", "garbage " + std::to_string(i));
        // The lookup makes the store deal with the file before the next round overwrites it. Names
        // must differ even when damage is found several times in quick succession.
        reopen().getIntegerForKey("a");
    }
    EXPECT_EQ(damagedFiles().size(), 3u);
}

TEST_F(SettingsStoreTest, OneChangedByteFallsBackToThePreviousFlush) {
    flushCoins(10);
    flushCoins(20);
    // The second flush turned the first file into the backup. Values are stored with their length,
    // so 10 appears as "2:10".
    EXPECT_EQ(contentsOf(dir.file("settings.dat.bak")).find("2:10") != std::string::npos, true);
    std::string damaged = contentsOf(dir.file("settings.dat"));
    // Skipping the two characters of "2:" lands on the first digit, turning 20 into 30. The line
    // stays well formed, so only the checksum can reveal the change.
    damaged[damaged.find("2:20") + 2] = '3';
    dir.write("settings.dat", damaged);

    EXPECT_EQ(reopen().getIntegerForKey("user_coins_count"), 10);
    EXPECT_EQ(damagedFiles().size(), 1u);
    // The backup is put back at once: a start that changes nothing still finds it.
    EXPECT_EQ(reopen().getIntegerForKey("user_coins_count"), 10);
    // Still one: the second start found a good settings.dat in place and had nothing to move.
    EXPECT_EQ(damagedFiles().size(), 1u);
    EXPECT_EQ(messageCount(), 0u);
}

TEST_F(SettingsStoreTest, ADamagedBackupGivesTheDefaultsAndGoes) {
    flushCoins(10);
    flushCoins(20);
    dir.write("settings.dat", "garbage");
    dir.write("settings.dat.bak", "garbage too");

    EXPECT_EQ(reopen().getIntegerForKey("user_coins_count", -1), -1);
    // A backup that fails its check is removed, and the flushes after it must work normally again.
    EXPECT_FALSE(std::filesystem::exists(dir.file("settings.dat.bak")));
    flushCoins(30);
    flushCoins(40);
    EXPECT_EQ(reopen().getIntegerForKey("user_coins_count"), 40);
}

TEST_F(SettingsStoreTest, OnlyTheNewestDamagedFilesAreKept) {
    std::vector<std::string> contents;
    // Three more than the limit are written, so the three oldest have to be deleted.
    for (int i = 0; i < SettingsStore::kMaxDamagedFiles + 3; ++i) {
        contents.push_back("garbage " + std::to_string(i));
        dir.write("settings.dat", contents.back());
        reopen().getIntegerForKey("a");
    }
    std::vector<std::string> kept;
    for (const std::string& path : damagedFiles()) {
        kept.push_back(contentsOf(path));
    }
    // Directory iteration has no fixed order, so the contents are sorted before being compared
    // with the tail of what was written.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, std::vector<std::string>(contents.end() - SettingsStore::kMaxDamagedFiles,
                                             contents.end()));
}

// Takes every free file descriptor (under a small limit) until released, as a
// game that leaks sockets would.
class DescriptorsUsedUp {
  public:
    DescriptorsUsedUp() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        // Only the soft limit is lowered, which an unprivileged process may raise again up to the
        // hard one. At most 256 descriptors keeps the loop below short.
        low.rlim_cur = std::min<rlim_t>(saved_.rlim_cur, 256);
        ::setrlimit(RLIMIT_NOFILE, &low);
        // dup fails once no descriptor is left, and that ends the loop. Each copy is remembered so
        // that release() can close it.
        for (int fd = ::dup(STDERR_FILENO); fd >= 0; fd = ::dup(STDERR_FILENO)) {
            taken_.push_back(fd);
        }
    }
    ~DescriptorsUsedUp() { release(); }
    // A copy would close the same descriptor numbers a second time, possibly after they had been
    // reused.
    DescriptorsUsedUp(const DescriptorsUsedUp&) = delete;
    DescriptorsUsedUp& operator=(const DescriptorsUsedUp&) = delete;

    // May run twice, once from a test and again from the destructor: the list is empty by then and
    // the limit is set to the same value.
    void release() {
        for (const int fd : taken_) {
            ::close(fd);
        }
        taken_.clear();
        ::setrlimit(RLIMIT_NOFILE, &saved_);
    }

  private:
    rlimit saved_{};
    std::vector<int> taken_;
};

// The sanitizers' type checks may need a descriptor the first time they meet
// a class: everything the store calls while descriptors are used up is met first.
void meetThePlatformFirst() {
    (void)platform().currentLanguageCode();
}

TEST_F(SettingsStoreTest, APassingReadErrorIsTriedAgain) {
    flushCoins(70);
    // Drops the store that holds 70 in memory, so the value has to come from the file.
    reopen();
    meetThePlatformFirst();
    // Held in an optional so that the helper thread can be started first, while descriptors are
    // still available.
    std::optional<DescriptorsUsedUp> used;
    std::atomic<bool> usedUp{false};
    std::thread freer([&] {
        // The flag is set only after emplace() has finished, so the thread does not touch the
        // optional while it is being built.
        while (!usedUp) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Gives the main thread time to run into the error before descriptors come back; its read
        // has to keep trying for about that long.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        used->release();
    });
    used.emplace();
    usedUp = true;
    const int coins = SettingsStore::getInstance()->getIntegerForKey("user_coins_count");
    // The thread uses local variables by reference, so it must end before they go out of scope.
    freer.join();

    EXPECT_EQ(coins, 70);
    // Failing to open a file says nothing about its contents, so it must not be set aside as
    // damaged.
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_EQ(messageCount(), 0u);
}

// What a store that could not read its file did, seen from a child process.
struct UnreadableFileReport {
    // Every default here is the opposite of what the test expects, so a report that was not filled
    // in cannot pass. The struct crosses a pipe as raw bytes and must stay free of pointers and
    // owning members.
    int coins = 0;
    bool saving = true;
    bool firstFlush = true;
    bool secondFlush = true;
    int messages = 0;
    bool toldCannotRead = false;
};

// A read error that does not pass: access denied. As root the child drops to
// "nobody" first (root reads anything), which also shuts it out of the folder.
UnreadableFileReport readUnreadableFile(const std::string& directory) {
    int report[2];
    if (::pipe(report) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        // The group must change first: once the user id is no longer root, setgid would be
        // refused.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
            ::_exit(2);
        }
        // The child records its own messages; what it records lives in its memory and reaches the
        // parent only through the report.
        auto recorder = std::make_unique<RecordingPlatform>();
        RecordingPlatform& seen = *recorder;
        setPlatform(std::move(recorder));
        SettingsStore& store = *SettingsStore::getInstance();
        store.setStorageDirectory(directory);
        UnreadableFileReport found;
        found.coins = store.getIntegerForKey("user_coins_count", -1);
        found.saving = store.isSaving();
        store.setIntegerForKey("user_coins_count", 5);
        found.firstFlush = store.flush();
        // A second attempt shows whether the user is told again; the test expects a single message
        // for the whole session.
        found.secondFlush = store.flush();
        found.messages = int(seen.messageBoxes().size());
        found.toldCannotRead =
            found.messages > 0 && seen.messageBoxes()[0].title == "Error!" &&
            seen.messageBoxes()[0].message.find("cannot be read") != std::string::npos;
        // The child leaves through _exit, so it runs no destructors or test framework code
        // inherited from the parent.
        const bool sent = ::write(report[1], &found, sizeof found) == sizeof found;
        ::_exit(sent ? 0 : 3);
    }
    ::close(report[1]);
    UnreadableFileReport found;
    // With the parent's write end closed, a child that dies without reporting makes this read
    // return 0 instead of blocking forever.
    const bool got = ::read(report[0], &found, sizeof found) == sizeof found;
    ::close(report[0]);
    ::waitpid(child, nullptr, 0);
    if (!got) {
        // No real count is negative, so the caller's check for one message fails when no report
        // arrived.
        found.messages = -1;
    }
    return found;
}

TEST_F(SettingsStoreTest, AReadErrorThatStaysLeavesTheFileAloneAndSaysSo) {
    flushCoins(70);
    const std::string before = contentsOf(dir.file("settings.dat"));
    // The parent's store must let go of the directory first, or the child would meet a held lock
    // as well as the unreadable file.
    SettingsStore::destroyInstance();
    std::filesystem::permissions(dir.file("settings.dat"), std::filesystem::perms::none);

    const UnreadableFileReport found = readUnreadableFile(dir.path());
    // Access is given back before the checks, since the parent has to read the file itself.
    std::filesystem::permissions(dir.file("settings.dat"), std::filesystem::perms::owner_read |
                                                               std::filesystem::perms::owner_write);
    EXPECT_EQ(found.coins, -1);
    EXPECT_FALSE(found.saving);
    EXPECT_FALSE(found.firstFlush);
    EXPECT_FALSE(found.secondFlush);
    EXPECT_EQ(found.messages, 1);
    EXPECT_TRUE(found.toldCannotRead);
    EXPECT_EQ(contentsOf(dir.file("settings.dat")), before);
    EXPECT_TRUE(damagedFiles().empty());
    EXPECT_EQ(reopen().getIntegerForKey("user_coins_count"), 70);
}

// /dev/full fails every write with ENOSPC, as a full disk does; the store's
// temporary file pointing there makes the next flush meet it.
TEST_F(SettingsStoreTest, AFullDiskKeepsTheValuesTellsOnceAndTriesAgain) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    flushCoins(10);
    const auto fillTheDisk = [this] {
        // create_symlink throws if the name exists, so this also relies on each failed flush
        // having removed the temporary name.
        std::filesystem::create_symlink("/dev/full", dir.file("settings.dat.tmp"));
    };
    SettingsStore& store = *SettingsStore::getInstance();
    fillTheDisk();
    store.setIntegerForKey("user_coins_count", 11);
    EXPECT_FALSE(store.flush());
    fillTheDisk();
    store.setIntegerForKey("user_coins_count", 12);
    EXPECT_FALSE(store.flush());

    // Two failed flushes in a row give one message.
    ASSERT_EQ(messageCount(), 1u);
    EXPECT_NE(platform->messageBoxes()[0].message.find(std::strerror(ENOSPC)), std::string::npos);
    // The failed flushes left the newest value in memory and the last good file, with 10, on disk.
    EXPECT_EQ(store.getIntegerForKey("user_coins_count"), 12);
    EXPECT_NE(contentsOf(dir.file("settings.dat")).find("2:10"), std::string::npos);

    // Nothing was set since the failure, yet this flush must still write the pending 12. The link
    // is gone, so it reaches the real disk.
    EXPECT_TRUE(store.flush());
    fillTheDisk();
    store.setIntegerForKey("user_coins_count", 13);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(messageCount(), 2u) << "a new failure after a good flush is told again";
    // 13 met the full disk and was lost with the restart; 12 came from the last good flush.
    EXPECT_EQ(reopen().getIntegerForKey("user_coins_count"), 12);
}

TEST_F(SettingsStoreTest, ADirectoryHeldByAnotherGameIsNeverWritten) {
    // SetUp opened a store on this directory; it has to go, or the lock below would find the
    // directory in use.
    SettingsStore::destroyInstance();
    {
        const DataDirLock other(dir.path());
        ASSERT_EQ(other.getState(), DataDirLock::State::Held);
        SettingsStore& store = reopen();
        EXPECT_FALSE(store.ownsStorageDirectory());
        store.setIntegerForKey("user_coins_count", 5);
        EXPECT_FALSE(store.flush());
        EXPECT_FALSE(std::filesystem::exists(store.getFilePath()));
        // Destroyed while the other lock is still held, so the next store starts afresh and can
        // take the directory after the block ends.
        SettingsStore::destroyInstance();
    }
    SettingsStore& store = reopen();
    EXPECT_TRUE(store.ownsStorageDirectory());
    store.setIntegerForKey("user_coins_count", 5);
    EXPECT_TRUE(store.flush());
}

TEST(DataDirLockTest, HeldUntilItsOwnerGoesInThisProcessOrAnother) {
    TempDir dir;
    {
        const DataDirLock first(dir.path());
        EXPECT_EQ(first.getState(), DataDirLock::State::Held);
        // A second lock is refused even within the same process, and the refused temporary must
        // not release the first one when it goes.
        EXPECT_EQ(DataDirLock(dir.path()).getState(), DataDirLock::State::InUse);
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const DataDirLock held(dir.path());
        // The child reports its state as one byte, then sleeps with the lock held until it is
        // killed.
        const char state = held.getState() == DataDirLock::State::Held ? 'h' : 'x';
        if (::write(ready[1], &state, 1) != 1) {
            ::_exit(2);
        }
        ::pause();
        ::_exit(0);
    }
    char state = 0;
    // Blocks until the child has tried the lock, so the check two lines down does not race with
    // it.
    ASSERT_EQ(::read(ready[0], &state, 1), 1);
    EXPECT_EQ(state, 'h');
    EXPECT_EQ(DataDirLock(dir.path()).getState(), DataDirLock::State::InUse);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // SIGKILL runs no destructors, so the lock must end with the process itself. Waiting for the
    // child first makes sure that it has gone.
    EXPECT_EQ(DataDirLock(dir.path()).getState(), DataDirLock::State::Held)
        << "a killed holder lets go";
    // Missing directories are created on the way to the lock.
    EXPECT_EQ(DataDirLock(dir.file("made/on/the/way")).getState(), DataDirLock::State::Held);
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
    // Continues after the last stored number: an empty store starts at 0, and one with "last" at
    // 20 goes on with 21, which goes to slot 5.
    for (int k = store.getIntegerForKey("last", -1) + 1;; ++k) {
        store.setIntegerForKey("slot" + std::to_string(k % kSlots), k);
        // The changing length makes the file grow and shrink, and ties the padding to the same
        // flush as "last".
        store.setStringForKey("padding", std::string(static_cast<size_t>(k % 300), 'p'));
        store.setIntegerForKey("last", k);
        // The number is sent only after flush() has returned, so whatever the parent reads is a
        // promise the file must keep.
        if (!store.flush() || ::write(reportFd, &k, sizeof k) != sizeof k) {
            ::_exit(2);
        }
    }
}

TEST_F(SettingsStoreTest, KillDuringABurstOfFlushesKeepsEveryFlushedValue) {
    constexpr int kRuns = 200;
    // The fixed seed repeats the chosen counts and delays, though the exact moment of each kill
    // still depends on scheduling.
    std::mt19937 chance(20240611);
    // Kept across runs, because every child continues from the file its predecessor left.
    int lastReported = -1;

    for (int run = 0; run < kRuns; ++run) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        // The child is the game now: it must find the directory free.
        SettingsStore::destroyInstance();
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
        // Each read waits for one completed flush. It also ends the loop if the child exits early,
        // which the signal check below then reports.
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
        // Collects reports that were still in the pipe at the kill. The parent closed its write
        // end, so the loop ends once the pipe is empty.
        while (::read(fds[0], &k, sizeof k) == sizeof k) {
            lastReported = k;
        }
        ::close(fds[0]);

        SettingsStore& store = reopen();
        const int last = store.getIntegerForKey("last", -1);
        // May be higher than the last report, as the child can die between a finished flush and
        // its message.
        ASSERT_GE(last, lastReported) << "run " << run;
        for (int slot = 0; slot < kSlots && slot <= last; ++slot) {
            // Finds the newest number up to last that belongs to this slot. With last at 20, slot
            // 4 must hold 20 and slot 5 must hold 5, since 21 was not reached.
            const int expected = last - ((last - slot) % kSlots);
            ASSERT_EQ(store.getIntegerForKey("slot" + std::to_string(slot), -1), expected)
                << "run " << run << ", slot " << slot;
        }
        // Padding from a different flush than "last" would show up here as a wrong length.
        ASSERT_EQ(store.getStringForKey("padding").size(), static_cast<size_t>(last % 300));
        ASSERT_TRUE(damagedFiles().empty()) << "run " << run;
        // There may be no backup yet if the early children were killed before a second flush.
        if (std::filesystem::exists(dir.file("settings.dat.bak"))) {
            ASSERT_TRUE(parseSettings(contentsOf(dir.file("settings.dat.bak"))))
                << "the backup is whole too, run " << run;
        }
    }
    // Guards against a test that passes without work: the numbers must have advanced by more than
    // one per run on average.
    EXPECT_GT(lastReported, kRuns);
}

}  // namespace
}  // namespace engine
