/*
 * Queues the animations of a completion screen as engine actions and returns at once; the engine
 * plays them later. Three of the functions animate what they are given: a pop-in, an endless
 * stepwise turn and a bounce of a label's letters. The coin flight works on a whole screen: it
 * creates its own sprites, schedules a sound and a callback, and sends a notification at the time
 * it returns, so a caller can line up what follows.
 */
#include "game/scenes/CompletionAnimations.h"

#include <array>

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "game/app/GameManager.h"
#include "game/services/SoundManager.h"
#include "game/ui/Bee.h"
#include "game/ui/FavoScene.h"

namespace {

using engine::Vec2;

constexpr const char* kSoundDelayKey = "sound_delay";
// Where each flying coin's path bulges sideways.
constexpr std::array<float, kFlightCoinCount> kFlightOffsets = {150,  -150, 110, -30,  0,   40,
                                                                -130, 80,   110, -110, -30, 120};

// The last letter leans back; the third- and fourth-last lean forward most.
float letterTilt(int index, int count) {
    // For six letters, index 5 gets -5, indices 2 and 3 get 5, and the rest get 2. In short texts
    // the negative indices simply never match.
    if (index == count - 1) {
        return -5;
    }
    if (index == count - 3 || index == count - 4) {
        return 5;
    }
    return 2;
}

}  // namespace

void runPopIn(engine::Node* node, float delay) {
    // Hidden right away, so the node doesn't show during the delay. It ends at scale 1 and full
    // opacity 0.6 s after the delay, whatever it had before.
    node->setScale(0);
    node->setOpacity(0);
    node->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay),
        engine::Spawn::create(engine::ScaleTo::create(0.3f, 1.15f), engine::FadeIn::create(0.3f)),
        engine::ScaleTo::create(0.2f, 0.95f), engine::ScaleTo::create(0.1f, 1.0f)));
}

// Only builds the action; the caller runs it. The turn takes no time, so the burst jumps from
// angle to angle, and it goes on until stopped.
engine::RefPtr<engine::Action> createStarBurstTurn() {
    return engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kStarBurstStepSec),
                                 engine::RotateBy::create(0, kStarBurstStepDegrees)));
}

void runLetterBounce(engine::Label* label, float delay) {
    const int count = label->getStringLength();
    for (int i = 0; i < count; ++i) {
        engine::Sprite* letter = label->getLetter(i);
        // An index without a sprite is skipped but still counts in the tilt of the others.
        if (letter == nullptr) {
            continue;
        }
        const float tilt = letterTilt(i, count);
        // The second half undoes the first, both the move and the tilt, so each letter ends where
        // it started. All letters share one delay and move together.
        letter->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay),
            engine::Spawn::create(engine::MoveBy::create(0.13333334f, {0, -12}),
                                  engine::RotateBy::create(0.13333334f, tilt)),
            engine::Spawn::create(engine::MoveBy::create(0.1f, {0, 12}),
                                  engine::RotateBy::create(0.1f, -tilt))));
    }
}

float runCoinFlight(FavoScene& screen, float startDelay, std::function<void()> atStart) {
    // Fires with the launch of the first coin, whose own delay is also startDelay. atStart may be
    // empty.
    screen.scheduleOnce(
        [atStart = std::move(atStart)](float) {
            SoundManager::getInstance()->playSound("Hex_Coins");
            if (atStart) {
                atStart();
            }
        },
        startDelay, kSoundDelayKey);

    engine::Layer* content = screen.getContentLayer();
    engine::Node* navBar = screen.getNavBar();
    const engine::Size size = screen.getVisibleSize();
    engine::Node* counter = navBar->getChildByName("coins");
    // The coins live in the content layer, which may be scaled: aim in its space.
    const Vec2 target = content->convertToNodeSpace(
        navBar->convertToWorldSpace(counter != nullptr ? counter->getPosition() : Vec2()));
    const Vec2 start(0.5f * size.width, 0.29f * size.height);
    const float distance = start.distance(target);

    for (int k = 0; k < kFlightCoinCount; ++k) {
        auto coin = engine::Sprite::createWithSpriteFrameName("hex_reward.png");
        if (!coin) {
            continue;
        }
        coin->setPosition(start);
        // Lets the bee on the coin fade together with it.
        coin->setCascadeOpacityEnabled(true);
        if (auto bee = engine::Sprite::createWithSpriteFrameName("reward_bee.png")) {
            bee->setNormalizedPosition({0.5f, 0.5f});
            coin->addChild(bee);
        }
        content->addChild(coin);
        // The path bends to one side at one and two thirds of the distance. For a distance of 600
        // and a bulge of 150, the control points lie 150 to the right of the start and 200 and 400
        // above it.
        const float bulge = kFlightOffsets[size_t(k)];
        engine::BezierConfig path;
        path.controlPoint1 = start + Vec2(bulge, distance / 3);
        path.controlPoint2 = start + Vec2(bulge, 2 * distance / 3);
        path.endPosition = target;
        // All coins are created now at the same spot, so each stays hidden until its turn, k
        // intervals after startDelay, and removes itself on arrival.
        coin->runAction(engine::Sequence::create(
            engine::Hide::create(),
            engine::DelayTime::create(startDelay + float(k) * kFlightCoinIntervalSec),
            engine::Show::create(),
            engine::Spawn::create(engine::ScaleTo::create(kFlightSec, 0.6f),
                                  engine::FadeTo::create(kFlightSec, 70),
                                  engine::BezierTo::create(kFlightSec, path)),
            engine::RemoveSelf::create()));
    }

    // Measures launches, not arrivals: the last coin leaves one interval before this time, and its
    // flight isn't added.
    const float total = startDelay + float(kFlightCoinCount) * kFlightCoinIntervalSec;
    Bee* bee = screen.getBee();
    // The two waits add up to the total: for 2 s the bee flutters at 1.4 s and the notification
    // goes out at 2 s.
    screen.runAction(engine::Sequence::create(
        engine::DelayTime::create(0.7f * total), engine::CallFunc::create([bee] {
            if (bee != nullptr) {
                bee->showAnim(BEE_ANIM_FLUTTER, 0);
            }
        }),
        engine::DelayTime::create(0.3f * total), engine::CallFunc::create([] {
            GameManager::getInstance()->triggerNotification("notif_1");
        })));
    return total;
}
