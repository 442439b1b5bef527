/*
 * Moves one piece between tray and board as a layer of hex tiles. A touch runs through
 * onTouchBegan(), onTouchMoved() and onTouchEnded(), whose area argument picks the closing
 * animation. Tray and board drops are remembered in lastPlacedArea_, which decides how a later
 * invalid drop is undone. Scale is split in two: the layer has a tray or board scale, and the
 * tiles have their own on top. isAnimRunning_ is set at the drop and cleared by the animation's
 * last callback.
 */
#include "game/play/OptionLayer.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/services/Random.h"
#include "game/services/SoundManager.h"

using engine::Vec2;

engine::RefPtr<OptionLayer> OptionLayer::create(int hexType, float boardScale, float optionsScale) {
    auto layer =
        engine::RefPtr<OptionLayer>::adopt(new OptionLayer(hexType, boardScale, optionsScale));
    if (!layer->initLayer()) {
        return nullptr;
    }
    return layer;
}

bool OptionLayer::initLayer() {
    if (!init()) {
        return false;
    }
    setScale(optionsScale_);
    setAnchorPoint({0, 0});
    setCascadeOpacityEnabled(true);
    return true;
}

void OptionLayer::addHex(Hex* tile) {
    addChild(tile);
    vtrHex_.emplace_back(tile);
    calculateContentSize();
}

void OptionLayer::addHexes(const std::vector<engine::RefPtr<Hex>>& tiles) {
    for (const auto& tile : tiles) {
        addChild(tile.get());
        vtrHex_.push_back(tile);
    }
    // Measured once after the whole batch, not after each tile as in addHex().
    calculateContentSize();
}

void OptionLayer::removeHex(Hex* tile) {
    // The list still holds its reference while the tile leaves its parent. Erasing may release the
    // last one, so the tile is not used after that.
    tile->removeFromParent();
    const auto found = std::find(vtrHex_.begin(), vtrHex_.end(), tile);
    if (found != vtrHex_.end()) {
        vtrHex_.erase(found);
    }
    calculateContentSize();
}

// Takes the span of the tile boxes in the layer's own units, before the layer's scale: boxes from
// 10 to 60 and from 40 to 90 give a width of 80. The scale changes of a drag do not measure again,
// so the size stays as last taken here.
void OptionLayer::calculateContentSize() {
    float minX = 1000, minY = 1000, maxX = 0, maxY = 0;
    for (const auto& tile : vtrHex_) {
        const engine::Rect box = tile->getBoundingBox();
        minX = std::min(minX, box.getMinX());
        minY = std::min(minY, box.getMinY());
        maxX = std::max(maxX, box.getMaxX());
        maxY = std::max(maxY, box.getMaxY());
    }
    setContentSize({maxX - minX, maxY - minY});
}

// In the tray the tiles are drawn at the tray's tile scale, so that is the box
// trimmed and measured there: the content size is what the tray packer lays
// out, and it has to hold the tiles as the player sees them.
void OptionLayer::trimEmptySpace() {
    const bool inTray = lastPlacedArea_ == PLACED_AREA_OPTIONS;
    if (inTray) {
        setChildScale(kTrayTileScale);
    }
    int minX = INT_MAX;
    int minY = INT_MAX;
    for (const auto& tile : vtrHex_) {
        const engine::Rect box = tile->getBoundingBox();
        if (box.getMinX() < float(minX)) {
            // Truncating keeps the shift whole: a lowest edge of 12.7 becomes 12, the tiles move
            // by -12 and a gap of 0.7 remains.
            minX = int(std::trunc(box.getMinX()));
        }
        if (box.getMinY() < float(minY)) {
            minY = int(std::trunc(box.getMinY()));
        }
    }
    // Without tiles both minimums are still INT_MAX and would make a huge shift, so the layer is
    // left as it is.
    if (vtrHex_.empty()) {
        return;
    }
    const Vec2 shift(-float(minX), -float(minY));
    // Every child moves, not just the tiles, so anything else attached to the piece keeps its
    // place relative to them.
    for (const auto& child : getChildren()) {
        child->setPosition(child->getPosition() + shift);
    }
    if (inTray) {
        for (const auto& tile : vtrHex_) {
            tile->setOutlineEnabled(true);
            tile->setShadowEnabled(true);
            // Saved after the shift, because setOptionsAttributes() puts the tiles back on exactly
            // these spots when the piece returns to the tray.
            tile->setOptionsPosition(tile->Node::getPosition());
        }
    }
    calculateContentSize();
}

void OptionLayer::setOutlineEnabled(bool on) {
    for (const auto& tile : vtrHex_) {
        tile->setOutlineEnabled(on);
    }
}

void OptionLayer::setShadowEnabled(bool on) {
    for (const auto& tile : vtrHex_) {
        tile->setShadowEnabled(on);
    }
}

void OptionLayer::setChildScale(float scale) {
    for (const auto& tile : vtrHex_) {
        tile->setScale(scale);
    }
}

void OptionLayer::setOptionsAttributes() {
    setScale(optionsScale_);
    for (const auto& tile : vtrHex_) {
        tile->setShadowEnabled(true);
        tile->setScale(kTrayTileScale);
        tile->setPosition(tile->getOptionsPosition());
    }
}

// Leaves the layer's scale and the tile positions alone: the drag has already set the board scale
// and moves the layer, not its tiles.
void OptionLayer::setBoardAttributes() {
    for (const auto& tile : vtrHex_) {
        tile->setShadowEnabled(false);
        tile->setScale(kBoardTileScale);
    }
}

