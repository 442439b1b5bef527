// The first puzzle's tutorial, played through taps and drags: what each of the
// seven steps shows, what ends it, the drops it expects and refuses, the locks,
// free hints, and a fresh start on re-entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/ImageView.h"
#include "game/scenes/ScreenParts.h"
#include "game/ui/CLabel.h"
#include "tests/game/play/GameSceneTest.h"

namespace {

using engine::Vec2;

// The drawn step appears this long after the step changes.
constexpr float kBuildSec = GameScene::kTutorialDelaySec + 0.05f;

class GameSceneTutorialTest : public GameSceneTest {
  protected:
    // A new player: the tutorial is not completed.
    [[nodiscard]] bool tutorialCompleted() const override { return false; }

    // The first puzzle as shipped, its first step drawn.
    void openFirstPuzzle() {
        open(0, 0);
        advance(kBuildSec);
        drawnStep = 0;
    }

    [[nodiscard]] engine::ImageView* overlay() const { return game->getTutorialOverlay(); }
    [[nodiscard]] engine::Node* onOverlay(const std::string& name) const {
        return overlay()->findDescendantByName(name);
    }

    // Every text on the overlay, sorted.
    [[nodiscard]] std::vector<std::string> overlayTexts() const {
        std::vector<std::string> texts;
        std::function<void(const engine::Node*)> walk = [&](const engine::Node* node) {
            if (const auto* label = dynamic_cast<const CLabel*>(node)) {
                texts.push_back(label->getString());
            }
            for (const auto& child : node->getChildren()) {
                walk(child.get());
            }
        };
        walk(overlay());
        std::sort(texts.begin(), texts.end());
        return texts;
    }
    [[nodiscard]] std::vector<const engine::Sprite*> arrows() const {
        const engine::SpriteFrame* frame =
            engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("arrow.png");
        std::vector<const engine::Sprite*> found;
        for (const auto& child : overlay()->getChildren()) {
            const auto* sprite = dynamic_cast<const engine::Sprite*>(child.get());
            if (sprite != nullptr && sprite->getSpriteFrame() == frame) {
                found.push_back(sprite);
            }
        }
        return found;
    }
    // Where an arrow at a piece stands: 20 above the middle of its top edge.
    [[nodiscard]] Vec2 arrowSpotAbove(int type) const {
        const engine::Rect box = piece(type)->getBoundingBox();
        return game->getTrayLayer()->convertToWorldSpace({box.getMidX(), box.getMaxY()}) +
               Vec2(0, 20);
    }
    // An arrow whose bob (0.4 s each way, 20 points) passes through `spot`.
    [[nodiscard]] bool arrowAt(Vec2 spot) const {
        return std::ranges::any_of(arrows(), [&](const engine::Sprite* arrow) {
            const Vec2 at = arrow->getPosition();
            return std::abs(at.x - spot.x) < 0.01f && at.y <= spot.y + 0.01f &&
                   at.y >= spot.y - 20.01f;
        });
    }
    [[nodiscard]] const engine::Node* panel() const {
        for (const auto& child : overlay()->getChildren()) {
            if (dynamic_cast<const engine::Scale9Sprite*>(child.get()) != nullptr) {
                return child.get();
            }
        }
        return nullptr;
    }
    void tapOnOverlay(const std::string& name) {
        engine::Node* button = onOverlay(name);
        ASSERT_NE(button, nullptr) << name << " at step " << game->getTutorialStep();
        ASSERT_TRUE(driver->tap(button));
        advance(kBuildSec);
    }
    // What the player does to end the drawn step; the next one is drawn after.
    void endStep() {
        switch (drawnStep) {
            case 0:
            case 1:
            case 6:
                ASSERT_NO_FATAL_FAILURE(tapOnOverlay("tutorial_ok"));
                break;
            case 2:
            case 4:
                ASSERT_NO_FATAL_FAILURE(tapOnOverlay("tutorial_hint"));
                break;
            case 3:
                ASSERT_NO_FATAL_FAILURE(place(GameScene::kTutorialFirstPiece, kBuildSec));
                break;
            case 5:
                ASSERT_NO_FATAL_FAILURE(place(GameScene::kTutorialSecondPiece, kBuildSec));
                break;
            default:
                FAIL() << "step " << drawnStep << " has no end";
        }
        ++drawnStep;
    }
    // Plays the tutorial on until step `step` is drawn.
    void reachStep(int step) {
        while (drawnStep < step) {
            ASSERT_NO_FATAL_FAILURE(endStep()) << "ending step " << drawnStep;
        }
    }
    // Whether the piece lifts when touched (the lift takes it 100 up).
    [[nodiscard]] bool pieceLifts(int type) {
        const float before = piece(type)->getPositionY();
        Finger finger = grab(piece(type)->getVtrHex().front().get());
        const bool lifted = piece(type)->getPositionY() > before + 50;
        finger.lift();
        advance(kBuildSec);
        return lifted;
    }
    int drawnStep = 0;

