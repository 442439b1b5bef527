#pragma once

#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "game/app/GameConfig.h"
#include "game/play/GridPos.h"
#include "game/play/HexCell.h"
#include "game/play/HintLayer.h"
#include "game/play/OptionLayer.h"
#include "game/ui/FavoScene.h"

namespace engine {
class LayerColor;
class Touch;
class Event;
}  // namespace engine
struct PanelLine;

// The screen on which one puzzle is played: the title plate, the board of cells
// built from the puzzle file, the pieces laid out in the tray, the hint button,
// dragging and placing, hints, bee-coin rewards and the hand-over once solved.
// Cells, pieces and hint overlays live and die with the scene.
class GameScene : public FavoScene {
  public:
    static engine::RefPtr<GameScene> createScene(const GameConfig& config);
    ~GameScene() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    // The update only adds up time, which one longer frame does as well.
    [[nodiscard]] double getUpdateQuietTime() const override;
    bool init() override;
    void onClick(engine::Node* sender) override;
    void onNewCustomEvent(const std::string& name) override;
    void onBackButtonPressed(float dt) override;
    void showTutorial() override;
    const char* getTypeName() const override { return "GameScene"; }

    // Set-up.
    void generateBoard();
    void addExtraOptionLayer();
    // The decoy's type: the first value after `first` that no piece uses,
    // going from 19 (or anything above 18) back to 0; HEX_TYPE_NONE when 0 … 19 are all used.
    static int decoyPieceType(int first,
                              const std::unordered_map<int, engine::RefPtr<OptionLayer>>& pieces);
    void addTouchEventsToHex(Hex* tile);
    void onActionBack();

    // Play.
    bool onTouchBeganOnHex(engine::Touch* touch, engine::Event* event);
    void onTouchMovedOnHex(engine::Touch* touch, engine::Event* event);
    void onTouchEndedOnHex(engine::Touch* touch, engine::Event* event);
    void onTouchCancelledOnHex(engine::Touch* touch, engine::Event* event);
    std::vector<engine::RefPtr<HexCell>> getIntersectingCells(Hex* tile);
    static engine::Rect getResizedHexRect(const engine::Rect& box);
    void vacateHexCells(int type);
    void checkGameCompleted(float delay);

    // Tutorial of the first puzzle (steps 0 … 6; 7 and above: plain play).
    // Its steps are running: they choose the hints and take the drops.
    bool isTutorialRunning() const;
    // Hints cost nothing until the tutorial is completed (also after step 7).
    static bool areHintsFree();

    // Hints.
    bool isHintEnabled() const;
    void onActionHint();
    void showHintBounceAnim();
    void showHintShakeAnim(float dt);

    // Bee-coin rewards.
    void addRewardsIfApplicable();
    void addTouchEventsToHexCell(HexCell* cell);
    float showAnimAwardReward(HexCell* cell, float delay);

    // Read access for tests and the tools.
    const GameConfig& getGameConfig() const { return gameConfig; }
    engine::LayerColor* getBoardLayer() const { return boardLayer; }
    engine::LayerColor* getTrayLayer() const { return trayLayer; }
    const std::unordered_map<int, engine::RefPtr<OptionLayer>>& getPieces() const { return pieces; }
    const std::unordered_map<GridPos, engine::RefPtr<HexCell>, GridPosHash>& getCells() const {
        return cells;
    }
    const std::unordered_map<int, engine::RefPtr<HintLayer>>& getHintLayers() const {
        return hintLayers;
    }
    int getGridType() const { return gridType; }
    int getHintCost() const { return hintCost; }
    bool getIsCompleted() const { return isCompleted; }
    bool getDragLock() const { return dragLock; }
    float getBoardScale() const { return boardScale; }
    float getSecondsInPuzzle() const { return secondsInPuzzle; }
    int getTutorialStep() const { return tutorialStep; }

    static constexpr int kSceneTag = 2;
    static constexpr float kTrayWidth = 760;
    static constexpr float kDragSettleSec = 0.25f;
    static constexpr float kHintShakeIntervalSec = 10;
    static constexpr float kPlayTimerIntervalSec = 15;
    static constexpr float kTutorialDelaySec = 0.5f;
    static constexpr int kTutorialEndStep = 7;
    // The first puzzle's pieces as the tutorial names them, and where it expects the first two.
    static constexpr int kTutorialFirstPiece = 3;
    static constexpr int kTutorialFirstColumn = 5;
    static constexpr int kTutorialSecondPiece = 1;
    static constexpr int kTutorialSecondRow = 0;
    static constexpr int kTutorialLastPiece = 0;

  private:
    explicit GameScene(const GameConfig& config) : gameConfig(config) {}

    bool readPuzzle();
    void buildTitlePlate(const std::string& title);
    void layoutBoardAndTray();
    void buildHintButton();
    void layoutTray();
    std::string titleText() const;
    float trayPieceScale() const;
    OptionLayer* addPiece(int type);
    // The 45 x 52 drop rectangle of a tile in board coordinates.
    engine::Rect dropRectOf(Hex* tile) const;
    void placePiece(OptionLayer* piece, const std::vector<engine::RefPtr<HexCell>>& fit);
    // Advances the progression the moment the puzzle is solved; the delayed
    // exit only opens the next screen.
    void recordProgress();
    void delayedExit();
    HintLayer* chooseHint() const;
    bool isHintAreaCovered(const HintLayer& hint) const;
    void addHintBadge(engine::Node* button) const;
    void onPlayTimerTick(float elapsed);

    // Tutorial (GameSceneTutorial.cpp).
    bool isFirstPuzzle() const;
    void buildTutorialStep();
    // A drop during the steps: false when the tutorial sent it back to the tray.
    bool passTutorialDrop(OptionLayer* piece, const std::vector<engine::RefPtr<HexCell>>& fit);
    void addTutorialPanel(float height, float y, std::initializer_list<PanelLine> lines,
                          bool withOk);
    engine::Vec2 addArrowAbovePiece(int type);
    float dragPanelY(int type, engine::Vec2 arrowBase) const;
    void addHintButtonCopy();
    void addDimLayer(float bottom, float top, bool softEdgeAbove);
    void setPieceTouchEnabled(int type, bool enabled);
    bool hasFreeCellUnder(const HintLayer& hint) const;

    engine::LayerColor* boardLayer = nullptr;
    engine::LayerColor* trayLayer = nullptr;
    GameConfig gameConfig;
    std::unordered_map<int, engine::RefPtr<OptionLayer>> pieces;
    std::unordered_map<GridPos, engine::RefPtr<HexCell>, GridPosHash> cells;
    std::vector<engine::RefPtr<HexCell>> vacatedCells;
    std::unordered_map<int, engine::RefPtr<HintLayer>> hintLayers;
    int hintCost = 5;
    int gridType = 0;
    float secondsInPuzzle = 0;
    int tutorialStep = 0;
    bool dragLock = false;
    float timeSinceTouch = 0;
    bool isCompleted = false;

    float boardScale = 1;
    // The solved stage finished its level: the level-complete screen follows.
    bool levelFinished = false;
    // Play-timer milestones already reported, in order.
    int milestonesReported = 0;
};