// Touch listeners belong to the single tiles, so each is paused or resumed in turn; pausing keeps
// them registered.
void OptionLayer::setTouchEnabled(bool enabled) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (const auto& tile : vtrHex_) {
        if (enabled) {
            dispatcher->resumeEventListenersForTarget(tile.get());
        } else {
            dispatcher->pauseEventListenersForTarget(tile.get());
        }
    }
}

void OptionLayer::onTouchBegan() {
    SoundManager::getInstance()->playSound("Hex_PickUpBlocks");
    // A held piece is drawn above its siblings at order 1, the value onTouchEnded() gives back.
    setLocalZOrder(2);
    // Taken before the hover lift below, so an invalid drop returns the piece to its resting place
    // and not to the lifted one.
    touchBeganPos_ = Node::getPosition();
    isDragging_ = false;
    if (lastPlacedArea_ == PLACED_AREA_OPTIONS) {
        showAnimHOver();
    }
}

void OptionLayer::showAnimHOver() {
    // The random sign mirrors the wobble, so it starts to the left or to the right.
    const float s = engine::randomInt(0, 1) == 0 ? 1.0f : -1.0f;
    setPosition(Node::getPosition() + Vec2(0, kLift));
    // Six relative moves that add up to nothing: a 2 s wobble back to the start.
    const Vec2 steps[] = {{-5 * s, 5 * s}, {-s, 5 * s},     {2 * s, 0},
                          {3 * s, -3 * s}, {3 * s, -4 * s}, {-2 * s, -3 * s}};
    for (const auto& tile : vtrHex_) {
        std::vector<engine::RefPtr<engine::FiniteTimeAction>> moves;
        for (const Vec2& step : steps) {
            moves.push_back(engine::MoveBy::create(kWobbleStepSec, step));
        }
        tile->runAction(engine::Sequence::create(moves));
    }
}

void OptionLayer::onTouchMoved(float /*ignored*/, Vec2 delta) {
    // The first move only switches the piece to its drag look and lifts it; its delta is not
    // applied. A piece from the tray was already lifted on pick-up and so ends up 2 × kLift above
    // its start, one from the board 1 × kLift.
    if (!isDragging_) {
        for (const auto& tile : vtrHex_) {
            // The wobble can stop midway with tiles off their spots. That does no lasting harm,
            // since both placing and returning to the tray send them to absolute positions.
            tile->stopAllActions();
        }
        setScale(boardScale_);
        setPosition(Node::getPosition() + Vec2(0, kLift));
        for (const auto& tile : vtrHex_) {
            tile->setShadowEnabled(true);
            tile->setScale(kDragTileScale);
        }
        isDragging_ = true;
        return;
    }
    setPosition(Node::getPosition() + delta);
}

void OptionLayer::finishIntoTray() {
    SoundManager::getInstance()->playSound("Hex_DropBlocks");
    // A tap without a move leaves the pick-up wobble running; it would carry
    // the tiles off their tray spots after they are put back.
    for (const auto& tile : vtrHex_) {
        tile->stopAllActions();
    }
    setOptionsAttributes();
    isAnimRunning_ = false;
}

void OptionLayer::onTouchEnded(enumPlacedArea area) {
    setLocalZOrder(1);
    isAnimRunning_ = true;
    switch (area) {
        case PLACED_AREA_BOARD:
            SoundManager::getInstance()->playSound("Hex_SlotBlock");
            lastPlacedArea_ = PLACED_AREA_BOARD;
            showAnimPlace();
            return;
        case PLACED_AREA_OPTIONS:
            // Set even if the piece came from the board, so the next pick-up hovers and an invalid
            // drop after it ends in the tray.
            lastPlacedArea_ = PLACED_AREA_OPTIONS;
            runAction(
                engine::Sequence::create(engine::MoveTo::create(kReturnSec, optionsPos_),
                                         engine::CallFunc::create([this] { finishIntoTray(); })));
            return;
        case PLACED_AREA_INVALID:
            // An invalid drop leaves lastPlacedArea_ unchanged. Back on the board, the tiles need
            // their board scale and hidden shadows again, since the drag changed both; back in the
            // tray, finishIntoTray() restores the tray look.
            if (lastPlacedArea_ == PLACED_AREA_BOARD) {
                runAction(engine::Sequence::create(
                    engine::MoveTo::create(kReturnSec, touchBeganPos_),
                    engine::CallFunc::create([this] {
                        SoundManager::getInstance()->playSound("Hex_SlotBlock");
                        setBoardAttributes();
                        isAnimRunning_ = false;
                    })));
            } else {
                runAction(engine::Sequence::create(
                    engine::MoveTo::create(kReturnSec, touchBeganPos_),
                    engine::CallFunc::create([this] { finishIntoTray(); })));
            }
            return;
    }
}

void OptionLayer::showAnimPlace() {
    isAnimRunning_ = true;
    // Ends any return still running on the layer together with its callback, which could otherwise
    // restore tray positions and scale on a placed piece. It has to come before the delay started
    // below, or that would be stopped too.
    stopAllActions();
    // The layer itself stays put; each tile glides to its own board position, which must be set
    // before this call.
    for (const auto& tile : vtrHex_) {
        tile->runAction(
            engine::Spawn::create(engine::MoveTo::create(kPlaceSec, tile->getBoardPosition()),
                                  engine::ScaleTo::create(kPlaceSec, kBoardTileScale)));
    }
    setShadowEnabled(false);
    // The tiles animate separately, so the layer waits the same kPlaceSec and clears the flag as
    // they arrive.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(kPlaceSec),
                                 engine::CallFunc::create([this] { isAnimRunning_ = false; })));
}
