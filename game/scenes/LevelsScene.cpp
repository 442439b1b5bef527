/*
 * Builds a scrolling list of levels and turns a tap on a row into the stages screen of that level.
 * Item 0 is a spacer, so a level with 0-based index n sits at item n + 1, and the row, selection
 * and animation code all depend on that shift. When a completion is pending, init() draws the rows
 * as they stood before it, and showAnimLevelComplete() then plays the change and clears the flag.
 * The tutorial lays a transparent button over the first row and feeds its click into the same
 * selection path.
 */
#include "game/scenes/LevelsScene.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "game/app/GameManager.h"
#include "game/content/LevelManager.h"
#include "game/scenes/HandOver.h"
#include "game/scenes/ScreenParts.h"
#include "game/services/SoundManager.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"
#include "game/ui/FrameAnimation.h"

namespace {

using engine::Vec2;

constexpr const char* kTutorialDelayKey = "delay";
constexpr float kFrameSec = 1.0f / 30.0f;
constexpr float kSelectPulseScale = 1.8795f;

// The level is the 0-based index, so index 3 with "locked" gives "3_locked.png".
std::string emblemFrame(int level, const char* state) {
    char name[48];
    std::snprintf(name, sizeof name, "%d_%s.png", level, state);
    return name;
}

// Seen against F = L − A: before F completed, F itself the current one.
const char* stateWord(int level, int frontier) {
    // With a frontier of 2, levels 0 and 1 are completed, 2 is unlocked and 3 onwards are locked.
    if (level < frontier) {
        return "completed";
    }
    return level == frontier ? "unlocked" : "locked";
}

engine::RefPtr<engine::Layout> spacer(float width, float height) {
    auto gap = engine::Layout::create();
    gap->setTouchEnabled(false);
    gap->setContentSize({width, height});
    return gap;
}

// A new emblem laid over the old one in the same place, transparent and scaled.
engine::Sprite* overlayEmblem(engine::Node* emblem, const std::string& frame, float scale) {
    // The result is a plain pointer kept alive by the emblem's parent, or null when the frame is
    // missing. The old emblem must already have a parent, and it stays in place beneath the new
    // one.
    auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (!sprite) {
        return nullptr;
    }
    sprite->setPosition(emblem->getPosition());
    sprite->setOpacity(0);
    sprite->setScale(scale);
    emblem->getParent()->addChild(sprite);
    return sprite.get();
}

// The unlocked emblem's swell: 1/30 s a step, with one slower peak and a rest.
engine::RefPtr<engine::Sequence> unlockedEmblemSwell() {
    // Twelve steps of 1/30 s plus the 0.1 s peak and the 0.1 s rest make 0.6 s. The last step has
    // to be 1.0, since that is the size the emblem keeps.
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> steps;
    for (float scale : {0.49f, 0.66f, 0.89f, 1.11f, 1.16f, 1.24f}) {
        steps.emplace_back(engine::ScaleTo::create(kFrameSec, scale));
    }
    steps.emplace_back(engine::ScaleTo::create(0.1f, 1.36f));
    steps.emplace_back(engine::DelayTime::create(0.1f));
    for (float scale : {1.28f, 1.2f, 1.11f, 1.05f, 1.02f, 1.0f}) {
        steps.emplace_back(engine::ScaleTo::create(kFrameSec, scale));
    }
    return engine::Sequence::create(steps);
}

}  // namespace

engine::RefPtr<LevelsScene> LevelsScene::createScene() {
    auto scene = engine::RefPtr<LevelsScene>::adopt(new LevelsScene());
    if (!scene->init()) {
        return nullptr;
    }
    scene->setTag(kSceneTag);
    return scene;
}

LevelsScene::~LevelsScene() = default;

