// SDL_mixer audio on SDL's dummy driver (the test sets SDL_AUDIODRIVER=dummy):
// decoding the game's MP3 effects, play ids, overlapping plays, pause and
// resume of everything, stop and end.
#include "engine/backend/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/services/FileUtils.h"
#include "tests/engine/services/TempDir.h"

namespace engine {
namespace {

constexpr const char* kEffect = "soundFiles/Hex_Click.mp3";
constexpr const char* kOtherEffect = "soundFiles/Hex_StageComplete.mp3";

class SdlAudioTest : public testing::Test {
  protected:
    void SetUp() override {
        FileUtils::getInstance()->setSearchPaths({COMBWORK_ASSET_DIR, dir.path()});
        dir.write("garbage.mp3", std::string(4096, '\x55'));
    }
    void TearDown() override {
        audio.end();
        FileUtils::destroyInstance();
    }

    TempDir dir;
    SdlAudio audio;
};

struct PreloadCase {
    const char* name;
    const char* file;
    bool loads;
};

class SdlAudioPreload : public SdlAudioTest, public testing::WithParamInterface<PreloadCase> {};

TEST_P(SdlAudioPreload, ReportsWhetherTheFileDecodes) {
    int answers = 0;
    bool loaded = !GetParam().loads;
    audio.preload(GetParam().file, [&](bool ok) {
        ++answers;
        loaded = ok;
    });
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(loaded, GetParam().loads) << audio.lastError();
    EXPECT_EQ(audio.play2d(GetParam().file, false, 1.0f) >= 0, GetParam().loads);
}

INSTANTIATE_TEST_SUITE_P(SdlAudio, SdlAudioPreload,
                         testing::Values(PreloadCase{"Mp3", kEffect, true},
                                         PreloadCase{"Missing", "soundFiles/none.mp3", false},
                                         PreloadCase{"NotAudio", "garbage.mp3", false}),
                         [](const testing::TestParamInfo<PreloadCase>& test) {
                             return std::string(test.param.name);
                         });

TEST_F(SdlAudioTest, PlaysOfOneEffectOverlapWithTheirOwnIds) {
    std::set<int> ids;
    for (int i = 0; i < 40; ++i) {
        const int id = audio.play2d(kEffect, true, 0.5f);
        ASSERT_GE(id, 0) << audio.lastError();
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 40u);
    EXPECT_EQ(audio.playingCount(), 40) << "more channels than the 16 at the start";
}

TEST_F(SdlAudioTest, PauseAllHoldsEveryPlayIncludingNewOnesUntilResumeAll) {
    ASSERT_GE(audio.play2d(kEffect, true, 1.0f), 0);
    ASSERT_GE(audio.play2d(kOtherEffect, true, 1.0f), 0);
    audio.pauseAll();
    EXPECT_EQ(audio.playingCount(), 0);
    EXPECT_EQ(audio.pausedCount(), 2);
    ASSERT_GE(audio.play2d(kEffect, true, 1.0f), 0);
    EXPECT_EQ(audio.pausedCount(), 3);
    audio.resumeAll();
    EXPECT_EQ(audio.pausedCount(), 0);
    EXPECT_EQ(audio.playingCount(), 3);
}

TEST_F(SdlAudioTest, StopAllSilencesAndEndLetsPlayingStartAfresh) {
    const int first = audio.play2d(kEffect, true, 1.0f);
    ASSERT_GE(first, 0);
    audio.stopAll();
    EXPECT_EQ(audio.playingCount(), 0);
    audio.end();
    EXPECT_EQ(audio.playingCount(), 0);
    const int after = audio.play2d(kEffect, true, 1.0f);
    EXPECT_GT(after, first) << "ids are never reused";
    EXPECT_EQ(audio.playingCount(), 1);
}

// Loading on the loader thread, answered through a main-thread queue of the
// test's own, as the desktop game's scheduler does.
class SdlAudioLoader : public SdlAudioTest {
  protected:
    void SetUp() override {
        SdlAudioTest::SetUp();
        audio.setMainThreadPoster([this](std::function<void()> work) {
            const std::lock_guard lock(mutex);
            posted.push_back(std::move(work));
        });
    }
    // Runs what was posted so far.
    void runPosted() {
        std::vector<std::function<void()>> work;
        {
            const std::lock_guard lock(mutex);
            work.swap(posted);
        }
        for (auto& function : work) {
            function();
        }
    }
    // Runs what is posted until `answered` says so (or ten seconds pass).
    void runPostedUntil(const std::function<bool()>& answered) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!answered() && std::chrono::steady_clock::now() < giveUp) {
            runPosted();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::mutex mutex;
    std::vector<std::function<void()>> posted;
};

TEST_F(SdlAudioLoader, PreloadsAreAnsweredLaterOnTheMainThread) {
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::pair<std::string, bool>> answers;
    for (const char* file : {kEffect, "soundFiles/none.mp3", kOtherEffect, "garbage.mp3"}) {
        audio.preload(file, [&, file](bool loaded) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            answers.emplace_back(file, loaded);
        });
    }
    EXPECT_TRUE(answers.empty()) << "nothing answered at once";
    runPostedUntil([&] { return answers.size() == 4; });
    EXPECT_EQ(answers, (std::vector<std::pair<std::string, bool>>{{kEffect, true},
                                                                  {"soundFiles/none.mp3", false},
                                                                  {kOtherEffect, true},
                                                                  {"garbage.mp3", false}}));
    EXPECT_GE(audio.play2d(kEffect, false, 1.0f), 0) << audio.lastError();
}

// The game may play an effect before its preload was answered: the play
// waits for it rather than stay silent.
TEST_F(SdlAudioLoader, APlayWhileTheEffectLoadsWaitsForIt) {
    bool answered = false;
    audio.preload(kOtherEffect, [&answered](bool) { answered = true; });
    EXPECT_GE(audio.play2d(kOtherEffect, true, 1.0f), 0) << audio.lastError();
    EXPECT_EQ(audio.playingCount(), 1);
    EXPECT_GE(audio.play2d(kEffect, true, 1.0f), 0) << "never preloaded";
    EXPECT_EQ(audio.playingCount(), 2);
    runPostedUntil([&answered] { return answered; });
    EXPECT_TRUE(answered);
}

// Ending while effects load lets the loader finish the file in hand and
// drops the answers still owed; what was posted does nothing afterwards.
TEST_F(SdlAudioLoader, EndingWhileEffectsLoadIsSafe) {
    int answers = 0;
    for (int i = 0; i < 8; ++i) {
        audio.preload(i % 2 == 0 ? kEffect : kOtherEffect, [&answers](bool) { ++answers; });
    }
    audio.end();
    runPosted();
    EXPECT_EQ(answers, 0);
    EXPECT_GE(audio.play2d(kEffect, false, 1.0f), 0) << "the device opens again";
}

// A game about to exit: what plays stops, what loads is dropped, and nothing
// plays or loads after, on the loader's path or without it.
TEST_F(SdlAudioLoader, EndingAtExitSilencesEverythingForGood) {
    ASSERT_GE(audio.play2d(kEffect, true, 1.0f), 0) << audio.lastError();
    int answers = 0;
    bool loaded = true;
    audio.preload(kOtherEffect, [&answers](bool) { ++answers; });
    audio.endAtExit();
    EXPECT_EQ(audio.playingCount(), 0);
    EXPECT_EQ(audio.play2d(kEffect, false, 1.0f), -1);
    audio.preload(kEffect, [&loaded](bool ok) { loaded = ok; });
    runPostedUntil([&loaded] { return !loaded; });
    EXPECT_FALSE(loaded);
    EXPECT_EQ(answers, 0);
    audio.end();
    EXPECT_EQ(audio.play2d(kOtherEffect, false, 1.0f), -1);
    EXPECT_EQ(audio.playingCount(), 0);
}

}  // namespace
}  // namespace engine
