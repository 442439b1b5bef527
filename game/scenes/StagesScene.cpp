#include "game/scenes/StagesScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Random.h"
#include "engine/ui/ImageView.h"
#include "game/app/GameManager.h"
#include "game/content/LevelManager.h"
#include "game/scenes/HandOver.h"
#include "game/scenes/ScreenParts.h"
#include "game/services/SoundManager.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "game/ui/ShineSweep.h"

namespace {

using engine::Vec2;

constexpr const char* kTutorialDelayKey = "delay";
constexpr float kRowPitch = 78;
constexpr float kCellPitch = 90;
constexpr float kHalfCell = 45;
constexpr float kCellArtHeight = 104;
constexpr float kTopGap = 146;
constexpr float kNumberSize = 38;
const engine::Color3B kGold{254, 237, 3};
const engine::Color3B kGoldOutline{235, 148, 0};
const engine::Color3B kLockedNumber{237, 187, 2};

bool isTallest(int screenHeightType) {
    return screenHeightType == 5;
}

engine::RefPtr<CLabel> stageNumber(int stage) {
    return CLabel::create(std::to_string(stage + 1), kNumberSize, kBoldFont);
}

void addOutline(CButton* button, const engine::Color3B& color) {
    if (auto outline = engine::Sprite::createWithSpriteFrameName("hex_stroke_white.png")) {
        outline->setColor(color);
        addChildAt(button, outline, {0.5f, 0.5f});
    }
}

// A button in a level's own colours, with its outline and the stage number.
engine::RefPtr<CButton> currentLookButton(int levelLook, int stage) {
    GameManager* game = GameManager::getInstance();
    auto button = CButton::create(game->getHexSprite(levelLook));
    const engine::Color3B outlineColor = game->getHexOutlineColor(levelLook);
    addOutline(button, outlineColor);
    auto number = stageNumber(stage);
    number->enableOutline(engine::Color4B(outlineColor, 255), 3);
    addChildAt(button, number, {0.5f, 0.5f});
    return button;
}

}  // namespace

engine::RefPtr<StagesScene> StagesScene::createScene(int level) {
    auto scene = engine::RefPtr<StagesScene>::adopt(new StagesScene(level));
    if (!scene->init()) {
        return nullptr;
    }
    scene->setTag(kSceneTag);
    return scene;
}

StagesScene::~StagesScene() = default;

std::vector<int> StagesScene::splitIntoRows(int stageCount, int screenHeightType) {
    std::vector<int> rows;
    for (int left = stageCount; left > 0;) {
        const bool oddRow = rows.size() % 2 == 1;
        const int capacity = isTallest(screenHeightType) ? 5 : oddRow ? 7 : 8;
        rows.push_back(std::min(left, capacity));
        left -= rows.back();
    }
    return rows;
}

bool StagesScene::init() {
    if (!FavoScene::init()) {
        return false;
    }
    const bool tallest = isTallest(screenHeightType);
    const float scale = tallest ? 1.18f : 1.0f;
    contentLayer->setScale(scale);

    LevelManager* levels = LevelManager::getInstance();
    const std::vector<int> rows =
        splitIntoRows(levels->getTotalStagesCount(level), screenHeightType);
    const float contentHeight = float(std::max<int>(int(rows.size()) - 1, 0)) * kRowPitch +
                                kCellArtHeight + (tallest ? 100.0f : 0.0f);
    const float cellSpan = tallest ? 495 : 720;

    const float width = visibleSize.width;
    const float viewHeight = visibleSize.height - topBarHeight + 106;
    const float innerHeight = scale * kTopGap + contentHeight + scale * bannerAreaHeight;
    auto area = engine::ScrollView::create();
    area->setDirection(engine::ScrollView::Direction::Vertical);
    area->setContentSize({width, viewHeight});
    area->setInnerContainerSize({width, innerHeight});
    area->setTouchEnabled(true);
    area->setScrollBarEnabled(false);
    if (viewHeight <= innerHeight) {
        area->setBounceEnabled(true);
        area->setPosition(0, tallest ? 70 : 0);
    } else {
        area->setBounceEnabled(false);
        area->setPosition(0, viewHeight - innerHeight);
    }
    contentLayer->addChild(area);
    stageArea = area.get();

    const int lastLevel = levels->getLastUnlockedLevel();
    const int lastStage = levels->getLastUnlockedStage();
    float y = innerHeight - scale * kTopGap - kCellArtHeight / 2;
    int stage = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        float x = (width - cellSpan) * 0.5f + kHalfCell + (r % 2 == 1 ? kHalfCell : 0);
        for (int i = 0; i < rows[r]; ++i, ++stage) {
            addStageCell({x, y}, stage, lookOf(stage, lastLevel, lastStage));
            x += kCellPitch;
        }
        y -= kRowPitch;
    }
    return true;
}

