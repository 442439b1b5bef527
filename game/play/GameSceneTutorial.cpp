// The first puzzle's tutorial: seven steps drawn on the tutorial overlay (two
// explanations, a free hint, dragging the hinted piece, a second free hint,
// dragging that piece, a closing message), and the drops it expects.
#include <algorithm>
#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"
#include "game/app/GameManager.h"
#include "game/play/GameScene.h"
#include "game/scenes/ScreenParts.h"
#include "game/ui/CButton.h"

namespace {

using engine::Vec2;

constexpr const char* kTutorialDelayKey = "delay";
constexpr float kPanelWidth = 670;
constexpr uint8_t kDimAlpha = 163;
constexpr float kSoftEdgeHeight = 300;
constexpr float kArrowGap = 20;
// The drag steps' panel over the arrow: its centre this far above the arrow's base.
constexpr float kPanelAboveArrow = 224;
// The first step's arrow points at the board from the right, turned 70°; it
// bobs along (−20, +20) turned the same 70° counter-clockwise.
constexpr float kBoardArrowDegrees = 70;
constexpr float kBoardArrowRadians = 1.2217305f;

Vec2 boardArrowStep() {
    const float c = std::cos(kBoardArrowRadians);
    const float s = std::sin(kBoardArrowRadians);
    const Vec2 step(-20, 20);
    return {step.x * c - step.y * s, step.x * s + step.y * c};
}

}  // namespace

bool GameScene::isFirstPuzzle() const {
    return gameConfig.mode == 0 && gameConfig.level == 0 && gameConfig.stage == 0;
}

// Only the first puzzle has the pieces the steps address; any other puzzle
// opened before the tutorial is completed plays normally (with free hints).
bool GameScene::isTutorialRunning() const {
    return !GameManager::getInstance()->isTutorialsCompleted() && isFirstPuzzle() &&
           tutorialStep < kTutorialEndStep;
}

bool GameScene::areHintsFree() {
    return !GameManager::getInstance()->isTutorialsCompleted();
}

void GameScene::showTutorial() {
    if (!isFirstPuzzle() || pieces.empty()) {
        return;
    }
    engine::ImageView* overlay = getTutorialOverlay();
    overlay->setTouchEnabled(true);
    overlay->setOpacity(0);
    overlay->removeAllChildren();
    scheduleOnce([this](float) { buildTutorialStep(); }, kTutorialDelaySec, kTutorialDelayKey);
}

