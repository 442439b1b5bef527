/*
 * Blends a node's colour, channel by channel, from the one read at the start to a fixed end
 * colour.
 */
#include "engine/actions/TintTo.h"

#include "engine/actions/Interpolation.h"
#include "engine/scene/Node.h"

namespace engine {

RefPtr<TintTo> TintTo::create(float duration, const Color3B& color) {
    return RefPtr<TintTo>::adopt(new TintTo(duration, color));
}

TintTo::TintTo(float duration, const Color3B& color) : end_(color) {
    initWithDuration(duration);
}

RefPtr<Action> TintTo::clone() const {
    return create(duration_, end_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at each start, not at creation, so a rerun or a clone begins from the colour the node
    // has then.
    start_ = target->getColor();
}

void TintTo::update(float t) {
    target_->setColor({lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t),
                       lerpByte(start_.b, end_.b, t)});
}

}  // namespace engine