    [[nodiscard]] bool touchEnabled(const std::string& name) const {
        const auto* widget = dynamic_cast<const engine::Widget*>(driver->find(name));
        return widget != nullptr && widget->isTouchEnabled();
    }
};

struct StepLook {
    int step;
    std::vector<std::string> texts;  // keys, and "OK" / the badge as shown
    int arrows;
    int overlayOpacity;
    int overlayZ;
    bool coversTheBoard;  // the overlay takes the touches
    int stepOnceDrawn;
};

std::vector<std::string> shown(std::vector<std::string> keysOrTexts) {
    for (std::string& text : keysOrTexts) {
        if (text.starts_with("kTutorial")) {
            text = localized(text);
        }
    }
    std::sort(keysOrTexts.begin(), keysOrTexts.end());
    return keysOrTexts;
}

TEST_F(GameSceneTutorialTest, EachOfTheSevenStepsShowsWhatItSaysAndEndsAsItSays) {
    const std::vector<StepLook> looks = {
        {0, {"kTutorialText5", "kTutorialText6", "OK"}, 1, 0, 7, true, 1},
        {1, {"kTutorialText7", "OK"}, 3, 0, 7, true, 2},
        {2, {"kTutorialText8", "5"}, 1, 163, 7, true, 2},
        {3, {"kTutorialText9"}, 1, 0, 0, false, 3},
        {4, {"kTutorialText10", "kTutorialText11", "5"}, 1, 163, 0, true, 4},
        {5, {"kTutorialText9"}, 1, 0, 0, false, 5},
        {6, {"kTutorialText10", "kTutorialText12", "OK"}, 0, 0, 0, true, 7},
        {7, {}, 0, 0, 0, false, 7},
    };
    openFirstPuzzle();
    for (const StepLook& look : looks) {
        SCOPED_TRACE("step " + std::to_string(look.step));
        ASSERT_NO_FATAL_FAILURE(reachStep(look.step));
        EXPECT_EQ(overlayTexts(), shown(look.texts));
        EXPECT_EQ(int(arrows().size()), look.arrows);
        EXPECT_EQ(overlay()->getOpacity(), look.overlayOpacity);
        EXPECT_EQ(overlay()->getLocalZOrder(), look.overlayZ);
        EXPECT_EQ(overlay()->isTouchEnabled(), look.coversTheBoard);
        EXPECT_EQ(game->getTutorialStep(), look.stepOnceDrawn);
    }
    // After step 7 the player solves the puzzle as usual (the scene is left
    // soon after, so the drop is given little time).
    place(GameScene::kTutorialLastPiece, 0.1f);
    EXPECT_TRUE(game->getIsCompleted());
}

// Where the panels and arrows stand, on each window shape: the fixed places,
// and for the two drags a panel on the screen that leaves its piece in view.
class TutorialPlacesTest : public GameSceneTutorialTest,
                           public ::testing::WithParamInterface<engine::Size> {
  protected:
    void SetUp() override {
        GameSceneTutorialTest::SetUp();
        start(GetParam());
    }
    [[nodiscard]] float boardBottom() const {
        return game->getContentLayer()
            ->convertToWorldSpace({0, game->getBoardLayer()->getBoundingBox().getMinY()})
            .y;
    }
    [[nodiscard]] float boardCentreY() const {
        return game->getContentLayer()->convertToWorldSpace(game->getBoardLayer()->getPosition()).y;
    }
    [[nodiscard]] static engine::Rect worldBox(const engine::Node* node) {
        const engine::Rect box = node->getBoundingBox();
        const Vec2 low = node->getParent()->convertToWorldSpace(box.origin);
        const Vec2 high = node->getParent()->convertToWorldSpace({box.getMaxX(), box.getMaxY()});
        return {low, engine::Size(high.x - low.x, high.y - low.y)};
    }
    // An arrow within one bob (`reach` points) of `spot`.
    [[nodiscard]] bool arrowNear(Vec2 spot, float reach = 20) const {
        return std::ranges::any_of(arrows(), [&](const engine::Sprite* arrow) {
            return arrow->getPosition().distance(spot) <= reach + 0.01f;
        });
    }
    void expectPanel(float height, float y) const {
        const engine::Node* shown = panel();
        ASSERT_NE(shown, nullptr);
        EXPECT_FLOAT_EQ(shown->getContentSize().width, 670);
        EXPECT_FLOAT_EQ(shown->getContentSize().height, height);
        EXPECT_FLOAT_EQ(shown->getPositionX(), game->getVisibleSize().width / 2);
        EXPECT_NEAR(shown->getPositionY(), y, 0.01f);
    }
    // The drag steps' panel: wholly on the screen, clear of the piece to drag.
    void expectPanelBeside(int type) const {
        const engine::Node* shown = panel();
        ASSERT_NE(shown, nullptr);
        const engine::Rect box = worldBox(shown);
        EXPECT_GE(box.getMinY(), 0);
        EXPECT_LE(box.getMaxY(), game->getVisibleSize().height);
        const engine::Rect piece = worldBox(this->piece(type));
        const float overlapX =
            std::min(box.getMaxX(), piece.getMaxX()) - std::max(box.getMinX(), piece.getMinX());
        const float overlapY =
            std::min(box.getMaxY(), piece.getMaxY()) - std::max(box.getMinY(), piece.getMinY());
        EXPECT_FALSE(overlapX > 0.5f && overlapY > 0.5f) << "the panel covers piece " << type;
    }
};

TEST_P(TutorialPlacesTest, PanelsAndArrowsStandWhereTheirStepsPutThem) {
    openFirstPuzzle();
    const float width = game->getVisibleSize().width;

    const engine::Sprite* tilted = arrows().empty() ? nullptr : arrows().front();
    ASSERT_NE(tilted, nullptr);
    EXPECT_FLOAT_EQ(tilted->getRotation(), 70);
    EXPECT_TRUE(arrowNear({width - 100, boardCentreY() + 100}, std::hypot(20.0f, 20.0f)));
    expectPanel(340, boardBottom() - 220);

    ASSERT_NO_FATAL_FAILURE(reachStep(1));
    for (const int type : {0, 1, 3}) {
        EXPECT_TRUE(arrowNear(arrowSpotAbove(type))) << "piece " << type;
    }
    expectPanel(340, boardBottom() + 220);

    ASSERT_NO_FATAL_FAILURE(reachStep(2));
    const engine::Node* copy = onOverlay("tutorial_hint");
    const engine::Node* real = game->getTrayLayer()->getChildByName("hint");
    ASSERT_NE(copy, nullptr);
    EXPECT_LT(worldCentre(copy).distance(worldCentre(real)), 0.01f);
    EXPECT_TRUE(arrowNear({worldCentre(copy).x, worldBox(copy).getMaxY() + 20}));
    expectPanel(360, boardBottom());

    ASSERT_NO_FATAL_FAILURE(reachStep(3));
    EXPECT_TRUE(arrowNear(arrowSpotAbove(GameScene::kTutorialFirstPiece)));
    expectPanelBeside(GameScene::kTutorialFirstPiece);

    ASSERT_NO_FATAL_FAILURE(reachStep(4));
    expectPanel(320, boardBottom());
    ASSERT_NO_FATAL_FAILURE(reachStep(5));
    const Vec2 base = arrowSpotAbove(GameScene::kTutorialSecondPiece);
    EXPECT_TRUE(arrowNear(base));
    expectPanel(280, base.y + 224);
    expectPanelBeside(GameScene::kTutorialSecondPiece);

    ASSERT_NO_FATAL_FAILURE(reachStep(6));
    expectPanel(300, boardBottom() - 110);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, TutorialPlacesTest,
                         ::testing::Values(engine::Size{800, 1280}, engine::Size{1080, 2340},
                                           engine::Size{768, 1024}, engine::Size{450, 720}));

TEST_F(GameSceneTutorialTest, OkPlaysTheClickAndTheNextStepComesHalfASecondLater) {
    openFirstPuzzle();
    forgetSounds();
    ASSERT_TRUE(driver->tap(onOverlay("tutorial_ok")));
    EXPECT_EQ(countSound("Hex_Click"), 1u);
    EXPECT_EQ(overlay()->getChildrenCount(), 0u);
    advance(GameScene::kTutorialDelaySec - 0.05f);
    EXPECT_EQ(overlay()->getChildrenCount(), 0u);
    advance(0.1f);
    EXPECT_EQ(overlayTexts(), shown({"kTutorialText7", "OK"}));
}

// During the steps the tutorial chooses the hints, and they are free until the
// tutorial is completed, also after step 7.
TEST_F(GameSceneTutorialTest, TheTutorialsHintsAreFreeAndRevealItsPiecesInOrder) {
    openFirstPuzzle();
    const int coins = GameManager::getInstance()->getCoins();
    ASSERT_NO_FATAL_FAILURE(reachStep(3));
    EXPECT_EQ(shownHints(), std::vector<int>{GameScene::kTutorialFirstPiece});
    ASSERT_NO_FATAL_FAILURE(reachStep(5));
    EXPECT_EQ(shownHints(), (std::vector<int>{1, 3}));
    ASSERT_NO_FATAL_FAILURE(reachStep(7));
    ASSERT_EQ(game->getTutorialStep(), 7);

    // Step 7: the real button is back and still free; it shows the last piece.
    ASSERT_TRUE(driver->tap(game->getTrayLayer()->getChildByName("hint")));
    advance(0.1f);
    EXPECT_EQ(shownHints(), (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(GameManager::getInstance()->getCoins(), coins);
    EXPECT_EQ(game->getCoinsLabel()->getString(), std::to_string(coins));
    std::vector<std::string> hintSounds;
    for (const std::string& sound : sounds()) {
        if (sound.starts_with("Hex_UseHint_")) {
            hintSounds.push_back(sound);
        }
    }
    EXPECT_EQ(hintSounds,
              (std::vector<std::string>{"Hex_UseHint_1", "Hex_UseHint_2", "Hex_UseHint_3"}));
    EXPECT_EQ(javaCalls("trackEvent"), std::vector<std::string>(6, "Hint Used"));
}

TEST_F(GameSceneTutorialTest, WhileAPieceIsDraggedOnlyThatStepIsOpenToTheOthersLocked) {
    openFirstPuzzle();
    ASSERT_NO_FATAL_FAILURE(reachStep(3));
    // Only piece 3 moves; the top bar and the real hint button are locked.
    EXPECT_FALSE(pieceLifts(0));
    EXPECT_FALSE(pieceLifts(1));
    for (const char* name : {"back", "hint", "coins", "menu"}) {
        EXPECT_FALSE(touchEnabled(name)) << name;
    }
    ASSERT_TRUE(driver->tap(game->getTrayLayer()->getChildByName("hint")));
    advance(0.1f);
    EXPECT_FALSE(game->getHintLayers().at(GameScene::kTutorialSecondPiece)->getIsShown());
    // Picking the piece up clears the arrow and the panel.
    Finger finger = grab(piece(GameScene::kTutorialFirstPiece)->getVtrHex().front().get());
    EXPECT_EQ(overlay()->getChildrenCount(), 0u);
    finger.lift();
    advance(kBuildSec);
    EXPECT_EQ(overlayTexts(), shown({"kTutorialText9"}));

    ASSERT_NO_FATAL_FAILURE(reachStep(7));
    ASSERT_EQ(game->getTutorialStep(), 7);
    EXPECT_TRUE(pieceLifts(GameScene::kTutorialLastPiece));
    // Pieces the tutorial placed stay where it put them.
    EXPECT_FALSE(pieceLifts(GameScene::kTutorialFirstPiece));
    EXPECT_FALSE(pieceLifts(GameScene::kTutorialSecondPiece));
    EXPECT_TRUE(touchEnabled("hint"));
    EXPECT_TRUE(touchEnabled("coins"));
    EXPECT_FALSE(touchEnabled("back"));
    EXPECT_FALSE(touchEnabled("menu"));
    ASSERT_TRUE(driver->tap("back"));
    advance(1);
    EXPECT_EQ(runningScene(), game);
}

TEST_F(GameSceneTutorialTest, ReenteringTheFirstPuzzleStartsAgainAtTheFirstStep) {
    openFirstPuzzle();
    ASSERT_NO_FATAL_FAILURE(reachStep(5));
    open(0, 0);
    advance(kBuildSec);
    EXPECT_EQ(overlayTexts(), shown({"kTutorialText5", "kTutorialText6", "OK"}));
    EXPECT_EQ(game->getTutorialStep(), 1);
    for (const auto& [type, hint] : game->getHintLayers()) {
        EXPECT_FALSE(hint->getIsShown()) << type;
    }
    EXPECT_EQ(piece(GameScene::kTutorialFirstPiece)->getLastPlacedArea(), PLACED_AREA_OPTIONS);
}

TEST_F(GameSceneTutorialTest, AnotherPuzzleOpenedBeforeTheTutorialIsDonePlaysWithoutItsSteps) {
    writePuzzle(2, "[[0,0,1],[2,1,1],0]");
    open(0, 1);
    advance(kBuildSec);
    EXPECT_EQ(game->getChildByName("tutorial_overlay"), nullptr);
    const int coins = GameManager::getInstance()->getCoins();
    ASSERT_TRUE(driver->tap(game->getTrayLayer()->getChildByName("hint")));
    advance(0.1f);
    EXPECT_TRUE(game->getHintLayers().at(2)->getIsShown());
    EXPECT_EQ(GameManager::getInstance()->getCoins(), coins);
    place(2);
    place(1);
    place(0, 0.1f);
    EXPECT_TRUE(game->getIsCompleted());
}

// Steps 3 and 5 take one drop each: a fitting drop that meets the step's
// column or row (not necessarily the solution), placed as usual; any other
// drop goes back to the tray and the step is drawn again.
struct TutorialDrop {
    int step;
    int type;
    GridPos cell;  // where the piece's one tile is dropped; (-1, -1): beside the board
    bool taken;
    int stepAfter;  // once the next step is drawn (an OK counts it done)
};

class TutorialDropTest : public GameSceneTutorialTest,
                         public ::testing::WithParamInterface<TutorialDrop> {};

TEST_P(TutorialDropTest, OnlyTheDropTheStepExpectsIsTaken) {
    const TutorialDrop drop = GetParam();
    // One-tile pieces 1 at (0,0) and 3 at (0,5), so each also fits elsewhere.
    writePuzzle(1, "[[1,0,0,0,0,3],[0,0,0,0,0,0],0]");
    openFirstPuzzle();
    ASSERT_NO_FATAL_FAILURE(reachStep(drop.step));
    ASSERT_EQ(game->getTutorialStep(), drop.step);
    Hex* tile = piece(drop.type)->getVtrHex().front().get();
    const bool beside = drop.cell.first < 0;
    dropTileAt(tile, beside ? Vec2(700, 40) : cellTarget(drop.cell), kBuildSec);

    if (drop.taken) {
        EXPECT_EQ(piece(drop.type)->getLastPlacedArea(), PLACED_AREA_BOARD);
        EXPECT_EQ(occupant(drop.cell), drop.type);
        EXPECT_EQ(game->getTutorialStep(), drop.stepAfter);
        EXPECT_FALSE(pieceLifts(drop.type));
        return;
    }
    EXPECT_EQ(piece(drop.type)->getLastPlacedArea(), PLACED_AREA_OPTIONS);
    EXPECT_EQ(piece(drop.type)->getPosition(), piece(drop.type)->getOptionsPos());
    for (const auto& [pos, cell] : game->getCells()) {
        EXPECT_NE(cell->getOccupiedType(), drop.type) << pos.first << "," << pos.second;
    }
    EXPECT_EQ(game->getTutorialStep(), drop.step);
    EXPECT_EQ(overlayTexts(), shown({"kTutorialText9"}));
    EXPECT_TRUE(arrowAt(arrowSpotAbove(drop.type)));
}

INSTANTIATE_TEST_SUITE_P(
    Drops, TutorialDropTest,
    ::testing::Values(TutorialDrop{3, 3, {1, 0}, false, 3}, TutorialDrop{3, 3, {-1, -1}, false, 3},
                      TutorialDrop{3, 3, {1, 5}, true, 4}, TutorialDrop{3, 3, {0, 5}, true, 4},
                      TutorialDrop{5, 1, {1, 2}, false, 5}, TutorialDrop{5, 1, {0, 3}, true, 7}));

}  // namespace
