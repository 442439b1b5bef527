#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/SpriteFrame.h"

namespace engine {

// One picture of a frame animation and how long it stays, in delay units.
class AnimationFrame : public Ref {
  public:
    static RefPtr<AnimationFrame> create(SpriteFrame* spriteFrame, float delayUnits = 1);

    SpriteFrame* getSpriteFrame() const { return spriteFrame_.get(); }
    float getDelayUnits() const { return delayUnits_; }

  private:
    AnimationFrame(SpriteFrame* spriteFrame, float delayUnits)
        : spriteFrame_(spriteFrame), delayUnits_(delayUnits) {}

    RefPtr<SpriteFrame> spriteFrame_;
    float delayUnits_;
};

// The data of a frame animation (played by Animate): pictures in order, the
// seconds per delay unit, how many times it plays, and whether the sprite gets
// its original picture back at the end (by default the last picture stays).
// Holds its sprite frames.
class Animation : public Ref {
  public:
    // Each frame one unit long.
    static RefPtr<Animation> createWithSpriteFrames(const std::vector<RefPtr<SpriteFrame>>& frames,
                                                    float delayPerUnit, unsigned int loops = 1);
    static RefPtr<Animation> create(const std::vector<RefPtr<AnimationFrame>>& frames,
                                    float delayPerUnit, unsigned int loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds) { delayPerUnit_ = seconds; }
    unsigned int getLoops() const { return loops_; }
    void setLoops(unsigned int loops) { loops_ = loops; }
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

    float getTotalDelayUnits() const;
    // Seconds of one loop.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

  private:
    Animation(std::vector<RefPtr<AnimationFrame>> frames, float delayPerUnit, unsigned int loops)
        : frames_(std::move(frames)), delayPerUnit_(delayPerUnit), loops_(loops) {}

    std::vector<RefPtr<AnimationFrame>> frames_;
    float delayPerUnit_;
    unsigned int loops_;
    bool restoreOriginalFrame_ = false;
};

}  // namespace engine
