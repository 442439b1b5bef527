#include "game/scenes/StageCompleteScene.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "game/app/GameManager.h"
#include "game/app/PlatformBridge.h"
#include "game/content/ChallengeManager.h"
#include "game/content/LevelManager.h"
#include "game/scenes/CompletionAnimations.h"
#include "game/scenes/HandOver.h"
#include "game/scenes/ScreenParts.h"
#include "game/services/SoundManager.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"

namespace {

constexpr const char* kTutorialDelayKey = "delay";
const engine::Color4B kCoinOutline{179, 100, 16, 255};
const engine::Color4B kGreenShadow{104, 144, 25, 255};

engine::RefPtr<CLabel> titleLabel(const std::string& key, float size) {
    auto label = CLabel::create(localized(key), size, kBoldFont);
    applyTitleStyle(label);
    return label;
}

// A caption centred on a green button.
void addGreenCaption(engine::Node* button, const std::string& key, float size) {
    auto caption = CLabel::create(localized(key), size, kBoldFont);
    caption->enableShadow(kGreenShadow, {0, -4}, 0);
    addChildAt(button, caption, {0.5f, 0.5f});
}

}  // namespace

engine::RefPtr<StageCompleteScene> StageCompleteScene::createScene(const GameConfig& config) {
    auto scene = engine::RefPtr<StageCompleteScene>::adopt(new StageCompleteScene(config));
    if (!scene->init()) {
        return nullptr;
    }
    scene->setTag(kSceneTag);
    return scene;
}

StageCompleteScene::~StageCompleteScene() = default;

bool StageCompleteScene::init() {
    if (!FavoScene::init()) {
        return false;
    }
    if (screenHeightType == 1) {
        contentLayer->setScale(0.95f);
    }
    addStarBurst();
    addTitle();
    addContinueButton();
    if (gameConfig.beeCoinsAllocated >= 1) {
        addBeeCoinReward();
    }
    SoundManager::getInstance()->playSound("Hex_StageComplete");
    return true;
}

void StageCompleteScene::addStarBurst() {
    auto burst = engine::Sprite::create("pngFiles/star_burst.png");
    if (!burst) {
        return;
    }
    burst->setPosition(0.5f * visibleSize.width, 0.58f * visibleSize.height);
    burst->setOpacity(71);
    burst->setColor(engine::Color3B(197, 126, 63));
    burst->setScale(screenHeightType == 5 ? 1.1f : 1.0f);
    burst->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.033333335f, 1)));
    contentLayer->addChild(burst);
}

void StageCompleteScene::addTitle() {
    const float w = visibleSize.width;
    const float h = visibleSize.height;
    auto stage = titleLabel("kStage", 180);
    stage->setAnchorPoint({0.5f, 0});
    stage->setPosition(0.5f * w, 0.56f * h);
    contentLayer->addChild(stage);
    const float titleBottom = stage->getBoundingBox().getMinY();
    runLetterBounce(stage, 0.4f);
    stage->setPositionY(h);
    stage->setScaleY(0.8f);
    stage->setOpacity(128);
    stage->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f),
        engine::Spawn::create(engine::MoveTo::create(0.23333335f, {0.5f * w, 0.56f * h}),
                              engine::FadeIn::create(0.23333335f)),
        engine::Spawn::create(engine::MoveBy::create(0.16666667f, {0, 12}),
                              engine::ScaleTo::create(0.16666667f, 1.0f))));

    auto complete = titleLabel("kComplete", 103);
    complete->setAnchorPoint({0.5f, 0});
    complete->setPosition(0.5f * w, titleBottom - complete->getContentSize().height / 2 - 10);
    complete->setName("lbl_complete");
    contentLayer->addChild(complete);
    runLetterBounce(complete, 0.43333337f);
    complete->setScale(0);
    complete->setOpacity(0);
    complete->runAction(engine::Spawn::create(engine::ScaleTo::create(0.43333337f, 1.0f),
                                              engine::FadeIn::create(0.43333337f)));
}

void StageCompleteScene::addContinueButton() {
    auto button = CButton::create("btn_3.png");
    button->setScale9Enabled(true);
    button->setContentSize({494, 184});
    button->setOverStateScale(1.1f);
    button->setPosition(0.5f * visibleSize.width, 0.43f * visibleSize.height);
    button->addClickListener([this](engine::Node* sender) { onClick(sender); }, "continue");
    addGreenCaption(button, "kContinue", 55);
    button->setCascadeOpacityEnabled(true);
    contentLayer->addChild(button);
    runPopIn(button, 0.6f);
}