void GameScene::buildTutorialStep() {
    engine::ImageView* overlay = getTutorialOverlay();
    const Vec2 boardCentre = contentLayer->convertToWorldSpace(boardLayer->getPosition());
    const float boardBottom =
        contentLayer->convertToWorldSpace({0, boardLayer->getBoundingBox().getMinY()}).y;

    switch (tutorialStep) {
        case 0: {
            addDimLayer(0, boardCentre.y - kSoftEdgeHeight, true);
            if (auto arrow = createBobbingArrow({visibleSize.width - 100, boardCentre.y + 100},
                                                kBoardArrowDegrees, boardArrowStep())) {
                overlay->addChild(arrow);
            }
            addTutorialPanel(340, boardBottom - 220,
                             {{"kTutorialText5", 40, 0.6f}, {"kTutorialText6", 36, 0.4f}}, true);
            break;
        }
        case 1: {
            addDimLayer(boardBottom, visibleSize.height, false);
            for (const auto& [type, piece] : pieces) {
                addArrowAbovePiece(type);
            }
            addTutorialPanel(340, boardBottom + 220, {{"kTutorialText7", 43, 0.5f}}, true);
            break;
        }
        case 2:
            overlay->setOpacity(kDimAlpha);
            addHintButtonCopy();
            addTutorialPanel(360, boardBottom, {{"kTutorialText8", 46, 0.5f}}, false);
            break;
        case 3: {
            const Vec2 arrowBase = addArrowAbovePiece(kTutorialFirstPiece);
            overlay->setLocalZOrder(0);
            // Touches reach what is drawn first; the locks keep all but this piece still.
            overlay->setTouchEnabled(false);
            for (const auto& [type, piece] : pieces) {
                setPieceTouchEnabled(type, type == kTutorialFirstPiece);
            }
            setTouchEnabled({"back", "hint", "coins", "menu"}, false);
            addTutorialPanel(280, dragPanelY(kTutorialFirstPiece, arrowBase),
                             {{"kTutorialText9", 46, 0.5f}}, false);
            break;
        }
        case 4:
            overlay->setOpacity(kDimAlpha);
            addHintButtonCopy();
            addTutorialPanel(320, boardBottom,
                             {{"kTutorialText10", 63, 0.6f}, {"kTutorialText11", 41, 0.4f}}, false);
            break;
        case 5: {
            const Vec2 arrowBase = addArrowAbovePiece(kTutorialSecondPiece);
            overlay->setLocalZOrder(0);
            overlay->setTouchEnabled(false);
            setPieceTouchEnabled(kTutorialSecondPiece, true);
            addTutorialPanel(280, arrowBase.y + kPanelAboveArrow, {{"kTutorialText9", 46, 0.5f}},
                             false);
            break;
        }
        case 6: {
            addTutorialPanel(300, boardBottom - 110,
                             {{"kTutorialText10", 54, 0.6f}, {"kTutorialText12", 38, 0.4f}}, true);
            break;
        }
        default:
            // The player finishes the puzzle; "back" and "menu" stay locked in this scene.
            setPieceTouchEnabled(kTutorialLastPiece, true);
            setTouchEnabled({"hint", "coins"}, true);
            overlay->setLocalZOrder(0);
            overlay->setTouchEnabled(false);
            break;
    }
}

// Steps 3 and 5 each wait for one drop; any other drop goes back to the tray
// and the step is drawn again. The expected drop locks its piece, moves the
// tutorial on and is then placed as any drop is.
bool GameScene::passTutorialDrop(OptionLayer* piece,
                                 const std::vector<engine::RefPtr<HexCell>>& fit) {
    const bool fits = !fit.empty() && fit.size() == piece->getVtrHex().size();
    const int type = piece->getHexType();
    bool expected = false;
    if (fits && tutorialStep == 3 && type == kTutorialFirstPiece) {
        expected = std::ranges::any_of(fit, [](const engine::RefPtr<HexCell>& cell) {
            return cell->getGridPos().second == kTutorialFirstColumn;
        });
    } else if (fits && tutorialStep == 5 && type == kTutorialSecondPiece) {
        expected = std::ranges::any_of(fit, [](const engine::RefPtr<HexCell>& cell) {
            return cell->getGridPos().first == kTutorialSecondRow;
        });
    }
    if (!expected) {
        piece->onTouchEnded(PLACED_AREA_OPTIONS);
        showTutorial();
        return false;
    }
    piece->setTouchEnabled(false);
    ++tutorialStep;
    showTutorial();
    return true;
}

// The panel of the first drag lies just below its piece (its centre 140 below
// the piece's lower edge). A piece low in the tray would push it off the
// screen; then it goes above the arrow, where the second drag's panel is.
float GameScene::dragPanelY(int type, Vec2 arrowBase) const {
    constexpr float kHalfHeight = 140;
    const auto found = pieces.find(type);
    if (found == pieces.end()) {
        return arrowBase.y + kPanelAboveArrow;
    }
    const float pieceBottom =
        trayLayer->convertToWorldSpace({0, found->second->getBoundingBox().getMinY()}).y;
    const float below = pieceBottom - kHalfHeight;
    return below - kHalfHeight >= 0 ? below : arrowBase.y + kPanelAboveArrow;
}

