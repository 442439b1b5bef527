#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

RefPtr<Animate> Animate::create(Animation* animation) {
    return animation ? RefPtr<Animate>::adopt(new Animate(animation)) : nullptr;
}

Animate::Animate(Animation* animation) : animation_(animation) {
    for (const auto& frame : animation->getFrames()) {
        starts_.push_back(loopUnits_);
        loopUnits_ += frame->getDelayUnits();
    }
    initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

RefPtr<Action> Animate::clone() const {
    return create(animation_);
}

RefPtr<Action> Animate::reverse() const {
    std::vector<RefPtr<AnimationFrame>> frames(animation_->getFrames().rbegin(),
                                               animation_->getFrames().rend());
    auto reversed =
        Animation::create(frames, animation_->getDelayPerUnit(), animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    shown_ = -1;
    // The first picture is up at once, so the frame drawn next already shows it.
    update(0);
}

void Animate::stop() {
    sprite_ = nullptr;
    originalFrame_.reset();
    ActionInterval::stop();
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    const unsigned int loops = animation_->getLoops();
    if (!sprite_ || frames.empty() || loops == 0) {
        return;
    }
    if (t >= 1 && animation_->getRestoreOriginalFrame()) {
        sprite_->setSpriteFrame(originalFrame_);
        return;
    }
    if (loopUnits_ <= 0) {
        sprite_->setSpriteFrame(frames.back()->getSpriteFrame());
        return;
    }
    const double totalUnits = loopUnits_ * loops;
    const double position =
        std::clamp(double(t), 0.0, 1.0) * totalUnits + totalUnits * kBoundaryTolerance;
    const auto loop = std::min<double>(std::floor(position / loopUnits_), loops - 1);
    const double inLoop = position - loop * loopUnits_;
    const auto picture =
        std::upper_bound(starts_.begin(), starts_.end(), inLoop) - starts_.begin() - 1;
    const long long index =
        static_cast<long long>(loop) * static_cast<long long>(frames.size()) + picture;
    if (index != shown_) {
        shown_ = index;
        sprite_->setSpriteFrame(frames[size_t(picture)]->getSpriteFrame());
    }
}

}  // namespace engine