// Current wins over completed, completed over a bee reward, a bee reward over locked.
StagesScene::Look StagesScene::lookOf(int stage, int lastUnlockedLevel,
                                      int lastUnlockedStage) const {
    if (level == lastUnlockedLevel && stage == lastUnlockedStage) {
        return Look::Current;
    }
    if (stage < lastUnlockedStage || level < lastUnlockedLevel) {
        return Look::Completed;
    }
    if (LevelManager::getInstance()->isStageContainsBeeCoins(level, stage)) {
        return Look::BeeReward;
    }
    return Look::Locked;
}

void StagesScene::addStageCell(Vec2 at, int stage, Look look) {
    if (auto shadow = engine::Sprite::createWithSpriteFrameName("hex_cell_shadow.png")) {
        shadow->setPosition(at);
        stageArea->addChild(shadow);
    }
    if (auto cell = engine::Sprite::createWithSpriteFrameName("hex_cell.png")) {
        cell->setPosition(at);
        stageArea->addChild(cell, 1);
    }

    engine::RefPtr<CButton> button;
    if (look == Look::Current) {
        button = currentLookButton(level, stage);
    } else {
        button = CButton::create("hex_white.png");
        const bool locked = look == Look::Locked;
        button->setColor(locked ? kDarkTextColor : kGold);
        addOutline(button, locked ? kLockedNumber : kGoldOutline);
        if (look == Look::Completed) {
            if (auto mark = engine::Sprite::createWithSpriteFrameName("stage_complete.png")) {
                addChildAt(button, mark, {0.5f, 0.5f});
            }
        } else if (look == Look::BeeReward) {
            if (auto mark = engine::Sprite::createWithSpriteFrameName("reward_bee.png")) {
                addChildAt(button, mark, {0.5f, 0.5f});
            }
            // Each cell waits its own while, so the shines do not sweep in step.
            const auto wait = float(engine::random0To1() * 6 + 3);
            addShineSweep(button, {"hex_white.png", 1, "hint_shine.png",
                                   button->getContentSize().width + 40, wait, 23.0f / 30.0f});
        } else {
            auto number = stageNumber(stage);
            number->setColor(kLockedNumber);
            addChildAt(button, number, {0.5f, 0.5f});
        }
    }
    button->addClickListener([this](engine::Node* sender) { onClick(sender); }, "stage");
    button->setOverStateScale(1.1f);
    button->setTag(stage);
    button->setPosition(at);
    stageArea->addChild(button, 1);
}

void StagesScene::onClick(engine::Node* sender) {
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return;
    }
    const std::string& name = sender->getName();
    if (name == "stage") {
        LevelManager* levels = LevelManager::getInstance();
        const int stage = sender->getTag();
        if (level < levels->getLastUnlockedLevel() || stage <= levels->getLastUnlockedStage()) {
            SoundManager::getInstance()->playSound("Hex_Click");
            GameConfig config;
            config.mode = 0;
            config.level = level;
            config.stage = stage;
            GameManager::getInstance()->loadScene(createGameScreen(config));
        }
    } else if (name == "back") {
        onActionBack();
    } else {
        FavoScene::onClick(sender);
    }
}

void StagesScene::onActionBack() {
    SoundManager::getInstance()->playSound("Hex_Click");
    GameManager::getInstance()->loadScene(createLevelsScreen());
}

void StagesScene::onBackButtonPressed(float /*dt*/) {
    if (GameManager::getInstance()->getUserIntractionEnabled()) {
        onActionBack();
    }
}

void StagesScene::showTutorial() {
    engine::ImageView* overlay = getTutorialOverlay();
    overlay->setTouchEnabled(true);
    overlay->setOpacity(0);
    scheduleOnce([this](float) { buildTutorial(); }, kTutorialDelaySec, kTutorialDelayKey);
}

void StagesScene::buildTutorial() {
    engine::ImageView* overlay = getTutorialOverlay();
    overlay->setOpacity(163);
    engine::Node* first = stageArea->getChildByTag(0);
    if (first == nullptr) {
        return;
    }
    const Vec2 at = stageArea->getInnerContainer()->convertToWorldSpace(first->getPosition());
    const float scale = contentLayer->getScale();

    if (auto glow = engine::Sprite::createWithSpriteFrameName("hex_glow.png")) {
        glow->setPosition(at);
        glow->setScale(scale);
        overlay->addChild(glow);
    }
    // Always the first level's look and the number 1, whichever level is shown.
    auto button = currentLookButton(0, 0);
    button->addClickListener([this](engine::Node* sender) { onClick(sender); }, "stage");
    button->setScale(scale);
    button->setOverStateScale(1.1f);
    button->setTag(0);
    button->setPosition(at);
    overlay->addChild(button, 1);

    const float along = 20 * std::sqrt(0.5f);
    if (auto arrow = createBobbingArrow(at + Vec2(50, 70), 45, {-along, -along})) {
        overlay->addChild(arrow);
    }
    if (auto panel = createPanel("popup_6_s9.png", {670, 340})) {
        panel->setPosition(visibleSize.width / 2, at.y - 400);
        overlay->addChild(panel);
        addPanelLines(panel, {{"kTutorialText4", 35, 0.5f}});
    }
}
