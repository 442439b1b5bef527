/*
 * Reveals a piece's solution tiles through growing circles. addHex() collects the translucent
 * tiles while the layer is hidden; show() then hides each tile behind a clipped copy, grows the
 * circle over it, and finally swaps the real tile back in.
 */
#include "game/play/HintLayer.h"

#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameManager.h"

engine::RefPtr<HintLayer> HintLayer::create(int type) {
    auto layer = engine::RefPtr<HintLayer>::adopt(new HintLayer(type));
    layer->init();
    layer->setAnchorPoint({0, 0});
    layer->setCascadeOpacityEnabled(true);
    layer->setVisible(false);
    return layer;
}

void HintLayer::addHex(Hex* tile) {
    addChild(tile);
    tile->setOpacity(kTileOpacity);
    vtrHex_.emplace_back(tile);
}

void HintLayer::show() {
    int maxRow = 0;
    for (const auto& tile : vtrHex_) {
        // Rows grow downwards, so the largest row is the bottom one and starts first.
        maxRow = std::max(maxRow, tile->getGridPos().first);
    }
    GameManager* game = GameManager::getInstance();
    for (const auto& tile : vtrHex_) {
        auto stencil = engine::Sprite::createWithSpriteFrameName("circle.png");
        auto outline = engine::Sprite::createWithSpriteFrameName("circle_stroke_white.png");
        auto copy = Hex::create(tile->getType(), tile->getGridPos(), tile->getColorOffsetIdx());
        if (!stencil || !outline || !copy) {
            continue;  // without its artwork the tile simply shows at once
        }
        auto reveal = engine::ClippingNode::create(stencil);
        reveal->setAlphaThreshold(0);
        // The copy and outline stay at this node's origin, so the node alone carries the tile's
        // position.
        reveal->setPosition(tile->getPosition());
        addChild(reveal);
        copy->setOpacity(kTileOpacity);
        reveal->addChild(copy);
        outline->setName("outline");
        outline->setColor(game->getHexOutlineColor(tile->getType() + tile->getColorOffsetIdx()));
        outline->setOpacity(kTileOpacity);
        reveal->addChild(outline);
        stencil->setScale(0);
        outline->setScale(0);

        // With 4 as the bottom row, row 4 waits 0 s and row 2 waits 2 × 0.15 = 0.3 s.
        const float wait = float(maxRow - tile->getGridPos().first) * kRowDelaySec;
        // The sequence runs on the tile, so targeted actions are needed to scale the stencil and
        // the outline instead of the tile itself.
        auto grow =
            engine::Spawn::create(engine::TargetedAction::create(
                                      stencil, engine::ScaleTo::create(kRevealSec, kRevealScale)),
                                  engine::TargetedAction::create(
                                      outline, engine::ScaleTo::create(kRevealSec, kRevealScale)));
        engine::RefPtr<engine::ClippingNode> keep = reveal;
        // The real tile is shown before the clipping node goes, which leaves no gap between copy
        // and tile. The callback's own reference keeps the node valid until then.
        tile->runAction(engine::Sequence::create(
            engine::Hide::create(), engine::DelayTime::create(wait),
            engine::EaseIn::create(grow, kRevealEaseRate), engine::Show::create(),
            engine::CallFunc::create([keep] { keep->removeFromParent(); })));
    }
    setVisible(true);
    isShown_ = true;
}
