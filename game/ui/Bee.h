#pragma once

#include "engine/scene/Sprite.h"

enum BeeAnimType {
    BEE_ANIM_NONE = 0,
    BEE_ANIM_FLUTTER = 1,  // 40 frames "bee_flutter_%d.png"
    BEE_ANIM_WIGGLE = 2,   // 28 frames "bee_wiggle_%d.png"
};

// The mascot on the coin counter and the completion screens. A request that
// arrives while an animation is waiting or playing is dropped, never queued.
class Bee : public engine::Sprite {
  public:
    static engine::RefPtr<Bee> create();
    bool init() override;
    const char* getTypeName() const override { return "Bee"; }

    void showAnim(BeeAnimType type, float delay);
    virtual BeeAnimType getCurRunningAnim() const { return curRunningAnim_; }

    static constexpr float kFrameSec = 1.0f / 30.0f;

  private:
    Bee() = default;
    BeeAnimType curRunningAnim_ = BEE_ANIM_NONE;
};
