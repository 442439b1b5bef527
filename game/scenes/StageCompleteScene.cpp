/*
 * Celebrates a solved stage and decides where the player goes next. init() lays out the title,
 * Continue and, for a stage with coins, the reward panel; the buttons report to onClick(), which
 * tells them apart by name. Watching the video only stores the reward and requests the ad: the
 * coin flight waits for a custom event. The config copy taken at creation steers the layout, the
 * next stage, the list to return to and the full-screen ad on exit.
 */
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
#include "game/scenes/CompletionParts.h"
#include "game/scenes/HandOver.h"
#include "game/scenes/ScreenParts.h"
#include "game/services/SoundManager.h"
#include "game/ui/CButton.h"
#include "game/ui/CLabel.h"

namespace {

constexpr const char* kTutorialDelayKey = "delay";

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
    addStarBurst(*this);
    // buildTutorialPanel() looks the title up by this name to place its panel beneath it.
    addCompletionTitle(*this, "kStage")->setName("lbl_complete");
    addContinueButton(*this, 0.6f, [this](engine::Node* sender) { onClick(sender); });
    if (gameConfig.beeCoinsAllocated >= 1) {
        addBeeCoinReward();
    }
    SoundManager::getInstance()->playSound("Hex_StageComplete");
    return true;
}

// The panel hangs from the coin: with the coin's lower edge at 500 it is placed at y 425. If the
// panel frame is missing, the coin and its amount still show, without the offer.
void StageCompleteScene::addBeeCoinReward() {
    const float coinBottom = addRewardCoin(*this, gameConfig.beeCoinsAllocated);
    auto box = createPanel("popup_4_s9.png", {519, 190});
    if (!box) {
        return;
    }
    box->setColor(engine::Color3B(35, 5, 0));
    box->setPosition(0.5f * visibleSize.width, coinBottom - 75);
    // Lets the text and the button follow the panel's opacity, so they fade together with it.
    box->setCascadeOpacityEnabled(true);
    // showDoubleCoinAnim() finds the panel by this name in order to hide it.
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

// Runs however the screen is left, by Continue or by going back, so the ad request does not depend
// on the button used.
void StageCompleteScene::onExit() {
    if (isFullscreenAdDue()) {
        PCShowFullscreenAd("PUZZLE_COMPLETED");
    }
    FavoScene::onExit();
}

// Mode 1 is due every time. In mode 0, level 0 is exempt for stages 0 to 5: stage 5 gives false,
// stage 6 gives true, and so does stage 0 of level 1. Other modes get no ad.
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
        // Stages count from 0: of 10 stages, stage 8 leads on to 9, while after stage 9 the test
        // 10 < 10 fails and the list opens.
        if (gameConfig.stage + 1 < stages) {
            GameConfig next = gameConfig;
            // The coins belong to the stage just solved, so the copied config must not carry them
            // into the next one; its other fields go along unchanged.
            next.beeCoinsAllocated = 0;
            next.stage = gameConfig.stage + 1;
            game->loadScene(createGameScreen(next));
        } else {
            game->loadScene(gameConfig.mode == 1 ? createChallengesScreen()
                                                 : createStagesScreen(gameConfig.level));
        }
    } else if (name == "watch_ad") {
        // Saved before the video is requested, so the amount to double is already stored when the
        // reward arrives.
        game->setRewardVideoSavedParams({"DOUBLE_YOUR_REWARD", gameConfig.beeCoinsAllocated});
        PCShowRewardVideo("DOUBLE_REWARD");
    } else if (name == "tutorial_ok") {
        engine::ImageView* overlay = getTutorialOverlay();
        // The clicked OK button sits in the panel removed here, so neither `sender` nor `name`
        // should be used after this. The overlay itself stays, invisible and without touch.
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

// "notif_12" starts the coin flight. "notif_2" matters in mode 1 alone and is otherwise dropped
// here, without reaching the base class.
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
        // The panel is looked up when the callback runs, not captured beforehand, as it may not
        // exist.
        if (engine::Node* box = contentLayer->getChildByName("box")) {
            box->setVisible(false);
        }
    });
}

// Touch is switched on at once while the overlay is still transparent; the dimming and the panel
// follow after kTutorialDelaySec.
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
    // Half the screen height is the fallback for a missing title.
    float completeBottom = 0.5f * visibleSize.height;
    if (engine::Node* complete = contentLayer->getChildByName("lbl_complete")) {
        // The title lies in contentLayer, which may be scaled to 0.95, while the panel goes into
        // the overlay; the edge is therefore converted to world coordinates. An edge at 800 puts
        // the panel at 800 − 185 = 615.
        completeBottom =
            contentLayer->convertToWorldSpace({0, complete->getBoundingBox().getMinY()}).y;
    }
    box->setPosition(0.5f * visibleSize.width, completeBottom - 185);
    overlay->addChild(box);

    addPanelLines(box, {{"kTutorialText13", 46, 0.65f}, {"kTutorialText14", 38, 0.35f}});

    if (auto ok = createTutorialOkButton([this](engine::Node* sender) { onClick(sender); })) {
        addChildAt(box, ok, {0.78f, 0.12f});
    }
}
