/*
 * Builds the cells of a honeycomb and works out how many go in each row. addStageCell() stacks a
 * shadow, a ground and a button at one point: the stage to play next gets a button in its level's
 * colours, the other looks share a tinted white hexagon with a mark or a number on it. Callers
 * choose the look and the position, and recognise a clicked cell by the button's name and tag.
 */
#include "game/scenes/StageCells.h"

#include <algorithm>
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/ui/ScrollView.h"
#include "game/app/GameManager.h"
#include "game/scenes/ScreenParts.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "game/ui/ShineSweep.h"

namespace {

constexpr float kNumberSize = 38;
const engine::Color3B kGold{254, 237, 3};
const engine::Color3B kGoldOutline{235, 148, 0};
const engine::Color3B kLockedNumber{237, 187, 2};

// Stages count from 0 but are shown from 1: stage 0 reads "1".
engine::RefPtr<CLabel> stageNumber(int stage) {
    return CLabel::create(std::to_string(stage + 1), kNumberSize, kBoldFont);
}

void addOutline(CButton* button, const engine::Color3B& color) {
    if (auto outline = engine::Sprite::createWithSpriteFrameName("hex_stroke_white.png")) {
        outline->setColor(color);
        addChildAt(button, outline, {0.5f, 0.5f});
    }
}

void addMark(CButton* button, const char* frame) {
    if (auto mark = engine::Sprite::createWithSpriteFrameName(frame)) {
        addChildAt(button, mark, {0.5f, 0.5f});
    }
}

// Gold marks both completed and bee-reward cells, which carry a picture in place of the number;
// the dark locked cell shows its number. StageLook::Current does not come here, as addStageCell()
// sends it to createCurrentStageButton().
engine::RefPtr<CButton> whiteCellButton(StageLook look, int stage) {
    auto button = CButton::create("hex_white.png");
    const bool locked = look == StageLook::Locked;
    button->setColor(locked ? kDarkTextColor : kGold);
    addOutline(button, locked ? kLockedNumber : kGoldOutline);
    if (look == StageLook::Completed) {
        addMark(button, "stage_complete.png");
    } else if (look == StageLook::BeeReward) {
        addMark(button, "reward_bee.png");
        // Each cell waits its own while, so the shines do not sweep in step.
        const auto wait = float(engine::random0To1() * 6 + 3);
        // A draw of 0.5 gives a wait of 0.5 × 6 + 3 = 6; draws from 0 to 1 span 3 to 9.
        addShineSweep(button, {"hex_white.png", 1, "hint_shine.png",
                               button->getContentSize().width + 40, wait, 23.0f / 30.0f});
    } else {
        auto number = stageNumber(stage);
        number->setColor(kLockedNumber);
        addChildAt(button, number, {0.5f, 0.5f});
    }
    return button;
}

}  // namespace

// Both capacities must be positive, or `left` would never shrink and the loop would not end. A
// count of zero or less gives no rows.
std::vector<int> splitIntoHoneycombRows(int stageCount, int evenRowCapacity, int oddRowCapacity) {
    std::vector<int> rows;
    for (int left = stageCount; left > 0;) {
        // rows.size() is the index of the row about to be added, so the top row, 0, counts as
        // even. 20 stages with capacities 8 and 7 give 8, 7, 5.
        const int capacity = rows.size() % 2 == 1 ? oddRowCapacity : evenRowCapacity;
        rows.push_back(std::min(left, capacity));
        left -= rows.back();
    }
    return rows;
}

engine::RefPtr<CButton> createCurrentStageButton(int levelLook, int stage) {
    GameManager* game = GameManager::getInstance();
    auto button = CButton::create(game->getHexSprite(levelLook));
    const engine::Color3B outlineColor = game->getHexOutlineColor(levelLook);
    addOutline(button, outlineColor);
    auto number = stageNumber(stage);
    // The number's outline repeats the colour of the hexagon's edge, made opaque with alpha 255.
    number->enableOutline(engine::Color4B(outlineColor, 255), 3);
    addChildAt(button, number, {0.5f, 0.5f});
    return button;
}

CButton* addStageCell(engine::ScrollView* area, engine::Vec2 at, int stage, StageLook look,
                      int levelLook, const std::function<void(engine::Node*)>& onClick) {
    // The shadow stays at the default z of 0 while ground and button use 1, so no shadow falls on
    // a neighbouring cell, whichever was added first.
    if (auto shadow = engine::Sprite::createWithSpriteFrameName("hex_cell_shadow.png")) {
        shadow->setPosition(at);
        area->addChild(shadow);
    }
    if (auto cell = engine::Sprite::createWithSpriteFrameName("hex_cell.png")) {
        cell->setPosition(at);
        area->addChild(cell, 1);
    }
    engine::RefPtr<CButton> button = look == StageLook::Current
                                         ? createCurrentStageButton(levelLook, stage)
                                         : whiteCellButton(look, stage);
    button->addClickListener(onClick, "stage");
    button->setOverStateScale(1.1f);
    // Click handlers read the stage back from this tag, and the stages tutorial finds the first
    // cell by tag 0.
    button->setTag(stage);
    button->setPosition(at);
    area->addChild(button, 1);
    // The area keeps the button as its child; the caller gets a plain pointer and does not own it.
    return button.get();
}
