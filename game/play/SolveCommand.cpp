#include "game/play/SolveCommand.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/script/ScriptRunner.h"
#include "game/play/BoardLayout.h"
#include "game/play/GameScene.h"

namespace {

using engine::Vec2;

constexpr float kMoveSec = 0.25f;
constexpr float kSceneWaitSec = 5.0f;
constexpr int kTouchId = 7;

GameScene* runningGame() {
    return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
}

Vec2 worldCentre(const engine::Node* node) {
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// Pieces that belong to the solution and still lie in the tray, by type.
std::vector<OptionLayer*> piecesToPlace(const GameScene& scene) {
    std::vector<OptionLayer*> result;
    for (const auto& [type, piece] : scene.getPieces()) {
        if (scene.getHintLayers().count(type) != 0 &&
            piece->getLastPlacedArea() != PLACED_AREA_BOARD) {
            result.push_back(piece.get());
        }
    }
    std::sort(result.begin(), result.end(), [](const OptionLayer* a, const OptionLayer* b) {
        return a->getHexType() < b->getHexType();
    });
    return result;
}

// One piece's gesture, step by step: down on a tile, a first small move (which
// lifts the piece to board scale), a drag that brings the tile over its cell,
// up, and a pause for the drop to settle.
class Solver {
  public:
    engine::StepResult step(float frameSec) {
        engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
        // The puzzle on screen when the command starts is the one solved, even
        // once it hands over to the next screen.
        if (!game_) {
            game_ = runningGame();
        }
        if (!game_) {
            waited_ += frameSec;
            if (waited_ <= kSceneWaitSec) {
                return engine::StepResult::running();
            }
            const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
            return engine::StepResult::failed(
                std::string("solve: no puzzle is running (the screen is ") +
                (running ? running->getTypeName() : "empty") + ")");
        }
        GameScene* scene = game_.get();
        switch (phase_) {
            case Phase::Choose: {
                if (scene->getDragLock()) {
                    return engine::StepResult::running();
                }
                const std::vector<OptionLayer*> left = piecesToPlace(*scene);
                if (left.empty()) {
                    return scene->getIsCompleted()
                               ? engine::StepResult::done()
                               : engine::StepResult::failed("solve: the board is not full");
                }
                piece_ = left.front();
                if (piece_->getIsAnimRunning()) {
                    return engine::StepResult::running();
                }
                tile_ = piece_->getVtrHex().front().get();
                touch_ = engine::Touch::create(kTouchId, worldCentre(tile_));
                events->dispatchTouchBegan(touch_);
                phase_ = Phase::Lift;
                return engine::StepResult::running();
            }
            case Phase::Lift:
                touch_->moveTo(touch_->getLocation() + Vec2(0, 1));
                events->dispatchTouchMoved(touch_);
                phase_ = Phase::Aim;
                return engine::StepResult::running();
            case Phase::Aim: {
                const auto cell = scene->getCells().find(tile_->getGridPos());
                if (cell == scene->getCells().end()) {
                    return engine::StepResult::failed("solve: a tile has no solution cell");
                }
                const Vec2 target = scene->getBoardLayer()->convertToWorldSpace(
                    cell->second->Node::getPosition() + Vec2(0, BoardLayout::kTileLift));
                start_ = touch_->getLocation();
                end_ = start_ + (target - worldCentre(tile_));
                elapsed_ = 0;
                phase_ = Phase::Drag;
                return engine::StepResult::running();
            }
            case Phase::Drag: {
                elapsed_ = std::min(kMoveSec, elapsed_ + frameSec);
                touch_->moveTo(start_ + (end_ - start_) * (elapsed_ / kMoveSec));
                events->dispatchTouchMoved(touch_);
                if (elapsed_ >= kMoveSec) {
                    phase_ = Phase::Release;
                }
                return engine::StepResult::running();
            }
            case Phase::Release:
                events->dispatchTouchEnded(touch_);
                touch_.reset();
                phase_ = Phase::Settle;
                return engine::StepResult::running();
            case Phase::Settle:
                // Until the piece has settled and the scene takes touches again.
                if (piece_->getIsAnimRunning() || scene->getDragLock()) {
                    return engine::StepResult::running();
                }
                if (piece_->getLastPlacedArea() != PLACED_AREA_BOARD) {
                    return engine::StepResult::failed("solve: piece " +
                                                      std::to_string(piece_->getHexType()) +
                                                      " did not land on its cells");
                }
                phase_ = Phase::Choose;
                return engine::StepResult::running();
        }
        return engine::StepResult::running();
    }

  private:
    enum class Phase { Choose, Lift, Aim, Drag, Release, Settle };
    Phase phase_ = Phase::Choose;
    OptionLayer* piece_ = nullptr;  // not owned; lives as long as game_
    Hex* tile_ = nullptr;           // not owned
    engine::RefPtr<GameScene> game_;
    engine::RefPtr<engine::Touch> touch_;
    Vec2 start_;
    Vec2 end_;
    float elapsed_ = 0;
    float waited_ = 0;
};

}  // namespace

engine::CommandFactory makeSolveCommand() {
    return [](const std::vector<std::string>& args, std::string& error) -> engine::ScriptStep {
        if (!args.empty()) {
            error = "solve takes no arguments";
            return {};
        }
        auto solver = std::make_shared<Solver>();
        return [solver](engine::ScriptContext&, float frameSec) { return solver->step(frameSec); };
    };
}

void registerGameScriptCommands(engine::ScriptRunner& runner) {
    runner.registerCommand("solve", makeSolveCommand());
}
