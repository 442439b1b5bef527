#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/LayerColor.h"
#include "game/app/GameConfig.h"
#include "game/app/GameManager.h"
#include "game/play/BoardLayout.h"
#include "game/play/GameScene.h"
#include "tests/game/HeadlessGameTest.h"

// A game scene of a small puzzle written as a fixture, played through touches.
// The tutorial is done (unless a test says otherwise), so the scene plays as
// any later puzzle does.
class GameSceneTest : public HeadlessGameTest {
  protected:
    void SetUp() override {
        HeadlessGameTest::SetUp();
        if (tutorialCompleted()) {
            GameManager::getInstance()->setTutorialCompleted();
        }
    }
    // Whether the player has finished the first puzzle's tutorial.
    [[nodiscard]] virtual bool tutorialCompleted() const { return true; }

    GameScene* open(int level, int stage) {
        GameConfig config;
        config.level = level;
        config.stage = stage;
        return open(config);
    }
    GameScene* open(const GameConfig& config) {
        game = show(GameScene::createScene(config));
        return game;
    }

    [[nodiscard]] HexCell* cell(GridPos pos) const { return game->getCells().at(pos).get(); }
    [[nodiscard]] OptionLayer* piece(int type) const { return game->getPieces().at(type).get(); }
    // The tile of piece `type` whose solution position is `pos`.
    [[nodiscard]] Hex* tile(int type, GridPos pos) const {
        for (const auto& candidate : piece(type)->getVtrHex()) {
            if (candidate->getGridPos() == pos) {
                return candidate.get();
            }
        }
        ADD_FAILURE() << "piece " << type << " has no tile at " << pos.first << "," << pos.second;
        return nullptr;
    }
    // Where a tile covering the cell sits, in world coordinates.
    [[nodiscard]] engine::Vec2 cellTarget(GridPos pos) const {
        return game->getBoardLayer()->convertToWorldSpace(cell(pos)->getPosition());
    }
    [[nodiscard]] int occupant(GridPos pos) const { return cell(pos)->getOccupiedType(); }
    // The piece types whose hint has been revealed, in order.
    [[nodiscard]] std::vector<int> shownHints() const {
        std::vector<int> types;
        for (const auto& [type, hint] : game->getHintLayers()) {
            if (hint->getIsShown()) {
                types.push_back(type);
            }
        }
        std::sort(types.begin(), types.end());
        return types;
    }

    // Touches `grabbed` (`offset` from its centre) and makes the first move,
    // which lifts the piece to board scale; the finger stays down.
    Finger grab(const Hex* grabbed, engine::Vec2 offset = {}) {
        Finger finger(worldCentre(grabbed) + offset);
        advance(1.0f / 60);
        finger.moveBy({0, 1});
        advance(1.0f / 60);
        return finger;
    }
    // Drags the piece of `grabbed` so that this tile's centre comes to `target`
    // (world) and lets go; the drop is left to settle for `settle` seconds.
    void dropTileAt(const Hex* grabbed, engine::Vec2 target, float settle = 0.5f) {
        Finger finger = grab(grabbed);
        finger.moveBy(target - worldCentre(grabbed));
        advance(1.0f / 60);
        finger.lift();
        advance(settle);
    }
    // Puts piece `type` on its solution cells.
    void place(int type, float settle = 0.5f) {
        const Hex* first = piece(type)->getVtrHex().front().get();
        dropTileAt(first, cellTarget(first->getGridPos()), settle);
        ASSERT_EQ(piece(type)->getLastPlacedArea(), PLACED_AREA_BOARD) << "piece " << type;
    }

    GameScene* game = nullptr;
};
