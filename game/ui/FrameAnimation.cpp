/*
 * Turns a printf pattern and a frame count into an animation by looking up each numbered name in
 * the shared sprite-frame cache.
 */
#include "game/ui/FrameAnimation.h"

#include <cstdio>
#include <vector>

#include "engine/scene/SpriteFrameCache.h"

engine::RefPtr<engine::Animation> frameAnimation(const char* format, int count, float delayPerFrame,
                                                 bool restoreOriginalFrame) {
    std::vector<engine::RefPtr<engine::SpriteFrame>> frames;
    for (int i = 0; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, format, i);
        // A name the cache does not know adds no frame, so the animation gets shorter instead of
        // holding a gap.
        if (engine::SpriteFrame* frame =
                engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            frames.emplace_back(frame);
        }
    }
    auto animation = engine::Animation::createWithSpriteFrames(frames, delayPerFrame);
    animation->setRestoreOriginalFrame(restoreOriginalFrame);
    return animation;
}
