// Screens the player only looks at let the frame loop sleep: between the
// changes of their animations nothing is due (Director::getQuietTime), so a
// loop that sleeps through quiet times wakes only for those changes; and the
// frames those changes draw upload nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ScreenTest.h"
#include "engine/render/Renderer.h"
#include "game/app/GameConfig.h"
#include "game/scenes/HandOver.h"

namespace {

struct IdleCase {
    const char* name;
    std::function<engine::RefPtr<engine::Scene>()> screen;
    // Wake-ups allowed in three seconds: what the screen's own animations need.
    int mostWakeUps;
};

void PrintTo(const IdleCase& c, std::ostream* out) {
    *out << c.name;
}

class IdleScreenTest : public ScreenTest, public testing::WithParamInterface<IdleCase> {
  protected:
    // The frames a loop that sleeps through quiet times would run in `seconds`
    // (the driver still runs every 1/60 s frame, so the screen plays as usual).
    [[nodiscard]] int wakeUpsIn(float seconds) const {
        const int frames = int(std::lround(seconds / engine::TestDriver::kFrameSec));
        int wakeUps = 0;
        for (int frame = 0; frame < frames;) {
            const double quiet = engine::Director::getInstance()->getQuietTime();
            const int asleep =
                quiet > engine::TestDriver::kFrameSec
                    ? int(std::ceil(std::min(quiet, 1.0) / engine::TestDriver::kFrameSec - 1e-6))
                    : 1;
            driver->advanceFrames(asleep);
            frame += asleep;
            ++wakeUps;
        }
        return wakeUps;
    }
};

TEST_P(IdleScreenTest, ALoopThatSleepsWakesOnlyForTheScreensAnimations) {
    launch();
    show(GetParam().screen());
    driver->advance(3.0f);  // entrance animations are over
    EXPECT_LE(wakeUpsIn(3.0f), GetParam().mostWakeUps) << "out of 180 frames";
}

// Its animations move, tint and swap pictures already uploaded: pixels handed
// to the GL driver again would cost a copy of them in every such frame.
TEST_P(IdleScreenTest, ItsAnimationsUploadNoPixels) {
    launch();
    show(GetParam().screen());
    driver->advance(3.0f);
    const engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    const uint64_t uploads = renderer->getTextureUploadCount();
    ASSERT_GT(uploads, 0u) << "the screen's pictures were uploaded";
    driver->advance(3.0f);
    EXPECT_EQ(renderer->getTextureUploadCount(), uploads);
}

GameConfig firstLevelStage(int stage) {
    GameConfig config;
    config.level = 0;
    config.stage = stage;
    return config;
}

// Counted: home 22, levels 18, stages 48 (the bee stages' shines), game 18.
// Stage and level complete 95: the star burst turns 90 times in 3 s.
// The top bar's glisten shows a picture every 0.33 s (9 in 3 s) and the coin
// counter's shine sweeps for a few frames now and then.
INSTANTIATE_TEST_SUITE_P(
    Screens, IdleScreenTest,
    testing::Values(IdleCase{"Home", [] { return createHomeScreen(); }, 30},
                    IdleCase{"Levels", [] { return createLevelsScreen(); }, 24},
                    IdleCase{"Stages", [] { return createStagesScreen(0); }, 60},
                    IdleCase{"Game", [] { return createGameScreen(firstLevelStage(1)); }, 24},
                    IdleCase{"StageComplete",
                             [] { return createStageCompleteScreen(firstLevelStage(1)); }, 100},
                    IdleCase{"LevelComplete", [] { return createLevelCompleteScreen(1); }, 100}),
    [](const testing::TestParamInfo<IdleCase>& param) { return std::string(param.param.name); });

}  // namespace
