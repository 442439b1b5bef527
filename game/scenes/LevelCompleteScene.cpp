/*
 * Builds the level-complete celebration in init(), which pays the bonus and then hands this scene
 * to shared helpers that add the decoration, Continue and the coin flight. Clicks come back
 * through onClick(), while the device back key goes to onActionBack(). Continue and both kinds of
 * back end in the same levels screen, and onExit() requests the ad on the way.
 */
#include "game/scenes/LevelCompleteScene.h"

#include "game/app/GameManager.h"
#include "game/app/PlatformBridge.h"
#include "game/scenes/CompletionAnimations.h"
#include "game/scenes/CompletionParts.h"
#include "game/scenes/HandOver.h"
#include "game/services/SoundManager.h"

namespace {

constexpr float kTitleKerning = 20;
constexpr float kContinuePopInSec = 0.8666667f;

}  // namespace

engine::RefPtr<LevelCompleteScene> LevelCompleteScene::createScene(int level) {
    auto scene = engine::RefPtr<LevelCompleteScene>::adopt(new LevelCompleteScene(level));
    if (!scene->init()) {
        return nullptr;
    }
    scene->setTag(kSceneTag);
    return scene;
}

LevelCompleteScene::~LevelCompleteScene() = default;

bool LevelCompleteScene::init() {
    // The base set-up runs before the payout, so a failure here credits nothing.
    if (!FavoScene::init()) {
        return false;
    }
    // Credited now, announced when the coins reach the counter.
    GameManager::getInstance()->addCoins(levelBonus, false);
    addStarBurst(*this);
    addCompletionTitle(*this, "kLevel", kTitleKerning);
    addContinueButton(*this, kContinuePopInSec, [this](engine::Node* sender) { onClick(sender); });
    addRewardCoin(*this, levelBonus);
    runCoinFlight(*this, kCoinFlightStartSec);
    return true;
}

void LevelCompleteScene::onExit() {
    // Placed in onExit() rather than in the handlers, so one call covers Continue, the back button
    // and the back key.
    PCShowFullscreenAd("PUZZLE_COMPLETED");
    FavoScene::onExit();
}

void LevelCompleteScene::onClick(engine::Node* sender) {
    // While interaction is off, clicks are dropped, including those the base class would handle.
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return;
    }
    const std::string& name = sender->getName();
    if (name == "continue") {
        SoundManager::getInstance()->playSound("Hex_Click");
        GameManager::getInstance()->loadScene(createLevelsScreen());
    } else if (name == "back") {
        onActionBack();
    } else {
        FavoScene::onClick(sender);
    }
}

// A member like every screen's, though it needs nothing of this one.
void LevelCompleteScene::onActionBack() {  // NOLINT(readability-convert-member-functions-to-static)
    SoundManager::getInstance()->playSound("Hex_Click");
    GameManager::getInstance()->loadScene(createLevelsScreen());
}

void LevelCompleteScene::onBackButtonPressed(float /*dt*/) {
    if (GameManager::getInstance()->getUserIntractionEnabled()) {
        onActionBack();
    }
}
