/*
 * Builds animations from plain sprite frames or from frames with their own delays; the plain ones
 * are wrapped first and then take the same create() path.
 */
#include "engine/actions/Animation.h"

namespace engine {

RefPtr<AnimationFrame> AnimationFrame::create(SpriteFrame* spriteFrame, float delayUnits) {
    return RefPtr<AnimationFrame>::adopt(new AnimationFrame(spriteFrame, delayUnits));
}

RefPtr<Animation> Animation::createWithSpriteFrames(const std::vector<RefPtr<SpriteFrame>>& frames,
                                                    float delayPerUnit, unsigned int loops) {
    std::vector<RefPtr<AnimationFrame>> animationFrames;
    for (const auto& frame : frames) {
        animationFrames.push_back(AnimationFrame::create(frame));
    }
    return create(animationFrames, delayPerUnit, loops);
}

RefPtr<Animation> Animation::create(const std::vector<RefPtr<AnimationFrame>>& frames,
                                    float delayPerUnit, unsigned int loops) {
    return RefPtr<Animation>::adopt(new Animation(frames, delayPerUnit, loops));
}

// The new frame lasts one unit. An Animate created earlier keeps its own list without it, but a
// clone() of that Animate reads the animation again and includes it.
void Animation::addSpriteFrame(SpriteFrame* frame) {
    frames_.push_back(AnimationFrame::create(frame));
}

// Delays of 1, 2 and 1 give 4; an empty animation gives 0.
float Animation::getTotalDelayUnits() const {
    float units = 0;
    for (const auto& frame : frames_) {
        units += frame->getDelayUnits();
    }
    return units;
}

}  // namespace engine
