/*
 * Builds a board cell's sprite and its reward artwork. The lift that getPosition() adds is also
 * applied to the reward sprites, which keeps them raised like the tiles that aim at the cell.
 */
#include "game/play/HexCell.h"

#include <utility>

#include "game/play/BoardLayout.h"

engine::RefPtr<HexCell> HexCell::create(GridPos gridPos) {
    auto cell = engine::RefPtr<HexCell>::adopt(new HexCell(gridPos));
    if (!cell->init()) {
        return nullptr;
    }
    return cell;
}

bool HexCell::init() {
    const bool ok = initWithSpriteFrameName("hex_cell_pop_in_14.png");
    setCascadeOpacityEnabled(true);
    return ok;
}

// The lift is added on reading only, so passing this value back to setPosition() would raise the
// cell by kTileLift each time. Node::getPosition() gives the unlifted position.
engine::Vec2 HexCell::getPosition() const {
    return Node::getPosition() + engine::Vec2(0, BoardLayout::kTileLift);
}

void HexCell::setRewardable(bool on) {
    if (on) {
        const engine::Vec2 centre(getContentSize().width * 0.5f,
                                  getContentSize().height * 0.5f + BoardLayout::kTileLift);
        // The disc first, the bee over it.
        for (const auto& [name, frame] :
             {std::pair{"reward", "hex_reward.png"}, std::pair{"bee", "reward_bee.png"}}) {
            if (auto sprite = engine::Sprite::createWithSpriteFrameName(frame)) {
                sprite->setPosition(centre);
                sprite->setName(name);
                addChild(sprite);
            }
        }
    }
    rewardable_ = on;
}
