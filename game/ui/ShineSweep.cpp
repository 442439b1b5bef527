/*
 * Adds an endless glint to a node by moving a shine sprite inside a clipping node that becomes the
 * target's child.
 */
#include "game/ui/ShineSweep.h"

#include "engine/actions/Actions.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"

namespace {
// The sweep's direction: down and to the right.
const engine::Vec2 kDirection{0.52532196f, -0.8509035f};
}  // namespace

void addShineSweep(engine::Node* target, const ShineSweep& shine) {
    const engine::Size size = target->getContentSize();
    const engine::Vec2 centre(size.width / 2, size.height / 2);
    auto stencil = engine::Sprite::createWithSpriteFrameName(shine.stencilFrame);
    auto sprite = engine::Sprite::createWithSpriteFrameName(shine.shineFrame);
    // Nothing has been attached yet, so a missing frame leaves the target as it was.
    if (!stencil || !sprite) {
        return;
    }
    stencil->setPosition(centre);
    stencil->setScale(shine.stencilScale);
    auto clip = engine::ClippingNode::create(stencil);
    clip->setAlphaThreshold(0);
    target->addChild(clip);

    // Half a span before the centre, so the sweep is symmetrical: a span of 200 starts about 53
    // units left of the centre and 85 above it.
    const engine::Vec2 start = centre - kDirection * (shine.span / 2);
    sprite->setPosition(start);
    clip->addChild(sprite);
    // MoveBy is relative, so without Place each round would begin one span further on.
    sprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(shine.waitSec),
                                 engine::MoveBy::create(shine.moveSec, kDirection * shine.span),
                                 engine::Place::create(start))));
}
