// Bee-coin rewards on the board: placed on random cells when the board is
// built, paid one coin each when covered or tapped, with the bee and the disc
// flying to the coin counter.
#include "engine/actions/Actions.h"
#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/services/Random.h"
#include "engine/services/SettingsWriteGroup.h"
#include "game/app/GameManager.h"
#include "game/content/ChallengeManager.h"
#include "game/content/LevelManager.h"
#include "game/play/GameScene.h"
#include "game/services/SoundManager.h"
#include "game/ui/Bee.h"
#include "game/ui/CLabel.h"

namespace {

using engine::Vec2;

// Spreads the stage's coins over the board and pays them out. Each chosen cell is marked
// rewardable and gets its own touch listener; a tap or a piece placed on it leads to the same
// payment. That books the coin first, then starts the bee, the disc, the sound and the counter's
// pulse, all timed from one delay, and clears the mark so that the cell pays once.
constexpr const char* kSoundDelayKey = "sound_delay";
// Seconds per point of the flight to the counter (35 points per frame of 1/30 s).
constexpr float kFlightSecPerPoint = 0.033333335f / 35.0f;

}  // namespace

// Works on the finished cells, so the board must be built before. The allocated count goes into
// the scene's own configuration, which is later handed to the stage-complete screen.
void GameScene::addRewardsIfApplicable() {
    int count = 0;
    if (gameConfig.mode == 0) {
        LevelManager* levels = LevelManager::getInstance();
        if (!levels->isStageContainsBeeCoins(gameConfig.level, gameConfig.stage)) {
            return;
        }
        count = levels->getTotalBeeCoinsInStage(gameConfig.level, gameConfig.stage);
        gameConfig.beeCoinsAllocated = levels->getCurStageBeeCoinsAllocated();
    } else {
        ChallengeManager* challenges = ChallengeManager::getInstance();
        if (!challenges->isStageContainsBeeCoins(gameConfig.stage)) {
            return;
        }
        count = challenges->getTotalBeeCoinsInStage(gameConfig.stage);
        gameConfig.beeCoinsAllocated = challenges->getCurStageBeeCoinsAllocated();
    }
    std::vector<HexCell*> candidates;
    for (auto& [pos, cell] : cells) {
        // Pieces fit only on cells of type HEX_TYPE_NONE, so a coin on a blocked cell could not be
        // collected by covering it.
        if (cell->getOccupiedType() != HEX_TYPE_BLOCKED) {
            candidates.push_back(cell.get());
        }
    }
    // More coins than cells cannot be placed; the surplus is left out.
    for (int i = 0; i < count && !candidates.empty(); ++i) {
        // Both bounds can be drawn, hence the - 1. A drawn cell leaves the list, so no cell gets
        // two coins: with 10 cells the draws run over 0 to 9, then 0 to 8, then 0 to 7.
        const int index = engine::randomInt(0, int(candidates.size()) - 1);
        HexCell* cell = candidates[size_t(index)];
        cell->setRewardable(true);
        addTouchEventsToHexCell(cell);
        candidates.erase(candidates.begin() + index);
    }
}