bool LevelsScene::init() {
    if (!FavoScene::init()) {
        return false;
    }
    LevelManager* levels = LevelManager::getInstance();
    const int count = levels->getTotalLevelsCount();
    const float width = visibleSize.width;

    auto list = engine::ListView::create();
    list->setDirection(engine::ScrollView::Direction::Vertical);
    list->setScrollBarEnabled(false);
    list->setBounceEnabled(true);
    // The list reaches 106 above the line at visibleSize.height - topBarHeight. The 110 high top
    // spacer therefore starts the first row 4 below that line when the list is scrolled to its
    // top.
    list->setContentSize({width, visibleSize.height - topBarHeight + 106});
    list->setPosition(0, 0);
    list->addEventListener([this](engine::ListView* sender, engine::ListView::EventType type) {
        selectedItemEvent(sender, type);
    });
    contentLayer->addChild(list);
    // A plain pointer for later lookups; contentLayer holds the list.
    levelList = list.get();

    auto model = engine::Layout::create();
    model->setTouchEnabled(true);
    model->setContentSize({width, kRowHeight});
    levelList->setItemModel(model);
    // The spacer must go in before the rows, so that the row pushed in pass i lands at item i.
    levelList->insertCustomItem(spacer(width, kTopSpacerHeight), 0);

    const int lastUnlocked = levels->getLastUnlockedLevel();
    // Read before showAnimLevelComplete() clears it, because each row needs the flag to choose its
    // starting emblem.
    const bool animationPending = levels->getShowLevelCompleteAnim();
    for (int i = 1; i <= count; ++i) {
        levelList->pushBackDefaultItem();
        buildRow(levelList->getItem(i), i - 1, lastUnlocked, animationPending);
    }
    levelList->insertCustomItem(spacer(width, bannerAreaHeight), count + 1);

    // Started after the loop, since the animation finds its rows by item index and its emblems by
    // name.
    if (levels->getShowLevelCompleteAnim()) {
        showAnimLevelComplete();
    }
    return true;
}

void LevelsScene::buildRow(engine::Widget* row, int level, int lastUnlocked,
                           bool animationPending) {
    auto background = engine::Sprite::createWithSpriteFrameName("hex_level_bg.png");
    // The row stays in the list without its pictures, so the item indices of the other rows do not
    // shift. Lookups of "hex" and "emblem" then give null, which the callers check.
    if (!background) {
        return;
    }
    background->setPosition(visibleSize.width / 2, kRowHeight / 2);
    row->addChild(background);
    const engine::Size size = background->getContentSize();
    const Vec2 centre(size.width / 2, size.height / 2);

    char hexFrame[32];
    std::snprintf(hexFrame, sizeof hexFrame, "hex_%d.png", level);
    if (auto hex = engine::Sprite::createWithSpriteFrameName(hexFrame)) {
        hex->setName("hex");
        hex->setScale(kHexScale);
        hex->setPosition(centre);
        background->addChild(hex);
        if (auto outline = engine::Sprite::createWithSpriteFrameName("hex_stroke_white2.png")) {
            outline->setColor(GameManager::getInstance()->getHexOutlineColor(level));
            // As a child of the hex, the outline follows its scale in the selection pulse and in
            // the completion dip.
            addChildAt(hex, outline, {0.5f, 0.5f});
        }
    }
    // A pending animation moves the frontier back by one. With lastUnlocked 3, level 2 is drawn as
    // unlocked and level 3 as locked, and the animation then turns them into completed and
    // unlocked. Without one, level 2 is already completed and level 3 unlocked.
    const int frontier = lastUnlocked - (animationPending ? 1 : 0);
    if (auto emblem = engine::Sprite::createWithSpriteFrameName(
            emblemFrame(level, stateWord(level, frontier)))) {
        emblem->setName("emblem");
        emblem->setPosition(centre);
        background->addChild(emblem);
    }
}

void LevelsScene::selectedItemEvent(engine::ListView* sender, engine::ListView::EventType type) {
    if (type != engine::ListView::EventType::ON_SELECTED_ITEM_END ||
        !GameManager::getInstance()->getUserIntractionEnabled()) {
        return;
    }
    int index = sender->getCurSelectedIndex();
    // No row has been selected, as can happen when the tutorial button sends the click, so the
    // first level's row at item 1 is taken.
    if (index == -1) {
        index = 1;
    }
    engine::Widget* item = sender->getItem(index);
    if (item == nullptr) {
        return;
    }
    // The pulse runs before the lock check, so a locked row reacts to the tap too. It goes to 1.05
    // times the resting scale and back. Stopping older actions keeps quick taps from overlapping,
    // and ending on the fixed kHexScale restores the size even if a pulse was cut short.
    if (engine::Node* hex = item->findDescendantByName("hex")) {
        hex->stopAllActions();
        hex->runAction(engine::Sequence::create(engine::ScaleTo::create(0.06f, kSelectPulseScale),
                                                engine::ScaleTo::create(0.06f, kHexScale)));
    }
    // Item 4 is level 3. The level equal to lastUnlocked is the current one and may be opened;
    // higher ones stop here, without the click sound.
    const int level = index - 1;
    if (level > LevelManager::getInstance()->getLastUnlockedLevel()) {
        return;
    }
    SoundManager::getInstance()->playSound("Hex_Click");
    GameManager::getInstance()->loadScene(createStagesScreen(level));
}

