/*
 * Lays out the weekly stages in a scroll view and keeps a countdown above them up to date. init
 * either shows a plain text and stops, or builds the stage area with its title and timer layer,
 * draws the countdown and schedules its refresh. All heights in the area are measured down from
 * innerHeight, the full height of the scrolled content. Cells are drawn once from the week's
 * progress; clicks come back through onClick, which decides by the sender's name and tag what to
 * open.
 */
#include "game/scenes/ChallengesScene.h"

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "engine/scene/Layer.h"
#include "game/app/GameConfig.h"
#include "game/app/GameManager.h"
#include "game/content/ChallengeManager.h"
#include "game/scenes/HandOver.h"
#include "game/scenes/ScreenParts.h"
#include "game/scenes/StageCells.h"
#include "game/services/SoundManager.h"
#include "game/ui/CLabel.h"

namespace {

using engine::Vec2;

constexpr const char* kTimerKey = "updateTimer";
constexpr float kRowPitch = 78;
constexpr float kCellPitch = 90;
// Half of kCellPitch: the sideways shift of every second row, which makes the honeycomb.
constexpr float kHalfCell = 45;
constexpr float kCellArtHeight = 104;
// Eight cells of 90, the width of a full row.
constexpr float kCellSpan = 720;
// From the top of the stage area down: a gap of 146 to the title, the title
// and the countdown (180 in all, the countdown's layer 326 down), then the
// first row of cells, centred half a cell (52) lower.
constexpr float kTitleGap = 146;
constexpr float kTimerTop = 326;
// Comes to 146 + 180 + 52 = 378.
constexpr float kFirstRowBelowTop = kTitleGap + 180 + kCellArtHeight / 2;
constexpr float kTimerHeight = 90;
const engine::Color4B kTimerOutline{179, 100, 16, 255};
const engine::Color4B kTimerShadow{156, 99, 0, 255};

// One label of the countdown, its lower-right corner at `right`.
CLabel* addTimerLabel(engine::Layer* timer, const std::string& text, float size, Vec2 right) {
    auto label = CLabel::create(text, size, kBoldFont);
    label->enableOutline(kTimerOutline, 1);
    label->enableShadow(kTimerShadow, {0, -2}, 0);
    label->setAnchorPoint({1, 0});
    label->setPosition(right);
    timer->addChild(label);
    // The timer layer keeps the label alive; the pointer is good until the next redraw removes the
    // layer's children.
    return label.get();
}

}  // namespace

engine::RefPtr<ChallengesScene> ChallengesScene::createScene() {
    // adopt takes over the reference that new created, so a scene whose init fails is freed on
    // return and the caller gets null.
    auto scene = engine::RefPtr<ChallengesScene>::adopt(new ChallengesScene());
    if (!scene->init()) {
        return nullptr;
    }
    scene->setTag(kSceneTag);
    return scene;
}

ChallengesScene::~ChallengesScene() = default;

bool ChallengesScene::init() {
    if (!FavoScene::init()) {
        return false;
    }
    if (GameManager::getInstance()->getScreenHeightType() == 1) {
        contentLayer->setScale(0.9f);
    }
    ChallengeManager* challenges = ChallengeManager::getInstance();
    const int stageCount = challenges->getTotalStagesCount();
    // Leaves before the countdown is scheduled, because timerLayer is created only with the stage
    // area. The new-challenges mark stays as it was.
    if (stageCount == 0) {
        buildNoChallengesText();
        return true;
    }
    buildStageArea(stageCount);
    // Has to follow buildStageArea, which creates the layer the countdown is drawn into.
    updateTimer(0);
    schedule([this](float dt) { updateTimer(dt); }, kTimerIntervalSec, kTimerKey);
    if (challenges->isExclaMarkEnabled()) {
        challenges->setExclaMarkEnabled(false);
    }
    return true;
}

void ChallengesScene::buildNoChallengesText() {
    auto text = CLabel::create(localized("kNoChallengesAvailable"), 50, kBoldFont);
    applyTitleStyle(text);
    text->setAnchorPoint({0.5f, 1});
    text->setPosition(visibleSize.width / 2, visibleSize.height * 0.7f);
    contentLayer->addChild(text);
}

