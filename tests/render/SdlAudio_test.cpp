// SDL_mixer audio on SDL's dummy driver (the test sets SDL_AUDIODRIVER=dummy):
// decoding the game's MP3 effects, play ids, overlapping plays, pause and
// resume of everything, stop and end.
#include "engine/backend/sdl/SdlAudio.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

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

}  // namespace
}  // namespace engine