void LevelsScene::showAnimLevelComplete() {
    LevelManager* levels = LevelManager::getInstance();
    const int lastUnlocked = levels->getLastUnlockedLevel();
    const int count = levels->getTotalLevelsCount();
    SoundManager::getInstance()->playSound("Hex_Unlock");

    // Stays 0 when there is no finished row to animate, so the next lock then opens without a
    // wait.
    float unlockAt = 0;
    // The finished level is lastUnlocked - 1, which sits at item lastUnlocked. The opened level is
    // lastUnlocked itself, one item further on.
    engine::Widget* finishedRow = levelList->getItem(lastUnlocked);
    engine::Node* finishedEmblem =
        finishedRow != nullptr ? finishedRow->findDescendantByName("emblem") : nullptr;
    // With lastUnlocked 0 the item would be the top spacer and the finished level -1, hence the
    // lower limit.
    if (lastUnlocked >= 1 && finishedEmblem != nullptr) {
        // The old emblem swells for 14 frames, holds for 4, and shrinks while fading to 170 for 4
        // more. The last 0.1 s takes it to nothing, starting at frame 22.
        finishedEmblem->runAction(engine::Sequence::create(
            engine::ScaleTo::create(14 * kFrameSec, 1.2f), engine::DelayTime::create(4 * kFrameSec),
            engine::Spawn::create(engine::ScaleTo::create(4 * kFrameSec, 1.0f),
                                  engine::FadeTo::create(4 * kFrameSec, 170)),
            engine::Spawn::create(engine::ScaleTo::create(0.1f, 0.5f),
                                  engine::FadeTo::create(0.1f, 0))));

        // Begins at frame 22, just as the old emblem starts its last fade, so the two cross over.
        // The 34 frames and the two 0.1 s steps add up to about 1.33 s.
        auto completedIn = engine::Sequence::create(
            engine::DelayTime::create(22 * kFrameSec),
            engine::Spawn::create(engine::ScaleTo::create(8 * kFrameSec, 1.0f),
                                  engine::FadeTo::create(8 * kFrameSec, 255)),
            engine::DelayTime::create(4 * kFrameSec), engine::ScaleTo::create(0.1f, 0.9f),
            engine::ScaleTo::create(0.1f, 1.0f));
        // Taken from the sequence itself, so a change to the steps above also moves the lock
        // opening. It is set even if the completed sprite cannot be created.
        unlockAt = completedIn->getDuration();
        if (engine::Sprite* completed =
                overlayEmblem(finishedEmblem, emblemFrame(lastUnlocked - 1, "completed"), 0.5f)) {
            completed->runAction(completedIn);
        }
        if (engine::Node* hex = finishedRow->findDescendantByName("hex")) {
            // The dip is relative to the present scale, so the hex goes from 1.79 to about 1.61
            // and returns to exactly where it was.
            const float scale = hex->getScale();
            hex->runAction(engine::Sequence::create(engine::DelayTime::create(20 * kFrameSec),
                                                    engine::ScaleTo::create(0.1f, 0.9f * scale),
                                                    engine::ScaleTo::create(0.1f, scale)));
        }
    }
    // Cleared ahead of the early returns below, so the animation does not repeat on the next
    // visit, even after the last level.
    levels->setShowLevelCompleteAnim(false);

    // After the last level there is no next lock to open.
    if (lastUnlocked >= count) {
        return;
    }
    engine::Widget* openedRow = levelList->getItem(lastUnlocked + 1);
    engine::Node* lockedEmblem =
        openedRow != nullptr ? openedRow->findDescendantByName("emblem") : nullptr;
    if (lockedEmblem == nullptr) {
        return;
    }
    // The lock starts to open once the finished row has settled, at about 1.33 s, or at once if
    // that part was skipped.
    lockedEmblem->runAction(engine::Sequence::create(
        engine::DelayTime::create(unlockAt),
        engine::Animate::create(frameAnimation("lock_unlock_%d.png", 20, kFrameSec))));
    // The unlocked emblem waits 0.5 s longer, to about 1.83 s, so the lock is seen moving first.
    // Its fade-in lasts 11 frames and ends before the 0.6 s swell does.
    if (engine::Sprite* unlocked =
            overlayEmblem(lockedEmblem, emblemFrame(lastUnlocked, "unlocked"), 0.39f)) {
        unlocked->runAction(engine::Sequence::create(
            engine::DelayTime::create(unlockAt + 0.5f),
            engine::Spawn::create(engine::FadeIn::create(11 * kFrameSec), unlockedEmblemSwell())));
    }
}

