/*
 * Draws a tile with the sprite frame chosen by its type plus colour offset. The outline and shadow
 * setters share one lookup that creates the child hidden on first request and finds it by name
 * afterwards, so repeated calls only switch visibility.
 */
#include "game/play/Hex.h"

#include "game/app/GameManager.h"

engine::RefPtr<Hex> Hex::create(int type, GridPos gridPos, int colorOffsetIdx) {
    auto hex = engine::RefPtr<Hex>::adopt(new Hex(type, gridPos, colorOffsetIdx));
    if (!hex->init()) {
        return nullptr;
    }
    return hex;
}

bool Hex::init() {
    const bool ok =
        initWithSpriteFrameName(GameManager::getInstance()->getHexSprite(type_ + colorOffsetIdx_));
    setCascadeOpacityEnabled(true);
    return ok;
}

// Returns null when the frame cannot be loaded; the setters then do nothing, and a later call
// tries again.
engine::Sprite* Hex::decoration(const char* name, const char* frame, int z) {
    if (auto* existing = dynamic_cast<engine::Sprite*>(getChildByName(name))) {
        return existing;
    }
    auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        return nullptr;
    }
    sprite->setNormalizedPosition({0.5f, 0.5f});
    sprite->setName(name);
    sprite->setVisible(false);
    addChild(sprite, z);
    return sprite;
}

void Hex::setOutlineEnabled(bool on) {
    // Has to be read before decoration(), which adds the child; afterwards a new outline could not
    // be told from an old one and would miss its colour.
    const bool fresh = getChildByName("outline") == nullptr;
    engine::Sprite* outline = decoration("outline", "hex_stroke_white.png", 0);
    if (!outline) {
        return;
    }
    if (fresh) {
        outline->setColor(GameManager::getInstance()->getHexOutlineColor(type_ + colorOffsetIdx_));
    }
    outline->setVisible(on);
}

void Hex::setShadowEnabled(bool on) {
    if (engine::Sprite* shadow = decoration("shadow", "hex_shadow.png", -1)) {
        shadow->setVisible(on);
    }
}