void GameScene::addTouchEventsToHexCell(HexCell* cell) {
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Claims the touch only while the coin is still there. After payment the cell refuses, and the
    // swallowing set above no longer keeps touches from what lies beneath.
    listener->onTouchBegan = [cell](engine::Touch* touch, engine::Event*) {
        const Vec2 local = cell->convertToNodeSpace(touch->getLocation());
        const engine::Size size = cell->getContentSize();
        return engine::Rect(0, 0, size.width, size.height).containsPoint(local) &&
               GameManager::getInstance()->getUserIntractionEnabled() && cell->isRewardable();
    };
    listener->onTouchEnded = [this, cell](engine::Touch*, engine::Event*) {
        // Asked again because a piece placed between touch and release may have collected the coin
        // already.
        if (cell->isRewardable()) {
            showAnimAwardReward(cell, 0);
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        listener, cell);
}

// Pays at once and animates afterwards, so the coin counts even if the scene is left in
// mid-flight. The caller must make sure the cell is rewardable, as this is not checked here.
// Returns the seconds until the disc arrives, delay included, which placePiece uses as the wait
// before the exit.
float GameScene::showAnimAwardReward(HexCell* cell, float delay) {
    {
        // The coin and its collected count are one write: a crash between the
        // two would offer a paid coin again.
        const engine::SettingsWriteGroup oneWrite;
        GameManager::getInstance()->addCoins(1, false);
        if (gameConfig.mode == 0) {
            LevelManager* levels = LevelManager::getInstance();
            levels->setCurStageBeeCoinsRewarded(levels->getCurStageBeeCoinsRewarded() + 1);
        } else {
            ChallengeManager* challenges = ChallengeManager::getInstance();
            challenges->setCurStageBeeCoinsRewarded(challenges->getCurStageBeeCoinsRewarded() + 1);
        }
    }

    engine::Node* disc = cell->getChildByName("reward");
    engine::Node* flyingBee = cell->getChildByName("bee");
    engine::Node* counter = navBar->getChildByName("coins");
    // Bee and disc are children of the cell and move in its coordinates, so the counter's position
    // has to be brought there from the navigation bar.
    const Vec2 target =
        cell->convertToNodeSpace(navBar->convertToWorldSpace(counter->getPosition()));
    // The flight lasts longer the farther the counter is: 700 points make 20 frames, about 0.67 s.
    // Without a bee it is 0, and the disc's flight with it.
    const float flight =
        flyingBee ? flyingBee->getPosition().distance(target) * kFlightSecPerPoint : 0;

    // A pending sound starts over with the new wait, so several rewards play it once.
    unschedule(kSoundDelayKey);
    scheduleOnce([](float) { SoundManager::getInstance()->playSound("Hex_GetBeeBlock"); },
                 delay + 0.4f, kSoundDelayKey);
    if (bee) {
        bee->showAnim(BEE_ANIM_FLUTTER, delay + 0.4f);
    }

    // The constants are the sums of the steps below without delay and flight: 43/30 s for the bee,
    // 35/30 s for the disc. The bee's extra 8/30 s are its final fade at the counter. With delay
    // 0.2 and flight 0.5 they end at about 2.13 s and 1.87 s. Changing a step's duration means
    // changing its sum too.
    const float beeTotal = delay + 43.0f / 30.0f + flight;
    const float discTotal = delay + 35.0f / 30.0f + flight;
    if (flyingBee) {
        // Raises the bee above nodes of the default global order, since its way leads out of the
        // cell and across the rest of the screen.
        flyingBee->setGlobalZOrder(1);
        flyingBee->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay), engine::ScaleTo::create(0.26666668f, 0.9f),
            engine::ScaleTo::create(0.13333334f, 0.97f), engine::ScaleTo::create(0.1f, 1.03f),
            engine::EaseSineInOut::create(
                engine::Spawn::create(engine::ScaleTo::create(0.53333336f, 1.5f),
                                      engine::RotateBy::create(0.53333336f, 350))),
            engine::Spawn::create(engine::FadeTo::create(0.13333334f, 191),
                                  engine::RotateBy::create(0.13333334f, 13)),
            engine::EaseOut::create(engine::Spawn::create(engine::ScaleTo::create(flight, 0.8f),
                                                          engine::MoveTo::create(flight, target)),
                                    0.7f),
            engine::Spawn::create(engine::FadeTo::create(0.26666668f, 0),
                                  engine::ScaleTo::create(0.26666668f, 0)),
            engine::RemoveSelf::create()));
    }
    if (disc) {
        disc->setGlobalZOrder(1);
        // The first 0.4 s match the bee's first two scalings, so both begin to spin together at
        // 0.5 s and reach the counter at the same time.
        disc->runAction(engine::Sequence::create(
            engine::DelayTime::create(delay), engine::DelayTime::create(0.40000004f),
            engine::ScaleTo::create(0.1f, 1.05f),
            engine::EaseSineInOut::create(
                engine::Spawn::create(engine::ScaleTo::create(0.53333336f, 1.5f),
                                      engine::RotateBy::create(0.53333336f, 350))),
            engine::Spawn::create(engine::FadeTo::create(0.13333334f, 191),
                                  engine::RotateBy::create(0.13333334f, 13)),
            engine::EaseOut::create(engine::Spawn::create(engine::FadeTo::create(flight, 0),
                                                          engine::ScaleTo::create(flight, 0.73f),
                                                          engine::MoveTo::create(flight, target)),
                                    0.7f)));
    }

    // A new reward replaces a pulse that is waiting or running, so of several quick rewards only
    // the last sends the notification. The scales are absolute, so a pulse cut off halfway still
    // ends at 1.0.
    coinsLabel->stopAllActions();
    coinsLabel->runAction(engine::Sequence::create(
        engine::DelayTime::create(delay), engine::DelayTime::create(beeTotal - 0.4f),
        engine::ScaleTo::create(0.13333334f, 1.27f), engine::CallFunc::create([] {
            GameManager::getInstance()->triggerNotification("notif_1");
        }),
        engine::DelayTime::create(0.53333336f), engine::ScaleTo::create(0.06666667f, 1.0f)));

    // Cleared in the same call that paid, not when the animation ends; otherwise a tap during the
    // flight would pay the coin again.
    cell->setRewardable(false);
    return discTotal;
}