// A panel across the middle of the screen with its text lines. A panel with
// OK counts its step as done once it is shown, so a tap on OK only has to draw
// the next step.
void GameScene::addTutorialPanel(float height, float y, std::initializer_list<PanelLine> lines,
                                 bool withOk) {
    if (withOk) {
        ++tutorialStep;
    }
    auto panel = createPanel("popup_5_s9.png", {kPanelWidth, height});
    if (!panel) {
        return;
    }
    panel->setPosition(visibleSize.width * 0.5f, y);
    getTutorialOverlay()->addChild(panel);
    addPanelLines(panel, lines);
    if (!withOk) {
        return;
    }
    if (auto ok = createTutorialOkButton([this](engine::Node* sender) { onClick(sender); })) {
        addChildAt(panel, ok, {0.78f, 0.15f});
    }
}

// An arrow pointing down at the piece, 20 points above the middle of its top
// edge; returns that point (overlay coordinates).
Vec2 GameScene::addArrowAbovePiece(int type) {
    const auto found = pieces.find(type);
    if (found == pieces.end()) {
        return {visibleSize.width * 0.5f, visibleSize.height * 0.5f};
    }
    const engine::Rect box = found->second->getBoundingBox();
    engine::ImageView* overlay = getTutorialOverlay();
    const Vec2 base = overlay->convertToNodeSpace(
                          trayLayer->convertToWorldSpace({box.getMidX(), box.getMaxY()})) +
                      Vec2(0, kArrowGap);
    if (auto arrow = createBobbingArrow(base, 0, {0, -kArrowGap})) {
        overlay->addChild(arrow);
    }
    return base;
}

// A copy of the hint button over the real one (locked or covered), with its
// badge and an arrow at it; tapping it takes the tutorial's free hint.
void GameScene::addHintButtonCopy() {
    engine::Node* real = trayLayer->getChildByName("hint");
    auto copy = CButton::create("hint_bounce_0.png");
    if (real == nullptr || copy == nullptr) {
        return;
    }
    engine::ImageView* overlay = getTutorialOverlay();
    copy->setAnchorPoint({0.5f, 0.5f});
    copy->setPosition(
        overlay->convertToNodeSpace(trayLayer->convertToWorldSpace(real->getPosition())));
    copy->addClickListener([this](engine::Node* sender) { onClick(sender); }, "tutorial_hint");
    addHintBadge(copy.get());
    overlay->addChild(copy);
    const engine::Rect box = copy->getBoundingBox();
    if (auto arrow =
            createBobbingArrow({box.getMidX(), box.getMaxY() + kArrowGap}, 0, {0, -kArrowGap})) {
        overlay->addChild(arrow);
    }
}

// A black layer at alpha 163 across the screen from `bottom` to `top`, with a
// 300-point soft edge fading out above it (or below it).
void GameScene::addDimLayer(float bottom, float top, bool softEdgeAbove) {
    engine::ImageView* overlay = getTutorialOverlay();
    const float width = visibleSize.width;
    const engine::Color4B dim(0, 0, 0, kDimAlpha);
    const engine::Color4B clear(0, 0, 0, 0);
    auto layer = engine::LayerColor::create(dim, width, std::max(0.0f, top - bottom));
    layer->setPosition(0, bottom);
    overlay->addChild(layer);
    // The gradient runs from its lower edge (start) to its upper edge (end).
    auto edge = softEdgeAbove ? engine::LayerGradient::create(dim, clear, {0, 1})
                              : engine::LayerGradient::create(clear, dim, {0, 1});
    edge->setContentSize({width, kSoftEdgeHeight});
    edge->setPosition(0, softEdgeAbove ? top : bottom - kSoftEdgeHeight);
    overlay->addChild(edge);
}

void GameScene::setPieceTouchEnabled(int type, bool enabled) {
    const auto found = pieces.find(type);
    if (found != pieces.end()) {
        found->second->setTouchEnabled(enabled);
    }
}
