// Dragging, placement and completion of the game scene.
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/ImageView.h"
#include "game/app/GameManager.h"
#include "game/app/PlatformBridge.h"
#include "game/content/ChallengeManager.h"
#include "game/content/LevelManager.h"
#include "game/play/BoardLayout.h"
#include "game/play/GameScene.h"
#include "game/play/GridTranslation.h"
#include "game/scenes/HandOver.h"
#include "game/services/SyncManager.h"

namespace {

using engine::Rect;
using engine::Vec2;

// Carries a piece from touch to drop and decides whether the puzzle is solved. An accepted touch
// locks out further drags, frees the cells the piece covered and remembers them in vacatedCells.
// On release the grabbed tile is matched against the free cells. A full fit occupies them and
// checks the board; otherwise the piece goes to the tray or back where it came from, taking its
// remembered cells again if that was the board. A full board records progress at once and opens
// the next screen after a delay.
constexpr const char* kDelayedExitKey = "delayed_exit";
// Factor for the tray test on release: a piece 200 wide is tested over 140, measured from its
// origin, so it may stick out a little and still count as dropped in the tray.
constexpr float kTrayDropShrink = 0.7f;

}  // namespace

engine::Rect GameScene::getResizedHexRect(const engine::Rect& box) {
    return BoardLayout::resizedHexRect(box);
}

// The refusals all come before the first change of state, so a refused touch leaves the lock, the
// cells and the piece as they were.
bool GameScene::onTouchBeganOnHex(engine::Touch* touch, engine::Event* event) {
    if (dragLock) {
        return false;
    }
    auto* tile = dynamic_cast<Hex*>(event->getCurrentTarget());
    if (!tile) {
        return false;
    }
    // Testing in the tile's own space means no scale or offset of its parents has to be handled
    // here. The whole rectangle counts, including the corners outside the hexagon.
    const Vec2 local = tile->convertToNodeSpace(touch->getLocation());
    const engine::Size size = tile->getContentSize();
    if (!Rect(0, 0, size.width, size.height).containsPoint(local)) {
        return false;
    }
    if (!GameManager::getInstance()->getUserIntractionEnabled()) {
        return false;
    }
    const auto found = pieces.find(tile->getType());
    if (found == pieces.end() || found->second->getIsAnimRunning()) {
        return false;
    }
    dragLock = true;
    found->second->onTouchBegan();
    // The piece's old cells have to read as free during the drag, or they would block a drop that
    // overlaps its former place.
    vacateHexCells(tile->getType());
    // Only an overlay the tutorial made: asking for it here would make a new,
    // opaque one over the board.
    if (!GameManager::getInstance()->isTutorialsCompleted() && tutorialOverlay) {
        tutorialOverlay->removeAllChildren();
    }
    timeSinceTouch = 0;
    return true;
}

void GameScene::onTouchMovedOnHex(engine::Touch* touch, engine::Event* event) {
    auto* tile = dynamic_cast<Hex*>(event->getCurrentTarget());
    const auto found = tile ? pieces.find(tile->getType()) : pieces.end();
    if (found == pieces.end()) {
        return;
    }
    // The time handed over is what has passed since the previous move, or since the touch began
    // for the first one; the reset below starts the next interval.
    found->second->onTouchMoved(timeSinceTouch, touch->getDelta());
    timeSinceTouch = 0;
}

// The platform took the touch away: the piece goes back where the drag began.
void GameScene::onTouchCancelledOnHex(engine::Touch* /*touch*/, engine::Event* event) {
    dragLock = false;
    auto* tile = dynamic_cast<Hex*>(event->getCurrentTarget());
    const auto found = tile ? pieces.find(tile->getType()) : pieces.end();
    if (found == pieces.end()) {
        return;
    }
    OptionLayer* piece = found->second.get();
    piece->onTouchEnded(PLACED_AREA_INVALID);
    // The touch start freed these cells. A piece that goes back to the board must own them again,
    // or the board would show it while other pieces could still be dropped there.
    if (piece->getLastPlacedArea() == PLACED_AREA_BOARD) {
        for (const auto& cell : vacatedCells) {
            cell->setOccupiedType(piece->getHexType());
        }
    }
}

