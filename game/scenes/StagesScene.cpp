/*
 * Lays out one level's stages in a vertical scroll area and starts the puzzle of a clicked cell.
 * init() splits the stage count into rows, sizes the area from them, then places the cells from
 * the top down, with lookOf() choosing each look from the last unlocked level and stage. Clicks
 * come back through onClick(), which reads the progression again before it loads a game. The
 * tutorial rebuilds the first cell on the overlay, and that copy goes through the same click path.
 */
#include "game/scenes/StagesScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "game/app/GameManager.h"
#include "game/content/LevelManager.h"
#include "game/scenes/HandOver.h"
#include "game/scenes/ScreenParts.h"
#include "game/scenes/StageCells.h"
#include "game/services/SoundManager.h"
#include "game/ui/CButton.h"

namespace {

using engine::Vec2;

constexpr const char* kTutorialDelayKey = "delay";
// Rows are 78 apart although the cell art is 104 high: three quarters of the height, so that
// neighbouring rows interlock.
constexpr float kRowPitch = 78;
constexpr float kCellPitch = 90;
constexpr float kHalfCell = 45;
constexpr float kCellArtHeight = 104;
constexpr float kTopGap = 146;

bool isTallest(int screenHeightType) {
    return screenHeightType == 5;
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

// 18 stages give rows of 8, 7, 3, or of 5, 5, 5, 3 on the tallest screens.
std::vector<int> StagesScene::splitIntoRows(int stageCount, int screenHeightType) {
    return isTallest(screenHeightType) ? splitIntoHoneycombRows(stageCount, 5, 5)
                                       : splitIntoHoneycombRows(stageCount, 8, 7);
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
    // Counts the gaps between rows plus one full cell: three rows need 2 × 78 + 104 = 260, or 360
    // on the tallest screens. The lower bound of 0 keeps a level without stages from yielding a
    // negative gap.
    const float contentHeight = float(std::max<int>(int(rows.size()) - 1, 0)) * kRowPitch +
                                kCellArtHeight + (tallest ? 100.0f : 0.0f);
    // The width of the widest pair of rows: 8 × 90 = 720, where a row of 7 shifted by half a cell
    // still fits, but 5 × 90 + 45 = 495 on the tallest screens, as there the shifted row also has
    // 5 cells.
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
    // Content at least as high as the view scrolls and bounces. Shorter content is raised to hang
    // from the top: with a view of 1000 and content of 800 the area moves up by 200.
    if (viewHeight <= innerHeight) {
        area->setBounceEnabled(true);
        area->setPosition(0, tallest ? 70 : 0);
    } else {
        area->setBounceEnabled(false);
        area->setPosition(0, viewHeight - innerHeight);
    }
    contentLayer->addChild(area);
    // A plain pointer for later use by the tutorial; contentLayer holds the area as its child.
    stageArea = area.get();

    const int lastLevel = levels->getLastUnlockedLevel();
    const int lastStage = levels->getLastUnlockedStage();
    // The centre of the top row, measured down from the upper edge: at scale 1 and an inner height
    // of 1000 it is 1000 − 146 − 52 = 802, and the next row lies at 724.
    float y = innerHeight - scale * kTopGap - kCellArtHeight / 2;
    int stage = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        // Centres the span and shifts odd rows by half a cell: at width 800 even rows start at 40
        // + 45 = 85, odd rows at 130.
        float x = (width - cellSpan) * 0.5f + kHalfCell + (r % 2 == 1 ? kHalfCell : 0);
        // `stage` runs on across the rows, so cell 0 of the second row follows the last cell of
        // the first.
        for (int i = 0; i < rows[r]; ++i, ++stage) {
            addStageCell(stageArea, {x, y}, stage, lookOf(stage, lastLevel, lastStage), level,
                         [this](engine::Node* sender) { onClick(sender); });
            x += kCellPitch;
        }
        y -= kRowPitch;
    }
    return true;
}

// Current wins over completed, completed over a bee reward, a bee reward over locked.
StageLook StagesScene::lookOf(int stage, int lastUnlockedLevel, int lastUnlockedStage) const {
    if (level == lastUnlockedLevel && stage == lastUnlockedStage) {
        return StageLook::Current;
    }
    // With level 2, stage 4 unlocked last, level 2 shows stages 0 to 3 as completed, and in level
    // 1 each stage is completed whatever its number.
    if (stage < lastUnlockedStage || level < lastUnlockedLevel) {
        return StageLook::Completed;
    }
    if (LevelManager::getInstance()->isStageContainsBeeCoins(level, stage)) {
        return StageLook::BeeReward;
    }
    return StageLook::Locked;
}

void StagesScene::onClick(engine::Node* sender) {
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return;
    }
    const std::string& name = sender->getName();
    if (name == "stage") {
        LevelManager* levels = LevelManager::getInstance();
        const int stage = sender->getTag();
        // On the last unlocked level the current stage passes as well as those before it; clicks
        // on later cells, bee rewards included, do nothing. Earlier levels are open throughout.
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

// The overlay takes touch from the start but stays transparent until buildTutorial() runs half a
// second later.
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
    // The cell's position is relative to the scrolled inner container, so it is converted to world
    // coordinates to put the overlay's copy exactly over the real cell.
    const Vec2 at = stageArea->getInnerContainer()->convertToWorldSpace(first->getPosition());
    // The copies are not under contentLayer, so they need its scale, 1.18 on the tallest screens,
    // to match the cells in size.
    const float scale = contentLayer->getScale();

    if (auto glow = engine::Sprite::createWithSpriteFrameName("hex_glow.png")) {
        glow->setPosition(at);
        glow->setScale(scale);
        overlay->addChild(glow);
    }
    // Always the first level's look and the number 1, whichever level is shown.
    auto button = createCurrentStageButton(0, 0);
    button->addClickListener([this](engine::Node* sender) { onClick(sender); }, "stage");
    button->setScale(scale);
    button->setOverStateScale(1.1f);
    // Tag 0 and the name "stage" make onClick() treat this copy like the real first cell and load
    // stage 0 of the shown level.
    button->setTag(0);
    button->setPosition(at);
    overlay->addChild(button, 1);

    // The share of a 20-unit step along each axis, about 14.14. The arrow stands up and to the
    // right of the cell, so the negative step moves it diagonally towards the cell and back.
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
