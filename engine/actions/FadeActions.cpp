/*
 * Fades opacity in a straight line to a value fixed at construction. The start value is read when
 * the action starts, not when it is created, so update needs startWithTarget first. Fading in and
 * out are this same fade with ends 255 and 0, and each reverses into the other.
 */
#include "engine/actions/FadeActions.h"

#include "engine/actions/Interpolation.h"
#include "engine/scene/Node.h"

namespace engine {

RefPtr<FadeTo> FadeTo::create(float duration, uint8_t opacity) {
    return RefPtr<FadeTo>::adopt(new FadeTo(duration, opacity));
}

FadeTo::FadeTo(float duration, uint8_t opacity) : end_(opacity) {
    initWithDuration(duration);
}

RefPtr<Action> FadeTo::clone() const {
    return create(duration_, end_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // From 255 to 0, t = 0.25 gives 191.25, which is set as 191.
    target_->setOpacity(lerpByte(start_, end_, t));
}

RefPtr<FadeIn> FadeIn::create(float duration) {
    return RefPtr<FadeIn>::adopt(new FadeIn(duration));
}

RefPtr<Action> FadeIn::clone() const {
    return create(duration_);
}

RefPtr<Action> FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

RefPtr<FadeOut> FadeOut::create(float duration) {
    return RefPtr<FadeOut>::adopt(new FadeOut(duration));
}

RefPtr<Action> FadeOut::clone() const {
    return create(duration_);
}

RefPtr<Action> FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

}  // namespace engine
