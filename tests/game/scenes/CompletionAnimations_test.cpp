/*
 * Checks the motion on the completion screens at chosen moments: the letter bounce and the pop-in
 * on nodes placed in a running scene, and the star burst's stepwise turn. The turn is tested
 * twice, first as a bare action fed with uneven frame times, then inside the real screens, where
 * the renderer's damage must match the frames on which it turns.
 */
#include "game/scenes/CompletionAnimations.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/text/Label.h"
#include "game/app/GameConfig.h"
#include "game/scenes/HandOver.h"
#include "game/scenes/ScreenParts.h"
#include "tests/game/scenes/ScreenTest.h"

namespace {

// The nodes go into the running scene because the driver's frames advance the actions there. The
// scene keeps them alive, so place can hand back a plain pointer.
class CompletionAnimationsTest : public ScreenTest {
  protected:
    void SetUp() override { launch(); }
    // A node of the running screen that the test animates.
    template <class T>
    T* place(engine::RefPtr<T> node) {
        driver->getRunningScene()->addChild(node);
        return node.get();
    }
};

TEST_F(CompletionAnimationsTest, LettersDipAndTiltThenSpringBack) {
    engine::Label* label = place(engine::Label::createWithTTF("Complete!", kBoldFont, 103));
    ASSERT_NE(label, nullptr);
    const int count = label->getStringLength();
    std::vector<float> restY;
    // The rest heights are taken before the bounce starts, since the letters themselves move.
    for (int i = 0; i < count; ++i) {
        restY.push_back(label->getLetter(i)->getPositionY());
    }
    // The second argument is a delay: after exactly 0.4 s the first letter is still at rest. All
    // letters are then checked at the same instants, so they dip together and not one after
    // another.
    runLetterBounce(label, 0.4f);
    driver->advance(0.4f);
    EXPECT_FLOAT_EQ(label->getLetter(0)->getPositionY(), restY[0]);
    driver->advance(0.13333334f);  // the bottom of the dip
    for (int i = 0; i < count; ++i) {
        // "Complete!" has nine letters: index 8 tilts by -5, indices 5 and 6 by 5, and the others
        // by 2.
        const float tilt = i == count - 1 ? -5 : (i == count - 3 || i == count - 4) ? 5 : 2;
        EXPECT_NEAR(label->getLetter(i)->getRotation(), tilt, 1e-3) << i;
        EXPECT_NEAR(label->getLetter(i)->getPositionY(), restY[size_t(i)] - 12, 1e-3) << i;
    }
    driver->advance(0.1f);
    for (int i = 0; i < count; ++i) {
        EXPECT_NEAR(label->getLetter(i)->getRotation(), 0, 1e-3) << i;
        EXPECT_NEAR(label->getLetter(i)->getPositionY(), restY[size_t(i)], 1e-3) << i;
    }
}

TEST_F(CompletionAnimationsTest, PopInSwellsDipsAndSettles) {
    engine::Node* node = place(engine::Node::create());
    runPopIn(node, 0.5f);
    // No frame has run yet, so runPopIn itself must hide the node; otherwise it would show at full
    // size during the delay.
    EXPECT_FLOAT_EQ(node->getScale(), 0);
    EXPECT_EQ(node->getOpacity(), 0);
    // After the delay the scale peaks at 1.15 at 0.3 s, dips to 0.95 at 0.5 s and rests at 1 at
    // 0.6 s.
    driver->advance(0.5f + 0.3f);
    EXPECT_NEAR(node->getScale(), 1.15f, 1e-4);
    EXPECT_EQ(node->getOpacity(), 255);
    driver->advance(0.2f);
    EXPECT_NEAR(node->getScale(), 0.95f, 1e-4);
    driver->advance(0.1f);
    EXPECT_FLOAT_EQ(node->getScale(), 1.0f);
}

// Frame times a player's machine may give: steady rates that meet the steps
// exactly (60 Hz: two frames a step) or not at all, and a frame loop that
// stalls now and then for several steps at once.
struct FramePattern {
    const char* name;
    std::function<float(int frame)> frameSec;
};

TEST(StarBurstTurnTest, TheAngleIsTheWholeStepsOfTimeOnEveryFrameWithoutDrift) {
    // A step is 1/30 s, so 144 Hz gives 4.8 frames a step and 45 Hz gives 1.5. The stall of 0.41
    // s, on every 97th frame, spans about 12 steps at once.
    const std::vector<FramePattern> patterns = {
        {"60 Hz", [](int) { return 1.0f / 60; }},
        {"144 Hz", [](int) { return 1.0f / 144; }},
        {"45 Hz", [](int) { return 1.0f / 45; }},
        {"stalls", [](int frame) { return frame % 97 == 96 ? 0.41f : 1.0f / 60; }},
    };
    for (const FramePattern& pattern : patterns) {
        auto burst = engine::Node::create();
        // Stepped with frame time, as the action manager runs it.
        engine::RefPtr<engine::Action> turn = createStarBurstTurn();
        turn->startWithTarget(burst.get());
        // Summed in double, because 144 Hz means 86400 additions and a float sum would drift by
        // itself.
        double seconds = 0;
        int steps = 0;
        int frame = 0;
        // Ten minutes of frames: 18000 steps.
        for (; seconds < 600; ++frame) {
            const float dt = pattern.frameSec(frame);
            seconds += dt;
            turn->step(dt);
            // The tolerance counts a step as reached when rounding leaves the sum a hair short of
            // its boundary, where floor alone would give one step less.
            steps = int(std::floor(seconds / kStarBurstStepSec + engine::kBoundaryTolerance));
            // The comparison is exact, and the angle is not wrapped at 360 degrees but keeps
            // growing with the step count.
            ASSERT_EQ(burst->getRotation(), float(steps) * kStarBurstStepDegrees)
                << pattern.name << ", frame " << frame << " at " << seconds << " s";
        }
        // One step short of 18000 is allowed for rounding at the very end; the check also proves
        // that the loop really ran its ten minutes.
        EXPECT_GE(steps, 17999) << pattern.name;
    }
}

struct CompletionScreen {
    const char* name;
    // A function and not a finished scene, because gtest builds the parameters before the test
    // body launches the engine.
    std::function<engine::RefPtr<engine::Scene>()> screen;
};

// Found by gtest through the parameter's namespace, so failures print the name instead of raw
// bytes.
void PrintTo(const CompletionScreen& c, std::ostream* out) {
    *out << c.name;
}

class StarBurstScreenTest : public ScreenTest,
                            public testing::WithParamInterface<CompletionScreen> {
  protected:
    // The sprite showing the star burst image, anywhere under `node`.
    static engine::Sprite* findBurst(engine::Node* node, const engine::Texture2D* image) {
        // Depth first, returning the first match. Textures are compared by address, so the image
        // must be the cached object the sprite uses; a null image would match a sprite without a
        // texture.
        auto* sprite = dynamic_cast<engine::Sprite*>(node);
        if (sprite != nullptr && sprite->getTexture() == image) {
            return sprite;
        }
        for (const auto& child : node->getChildren()) {
            if (engine::Sprite* found = findBurst(child.get(), image)) {
                return found;
            }
        }
        return nullptr;
    }
};

// Between its steps the burst is still, so what lies under and over it is
// not drawn again: the frame is redrawn there exactly on the frames it turns.
TEST_P(StarBurstScreenTest, TheFrameUnderTheBurstIsRedrawnOnlyWhenItTurns) {
    launch();
    show(GetParam().screen());
    driver->advance(4.0f);  // the entrance and the coin flight are over
    const engine::Texture2D* image =
        engine::Director::getInstance()->getTextureCache()->getTextureForKey(
            "pngFiles/star_burst.png");
    ASSERT_NE(image, nullptr);
    engine::Sprite* burst = findBurst(driver->getRunningScene(), image);
    ASSERT_NE(burst, nullptr);
    // A node's position is in its parent's space, hence the parent converts it. Turning leaves
    // this centre in place, so one point serves for all frames.
    const engine::Vec2 centre = burst->getParent()->convertToWorldSpace(burst->getPosition());
    const engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    int turns = 0;
    for (int frame = 0; frame < 120; ++frame) {
        const float before = burst->getRotation();
        driver->advanceFrames(1);
        const bool turned = burst->getRotation() != before;
        turns += turned ? 1 : 0;
        const std::vector<engine::Rect>& damage = renderer->getDamage().getRects();
        const bool redrawn = std::any_of(damage.begin(), damage.end(), [&](const engine::Rect& r) {
            return r.containsPoint(centre);
        });
        // Fails both ways: on a redraw without a turn, and on a turn that was not redrawn.
        EXPECT_EQ(redrawn, turned) << "frame " << frame;
    }
    // 120 frames last 2 s, and at 30 steps a second that makes 60 turns, so the loop cannot pass
    // with a burst that stands still.
    EXPECT_EQ(turns, 60) << "in 120 frames of 1/60 s";
}

INSTANTIATE_TEST_SUITE_P(
    Screens, StarBurstScreenTest,
    testing::Values(CompletionScreen{"StageComplete",
                                     [] {
                                         GameConfig config;
                                         config.level = 1;
                                         config.stage = 2;
                                         config.beeCoinsAllocated = 3;
                                         return createStageCompleteScreen(config);
                                     }},
                    CompletionScreen{"LevelComplete", [] { return createLevelCompleteScreen(1); }}),
    [](const testing::TestParamInfo<CompletionScreen>& param) {
        // Becomes part of the test's name, where gtest accepts only letters, digits and
        // underscores.
        return std::string(param.param.name);
    });

}  // namespace