void StageCompleteScene::addBeeCoinReward() {
    const float w = visibleSize.width;
    auto coin = CButton::create("bee_coin_with_shadow.png");
    coin->setPosition(0.5f * w, 0.29f * visibleSize.height);
    contentLayer->addChild(coin, 1);
    const float coinBottom = coin->getBoundingBox().getMinY();
    runPopIn(coin, 0.4666667f);

    auto amount = CLabel::create("+" + std::to_string(gameConfig.beeCoinsAllocated), 44, kBoldFont);
    amount->setColor(engine::Color3B(250, 247, 245));
    amount->enableOutline(kCoinOutline, 2);
    amount->enableShadow(kCoinOutline, {0, -3}, 0);
    amount->setPosition(0.5f * w, coinBottom + 25);
    contentLayer->addChild(amount, 1);
    runPopIn(amount, 0.6f);

    auto box = createPanel("popup_4_s9.png", {519, 190});
    if (!box) {
        return;
    }
    box->setColor(engine::Color3B(35, 5, 0));
    box->setPosition(0.5f * w, coinBottom - 75);
    box->setCascadeOpacityEnabled(true);
    box->setName("box");
    addChildAt(box, CLabel::create(localized("kDoubleRewardText"), 36, kBoldFont), {0.5f, 0.64f});
    auto watch = CButton::create("btn_watch_ad.png");
    watch->setOverStateScale(1.1f);
    watch->addClickListener([this](engine::Node* sender) { onClick(sender); }, "watch_ad");
    watch->addText(localized("kWatchVideoAd"), 0xFFFFFF, 28, kBoldFont,
                   engine::TextHAlignment::Center, {0.5f, 0.5f}, {0.5f, 0.5f}, 270);
    addChildAt(box, watch, {0.5f, 0.21f});
    contentLayer->addChild(box);
    runPopIn(box, 0.73333335f);
}

void StageCompleteScene::onExit() {
    if (isFullscreenAdDue()) {
        PCShowFullscreenAd("PUZZLE_COMPLETED");
    }
    FavoScene::onExit();
}

bool StageCompleteScene::isFullscreenAdDue() const {
    if (gameConfig.mode == 1) {
        return true;
    }
    return gameConfig.mode == 0 && !(gameConfig.level <= 0 && gameConfig.stage < kAdFreeStages);
}

void StageCompleteScene::onClick(engine::Node* sender) {
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return;
    }
    const std::string& name = sender->getName();
    GameManager* game = GameManager::getInstance();
    if (name == "continue") {
        SoundManager::getInstance()->playSound("Hex_Click");
        const int stages = gameConfig.mode == 1
                               ? ChallengeManager::getInstance()->getTotalStagesCount()
                               : LevelManager::getInstance()->getTotalStagesCount(gameConfig.level);
        if (gameConfig.stage + 1 < stages) {
            GameConfig next = gameConfig;
            next.beeCoinsAllocated = 0;
            next.stage = gameConfig.stage + 1;
            game->loadScene(createGameScreen(next));
        } else {
            game->loadScene(gameConfig.mode == 1 ? createChallengesScreen()
                                                 : createStagesScreen(gameConfig.level));
        }
    } else if (name == "watch_ad") {
        game->setRewardVideoSavedParams({"DOUBLE_YOUR_REWARD", gameConfig.beeCoinsAllocated});
        PCShowRewardVideo("DOUBLE_REWARD");
    } else if (name == "tutorial_ok") {
        engine::ImageView* overlay = getTutorialOverlay();
        overlay->removeAllChildren();
        overlay->setOpacity(0);
        overlay->setTouchEnabled(false);
        game->setTutorialCompleted();
    } else if (name == "back") {
        onActionBack();
    } else {
        FavoScene::onClick(sender);
    }
}

void StageCompleteScene::onActionBack() {
    SoundManager::getInstance()->playSound("Hex_Click");
    GameManager::getInstance()->loadScene(
        gameConfig.mode != 0 ? createChallengesScreen() : createStagesScreen(gameConfig.level));
}

void StageCompleteScene::onBackButtonPressed(float /*dt*/) {
    if (GameManager::getInstance()->getUserIntractionEnabled()) {
        onActionBack();
    }
}

void StageCompleteScene::onNewCustomEvent(const std::string& name) {
    if (name == "notif_12") {
        showDoubleCoinAnim();
    } else if (name == "notif_2") {
        if (gameConfig.mode == 1) {
            GameManager::getInstance()->loadScene(createChallengesScreen());
        }
    } else {
        FavoScene::onNewCustomEvent(name);
    }
}

void StageCompleteScene::showDoubleCoinAnim() {
    runCoinFlight(*this, kDoubleCoinStartSec, [this] {
        if (engine::Node* box = contentLayer->getChildByName("box")) {
            box->setVisible(false);
        }
    });
}

void StageCompleteScene::showTutorial() {
    engine::ImageView* overlay = getTutorialOverlay();
    overlay->setTouchEnabled(true);
    overlay->setOpacity(0);
    scheduleOnce([this](float) { buildTutorialPanel(); }, kTutorialDelaySec, kTutorialDelayKey);
}

void StageCompleteScene::buildTutorialPanel() {
    engine::ImageView* overlay = getTutorialOverlay();
    overlay->setOpacity(135);
    auto box = createPanel("popup_5_s9.png", {670, 420});
    if (!box) {
        return;
    }
    float completeBottom = 0.5f * visibleSize.height;
    if (engine::Node* complete = contentLayer->getChildByName("lbl_complete")) {
        completeBottom =
            contentLayer->convertToWorldSpace({0, complete->getBoundingBox().getMinY()}).y;
    }
    box->setPosition(0.5f * visibleSize.width, completeBottom - 185);
    overlay->addChild(box);

    addPanelLines(box, {{"kTutorialText13", 46, 0.65f}, {"kTutorialText14", 38, 0.35f}});

    auto ok = CButton::create("ok_btn.png");
    ok->setOverStateScale(1.05f);
    ok->addClickListener([this](engine::Node* sender) { onClick(sender); }, "tutorial_ok");
    addGreenCaption(ok, "kOk", 42);
    addChildAt(box, ok, {0.78f, 0.12f});
}