void LevelsScene::onClick(engine::Node* sender) {
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return;
    }
    const std::string& name = sender->getName();
    if (name == "tutorial_play") {
        // Passes the event type that a finished tap on the list has, so the tutorial click goes
        // through the same checks, pulse and sound as a real one.
        selectedItemEvent(levelList, engine::ListView::EventType::ON_SELECTED_ITEM_END);
    } else if (name == "back") {
        onActionBack();
    } else {
        FavoScene::onClick(sender);
    }
}

void LevelsScene::onActionBack() {
    SoundManager::getInstance()->playSound("Hex_Click");
    GameManager::getInstance()->loadScene(createHomeScreen());
}

void LevelsScene::onBackButtonPressed(float /*dt*/) {
    if (GameManager::getInstance()->getUserIntractionEnabled()) {
        onActionBack();
    }
}

void LevelsScene::showTutorial() {
    engine::ImageView* overlay = getTutorialOverlay();
    // Touch is enabled at once, while the tutorial's contents follow only after the delay.
    overlay->setTouchEnabled(true);
    overlay->setOpacity(0);
    scheduleOnce([this](float) { buildTutorial(); }, kTutorialDelaySec, kTutorialDelayKey);
}

void LevelsScene::buildTutorial() {
    engine::Widget* firstRow = levelList->getItem(1);
    if (firstRow == nullptr) {
        return;
    }
    engine::ImageView* overlay = getTutorialOverlay();
    const float width = visibleSize.width;
    // The row's position is relative to the list's scrolled inner container. It is converted to
    // world space, and the result is used directly for the overlay's children.
    const Vec2 at = levelList->getInnerContainer()->convertToWorldSpace(firstRow->getPosition());

    const engine::Color4B shade(0, 0, 0, 163);
    // The solid shade stops 200 below the row's position and the gradient covers the rest. At a
    // height of 500, the shade fills 0 to 300 and the gradient 300 to 500. A row lower than 200
    // gives a shade of height 0 instead of a negative one.
    overlay->addChild(engine::LayerColor::create(shade, width, std::max(0.0f, at.y - 200)));
    auto fade = engine::LayerGradient::create(shade, engine::Color4B(0, 0, 0, 0), {0, 1});
    fade->setContentSize({width, 200});
    fade->setPosition(0, at.y - 200);
    overlay->addChild(fade);

    if (auto panel = createPanel("popup_5_s9.png", {670, 280})) {
        panel->setPosition(width / 2, at.y - 120);
        overlay->addChild(panel);
        addPanelLines(panel, {{"kTutorialText3", 46, 0.5f}});
    }

    // Each arrow bobs along its own axis, 45° either side of straight up.
    const float along = 20 * std::sqrt(0.5f);
    if (auto left = createBobbingArrow({width / 2 - 100, at.y + 210}, -45, {-along, along})) {
        overlay->addChild(left);
    }
    if (auto right = createBobbingArrow({width / 2 + 100, at.y + 210}, 45, {along, along})) {
        overlay->addChild(right);
    }

    auto play = CButton::create("rect.png");
    play->setScale9Enabled(true);
    play->setAnchorPoint({0, 0});
    // Opacity 0 hides the button but leaves it clickable. It has the row's size and starts at the
    // row's converted position, so the player seems to tap the row itself.
    play->setContentSize(firstRow->getContentSize());
    play->setPosition(at);
    play->setOpacity(0);
    play->addClickListener([this](engine::Node* sender) { onClick(sender); }, "tutorial_play");
    overlay->addChild(play);
}
