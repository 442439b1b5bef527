// A child process plays the campaign — opens the frontier stage, taps some of
// its bee coins, solves it through real touches — and reports every state of
// progress it reaches. The parent kills it at random moments and reads the
// settings file as the next start would. What it finds must be a state that
// play had: the last one reported, or what the frame in flight was making of
// it. A change written in more than one flush shows up as a state between.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "engine/app/Director.h"
#include "engine/script/ScriptRunner.h"
#include "engine/services/SettingsStore.h"
#include "game/app/GameManager.h"
#include "game/app/GameServices.h"
#include "game/content/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/play/SolveCommand.h"
#include "game/scenes/LevelCompleteScene.h"
#include "tests/game/HeadlessGame.h"

namespace {

// Every stage carries 2 to 4 bee coins, so every frontier change has coins to lose.
constexpr const char* kEveryStageRewards = "1,1,2,4";
constexpr int kMinCoins = 2;
constexpr int kMaxCoins = 4;
constexpr int kRuns = 60;
// Three seconds: the longest reward flight, the hand-over and its fade.
constexpr int kHandOverFrames = 180;

// What the settings store holds of the campaign and the balance.
struct Progress {
    int level = 0;
    int stage = 0;
    int allocated = 0;
    int rewarded = 0;
    int coins = 0;

    bool operator==(const Progress&) const = default;

    static Progress stored() {
        LevelManager* levels = LevelManager::getInstance();
        return {levels->getLastUnlockedLevel(), levels->getLastUnlockedStage(),
                levels->getCurStageBeeCoinsAllocated(), levels->getCurStageBeeCoinsRewarded(),
                GameManager::getInstance()->getCoins()};
    }
    [[nodiscard]] std::string text() const {
        std::ostringstream out;
        out << "level " << level << " stage " << stage << ", coins allotted " << allocated
            << " collected " << rewarded << ", balance " << coins;
        return out.str();
    }
};

// Forgets everything in memory, as a new process would, and reads the file again.
void forgetAndReread() {
    resetGameServices();
    engine::SettingsStore::destroyInstance();
}

class ProgressReporter {
  public:
    explicit ProgressReporter(int fd) : fd_(fd) {}
    // Reports the stored progress when it changed since the last report.
    void reportChange() {
        const Progress now = Progress::stored();
        if (reported_ && now == last_) {
            return;
        }
        if (::write(fd_, &now, sizeof now) != sizeof now) {
            ::_exit(2);
        }
        last_ = now;
        reported_ = true;
    }