// The list is cleared first, so it holds the cells of the current drag only. For a piece lifted
// from the tray it stays empty and the restoring loops have nothing to do.
void GameScene::vacateHexCells(int type) {
    vacatedCells.clear();
    for (auto& [pos, cell] : cells) {
        if (cell->getOccupiedType() == type) {
            cell->setOccupiedType(HEX_TYPE_NONE);
            vacatedCells.push_back(cell);
        }
    }
}

// The tile is a child of its piece while the cells lie in the board layer, so its corner travels
// through world space before the two can be compared.
engine::Rect GameScene::dropRectOf(Hex* tile) const {
    const Rect box = tile->getBoundingBox();
    const Vec2 corner =
        boardLayer->convertToNodeSpace(tile->getParent()->convertToWorldSpace(box.origin));
    return getResizedHexRect(Rect(corner, box.size));
}

// Tries each free cell under the grabbed tile as that tile's new place and shifts the other tiles
// along with it. The first place where all of them land on free cells wins. The result is empty
// for an unknown type or when nothing fits; otherwise entry i is the cell for tile i, an order
// placePiece relies on.
std::vector<engine::RefPtr<HexCell>> GameScene::getIntersectingCells(Hex* tile) {
    const auto found = pieces.find(tile->getType());
    if (found == pieces.end()) {
        return {};
    }
    const std::vector<engine::RefPtr<Hex>> tiles = found->second->getVtrHex();
    const GridPos grabbed = tile->getGridPos();
    const Rect dropRect = dropRectOf(tile);

    for (auto& [pos, candidate] : cells) {
        if (candidate->getOccupiedType() != HEX_TYPE_NONE ||
            !getResizedHexRect(candidate->getBoundingBox()).intersectsRect(dropRect)) {
            continue;
        }
        std::vector<engine::RefPtr<HexCell>> fit;
        for (const auto& piece : tiles) {
            const auto target =
                cells.find(translateTile(piece->getGridPos(), grabbed, pos, gridType));
            // Leaving the loop early keeps fit shorter than tiles, which is the sign of failure
            // below: a three-tile piece whose second target is taken ends with 1 of 3.
            if (target == cells.end() || target->second->getOccupiedType() != HEX_TYPE_NONE) {
                break;
            }
            fit.push_back(target->second);
        }
        if (fit.size() == tiles.size()) {
            return fit;
        }
    }
    return {};
}

void GameScene::onTouchEndedOnHex(engine::Touch* /*touch*/, engine::Event* event) {
    // Started ahead of every return, so the lock opens 0.25 s after the release whatever becomes
    // of the drop.
    runAction(engine::Sequence::create(engine::DelayTime::create(kDragSettleSec),
                                       engine::CallFunc::create([this] { dragLock = false; })));
    auto* touched = dynamic_cast<Hex*>(event->getCurrentTarget());
    const auto found = touched ? pieces.find(touched->getType()) : pieces.end();
    if (found == pieces.end()) {
        return;
    }
    OptionLayer* piece = found->second.get();
    const std::vector<engine::RefPtr<Hex>> tiles = piece->getVtrHex();
    Hex* tile = tiles.size() == 1 ? tiles.front().get() : touched;
    const std::vector<engine::RefPtr<HexCell>> fit = getIntersectingCells(tile);

    if (isTutorialRunning() && !passTutorialDrop(piece, fit)) {
        return;
    }
    if (!fit.empty() && fit.size() == tiles.size()) {
        placePiece(piece, fit);
        return;
    }

    const Rect pieceBox = piece->getBoundingBox();
    const Rect shrunk(trayLayer->convertToWorldSpace(pieceBox.origin),
                      engine::Size(pieceBox.size.width * kTrayDropShrink,
                                   pieceBox.size.height * kTrayDropShrink));
    const Rect trayBox = trayLayer->getBoundingBox();
    // The union equals the tray only if the shrunk box adds nothing to it, so this is a test for
    // lying fully inside.
    if (shrunk.unionWithRect(trayBox) == trayBox) {
        piece->onTouchEnded(PLACED_AREA_OPTIONS);
        return;
    }

    // The piece neither fits nor lies in the tray. One tile touching any cell, free or not, makes
    // it a missed placement that returns to the start of the drag; a piece clear of the board goes
    // to the tray instead, and its old cells stay free.
    for (const auto& pieceTile : tiles) {
        const Rect dropRect = dropRectOf(pieceTile.get());
        for (auto& [pos, cell] : cells) {
            if (!getResizedHexRect(cell->getBoundingBox()).intersectsRect(dropRect)) {
                continue;
            }
            piece->onTouchEnded(PLACED_AREA_INVALID);
            if (piece->getLastPlacedArea() == PLACED_AREA_BOARD) {
                for (const auto& vacated : vacatedCells) {
                    vacated->setOccupiedType(piece->getHexType());
                }
            }
            return;
        }
    }
    piece->onTouchEnded(PLACED_AREA_OPTIONS);
}