void ChallengesScene::buildStageArea(int stageCount) {
    const std::vector<int> rows = splitIntoHoneycombRows(stageCount, 8, 7);
    const float width = visibleSize.width;
    const float viewHeight = visibleSize.height - topBarHeight + 106;
    // Needs at least one row, which init ensures by turning away a count of 0. Four rows take 3 *
    // 78 + 104 + 326 = 664, plus the banner's height.
    const float innerHeight =
        float(rows.size() - 1) * kRowPitch + kCellArtHeight + kTimerTop + bannerAreaHeight;
    auto area = engine::ScrollView::create();
    area->setDirection(engine::ScrollView::Direction::Vertical);
    area->setContentSize({width, viewHeight});
    area->setInnerContainerSize({width, innerHeight});
    area->setTouchEnabled(true);
    area->setScrollBarEnabled(false);
    // Content that fills the view scrolls and bounces. Shorter content is raised until its top
    // meets the top of the view: a view of 1000 and content of 664 put the area at 336.
    if (viewHeight <= innerHeight) {
        area->setBounceEnabled(true);
        area->setPosition(0, 0);
    } else {
        area->setBounceEnabled(false);
        area->setPosition(0, viewHeight - innerHeight);
    }
    contentLayer->addChild(area);
    stageArea = area.get();

    ChallengeManager* challenges = ChallengeManager::getInstance();
    const int current = challenges->getLastUnlockedStage();
    // The rows end just above the banner: with four rows the last centre is at 664 - 378 - 234 =
    // 52 plus the banner's height, half a cell above it.
    float y = innerHeight - kFirstRowBelowTop;
    int stage = 0;
    for (size_t r = 0; r < rows.size(); ++r) {
        // In a width of 720 a row of eight has centres from 45 to 675, and a shifted row of seven
        // from 90 to 630, so both are centred.
        float x = (width - kCellSpan) * 0.5f + kHalfCell + (r % 2 == 1 ? kHalfCell : 0);
        // `stage` runs on across the rows and starts at 0.
        for (int i = 0; i < rows[r]; ++i, ++stage) {
            StageLook look = StageLook::Locked;
            // The order matters: a reward is shown only on stages still ahead, so a completed
            // stage with coins looks completed. The look doesn't block clicks; onClick does that.
            if (stage == current) {
                look = StageLook::Current;
            } else if (stage < current) {
                look = StageLook::Completed;
            } else if (challenges->isStageContainsBeeCoins(stage)) {
                look = StageLook::BeeReward;
            }
            // Every week's current cell wears the first level's colours.
            addStageCell(stageArea, {x, y}, stage, look, 0,
                         [this](engine::Node* sender) { onClick(sender); });
            x += kCellPitch;
        }
        y -= kRowPitch;
    }
    buildTitleAndTimer(innerHeight);
}

// Both parts are children of the stage area, so they scroll along with the cells.
void ChallengesScene::buildTitleAndTimer(float innerHeight) {
    auto timer = engine::Layer::create();
    timer->setContentSize({visibleSize.width, kTimerHeight});
    timer->setPosition(0, innerHeight - kTimerTop);
    stageArea->addChild(timer);
    timerLayer = timer.get();

    auto title = CLabel::create(localized("kWeeklyChallenge"), 74, kBoldFont);
    applyTitleStyle(title);
    title->setAnchorPoint({0.5f, 1});
    title->setPosition(visibleSize.width / 2, innerHeight - kTitleGap);
    stageArea->addChild(title);
}

// The line reads "Resets in" days D hours H minutes M, flush with 96 % of the
// width; it is built from the right, each label starting where the last ended.
void ChallengesScene::updateTimer(float /*dt*/) {
    const std::tm left = ChallengeManager::getInstance()->getResetInTime();
    // tm_mday counts from 1, so a value of 3 means two full days left.
    const int days = left.tm_mday - 1;
    // The timer fires every second but the line shows minutes, so most calls end here.
    if (days == shownDays && left.tm_hour == shownHours && left.tm_min == shownMinutes) {
        return;
    }
    shownDays = days;
    shownHours = left.tm_hour;
    shownMinutes = left.tm_min;
    // The whole line is rebuilt, since a label that changes width moves all those to its left.
    timerLayer->removeAllChildren();

    const float y0 = timerLayer->getContentSize().height * 0.53f;
    struct Part {
        std::string text;
        float size;
        float gap;  // from the left edge of the label before
        float lift;
    };
    const Part parts[] = {
        {"M", 20, 0, 0},
        {std::to_string(shownMinutes), 37, 0, -5},
        {"H", 20, 10, 0},
        {std::to_string(shownHours), 37, 0, -5},
        {"D", 20, 10, 0},
        {std::to_string(shownDays), 37, 0, -5},
        {localized("kResetsIn"), 25, 10, 7},
    };
    // With a width of 1000, "M" ends at 960. If it is 20 wide the minutes end at 940, and if those
    // are 40 wide "H" ends at 900 - 10 = 890.
    float right = visibleSize.width * 0.96f;
    for (const Part& part : parts) {
        CLabel* label =
            addTimerLabel(timerLayer, part.text, part.size, {right - part.gap, y0 + part.lift});
        right = label->getBoundingBox().getMinX();
    }
}

void ChallengesScene::onClick(engine::Node* sender) {
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return;
    }
    const std::string& name = sender->getName();
    if (name == "stage") {
        const int stage = sender->getTag();
        // Locked cells have the same click handler, so this is where a stage beyond the current
        // one is ignored, without a sound.
        if (stage <= ChallengeManager::getInstance()->getLastUnlockedStage()) {
            SoundManager::getInstance()->playSound("Hex_Click");
            GameConfig config;
            config.mode = 1;
            config.stage = stage;
            GameManager::getInstance()->loadScene(createGameScreen(config));
        }
    } else if (name == "back") {
        onActionBack();
    } else {
        FavoScene::onClick(sender);
    }
}

void ChallengesScene::onActionBack() {
    SoundManager::getInstance()->playSound("Hex_Click");
    GameManager::getInstance()->loadScene(createHomeScreen());
}

void ChallengesScene::onBackButtonPressed(float /*dt*/) {
    // onActionBack doesn't test for blocked input itself, so its callers do it first.
    if (GameManager::getInstance()->getUserIntractionEnabled()) {
        onActionBack();
    }
}

void ChallengesScene::onNewCustomEvent(const std::string& name) {
    // The screen is replaced, not updated, because the cells' looks are worked out only while
    // building. The base class doesn't see this event.
    if (name == "notif_2") {
        GameManager::getInstance()->loadScene(createChallengesScreen());
        return;
    }
    FavoScene::onNewCustomEvent(name);
}
