/*
 * Supplies small building blocks that screens use for their panels, captions and tutorial hints.
 * Text passes through localized(), and children are placed by addChildAt() as fractions of their
 * parent. The functions that create a sprite or button from a frame return null when it is
 * missing, so callers must check before use.
 */
#include "game/scenes/ScreenParts.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "game/scenes/CompletionParts.h"
#include "game/services/LocalizationManager.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"

std::string localized(const std::string& key) {
    return LocalizationManager::create()->getLocalizedString(key, false);
}

void addPanelLines(engine::Node* panel, std::initializer_list<PanelLine> lines) {
    for (const PanelLine& line : lines) {
        auto text = CLabel::create(localized(line.key), line.size, kBodyFont);
        // The height is a fraction of the panel, so a y of 0.5 puts a line in the middle, and x is
        // always the centre.
        text->setColor(kDarkTextColor);
        addChildAt(panel, text, {0.5f, line.y});
    }
}

void addChildAt(engine::Node* parent, engine::Node* child, engine::Vec2 normalized, int z) {
    parent->addChild(child, z);
    child->setNormalizedPosition(normalized);
}

engine::RefPtr<engine::Scale9Sprite> createPanel(const std::string& frame, engine::Size size) {
    auto panel = engine::Scale9Sprite::createWithSpriteFrameName(frame);
    if (!panel) {
        return nullptr;
    }
    // The middle fifth each way, from 0.4 to 0.6, is what stretches in both directions, so the
    // corners keep their shape at the size set next.
    panel->setCenterRectNormalized({0.4f, 0.4f, 0.2f, 0.2f});
    panel->setPreferredSize(size);
    return panel;
}

engine::RefPtr<CButton> createTutorialOkButton(const std::function<void(engine::Node*)>& onClick) {
    auto ok = CButton::create("ok_btn.png");
    if (!ok) {
        return nullptr;
    }
    ok->setOverStateScale(1.05f);
    ok->addClickListener(onClick, "tutorial_ok");
    addGreenCaption(ok, "kOk", 42);
    return ok;
}

void applyTitleStyle(engine::Label* label) {
    label->enableOutline(engine::Color4B(179, 100, 16, 255), 3);
    label->enableShadow(engine::Color4B(156, 99, 0, 255), {0, -4}, 0);
}

engine::RefPtr<engine::Sprite> createBobbingArrow(engine::Vec2 position, float rotation,
                                                  engine::Vec2 step) {
    auto arrow = engine::Sprite::createWithSpriteFrameName("arrow.png");
    if (!arrow) {
        return nullptr;
    }
    // The bottom centre is the pivot, so rotation swings the tip while the given position stays at
    // the arrow's foot.
    arrow->setAnchorPoint({0.5f, 0});
    arrow->setPosition(position);
    arrow->setRotation(rotation);
    // The second move undoes the first exactly, so the endless loop does not drift from the
    // starting position.
    arrow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::MoveBy::create(kArrowBobSec, step), engine::MoveBy::create(kArrowBobSec, -step))));
    return arrow;
}
