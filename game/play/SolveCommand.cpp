/*
 * Drives the game through the touches it dispatches, spread over many calls of one step function.
 * The factory at the bottom checks the argument and wraps a Solver in that function; each call of
 * Solver::step does the work of one phase, sends at most one touch event and returns, so the game
 * can react before the next. The phase, the current piece and the touch live in the Solver between
 * calls. Choose picks the next move, from the tutorial if its overlay is up and from the tray
 * otherwise, and the later phases carry it out and check the result.
 */
#include "game/play/SolveCommand.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/script/NodeSearch.h"
#include "engine/script/ScriptArguments.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Widget.h"
#include "game/content/ContentLimits.h"
#include "game/play/BoardLayout.h"
#include "game/play/GameScene.h"

namespace {

using engine::Vec2;

constexpr float kMoveSec = 0.25f;
// Shared by two separate waits, for a puzzle to appear and for the tutorial to uncover the board;
// each has its own counter.
constexpr float kSceneWaitSec = 5.0f;
constexpr int kTouchId = 7;

// Null when there is no running scene or it is some other screen, since dynamic_cast gives null in
// both cases.
GameScene* runningGame() {
    return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene());
}

// A node's position is in its parent's space, so the parent does the conversion; the node must
// have one.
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
    // Lowest type first, so the order of solving doesn't depend on how the scene's container
    // iterates. The list is rebuilt on each Choose, and its raw pointers are used within that step
    // only.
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
            // The limit itself still counts as waiting: with frames of 0.5 s the tenth call
            // reaches 5.0 and goes on, the eleventh reaches 5.5 and fails.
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
                // Tested before the tutorial and the tray, so no tap, drag or verdict on the board
                // happens while the scene refuses drags.
                if (scene->getDragLock()) {
                    return engine::StepResult::running();
                }
                if (engine::Node* overlay = engine::findVisibleNode(scene, "tutorial_overlay")) {
                    if (std::optional<engine::StepResult> result =
                            followTutorial(*scene, *overlay, frameSec)) {
                        return *result;
                    }
                }
                const std::vector<OptionLayer*> left = piecesToPlace(*scene);
                // Running out of pieces also ends `solve 5` with three left to place: the third
                // landing makes landed_ 3, and the next Choose comes here. The scene's own
                // completed flag then decides between success and failure.
                if (left.empty()) {
                    return scene->getIsCompleted()
                               ? engine::StepResult::done()
                               : engine::StepResult::failed("solve: the board is not full");
                }
                return startDrag(left.front());
            }
            case Phase::TapUp:
                events->dispatchTouchEnded(touch_);
                touch_.reset();
                phase_ = Phase::Choose;
                return engine::StepResult::running();
            case Phase::Lift:
                // One unit is enough to start the drag. Aim waits for the next call because this
                // move changes the piece's scale and position, and the tile has to be measured
                // after that.
                touch_->moveTo(touch_->getLocation() + Vec2(0, 1));
                events->dispatchTouchMoved(touch_);
                phase_ = Phase::Aim;
                return engine::StepResult::running();
            case Phase::Aim: {
                const auto cell = scene->getCells().find(tile_->getGridPos());
                if (cell == scene->getCells().end()) {
                    return engine::StepResult::failed("solve: a tile has no solution cell");
                }
                // The lift is added in the board layer's space, before the conversion, so the
                // board's scale applies to it as well. The qualified call reads Node's own
                // position, whatever a derived class may declare under that name.
                const Vec2 target = scene->getBoardLayer()->convertToWorldSpace(
                    cell->second->Node::getPosition() + Vec2(0, BoardLayout::kTileLift));
                // The touch is moved by the offset the tile still lacks, so it need not lie on the
                // tile. With the touch at (100, 200), the tile at (100, 300) and the target at
                // (400, 700), end_ is (400, 600). This relies on the piece following the touch one
                // for one.
                start_ = touch_->getLocation();
                end_ = start_ + (target - worldCentre(tile_));
                elapsed_ = 0;
                phase_ = Phase::Drag;
                return engine::StepResult::running();
            }
            case Phase::Drag: {
                // The clamp makes the last move end exactly on end_: frames of 0.1 s give 0.1, 0.2
                // and 0.25, which is 40, 80 and 100 % of the way. The release waits for the next
                // call.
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
                // Counted before the comparison, so a limit of 0 never matches and the solver goes
                // on until the tray has nothing left.
                ++landed_;
                if (landed_ == pieceLimit_) {
                    return engine::StepResult::done();
                }
                phase_ = Phase::Choose;
                return engine::StepResult::running();
        }
        return engine::StepResult::running();
    }

    explicit Solver(int pieceLimit) : pieceLimit_(pieceLimit) {}

  private:
    // What the first puzzle's tutorial asks for: its OK and hint buttons are
    // tapped; while it covers the board, the solver waits; during its drag
    // steps only the piece it points at is placed. Empty when play may go on.
    std::optional<engine::StepResult> followTutorial(GameScene& scene, engine::Node& overlay,
                                                     float frameSec) {
        // OK wins when both buttons are visible. One tap is started per call; TapUp ends it and
        // returns to Choose, which looks at the overlay afresh.
        for (const char* name : {"tutorial_ok", "tutorial_hint"}) {
            if (engine::Node* button = engine::findVisibleNode(&overlay, name)) {
                touch_ = engine::Touch::create(kTouchId, engine::worldCentreOf(*button));
                engine::Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(touch_);
                coveredSec_ = 0;
                phase_ = Phase::TapUp;
                return engine::StepResult::running();
            }
        }
        const auto* widget = dynamic_cast<const engine::Widget*>(&overlay);
        // Only an overlay that takes touches counts as covering the board. The time is that of one
        // unbroken wait: a tap or an uncovered board sets it back to 0.
        if (widget != nullptr && widget->isTouchEnabled()) {
            coveredSec_ += frameSec;
            if (coveredSec_ <= kSceneWaitSec) {
                return engine::StepResult::running();
            }
            return engine::StepResult::failed("solve: the tutorial covers the board at step " +
                                              std::to_string(scene.getTutorialStep()));
        }
        coveredSec_ = 0;
        if (!scene.isTutorialRunning()) {
            return std::nullopt;
        }
        const int step = scene.getTutorialStep();
        const auto wanted = scene.getPieces().find(step == 3 ? GameScene::kTutorialFirstPiece
                                                             : GameScene::kTutorialSecondPiece);
        // The lookup above gives the second piece for every step but 3, so this test is what
        // limits drops to steps 3 and 5.
        if ((step != 3 && step != 5) || wanted == scene.getPieces().end()) {
            return engine::StepResult::failed("solve: the tutorial asks for no drop at step " +
                                              std::to_string(step));
        }
        return startDrag(wanted->second.get());
    }

    // Touches the piece's first tile once the piece is at rest.
    engine::StepResult startDrag(OptionLayer* piece) {
        piece_ = piece;
        // phase_ is still Choose here, so the next call chooses again instead of waiting on this
        // piece.
        if (piece_->getIsAnimRunning()) {
            return engine::StepResult::running();
        }
        // getVtrHex returns a copy that is gone after this line; the pointer stays good because
        // the piece holds its own reference on the tile. The piece must have at least one tile.
        tile_ = piece_->getVtrHex().front().get();
        touch_ = engine::Touch::create(kTouchId, worldCentre(tile_));
        engine::Director::getInstance()->getEventDispatcher()->dispatchTouchBegan(touch_);
        phase_ = Phase::Lift;
        return engine::StepResult::running();
    }

    // A tutorial tap runs Choose, TapUp, Choose. A piece runs Choose, Lift, Aim, Drag, Release,
    // Settle and back to Choose.
    enum class Phase { Choose, TapUp, Lift, Aim, Drag, Release, Settle };
    Phase phase_ = Phase::Choose;
    OptionLayer* piece_ = nullptr;  // not owned; lives as long as game_
    Hex* tile_ = nullptr;           // not owned
    // Set by the first step that finds a puzzle and never replaced. The reference keeps the scene
    // alive when another screen takes over, and piece_ and tile_ depend on that.
    engine::RefPtr<GameScene> game_;
    engine::RefPtr<engine::Touch> touch_;
    Vec2 start_;
    Vec2 end_;
    float elapsed_ = 0;
    float waited_ = 0;
    float coveredSec_ = 0;
    int landed_ = 0;
    int pieceLimit_;  // 0: every piece
};

}  // namespace

engine::CommandFactory makeSolveCommand() {
    return [](const std::vector<std::string>& args, std::string& error) -> engine::ScriptStep {
        int pieceLimit = 0;
        if (args.size() == 1) {
            const std::optional<float> count = engine::parseNumber(args[0]);
            // 0 fails the range test and 2.5 the comparison with its floor. On an error the
            // returned step is empty and the message is in `error`.
            if (!count || *count < 1 || *count != std::floor(*count)) {
                error = "solve: the number of pieces must be a whole number from 1";
                return {};
            }
            // No puzzle has more pieces than that: a larger count means them all
            // (and would not fit an int).
            pieceLimit = *count > float(kMaxPiecesPerPuzzle) ? 0 : int(*count);
        } else if (args.size() > 1) {
            error = "solve takes at most one argument, the number of pieces";
            return {};
        }
        // Each use of the command gets its own Solver with fresh counters; copies of the step
        // function share it, so progress survives copying.
        auto solver = std::make_shared<Solver>(pieceLimit);
        return [solver](engine::ScriptContext&, float frameSec) { return solver->step(frameSec); };
    };
}

void registerGameScriptCommands(engine::ScriptRunner& runner) {
    runner.registerCommand("solve", makeSolveCommand());
}
