/*
 * Turns progress into a picture index over all loops and sets the sprite's picture only when that
 * index changes. The constructor lays out where each picture starts, in delay units; update() and
 * quietTimeAt() both search that table. startWithTarget() has to come before update() because it
 * finds the sprite, and after stop() updates do nothing.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Sprite.h"

namespace engine {

RefPtr<Animate> Animate::create(Animation* animation) {
    return animation ? RefPtr<Animate>::adopt(new Animate(animation)) : nullptr;
}

Animate::Animate(Animation* animation)
    : animation_(animation), frames_(animation->getFrames()), loops_(animation->getLoops()) {
    // Delays of 1, 2 and 1 units give starts 0, 1, 3 and a loop of 4 units.
    for (const auto& frame : frames_) {
        starts_.push_back(loopUnits_);
        loopUnits_ += frame->getDelayUnits();
    }
    initWithDuration(animation->getDuration() * static_cast<float>(loops_));
}

RefPtr<Action> Animate::clone() const {
    return create(animation_);
}

RefPtr<Action> Animate::reverse() const {
    const std::vector<RefPtr<AnimationFrame>> frames(frames_.rbegin(), frames_.rend());
    auto reversed = Animation::create(frames, animation_->getDelayPerUnit(), loops_);
    // create() has no parameter for this flag, so it is carried over separately.
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    originalFrame_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    // No index equals -1, so update(0) sets the first picture on a repeated run too.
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
    if (!sprite_ || frames_.empty() || loops_ == 0) {
        return;
    }
    if (t >= 1 && animation_->getRestoreOriginalFrame()) {
        sprite_->setSpriteFrame(originalFrame_);
        return;
    }
    // Without length there is no position to compute, and the division below would be by zero.
    if (loopUnits_ <= 0) {
        sprite_->setSpriteFrame(frames_.back()->getSpriteFrame());
        return;
    }
    const double totalUnits = loopUnits_ * loops_;
    // The small addition lets a progress rounded just short of a boundary show the next picture.
    const double position =
        std::clamp(double(t), 0.0, 1.0) * totalUnits + totalUnits * kBoundaryTolerance;
    // At t = 1 the quotient reaches the loop count; the cap keeps the last loop, and so its last
    // picture.
    const auto loop = std::min<double>(std::floor(position / loopUnits_), loops_ - 1);
    const double inLoop = position - loop * loopUnits_;
    // The first start beyond inLoop belongs to the next picture, so the current one is just before
    // it. With starts 0, 1, 3 and two loops, t = 0.625 is unit 5: loop 1, inLoop 1, picture 1,
    // index 4.
    const auto picture =
        std::upper_bound(starts_.begin(), starts_.end(), inLoop) - starts_.begin() - 1;
    const long long index =
        static_cast<long long>(loop) * static_cast<long long>(frames_.size()) + picture;
    if (index != shown_) {
        shown_ = index;
        sprite_->setSpriteFrame(frames_[size_t(picture)]->getSpriteFrame());
    }
}

// Until the next picture is due; the last one of the last loop lasts until the
// end, where the original picture may come back.
double Animate::quietTimeAt(double elapsed) const {
    if (sprite_ == nullptr || frames_.empty() || loops_ == 0 || loopUnits_ <= 0 || duration_ <= 0) {
        return 0;
    }
    const double totalUnits = loopUnits_ * loops_;
    const double secondsPerUnit = double(duration_) / totalUnits;
    // The same early switch as update() makes.
    const double position = elapsed / secondsPerUnit + totalUnits * kBoundaryTolerance;
    const double inLoop = std::fmod(position, loopUnits_);
    const auto next = std::upper_bound(starts_.begin(), starts_.end(), inLoop);
    // During the last picture the loop's end is the next change. At 0.5 seconds per unit, 0.75
    // seconds in is unit 1.5, and the start at 3 is 0.75 seconds away.
    const double nextStart = next == starts_.end() ? loopUnits_ : *next;
    return std::max(0.0, (nextStart - inLoop) * secondsPerUnit);
}

}  // namespace engine