// Expects one free cell per tile, in tile order. The cells must be marked before
// checkGameCompleted, which reads nothing but their occupied types.
void GameScene::placePiece(OptionLayer* piece, const std::vector<engine::RefPtr<HexCell>>& fit) {
    float rewardDelay = 0;
    float endDelay = 0.3f;
    const std::vector<engine::RefPtr<Hex>> tiles = piece->getVtrHex();
    for (size_t i = 0; i < fit.size(); ++i) {
        HexCell* cell = fit[i].get();
        tiles[i]->setBoardPosition(
            piece->convertToNodeSpace(boardLayer->convertToWorldSpace(cell->getPosition())));
        cell->setOccupiedType(piece->getHexType());
        if (cell->isRewardable()) {
            // Rewards start 0.2 s apart, at 0, 0.2, 0.4 and so on. The exit waits for the time
            // returned by the last of them, or 0.3 s if the piece covered none.
            endDelay = showAnimAwardReward(cell, rewardDelay);
            rewardDelay += 0.2f;
        }
    }
    piece->onTouchEnded(PLACED_AREA_BOARD);
    checkGameCompleted(endDelay);
}

// Only HEX_TYPE_NONE counts as open, so the board is solved once no cell has that type; which
// piece lies where is not compared with any solution.
void GameScene::checkGameCompleted(float delay) {
    for (const auto& [pos, cell] : cells) {
        if (cell->getOccupiedType() == HEX_TYPE_NONE) {
            return;
        }
    }
    // A piece lifted off a solved board and put back completes it again; the
    // progress was taken the first time.
    const bool firstCompletion = !isCompleted;
    isCompleted = true;
    PCTrackEvent("puzzle_complete", "", 1);
    PCTrackEvent("Stage Completed", "", 2);
    if (firstCompletion) {
        recordProgress();
    }
    // The wait leaves the reward animations time to play; nothing that must be kept depends on
    // this callback.
    scheduleOnce([this](float) { delayedExit(); }, delay, kDelayedExitKey);
}

// Taken at once, so leaving or quitting while the rewards still fly keeps the
// solved stage.
void GameScene::recordProgress() {
    if (gameConfig.mode == 1) {
        ChallengeManager* challenges = ChallengeManager::getInstance();
        // Replaying an earlier stage changes nothing. Solving stage 4 while it is the last
        // unlocked one moves the mark to 5.
        if (challenges->isLastUnlockedStage(gameConfig.stage)) {
            challenges->setLastUnlockedStage(gameConfig.stage + 1);
            if (challenges->getLastUnlockedStage() == challenges->getTotalStagesCount()) {
                PCTrackEvent("Weekly Challenge Completed", "", 2);
            }
        }
        return;
    }
    LevelManager* levels = LevelManager::getInstance();
    if (!levels->isLastUnlockedStage(gameConfig.level, gameConfig.stage)) {
        return;
    }
    levels->setLastUnlockedStage(gameConfig.stage + 1);
    // The value is read back rather than computed: a mark of 0 right after storing stage + 1 tells
    // that the level has ended, and delayedExit picks its screen by it.
    levelFinished = levels->getLastUnlockedStage() == 0;
    if (levelFinished) {
        PCTrackEvent("Level Completed", "", 2);
        char event[48];
        // Levels count from 0 in the configuration and from 1 in the event, so level 0 reports
        // "Level 1 Completed".
        std::snprintf(event, sizeof event, "Level %d Completed", gameConfig.level + 1);
        PCTrackEvent(event, "", 2);
        levels->setShowLevelCompleteAnim(true);
    }
    SyncManager::getInstance()->writeLocalProgressToServer(false);
}

void GameScene::delayedExit() {
    GameManager::getInstance()->loadScene(levelFinished
                                              ? createLevelCompleteScreen(gameConfig.level)
                                              : createStageCompleteScreen(gameConfig));
}
