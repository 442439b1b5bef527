/*
 * Builds the mascot sprite and plays its frame animations one at a time. showAnim uses
 * curRunningAnim_ as a lock: it is set before the action starts and cleared by the last step of
 * the same sequence, so stopping the sprite's actions before that step leaves the lock set.
 */
#include "game/ui/Bee.h"

#include "game/ui/FrameAnimation.h"

namespace {

struct FrameSet {
    const char* format;
    int count;
};

FrameSet framesOf(BeeAnimType type) {
    switch (type) {
        case BEE_ANIM_FLUTTER:
            return {"bee_flutter_%d.png", 40};
        case BEE_ANIM_WIGGLE:
            return {"bee_wiggle_%d.png", 28};
        case BEE_ANIM_NONE:
            break;
    }
    return {"", 0};
}

}  // namespace

engine::RefPtr<Bee> Bee::create() {
    auto bee = engine::RefPtr<Bee>::adopt(new Bee());
    if (!bee->init()) {
        return nullptr;
    }
    return bee;
}

bool Bee::init() {
    const bool ok = initWithSpriteFrameName("bee_flutter_0.png");
    setCascadeOpacityEnabled(true);
    return ok;
}

// The lock covers the delay as well as the frames: a wiggle of 28 frames at 1/30 s after a 1 s
// delay refuses other requests for about 1.93 s.
void Bee::showAnim(BeeAnimType type, float delay) {
    if (curRunningAnim_ != BEE_ANIM_NONE) {
        return;
    }
    curRunningAnim_ = type;
    const FrameSet set = framesOf(type);
    auto animation = frameAnimation(set.format, set.count, kFrameSec);
    runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::Animate::create(animation),
        engine::CallFunc::create([this] { curRunningAnim_ = BEE_ANIM_NONE; })));
}
