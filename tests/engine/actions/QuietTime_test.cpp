// The quiet time of running actions and timers, as an idle frame loop uses
// it: sleeping through it, then running one frame of the whole time that
// passed, must miss nothing that frames of 1/60 s would have shown.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "ActionTest.h"
#include "engine/scene/Sprite.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {
namespace {

// What a player could see of the nodes a case drives, plus its call counts.
struct Look {
    Vec2 position;
    Vec2 otherPosition;
    float rotation = 0;
    int picture = -1;  // which of the stage's pictures the sprite shows
    bool visible = true;
    int calls = 0;

    bool operator==(const Look& other) const {
        const auto near = [](Vec2 a, Vec2 b) {
            return std::abs(a.x - b.x) < 1e-3f && std::abs(a.y - b.y) < 1e-3f;
        };
        return near(position, other.position) && near(otherPosition, other.otherPosition) &&
               std::abs(rotation - other.rotation) < 1e-3f && picture == other.picture &&
               visible == other.visible && calls == other.calls;
    }
};

void PrintTo(const Look& look, std::ostream* out) {
    *out << "position (" << look.position.x << ", " << look.position.y << "), other ("
         << look.otherPosition.x << ", " << look.otherPosition.y << "), rotation " << look.rotation
         << ", picture " << look.picture << (look.visible ? "" : ", hidden") << ", calls "
         << look.calls;
}

struct Stage {
    RefPtr<Sprite> sprite;
    RefPtr<Node> other;
    std::vector<RefPtr<SpriteFrame>> pictures;
    int calls = 0;