  private:
    int fd_;
    Progress last_;
    bool reported_ = false;
};

// The child: plays stage after stage until it is killed; exits 2 when play
// itself goes wrong, so the parent can tell that from a kill.
[[noreturn]] void playUntilKilled(engine::TestDriver& driver, int reportFd, uint32_t seed) {
    std::mt19937 chance(seed);
    ProgressReporter reporter(reportFd);
    LevelManager::getInstance()->setRewardSchedule(kEveryStageRewards);
    reporter.reportChange();
    for (;;) {
        LevelManager* levels = LevelManager::getInstance();
        GameConfig config;
        config.level = levels->getLastUnlockedLevel();
        config.stage = levels->getLastUnlockedStage();
        auto scene = GameScene::createScene(config);
        if (!scene || scene->getPieces().empty()) {
            ::_exit(2);
        }
        engine::Director::getInstance()->replaceScene(scene.get());
        driver.advanceFrames(1);
        reporter.reportChange();
        for (const auto& [pos, cell] : scene->getCells()) {
            if (cell->isRewardable() && chance() % 2 == 0) {
                driver.tap(cell.get());
                reporter.reportChange();
            }
        }
        engine::ScriptRunner solver;
        registerGameScriptCommands(solver);
        solver.setLogSink([](const std::string&) {});
        if (!solver.load("solve")) {
            ::_exit(2);
        }
        while (solver.update(engine::TestDriver::kFrameSec) ==
               engine::ScriptRunner::State::Running) {
            driver.advanceFrames(1);
            reporter.reportChange();
        }
        if (solver.getState() != engine::ScriptRunner::State::Finished ||
            !scene->getIsCompleted()) {
            ::_exit(2);
        }
        // The reward flights, the hand-over and its fade.
        for (int frame = 0; frame < kHandOverFrames; ++frame) {
            driver.advanceFrames(1);
            reporter.reportChange();
        }
    }
}

// The stage after (level, stage) once it is solved.
std::pair<int, int> nextStage(int level, int stage) {
    if (stage + 1 >= LevelManager::getInstance()->getTotalStagesCount(level)) {
        return {level + 1, 0};
    }
    return {level, stage + 1};
}

// Whether one frame of play can turn `before` into `after`: nothing; the
// stage's coins allotted on entry; coins paid with their collected count; the
// last coins paid and the stage solved, which moves the frontier on and
// clears the stage's coins; or, once that opened a new level, the level bonus
// paid by the level-complete screen.
bool reachableInOneFrame(const Progress& before, const Progress& after) {
    if (after == before) {
        return true;
    }
    const bool sameStage = after.level == before.level && after.stage == before.stage;
    if (sameStage && before.stage == 0 && before.allocated == 0 && after.allocated == 0 &&
        after.rewarded == before.rewarded &&
        after.coins == before.coins + LevelCompleteScene::kLevelBonus) {
        return true;
    }
    if (sameStage && before.allocated == 0) {
        return after.allocated >= kMinCoins && after.allocated <= kMaxCoins &&
               after.rewarded == before.rewarded && after.coins == before.coins;
    }
    const int paid = after.coins - before.coins;
    if (sameStage) {
        return after.allocated == before.allocated && paid > 0 &&
               after.rewarded == before.rewarded + paid && after.rewarded <= after.allocated;
    }
    const std::pair<int, int> next = nextStage(before.level, before.stage);
    return after.level == next.first && after.stage == next.second && after.allocated == 0 &&
           after.rewarded == 0 && paid >= 0 && paid <= before.allocated - before.rewarded;
}

TEST(ProgressKill, AKilledGameRestartsWithAStateThatPlayHad) {
    auto driver = startHeadlessGame({800, 1280}, COMBWORK_ASSET_DIR);
    ASSERT_NE(driver, nullptr);
    GameManager::getInstance()->setTutorialCompleted();
    std::mt19937 chance(20250611);
    Progress last = Progress::stored();
    int frontierMoves = 0;
    auto observe = [&](const Progress& report) {
        if (report.level != last.level || report.stage != last.stage) {
            ++frontierMoves;
        }
        last = report;
    };

    for (int run = 0; run < kRuns; ++run) {
        forgetAndReread();
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const uint32_t childSeed = chance();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            playUntilKilled(*driver, fds[1], childSeed);
        }
        ::close(fds[1]);

        // Let some reports arrive, then kill at a random moment of what follows.
        const int reportsBeforeKill = std::uniform_int_distribution<int>(1, 12)(chance);
        Progress report;
        for (int seen = 0;
             seen < reportsBeforeKill && ::read(fds[0], &report, sizeof report) == sizeof report;
             ++seen) {
            observe(report);
        }
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(chance)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child stopped by itself in run " << run;
        while (::read(fds[0], &report, sizeof report) == sizeof report) {
            observe(report);
        }
        ::close(fds[0]);

        forgetAndReread();
        const Progress found = Progress::stored();
        ASSERT_TRUE(reachableInOneFrame(last, found))
            << "run " << run << ": the last state of play was " << last.text()
            << ", the restart found " << found.text();
        observe(found);
    }
    // The runs did play: the frontier moved on through many stages.
    EXPECT_GT(frontierMoves, kRuns / 2) << last.text();
}

}  // namespace
