#pragma once

#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/Animation.h"

namespace engine {

class Sprite;

// Plays a frame animation on a Sprite: the first picture as soon as it starts,
// then each picture in order for its delay, the whole as many times as the
// animation's loops; the duration is one loop's time × loops. At the end the
// last picture stays, or the sprite's picture from before the start comes back
// when the animation says so. The pictures, delays and loops are read when the
// Animate is created. On a node that is not a Sprite it does nothing.
class Animate final : public ActionInterval {
  public:
    // Null when the animation is null.
    static RefPtr<Animate> create(Animation* animation);

    RefPtr<Action> clone() const override;
    RefPtr<Action> reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    [[nodiscard]] double quietTimeAt(double elapsed) const override;
    Animation* getAnimation() const { return animation_.get(); }

  private:
    explicit Animate(Animation* animation);

    RefPtr<Animation> animation_;
    std::vector<RefPtr<AnimationFrame>> frames_;
    unsigned int loops_;
    std::vector<double> starts_;  // start of each picture in delay units
    double loopUnits_ = 0;
    Sprite* sprite_ = nullptr;  // the target, when it is a Sprite
    RefPtr<SpriteFrame> originalFrame_;
    long long shown_ = -1;  // loop × pictures + picture last shown
};

}  // namespace engine