    RefPtr<CallFunc> count() {
        return CallFunc::create([this] { ++calls; });
    }
    [[nodiscard]] RefPtr<Animation> pictureLoop(float secondsEach) const {
        return Animation::createWithSpriteFrames(pictures, secondsEach);
    }
    [[nodiscard]] Look look() const {
        int picture = -1;
        for (size_t i = 0; i < pictures.size(); ++i) {
            picture = pictures[i] == sprite->getSpriteFrame() ? int(i) : picture;
        }
        return {sprite->getPosition(), other->getPosition(),
                sprite->getRotation(), picture,
                sprite->isVisible(),   calls};
    }
};

struct QuietCase {
    const char* name;
    float seconds;  // how long the case runs
    std::function<void(Stage&)> start;
    int mostFrames;  // frames the sleeping loop may run in that time
};

void PrintTo(const QuietCase& c, std::ostream* out) {
    *out << c.name;
}

class QuietTimeTest : public ActionTest, public testing::WithParamInterface<QuietCase> {
  protected:
    // A fresh scene with the case's nodes, started.
    void build(Stage& stage) {
        Director::resetInstance();
        ActionTest::SetUp();
        for (int i = 0; i < 4; ++i) {
            stage.pictures.push_back(
                SpriteFrame::createWithTexture(nullptr, Rect(float(i) * 10, 0, 10, 10)));
        }
        stage.sprite = Sprite::createWithSpriteFrame(stage.pictures[0]);
        stage.other = Node::create();
        scene_->addChild(stage.sprite);
        scene_->addChild(stage.other);
        GetParam().start(stage);
        // Only the actions and timers may keep the loop awake, not the new nodes.
        Node::consumeSceneDirty();
    }
};

TEST_P(QuietTimeTest, SleepingThroughTheQuietTimeMissesNothing) {
    const QuietCase& c = GetParam();
    const int frames = int(std::lround(c.seconds / kFrame));

    // Every frame, as a loop that never sleeps runs them.
    std::vector<Look> everyFrame;
    {
        Stage stage;
        build(stage);
        everyFrame.push_back(stage.look());
        for (int i = 0; i < frames; ++i) {
            runFrames(1);
            everyFrame.push_back(stage.look());
        }
    }

    // A loop that sleeps through quiet times and then runs one long frame.
    Stage stage;
    build(stage);
    int frame = 0;
    int framesRun = 0;
    while (frame < frames) {
        const double quiet = director()->getQuietTime();
        const int skipped =
            quiet > kFrame ? int(std::ceil(std::min(quiet, 1e6) / kFrame - 1e-6)) : 1;
        const int step = std::min(skipped, frames - frame);
        for (int i = 1; i < step; ++i) {
            ASSERT_EQ(everyFrame[size_t(frame + i)], everyFrame[size_t(frame)])
                << "something changed in a quiet time, frame " << frame + i;
        }
        runFrames(1, float(step) * kFrame);
        frame += step;
        ++framesRun;
        ASSERT_EQ(stage.look(), everyFrame[size_t(frame)]) << "after the frame at " << frame;
    }
    EXPECT_LE(framesRun, c.mostFrames) << "the loop would have slept";
}

INSTANTIATE_TEST_SUITE_P(
    Actions, QuietTimeTest,
    testing::Values(
        QuietCase{"DelaysBetweenCalls", 2.0f,
                  [](Stage& s) {
                      s.sprite->runAction(Sequence::create(DelayTime::create(0.5f), s.count(),
                                                           DelayTime::create(1.0f), s.count()));
                  },
                  6},
        QuietCase{"CallBeforeTheDelay", 1.5f,
                  [](Stage& s) {
                      s.sprite->runAction(
                          Sequence::create(s.count(), DelayTime::create(1.0f), s.count()));
                  },
                  5},
        // The coin counter's shine: wait, sweep, jump back.
        QuietCase{"ShineSweep", 5.0f,
                  [](Stage& s) {
                      s.sprite->runAction(RepeatForever::create(Sequence::create(
                          DelayTime::create(1.5f), MoveBy::create(0.5f, {100, -50}),
                          Place::create({0, 0}))));
                  },
                  2 * 30 + 8},
        // The top bar's glisten: a picture every 0.33 s.
        QuietCase{"PictureLoop", 3.0f,
                  [](Stage& s) {
                      s.sprite->runAction(
                          RepeatForever::create(Animate::create(s.pictureLoop(0.33f))));
                  },
                  12},
        QuietCase{"RepeatedTimes", 2.0f,
                  [](Stage& s) {
                      s.sprite->runAction(
                          Repeat::create(Sequence::create(DelayTime::create(0.3f), s.count()), 4));
                  },
                  7},
        QuietCase{"SpawnOfWaits", 1.0f,
                  [](Stage& s) {
                      s.sprite->runAction(
                          Spawn::create(Sequence::create(DelayTime::create(0.4f), s.count()),
                                        Sequence::create(DelayTime::create(0.7f), s.count(),
                                                         RotateBy::create(0.1f, 90))));
                  },
                  12},
        QuietCase{"TargetedWait", 1.0f,
                  [](Stage& s) {
                      s.sprite->runAction(TargetedAction::create(
                          s.other,
                          Sequence::create(DelayTime::create(0.6f), Place::create({5, 5}))));
                  },
                  4},
        // An eased move changes the node every frame: no sleep at all.
        QuietCase{"EasedMove", 0.5f,
                  [](Stage& s) {
                      s.sprite->runAction(EaseOut::create(MoveBy::create(0.5f, {50, 0}), 2));
                  },
                  30},
        QuietCase{"TimersAndDelayedTimer", 2.0f,
                  [](Stage& s) {
                      s.sprite->schedule([&s](float) { ++s.calls; }, 0.25f, 5, 0.1f, "t");
                      s.other->scheduleOnce([&s](float) { s.sprite->setVisible(false); }, 1.3f,
                                            "once");
                  },
                  9},
        // A paused node's actions and timers wait: nothing to wake for.
        QuietCase{"PausedNode", 1.0f,
                  [](Stage& s) {
                      s.sprite->runAction(MoveBy::create(0.5f, {10, 0}));
                      s.sprite->schedule([&s](float) { ++s.calls; }, 0.1f, "t");
                      s.sprite->pause();
                  },
                  2}),
    [](const testing::TestParamInfo<QuietCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace engine
