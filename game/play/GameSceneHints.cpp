// Hints of the game scene: which piece to reveal, when a hint may be used, and
// the hint button's idle shake and use bounce.
#include <algorithm>

#include "engine/actions/Actions.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "game/app/GameManager.h"
#include "game/app/PlatformBridge.h"
#include "game/play/GameScene.h"
#include "game/services/SoundManager.h"
#include "game/ui/FrameAnimation.h"

namespace {

// Reveals the place of a piece in exchange for coins and animates the hint button. A request
// passes the checks for an uncovered earlier hint and for the coins, then a piece is chosen, shown
// and charged. What counts as used up is read from the cells' occupied types, which dragging and
// placing change, so the answer can differ after every drop.
constexpr const char* kHintShakeKey = "hint_shake";
constexpr int kHintFrames = 18;
constexpr float kHintFrameSec = 1.0f / 30.0f;
constexpr float kHintPauseSec = 0.6f;

}  // namespace

// One free cell under the hint is enough to make it uncovered. Tiles without a cell at their
// position are passed over, and which piece covers a cell does not matter.
bool GameScene::isHintAreaCovered(const HintLayer& hint) const {
    for (const auto& tile : hint.getVtrHex()) {
        const auto cell = cells.find(tile->getGridPos());
        if (cell != cells.end() && cell->second->getOccupiedType() == HEX_TYPE_NONE) {
            return false;
        }
    }
    return true;
}

bool GameScene::hasFreeCellUnder(const HintLayer& hint) const {
    return !isHintAreaCovered(hint);
}

// A shown hint blocks the next one until its whole area is covered, so the player cannot buy a
// second while the first is still open.
bool GameScene::isHintEnabled() const {
    for (const auto& [type, hint] : hintLayers) {
        if (hint->getIsShown() && !isHintAreaCovered(*hint)) {
            return false;
        }
    }
    return true;
}

// Outside the tutorial the piece with the fewest tiles comes first, skipping those whose area is
// already covered. The tutorial asks for fixed pieces, 3 in step 2 and 1 in its other steps. Null
// means there is nothing to reveal.
HintLayer* GameScene::chooseHint() const {
    if (isTutorialRunning()) {
        const auto found =
            hintLayers.find(tutorialStep == 2 ? kTutorialFirstPiece : kTutorialSecondPiece);
        return found == hintLayers.end() || found->second->getIsShown() ? nullptr
                                                                        : found->second.get();
    }
    std::vector<HintLayer*> candidates;
    for (const auto& [type, hint] : hintLayers) {
        if (!hint->getIsShown()) {
            candidates.push_back(hint.get());
        }
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const HintLayer* a, const HintLayer* b) {
                         return a->getVtrHex().size() < b->getVtrHex().size();
                     });
    for (HintLayer* candidate : candidates) {
        if (hasFreeCellUnder(*candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

void GameScene::onActionHint() {
    GameManager* game = GameManager::getInstance();
    if (!isHintEnabled() || game->getCoins() < hintCost) {
        return;
    }
    int candidates = 0;
    for (const auto& [type, hint] : hintLayers) {
        candidates += hint->getIsShown() ? 0 : 1;
    }
    if (candidates == 0) {
        return;
    }
    HintLayer* chosen = chooseHint();
    // Unshown hints may remain and still all be covered, so this can be null although candidates
    // is above 0. Returning here keeps the coins untouched.
    if (!chosen) {
        return;
    }
    // Counts the hints used, this one included, and stops at 3: with 6 layers, 6 unshown give 1, 5
    // give 2, and 3 give min(3, 4) = 3. The count was taken before show() changes it.
    const int number = std::min(3, int(hintLayers.size()) - candidates + 1);
    unschedule(kHintShakeKey);
    showHintBounceAnim();
    SoundManager::getInstance()->playSound("Hex_UseHint_" + std::to_string(number));
    chosen->show();
    if (!areHintsFree()) {
        game->addCoins(-hintCost, true);
    }
    PCTrackEvent("Hint Used", "", 1);
    PCTrackEvent("Hint Used", "", 2);
}

namespace {

// The button fades out while a copy plays the frames over it, then it returns.
void playHintButtonFrames(engine::Node* tray, const char* format) {
    engine::Node* button = tray->getChildByName("hint");
    if (!button) {
        return;
    }
    auto overlay = engine::Sprite::createWithSpriteFrameName("hint_bounce_0.png");
    if (!overlay) {
        return;
    }
    overlay->setPosition(button->getPosition());
    overlay->setScale(button->getScaleX());
    tray->addChild(overlay);
    // The button runs the whole sequence and drives the overlay through targeted actions, so both
    // stay in step: 18 frames of 1/30 s take 0.6 s, the pause another 0.6 s, and then the two swap
    // back.
    button->runAction(engine::Sequence::create(
        engine::FadeOut::create(0),
        engine::TargetedAction::create(overlay, engine::Animate::create(frameAnimation(
                                                    format, kHintFrames, kHintFrameSec, true))),
        engine::DelayTime::create(kHintPauseSec), engine::FadeIn::create(0),
        engine::TargetedAction::create(overlay, engine::RemoveSelf::create())));
}

}  // namespace

void GameScene::showHintBounceAnim() {
    if (trayLayer) {
        playHintButtonFrames(trayLayer, "hint_bounce_%d.png");
    }
}

// Runs every 10 s from entering the scene until a hint is used.
void GameScene::showHintShakeAnim(float /*dt*/) {
    if (trayLayer) {
        playHintButtonFrames(trayLayer, "hint_shake_%d.png");
    }
}
